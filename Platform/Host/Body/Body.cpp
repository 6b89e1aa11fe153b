/*
 * Holds a modeller solid as a body of a design, names its faces, edges and vertices by packed
 * numbers, and facets it into a triangle mesh for the scene. The solid, the visibility and the
 * material are written under an EntityChange once the body exists, and onPostChange passes the
 * kinds of change on to the scene. The mesh is built from the current solid at each call and not
 * kept here.
 */
#include "Platform/Host/Body/Body.h"

#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Modeller/JVQ_FACET_ENTITY.h"

namespace Zo::BREP {
namespace {

// Stored in designs, inside every qualified path to a face, edge or vertex: the kind in the high half, the number
// of the entity within its kind in the low half. 0 is the body itself.
enum class QualifiedKind : std::uint64_t { face = 1, edge = 2, vertex = 3 };

// Face 5 packs to 0x100000005. Kinds start at 1, so even face 0 differs from the 0 that means the
// body. The cast to 32 bits keeps a negative index from spilling into the half that holds the
// kind.
constexpr std::uint64_t qualifier(QualifiedKind kind, int index) {
    return std::uint64_t(kind) << 32 | std::uint32_t(index);
}

template <class Entities>
ENTITY* at(const Entities& entities, std::uint64_t index) {
    // The index may come from a path stored for an earlier solid, so it is checked against the
    // present one: index 6 on a solid with 6 faces gives null.
    return index < entities.size() ? entities[index] : nullptr;
}

} // namespace

Body::Body(Bodies& bodies) : Persisted(&bodies) {}

Body* Body::make(Bodies& bodies, std::unique_ptr<BODY> solid, std::wstring name) {
    // The local reference owns the body until the list takes it. Solid and name are set before
    // addChild, so the body is complete when it enters the list; the plain pointer returned relies
    // on the list's reference.
    StrongRef<Body> body = new Body(bodies);
    body->m_solid = StoredSolid::of(std::move(solid));
    body->m_name = std::move(name);
    bodies.addChild(body);
    return body.get();
}

ENTITY* Body::getEntityPtr(std::uint64_t qualifier) const {
    const BODY* solid = m_solid.solid.get();
    // Without a solid this returns null whatever the qualifier, because the plain getter is null
    // then too.
    if (!solid || qualifier == 0)
        return getEntityPtr();
    // 0x200000003 splits into index 3 and kind 2, which is the fourth edge.
    const std::uint64_t index = qualifier & 0xFFFFFFFFu;
    switch (QualifiedKind(qualifier >> 32)) {
    case QualifiedKind::face: return at(solid->faces(), index);
    case QualifiedKind::edge: return at(solid->edges(), index);
    case QualifiedKind::vertex: return at(solid->vertices(), index);
    }
    // Reached when the high half is no known kind: a bare 5 has kind 0 and names nothing.
    return nullptr;
}

std::uint64_t Body::qualifierOf(const ENTITY* entity) {
    // The cast below holds for parts of a body only, so null and the body itself have to leave
    // first.
    if (!entity || entity->kind() == ENTITY::Kind::body)
        return 0;
    const int index = static_cast<const SUB_ENTITY*>(entity)->index();
    switch (entity->kind()) {
    case ENTITY::Kind::face: return qualifier(QualifiedKind::face, index);
    case ENTITY::Kind::edge: return qualifier(QualifiedKind::edge, index);
    default: return qualifier(QualifiedKind::vertex, index);
    }
}

void Body::setSolid(std::unique_ptr<BODY> solid) {
    // Opened before the write and alive to the end of the scope, so the change spans the
    // assignment.
    EntityChange change(this, DataChange::eGeometry);
    m_solid = StoredSolid::of(std::move(solid));
}

Bodies* Body::parentBodies() const {
    // A cast of a null parent is null, so a body that was taken out needs no check of its own.
    return dynamic_cast<Bodies*>(parent());
}

bool Body::boundingBox(const ENTITY* entity, RkGePoint3d& min, RkGePoint3d& max) {
    if (!entity)
        return false;
    if (entity->kind() == ENTITY::Kind::vertex) {
        min = max = static_cast<const VERTEX*>(entity)->position();
        return true;
    }
    const BODY* solid = entity->kind() == ENTITY::Kind::body ? static_cast<const BODY*>(entity)
                                                             : static_cast<const SUB_ENTITY*>(entity)->body();
    solid->boundingBox().getMinMaxPoints(min, max);
    return true;
}

void Body::onPostChange(unsigned /*transact*/, unsigned types, DataChange* /*details*/) {
    onPostChangeScene(types);
}

void Body::onPreDeletion(unsigned transact) {
    // The scene is left before the base class handles the deletion. The destructor disconnects as
    // well, so this can run twice for one body.
    disconnectScene();
    Persisted::onPreDeletion(transact);
}

bool Body::isVisible(const ObjectPath* /*path*/) const {
    return m_isVisible;
}

void Body::visible(bool visible) {
    EntityChange change(this, DataChange::eAppearance);
    m_isVisible = visible;
}

std::wstring Body::physicalMaterial(const ObjectPath* /*context*/) const {
    return m_physicalMaterial;
}

void Body::setPhysicalMaterial(std::wstring material) {
    // The body shows its material's appearance.
    EntityChange change(this, DataChange::eProperties | DataChange::eAppearance);
    m_physicalMaterial = std::move(material);
}

std::shared_ptr<const VisualMaterial> Body::getVisualMaterial(const ObjectPath& /*path*/) const {
    // Looked up from the material's string at each call, so there is no second copy to update when
    // the material changes.
    return FenwelManager::get()->appearanceOf(m_physicalMaterial);
}

std::shared_ptr<const Scene::Devices::SimpleMesh> Body::bodyDisplayMesh() const {
    // Gathers the faces one after the other, each with vertices of its own, so that edges stay sharp.
    struct Gather final : JVQ_FACET_ENTITY::face_output {
        std::vector<float> positions, normals, uvs;
        std::vector<std::uint32_t> indices;
        std::uint32_t first = 0;
        int vertices(std::span<const JVQ_FACET_VERTEX> vertices) override {
            // Corners are numbered from 0 within their face, and `first` shifts them to the whole
            // mesh. After a face of 4 vertices there are 12 position floats, so the next face
            // starts at 4. It has to be read before the new positions are appended.
            first = std::uint32_t(positions.size() / 3);
            for (const JVQ_FACET_VERTEX& vertex : vertices) {
                positions.insert(positions.end(), vertex.position, vertex.position + 3);
                normals.insert(normals.end(), vertex.normal, vertex.normal + 3);
                uvs.insert(uvs.end(), vertex.uv, vertex.uv + 2);
            }
            return 0;
        }
        int polygon(std::span<const int> corners) override {
            // Fans the polygon out from its first corner: corners 0 1 2 3 give the triangles 0 1 2
            // and 0 2 3. Fewer than three corners add nothing.
            for (std::size_t i = 2; i < corners.size(); ++i)
                indices.insert(indices.end(), {first + std::uint32_t(corners[0]), first + std::uint32_t(corners[i - 1]),
                                               first + std::uint32_t(corners[i])});
            return 0;
        }
    };
    BODY* solid = getEntityPtr();
    if (!solid)
        return nullptr;
    JVQ_FACET_ENTITY faceter;
    ENTITY* const entities[] = {solid};
    faceter.set_data(entities);
    // A thousandth of the body's size: round faces look round.
    RkGePoint3d min, max;
    solid->boundingBox().getMinMaxPoints(min, max);
    // A box diagonal of 200 gives a tolerance of 0.2. The floor of 1e-3 on the diagonal keeps the
    // tolerance at 1e-6 or more, so a box shrunk to a point does not ask for zero.
    faceter.set_tol(std::max(min.distanceTo(max), 1e-3) * 1e-3);
    if (!faceter.compute())
        return nullptr;
    Gather gather;
    // One Gather takes the results of all faces, so its arrays run on from face to face and end up
    // as a single mesh.
    for (const FACE* face : solid->faces())
        faceter.get_face_results(face, gather);
    return Scene::Devices::SimpleMesh::make(Scene::Devices::MeshKind::Triangles, std::move(gather.positions),
                                            std::move(gather.normals), std::move(gather.uvs),
                                            std::move(gather.indices));
}

// The version is not consulted: the same four members are registered for each one.
void Body::initializeMemberSet(unsigned /*version*/, MemberSet* set) {
    addMember(set, "solid", m_solid);
    addMember(set, "name", m_name);
    addMember(set, "isVisible", m_isVisible);
    addMember(set, "physicalMaterial", m_physicalMaterial);
}

} // namespace Zo::BREP
