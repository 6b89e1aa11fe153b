#include "Platform/Host/MeshBody/MeshBody.h"

#include "Platform/Host/Base/Uuid.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/DataModel/EntityChange.h"

#include <array>
#include <cstring>
#include <map>
#include <span>
#include <utility>

namespace ZaMesh::MREP {
namespace {

using DataModel::MeshFacetDataContainer;

// FNV-1a, so that a hash is the same on every run and after saving and opening.
class Hash {
public:
    template <class T>
    Hash& add(std::span<const T> values) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
        for (std::size_t i = 0; i < values.size_bytes(); ++i)
            m_value = (m_value ^ bytes[i]) * 0x100000001b3ull;
        return *this;
    }
    template <class T>
    Hash& add(const T& value) {
        return add(std::span<const T>(&value, 1));
    }
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 0xcbf29ce484222325ull;
};

/// The triangles with corners at one position counted as one vertex, so that a mesh whose face groups each have
/// vertices of their own is still seen as one surface. Triangles that collapse are left out.
std::vector<std::array<std::uint32_t, 3>> weldedTriangles(const MeshFacetDataContainer& facets) {
    std::map<std::array<float, 3>, std::uint32_t> first;
    std::vector<std::uint32_t> welded(facets.vertexCount());
    for (std::uint32_t vertex = 0; vertex < welded.size(); ++vertex) {
        const float* p = &facets.positions[3 * vertex];
        welded[vertex] = first.try_emplace({p[0], p[1], p[2]}, vertex).first->second;
    }
    std::vector<std::array<std::uint32_t, 3>> triangles;
    for (std::size_t t = 0; t < facets.triangleCount(); ++t) {
        const std::array corners{welded[facets.triangles[3 * t]], welded[facets.triangles[3 * t + 1]],
                                 welded[facets.triangles[3 * t + 2]]};
        if (corners[0] != corners[1] && corners[1] != corners[2] && corners[2] != corners[0])
            triangles.push_back(corners);
    }
    return triangles;
}

/// How often each edge is run in each direction.
std::map<std::pair<std::uint32_t, std::uint32_t>, int> directedEdges(const MeshFacetDataContainer& facets) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    for (const auto& triangle : weldedTriangles(facets))
        for (int corner = 0; corner < 3; ++corner)
            ++edges[{triangle[corner], triangle[(corner + 1) % 3]}];
    return edges;
}

RkGePoint3d point(const MeshFacetDataContainer& facets, std::uint32_t vertex) {
    return {facets.positions[3 * vertex], facets.positions[3 * vertex + 1], facets.positions[3 * vertex + 2]};
}

} // namespace

MeshBody* MeshBody::make(Zo::CommonData::CommonBaseGroupEntity& meshBodies, MeshFacetDataContainer facets,
                         std::wstring name) {
    if (facets.fault())
        return nullptr;
    Zo::StrongRef<MeshBody> body = new MeshBody(&meshBodies);
    body->m_facets = std::move(facets);
    body->m_name = std::move(name);
    body->nameNewFaceGroups();
    meshBodies.addChild(body);
    return body.get();
}

bool MeshBody::setFacets(MeshFacetDataContainer facets) {
    if (facets.fault())
        return false;
    Zo::EntityChange change(this, Zo::DataChange::eGeometry);
    m_facets = std::move(facets);
    nameNewFaceGroups();
    return true;
}

void MeshBody::nameNewFaceGroups() {
    for (const std::uint32_t group : m_facets.faceGroups)
        if (!m_faceGroupUuids.contains(group))
            m_faceGroupUuids.emplace(group, Zo::HStringfromUuid(Zo::UuidGenerator::generateRandomUuid()));
}

void MeshBody::setTransform(const RkGeMatrix3d& transform) {
    Zo::EntityChange change(this, Zo::DataChange::eTransform);
    m_transform = transform;
}

Zo::StrongRef<FacetVertexData> MeshBody::facetVertexData() const {
    Zo::StrongRef<FacetVertexData> data = new FacetVertexData;
    data->positions = m_facets.positions;
    data->normals = m_facets.normals;
    data->textureCoordinates = m_facets.textureCoordinates;
    return data;
}

std::uint64_t MeshBody::geometryHash() const {
    return Hash()
        .add(std::span<const float>(m_facets.positions))
        .add(std::span<const std::uint32_t>(m_facets.triangles))
        .add(std::span<const std::uint32_t>(m_facets.faceGroups))
        .value();
}

std::uint64_t MeshBody::faceGroupHash(std::uint64_t faceGroupId) const {
    const auto group = std::uint32_t(faceGroupId);
    Hash hash;
    bool found = false;
    for (std::size_t t = 0; t < m_facets.triangleCount(); ++t) {
        if (m_facets.faceGroups[t] != group)
            continue;
        found = true;
        for (int corner = 0; corner < 3; ++corner)
            hash.add(std::span<const float>(&m_facets.positions[3 * m_facets.triangles[3 * t + corner]], 3));
    }
    return found ? hash.value() : 0;
}

