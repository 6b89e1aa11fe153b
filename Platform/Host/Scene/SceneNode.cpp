/*
 * Keeps the tree's links in step and works out what a node looks like from the attributes along
 * its way to the top. A group owns its children through strong references, while a child points
 * back with a bare pointer that add, remove and the group's destructor maintain. Visibility and
 * opacity are resolved from the top down by priority; section and material come from the nearest
 * node that has one. Nothing resolved is cached, so each query walks the tree again.
 */
#include "Platform/Host/Scene/SceneNode.h"

#include "Platform/Host/Scene/NodeChange.h"
#include "Platform/Host/Scene/Scene.h"

#include <algorithm>
#include <ranges>

namespace Zo::Scene {

std::shared_ptr<const Devices::SimpleMesh> Devices::SimpleMesh::make(MeshKind kind, std::vector<float> positions,
                                                                     std::vector<float> normals,
                                                                     std::vector<float> textureCoordinates,
                                                                     std::vector<std::uint32_t> indices) {
    return std::make_shared<const SimpleMesh>(
        SimpleMesh{kind, std::move(positions), std::move(normals), std::move(textureCoordinates), std::move(indices)});
}

BBox Devices::SimpleMesh::box() const {
    BBox box;
    // Stops before an incomplete vertex: of 7 floats, the first 6 give two points and the last is
    // ignored.
    for (std::size_t at = 0; at + 2 < positions.size(); at += 3)
        box.extend({positions[at], positions[at + 1], positions[at + 2]});
    return box;
}

Node::~Node() = default;

RkGeMatrix3d Node::worldTransform() const {
    RkGeMatrix3d matrix = m_transform;
    for (const GroupNode* above = m_parent; above; above = above->parent())
        matrix = above->transform() * matrix;
    return matrix;
}

namespace {

/// The nodes from `node` up to the top of its tree, `node` first.
std::vector<const Node*> wayUp(const Node* node) {
    std::vector<const Node*> way{node};
    for (const GroupNode* above = node->parent(); above; above = above->parent())
        way.push_back(above);
    return way;
}

/// An attribute that the nodes below inherit, from the root down: a plain attribute sets what the nodes below
/// inherit, an override holds against every later attribute of lower priority.
template <class Attribute, class Value>
Value inherited(const std::vector<const Node*>& way, const std::optional<Attribute>& (Node::*attribute)() const,
                Value Attribute::*value, Value fallback) {
    std::optional<Attribute> holding;
    // Walked by reverse iterators: the clang of the fuzz build cannot take the standard's reverse view.
    for (auto at = way.rbegin(); at != way.rend(); ++at) {
        const std::optional<Attribute>& own = ((*at)->*attribute)();
        // On equal priority the lower node wins, as only a smaller number is skipped. Say a group
        // fades its contents with an override of 0.2 at priority 16: a plain 0.8 at priority 0
        // below is skipped and the result is 0.2, while an override of 1 at priority 20 below
        // replaces it. A plain attribute that passes changes the value but not the holder, so
        // nodes further down are still measured against the override.
        if (!own || (holding && own->priority < holding->priority))
            continue;
        fallback = (*own).*value;
        if (own->isOverride)
            holding = own;
    }
    return fallback;
}

} // namespace

bool Node::isShown() const {
    const std::vector<const Node*> way = wayUp(this);
    // A node on a way that does not reach the scene's root is not in the scene.
    return inherited(way, &Node::visibility, &Visibility::visible, true) && way.back() == &Scene::get().root();
}

float Node::shownOpacity() const {
    // Values replace one another and are not multiplied: a plain 0.5 below a plain 0.5 gives 0.5.
    return inherited(wayUp(this), &Node::opacity, &Opacity::value, 1.f);
}

std::optional<SliceCap> Node::shownSliceCap() const {
    for (const Node* node : wayUp(this))
        if (node->m_sliceCap)
            return node->m_sliceCap;
    return std::nullopt;
}

Material Node::shownMaterial() const {
    for (const Node* node : wayUp(this))
        if (!std::holds_alternative<std::monostate>(node->m_material))
            return node->m_material;
    return {};
}

GroupNode::~GroupNode() {
    // Children may outlive the group through other references, and their parent pointer would then
    // dangle.
    for (const StrongRef<Node>& child : m_children)
        child->m_parent = nullptr;
}

void GroupNode::add(const StrongRef<Node>& child) {
    // Adding a node to its present group keeps its place among the children; a node from elsewhere
    // goes to the end.
    if (child->m_parent == this)
        return;
    const StrongRef<Node> held = child;
    if (child->m_parent)
        child->m_parent->remove(child.get());
    child->m_parent = this;
    m_children.push_back(child);
}

bool GroupNode::remove(Node* child) {
    const auto found = std::ranges::find(m_children, child, &StrongRef<Node>::get);
    if (found == m_children.end())
        return false;
    // Cleared before the erase, which may drop the last reference and destroy the node.
    child->m_parent = nullptr;
    m_children.erase(found);
    return true;
}

StrongRef<GroupNode> NodeChange::createGroupNode(INodeSource& source) {
    StrongRef<GroupNode> group = new GroupNode(&source);
    if (auto* parent = dynamic_cast<GroupNode*>(m_node))
        parent->add(group);
    // From here on the change edits the new group, so its setters no longer touch the parent. If
    // the change was on a geometry node, no parent holds the group and the caller must keep the
    // returned reference.
    m_node = group.get();
    return group;
}

StrongRef<GeometryNode> NodeChange::createGeometryNode(INodeSource& source) {
    return new GeometryNode(&source);
}

void NodeChange::addChild(const StrongRef<Node>& child) {
    if (auto* group = dynamic_cast<GroupNode*>(m_node))
        group->add(child);
}

void NodeChange::removeAttribute(AttributeType type) {
    switch (type) {
    // An empty attribute makes the node follow those above it again.
    case AttributeType::Visibility: m_node->m_visibility.reset(); break;
    case AttributeType::Opacity: m_node->m_opacity.reset(); break;
    case AttributeType::SliceCap: m_node->m_sliceCap.reset(); break;
    }
}

void NodeChange::overrideVisibility(const NodePath& path, bool visible) {
    // A node has one visibility slot, so this replaces the leaf's own attribute. Priority 20 then
    // outranks user settings at 0 and body fading at 16.
    if (Node* node = path.leaf())
        NodeChange(*node).visibility(visible, true, eAddInOverridePriority);
}

void NodeChange::removeAttribute(const NodePath& path, AttributeType type) {
    if (Node* node = path.leaf())
        NodeChange(*node).removeAttribute(type);
}

void NodeChange::geometry(std::shared_ptr<const Devices::SimpleMesh> mesh, unsigned uses) {
    if (auto* node = dynamic_cast<GeometryNode*>(m_node)) {
        node->m_geometry = std::move(mesh);
        node->m_uses = uses;
    }
}

void NodeChange::selectability(bool selectable) {
    if (auto* node = dynamic_cast<GeometryNode*>(m_node))
        node->m_selectable = selectable;
}

} // namespace Zo::Scene
