// What the timeline orders and marks a node by.
#pragma once

namespace Za::DesignCapture {
class DcDependencies;
}

namespace Za::DcServer {

/// A timeline node that names the nodes it is computed from.
class IDcSortable {
public:
    virtual ~IDcSortable() = default;
    /// Adds the nodes that this one reads. A change to any of them marks this one for recompute.
    virtual void getPredecessors(DesignCapture::DcDependencies& dependencies) const = 0;
};

} // namespace Za::DcServer
