/// The nodes of the host's retained scene: group nodes that hold other nodes, and geometry nodes that hold a
/// triangulation. Each carries the attributes that decide how it is drawn. The tree exists with or without a
/// viewport; its sources fill it (`INodeSource`), and a viewport or a test reads it.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Host/Base/BBox.h"
#include "Platform/Host/Base/StrongRef.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace Zo {
struct VisualMaterial;
}

namespace Zo::Scene {

class GroupNode;
class INodeSource;
class VolumetricVisualMaterial;

/// The attributes of a node, as `NodeChange::removeAttribute` names them.
enum class AttributeType : std::uint32_t { Visibility = 0, Opacity = 3, SliceCap = 11 };

/// The priorities of visibility and opacity attributes: an add-in's override holds against the user's own showing and
/// hiding, and against the fading of a body whose inside an add-in shows.
enum ScenePriority : int { eUserPriority = 0, eFadedBodyPriority = 16, eAddInOverridePriority = 20 };

/// Whether a node is drawn. A node without it follows the nodes above it; an override decides for the node and all
/// below it, and of two overrides on one path the one of higher priority wins.
struct Visibility {
    bool visible = true;
    bool isOverride = false;
    int priority = 0;

    bool operator==(const Visibility&) const = default;
};

/// The host's own client types of nodes; an add-in registers its own by name (`RegisterCustomClientType`).
enum HostClientType : std::uint32_t { eDisplayMeshClientType = 8 };

/// How much of a node covers what lies behind it, from 0 to 1; inherited as visibility is.
struct Opacity {
    float value = 1;
    bool isOverride = false;
    int priority = 0;

    bool operator==(const Opacity&) const = default;
};

/// A section through the node and all below it: the points where a x + b y + c z + d < 0, in the scene's
/// coordinates, are cut away, and a closed surface shows its cut face filled.
struct SliceCap {
    std::array<float, 4> plane{};

    bool operator==(const SliceCap&) const = default;
};

/// What a node is painted with: an appearance of the material library, or a volume's own shader. Inherited from the
/// nearest node above that has one.
using Material = std::variant<std::monostate, std::shared_ptr<const VisualMaterial>,
                              std::shared_ptr<const VolumetricVisualMaterial>>;

namespace Devices {

/// How a simple mesh's indices are read.
enum class MeshKind : std::uint32_t { Triangles = 4 };

/// A triangulation as the scene draws it: per vertex a position, a normal and texture coordinates, and indices.
struct SimpleMesh {
    MeshKind kind = MeshKind::Triangles;
    std::vector<float> positions;          ///< x, y, z
    std::vector<float> normals;            ///< x, y, z
    std::vector<float> textureCoordinates; ///< u, v
    std::vector<std::uint32_t> indices;    ///< three a triangle

    static std::shared_ptr<const SimpleMesh> make(MeshKind kind, std::vector<float> positions,
                                                  std::vector<float> normals, std::vector<float> textureCoordinates,
                                                  std::vector<std::uint32_t> indices);
    std::size_t triangleCount() const { return indices.size() / 3; }
    /// The box of the vertices; empty for a mesh without any.
    BBox box() const;
};

} // namespace Devices

class Node : public RefCounted {
public:
    ~Node() override;

    /// Null for the scene's root and for a node that no group holds.
    GroupNode* parent() const { return m_parent; }
    /// What realises the node; null once it let go of it.
    INodeSource* source() const { return m_source; }
    void clearSource() { m_source = nullptr; }
    /// What kind of object the node shows, as the host or an add-in registered it.
    std::uint32_t clientType() const { return m_clientType; }
    const std::optional<Visibility>& visibility() const { return m_visibility; }
    /// From the node's coordinates to its parent's.
    const RkGeMatrix3d& transform() const { return m_transform; }

    /// From the node's coordinates to the scene's: the transforms of every node from the root down.
    RkGeMatrix3d worldTransform() const;
    const std::optional<Opacity>& opacity() const { return m_opacity; }
    const std::optional<SliceCap>& sliceCap() const { return m_sliceCap; }
    const Material& material() const { return m_material; }

    /// Whether a viewport would draw the node, from the visibility of the nodes on its way from the root. A node
    /// outside the scene is not shown.
    bool isShown() const;
    /// The opacity that a viewport draws the node with, from the nodes on its way from the root.
    float shownOpacity() const;
    /// The section of the nearest node on the way up that has one.
    std::optional<SliceCap> shownSliceCap() const;
    /// The material of the nearest node on the way up that has one.
    Material shownMaterial() const;

protected:
    explicit Node(INodeSource* source) : m_source(source) {}

private:
    friend class GroupNode;
    friend class NodeChange;
    GroupNode* m_parent = nullptr;
    INodeSource* m_source;
    std::uint32_t m_clientType = 0;
    std::optional<Visibility> m_visibility;
    std::optional<Opacity> m_opacity;
    std::optional<SliceCap> m_sliceCap;
    Material m_material;
    RkGeMatrix3d m_transform;
};

class GroupNode final : public Node {
public:
    explicit GroupNode(INodeSource* source) : Node(source) {}
    ~GroupNode() override;

    const std::vector<StrongRef<Node>>& children() const { return m_children; }
    /// Takes the node from the group that held it, if any.
    void add(const StrongRef<Node>& child);
    /// False when the node is not a child of this group.
    bool remove(Node* child);

private:
    std::vector<StrongRef<Node>> m_children;
};

class GeometryNode final : public Node {
public:
    /// Every use of a geometry: drawn, highlighted, picked and sectioned.
    static constexpr unsigned kAllUses = 15;

    explicit GeometryNode(INodeSource* source) : Node(source) {}

    const std::shared_ptr<const Devices::SimpleMesh>& geometry() const { return m_geometry; }
    unsigned geometryUses() const { return m_uses; }
    bool isSelectable() const { return m_selectable; }

private:
    friend class NodeChange;
    std::shared_ptr<const Devices::SimpleMesh> m_geometry;
    unsigned m_uses = 0;
    bool m_selectable = false;
};

} // namespace Zo::Scene
