// The predecessors that a timeline node declares.
#pragma once

#include "Platform/Host/Timeline/DcNode.h"

#include <vector>

namespace Za::DesignCapture {

/// Why a node depends on another, bit by bit. Every kind marks the dependent node when its predecessor changes;
/// the kinds tell the dependent how its predecessor relates to it. Stored with nothing; the values are those that
/// features pass.
enum EDcDependencyType : unsigned {
    /// The node reads the predecessor's data or result.
    eDcDependencyInput = 1,
    /// The node works after the predecessor on the same object.
    eDcDependencySequence = 2,
    /// The predecessor made or took away the object that the node starts from.
    eDcDependencyObjectLife = 64,
    /// Both of the last: the node starts over on an object that the predecessor made or took away.
    eDcDependencySequenceOnObjectLife = eDcDependencySequence | eDcDependencyObjectLife,
    /// The predecessor is a solid-modelling feature that led to a body the node works on.
    eDcDependencyBrepSequence = 1024,
};

/// The list that `IDcSortable::getPredecessors` fills. A node may be added more than once, and null nodes are
/// kept as added: the timeline skips them.
class DcDependencies {
public:
    struct Entry {
        Zo::PassiveRef<DcNode> node;
        EDcDependencyType type;
    };

    void add(Zo::PassiveRef<DcNode> node, EDcDependencyType type) { m_entries.push_back({std::move(node), type}); }
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

} // namespace Za::DesignCapture
