// What the timeline rolls.
#pragma once

namespace Zo {
class Status;
}

namespace Za::DcServer {

struct DcRollContext;

/// A feature whose result can be taken out of the design and put back without computing it again.
class IDcFeature {
public:
    virtual ~IDcFeature() = default;
    virtual void roll(Zo::Status& status, DcRollContext& context) = 0;
};

} // namespace Za::DcServer
