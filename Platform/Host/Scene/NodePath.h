/// A node of the scene named by the way to it: the nodes from the top of its tree down to it.
#pragma once

#include "Platform/Host/Scene/SceneNode.h"

#include <vector>

namespace Zo::Scene {

class NodePath {
public:
    NodePath() = default;
    explicit NodePath(Node& leaf);

    bool empty() const { return m_nodes.empty(); }
    /// Null for an empty path.
    Node* leaf() const { return m_nodes.empty() ? nullptr : m_nodes.back().get(); }
    const std::vector<StrongRef<Node>>& nodes() const { return m_nodes; }

private:
    std::vector<StrongRef<Node>> m_nodes;
};

} // namespace Zo::Scene
