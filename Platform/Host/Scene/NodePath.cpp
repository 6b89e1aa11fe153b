/*
 * Climbs the parent links from the leaf, then reverses, so the top comes first.
 */
#include "Platform/Host/Scene/NodePath.h"

#include <algorithm>

namespace Zo::Scene {

NodePath::NodePath(Node& leaf) {
    for (Node* node = &leaf; node; node = node->parent())
        m_nodes.emplace_back(node);
    std::ranges::reverse(m_nodes);
}

} // namespace Zo::Scene
