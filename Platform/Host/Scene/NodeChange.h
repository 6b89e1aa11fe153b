/// An edit of one node of the scene, as its source makes it while it is realised.
#pragma once

#include "Platform/Host/Scene/NodePath.h"
#include "Platform/Host/Scene/SceneNode.h"

namespace Zo::Scene {

class NodeChange {
public:
    explicit NodeChange(Node& node) : m_node(&node) {}

    Node& node() const { return *m_node; }

    /// A new group node of `source` under the node of this change, which the change then edits.
    StrongRef<GroupNode> createGroupNode(INodeSource& source);
    /// A new geometry node of `source`, which no group holds yet.
    static StrongRef<GeometryNode> createGeometryNode(INodeSource& source);
    /// Adds a node to the group that this change edits; nothing for a geometry node.
    void addChild(const StrongRef<Node>& child);

    void clientType(std::uint32_t type) { m_node->m_clientType = type; }
    void transform(const RkGeMatrix3d& matrix) { m_node->m_transform = matrix; }
    void visibility(bool visible, bool isOverride, int priority) {
        m_node->m_visibility = Visibility{visible, isOverride, priority};
    }
    void opacity(float value, bool isOverride, int priority) {
        m_node->m_opacity = Opacity{value, isOverride, priority};
    }
    void sliceCap(const SliceCap& cap) { m_node->m_sliceCap = cap; }
    /// Paints the node and all below it with an appearance of the material library, in place of any other material.
    void fenwelEffect(std::shared_ptr<const VisualMaterial> material) { m_node->m_material = std::move(material); }
    /// Draws the node and all below it with a volume's shader, in place of any other material.
    void volumetricMaterial(std::shared_ptr<const VolumetricVisualMaterial> material) {
        m_node->m_material = std::move(material);
    }
    void removeAttribute(AttributeType type);
    /// Shows or hides the node at the end of the path, against every attribute of lower priority above it.
    static void overrideVisibility(const NodePath& path, bool visible);
    static void removeAttribute(const NodePath& path, AttributeType type);
    /// On a geometry node: what it draws, and for which uses. Nothing on a group.
    void geometry(std::shared_ptr<const Devices::SimpleMesh> mesh, unsigned uses);
    /// On a geometry node: whether a pick may hit it.
    void selectability(bool selectable);

private:
    Node* m_node;
};

} // namespace Zo::Scene