std::string MeshBody::faceGroupUuid(std::uint64_t faceGroupId) const {
    const auto group = std::uint32_t(faceGroupId);
    const bool present = std::ranges::find(m_facets.faceGroups, group) != m_facets.faceGroups.end();
    const auto found = m_faceGroupUuids.find(group);
    return present && found != m_faceGroupUuids.end() ? found->second : std::string();
}

std::optional<std::uint32_t> MeshBody::faceGroupIdFromUuid(const std::string& uuid) const {
    for (const auto& [group, name] : m_faceGroupUuids)
        if (name == uuid && std::ranges::find(m_facets.faceGroups, group) != m_facets.faceGroups.end())
            return group;
    return std::nullopt;
}

Zo::BBox MeshBody::boundingBox() const {
    Zo::BBox box;
    for (std::uint32_t vertex = 0; vertex < m_facets.vertexCount(); ++vertex)
        box.extend(m_transform * point(m_facets, vertex));
    return box;
}

double MeshBody::volume() const {
    // The divergence theorem over the triangles, each a tetrahedron with the origin, in the body's coordinates; the
    // transform scales volume by its determinant.
    // Welding moves no corner, and a triangle that it would collapse has two corners at one position: so the welded
    // triangles' sum is found without welding, by leaving those out.
    double sixTimes = 0;
    for (std::size_t t = 0; t < m_facets.triangleCount(); ++t) {
        const RkGePoint3d p = point(m_facets, m_facets.triangles[3 * t]);
        const RkGePoint3d q = point(m_facets, m_facets.triangles[3 * t + 1]);
        const RkGePoint3d r = point(m_facets, m_facets.triangles[3 * t + 2]);
        if (p == q || q == r || r == p)
            continue;
        sixTimes += p.asVector().dotProduct(q.asVector().crossProduct(r.asVector()));
    }
    return sixTimes / 6 * m_transform.det();
}

bool MeshBody::isClosed() const {
    const auto edges = directedEdges(m_facets);
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        if (count + (reverse == edges.end() ? 0 : reverse->second) != 2)
            return false;
    }
    return !edges.empty();
}

bool MeshBody::isOriented() const {
    // A transform that mirrors turns every triangle inside out, but the triangles still agree with each other.
    return std::ranges::all_of(directedEdges(m_facets), [](const auto& edge) { return edge.second == 1; });
}

std::shared_ptr<const Zo::VisualMaterial> MeshBody::getVisualMaterial(const Zo::ObjectPath& /*path*/) const {
    return Zo::FenwelManager::get()->appearanceOf(m_physicalMaterial);
}

std::shared_ptr<const Zo::Scene::Devices::SimpleMesh> MeshBody::bodyDisplayMesh() const {
    if (m_facets.triangles.empty())
        return nullptr;
    // Normals only where the body has one for every vertex; the display shades the rest by their triangles.
    std::vector<float> normals =
        m_facets.normals.size() == m_facets.positions.size() ? m_facets.normals : std::vector<float>();
    return Zo::Scene::Devices::SimpleMesh::make(Zo::Scene::Devices::MeshKind::Triangles, m_facets.positions,
                                                std::move(normals), {}, m_facets.triangles);
}

void MeshBody::onPostChange(unsigned /*transact*/, unsigned types, Zo::DataChange* /*details*/) {
    onPostChangeScene(types);
}

void MeshBody::onPreDeletion(unsigned transact) {
    disconnectScene();
    Persisted::onPreDeletion(transact);
}

bool MeshBody::isVisible(const Zo::ObjectPath* /*path*/) const {
    return m_isVisible;
}

void MeshBody::visible(bool visible) {
    Zo::EntityChange change(this, Zo::DataChange::eAppearance);
    m_isVisible = visible;
}

std::wstring MeshBody::physicalMaterial(const Zo::ObjectPath* /*context*/) const {
    return m_physicalMaterial;
}

void MeshBody::setPhysicalMaterial(std::wstring material) {
    // The body shows its material's appearance.
    Zo::EntityChange change(this, Zo::DataChange::eProperties | Zo::DataChange::eAppearance);
    m_physicalMaterial = std::move(material);
}

void MeshBody::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "facets", m_facets);
    addMember(set, "faceGroupUuids", m_faceGroupUuids);
    addMember(set, "transform", m_transform);
    addMember(set, "name", m_name);
    addMember(set, "isVisible", m_isVisible);
    addMember(set, "physicalMaterial", m_physicalMaterial);
}

} // namespace ZaMesh::MREP
