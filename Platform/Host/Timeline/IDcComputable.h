// What the timeline computes.
#pragma once

namespace Zo {
class Status;
}

namespace Za::DcServer {

/// A feature that builds its result into the design.
class IDcComputable {
public:
    virtual ~IDcComputable() = default;
    /// Builds the result on the design as the features before it left it. The timeline has rolled the feature
    /// back first. A failure is reported into the status, which the timeline keeps on the feature.
    virtual void compute(Zo::Status& status) = 0;
};

} // namespace Za::DcServer
