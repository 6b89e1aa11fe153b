#include "Platform/Host/MeshBody/MeshBody.h"

#include "Platform/Host/Base/ParallelAllOf.h"
#include "Platform/Host/Base/Uuid.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/DataModel/EntityChange.h"

#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <numeric>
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

/// For each vertex, the first vertex at its position, so that a mesh whose face groups each have vertices of their
/// own is still seen as one surface. Positions are equal as floats are: -0 and 0 are one position.
std::vector<std::uint32_t> weldedVertices(const MeshFacetDataContainer& facets) {
    struct Corner {
        std::array<float, 3> position;
        std::uint32_t vertex;
    };
    const std::size_t count = facets.vertexCount();
    std::vector<Corner> corners(count);
    tbb::parallel_for(std::size_t(0), count, [&](std::size_t vertex) {
        const float* p = &facets.positions[3 * vertex];
        corners[vertex] = {{p[0], p[1], p[2]}, std::uint32_t(vertex)};
    });
    tbb::parallel_sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) {
        return a.position < b.position || (!(b.position < a.position) && a.vertex < b.vertex);
    });
    std::vector<std::uint32_t> welded(count);
    for (std::size_t first = 0; first < count;) {
        std::size_t last = first;
        for (; last < count && !(corners[first].position < corners[last].position); ++last)
            welded[corners[last].vertex] = corners[first].vertex;
        first = last;
    }
    return welded;
}

/// The edges of the welded triangles, sorted: grouped by their lower end, and in each group by the far end and then
/// by whether the triangle runs the edge from the far end. Triangles that welding collapses are left out.
class SortedEdges {
public:
    explicit SortedEdges(const MeshFacetDataContainer& facets) {
        const std::vector<std::uint32_t> welded = weldedVertices(facets);
        const std::size_t triangles = facets.triangleCount();
        const auto forEachEdge = [&](auto visit) {
            tbb::parallel_for(std::size_t(0), triangles, [&](std::size_t t) {
                const std::array corners{welded[facets.triangles[3 * t]], welded[facets.triangles[3 * t + 1]],
                                         welded[facets.triangles[3 * t + 2]]};
                if (corners[0] == corners[1] || corners[1] == corners[2] || corners[2] == corners[0])
                    return;
                for (int corner = 0; corner < 3; ++corner) {
                    const std::uint32_t from = corners[corner], to = corners[(corner + 1) % 3];
                    visit(std::min(from, to), std::uint64_t(std::max(from, to)) << 1 | (from > to));
                }
            });
        };
        // A counting sort by the lower end, whose groups are small enough to sort each on its own.
        std::vector<std::atomic<std::size_t>> cursor(welded.size() + 1);
        forEachEdge([&](std::uint32_t low, std::uint64_t) { cursor[low + 1].fetch_add(1, std::memory_order_relaxed); });
        m_start.resize(cursor.size());
        for (std::size_t low = 1; low < cursor.size(); ++low) {
            m_start[low] = m_start[low - 1] + cursor[low].load(std::memory_order_relaxed);
            cursor[low].store(m_start[low - 1], std::memory_order_relaxed);
        }
        m_edges.resize(m_start.back());
        forEachEdge([&](std::uint32_t low, std::uint64_t edge) {
            m_edges[cursor[low + 1].fetch_add(1, std::memory_order_relaxed)] = edge;
        });
        tbb::parallel_for(std::size_t(0), welded.size(),
                          [&](std::size_t low) { std::sort(group(low).begin(), group(low).end()); });
    }

    std::size_t groupCount() const { return m_start.size() - 1; }
    bool empty() const { return m_edges.empty(); }
    /// The edges whose lower end is `low`: each its far end shifted up by one, over whether it is run from there.
    std::span<std::uint64_t> group(std::size_t low) {
        return std::span(m_edges).subspan(m_start[low], m_start[low + 1] - m_start[low]);
    }
    std::span<const std::uint64_t> group(std::size_t low) const {
        return std::span(m_edges).subspan(m_start[low], m_start[low + 1] - m_start[low]);
    }

private:
    std::vector<std::size_t> m_start;
    std::vector<std::uint64_t> m_edges;
};

/// Closed: every edge is used exactly twice, whichever way it is run, and there is at least one. Oriented: every edge
/// is run once in each direction that it is run at all.
DataModel::StoredFacets::Shape shapeOf(const MeshFacetDataContainer& facets) {
    const SortedEdges edges(facets);
    // Sorted, the uses of one edge are a run with one far end: an edge used twice is a run of two.
    const bool closed = !edges.empty() && Zo::parallelAllOf(edges.groupCount(), [&](std::size_t low) {
        const auto group = edges.group(low);
        for (std::size_t first = 0; first < group.size(); first += 2)
            if (first + 1 == group.size() || group[first] >> 1 != group[first + 1] >> 1 ||
                (first + 2 < group.size() && group[first + 2] >> 1 == group[first] >> 1))
                return false;
        return true;
    });
    const bool oriented = Zo::parallelAllOf(edges.groupCount(), [&](std::size_t low) {
        const auto group = edges.group(low);
        return std::adjacent_find(group.begin(), group.end()) == group.end();
    });
    return {closed, oriented};
}

RkGePoint3d point(const MeshFacetDataContainer& facets, std::uint32_t vertex) {
    return {facets.positions[3 * vertex], facets.positions[3 * vertex + 1], facets.positions[3 * vertex + 2]};
}

// Triangles whose terms of the volume are added in one sum, the sums then added in order: the same volume to the bit
// on any number of threads.
constexpr std::size_t kVolumeChunk = 1 << 14;

double sixTimesVolumeOf(const MeshFacetDataContainer& facets) {
    // The divergence theorem over the triangles, each a tetrahedron with the origin.
    // Welding moves no corner, and a triangle that it would collapse has two corners at one position: so the welded
    // triangles' sum is found without welding, by leaving those out.
    const std::size_t triangles = facets.triangleCount();
    std::vector<double> sums((triangles + kVolumeChunk - 1) / kVolumeChunk);
    tbb::parallel_for(std::size_t(0), sums.size(), [&](std::size_t chunk) {
        double sum = 0;
        for (std::size_t t = chunk * kVolumeChunk; t < std::min(triangles, (chunk + 1) * kVolumeChunk); ++t) {
            const RkGePoint3d p = point(facets, facets.triangles[3 * t]);
            const RkGePoint3d q = point(facets, facets.triangles[3 * t + 1]);
            const RkGePoint3d r = point(facets, facets.triangles[3 * t + 2]);
            if (p == q || q == r || r == p)
                continue;
            sum += p.asVector().dotProduct(q.asVector().crossProduct(r.asVector()));
        }
        sums[chunk] = sum;
    });
    return std::accumulate(sums.begin(), sums.end(), 0.0);
}

} // namespace

MeshBody* MeshBody::make(Zo::CommonData::CommonBaseGroupEntity& meshBodies, MeshFacetDataContainer facets,
                         std::wstring name) {
    if (facets.fault())
        return nullptr;
    Zo::StrongRef<MeshBody> body = new MeshBody(&meshBodies);
    body->m_facets = DataModel::StoredFacets(std::move(facets));
    body->m_name = std::move(name);
    body->nameNewFaceGroups();
    meshBodies.addChild(body);
    return body.get();
}

bool MeshBody::setFacets(MeshFacetDataContainer facets) {
    if (facets.fault())
        return false;
    Zo::EntityChange change(this, Zo::DataChange::eGeometry);
    // Equal triangles keep the shared ones, and what was worked out from them: undo then finds them unchanged by
    // identity, not by comparing them again at every later step.
    if (!(facets == m_facets.facets()))
        m_facets = DataModel::StoredFacets(std::move(facets));
    nameNewFaceGroups();
    return true;
}

void MeshBody::nameNewFaceGroups() {
    // Triangles of one group mostly come together: a run of them is looked up once.
    const std::vector<std::uint32_t>& groups = facets().faceGroups;
    for (std::size_t t = 0; t < groups.size(); ++t)
        if ((t == 0 || groups[t] != groups[t - 1]) && !m_faceGroupUuids.contains(groups[t]))
            m_faceGroupUuids.emplace(groups[t], Zo::HStringfromUuid(Zo::UuidGenerator::generateRandomUuid()));
}

void MeshBody::setTransform(const RkGeMatrix3d& transform) {
    Zo::EntityChange change(this, Zo::DataChange::eTransform);
    m_transform = transform;
}

Zo::StrongRef<FacetVertexData> MeshBody::facetVertexData() const {
    return m_facets.derived(&DataModel::StoredFacets::Derived::vertexData, [](const MeshFacetDataContainer& facets) {
        Zo::StrongRef<FacetVertexData> data = new FacetVertexData;
        data->positions = facets.positions;
        data->normals = facets.normals;
        data->textureCoordinates = facets.textureCoordinates;
        return data;
    });
}

std::uint64_t MeshBody::geometryHash() const {
    return m_facets.derived(&DataModel::StoredFacets::Derived::geometryHash, [](const MeshFacetDataContainer& facets) {
        return Hash()
            .add(std::span<const float>(facets.positions))
            .add(std::span<const std::uint32_t>(facets.triangles))
            .add(std::span<const std::uint32_t>(facets.faceGroups))
            .value();
    });
}

std::uint64_t MeshBody::faceGroupHash(std::uint64_t faceGroupId) const {
    const MeshFacetDataContainer& facets = this->facets();
    const auto group = std::uint32_t(faceGroupId);
    Hash hash;
    bool found = false;
    for (std::size_t t = 0; t < facets.triangleCount(); ++t) {
        if (facets.faceGroups[t] != group)
            continue;
        found = true;
        for (int corner = 0; corner < 3; ++corner)
            hash.add(std::span<const float>(&facets.positions[3 * facets.triangles[3 * t + corner]], 3));
    }
    return found ? hash.value() : 0;
}

std::string MeshBody::faceGroupUuid(std::uint64_t faceGroupId) const {
    const auto group = std::uint32_t(faceGroupId);
    const bool present = std::ranges::find(facets().faceGroups, group) != facets().faceGroups.end();
    const auto found = m_faceGroupUuids.find(group);
    return present && found != m_faceGroupUuids.end() ? found->second : std::string();
}

std::optional<std::uint32_t> MeshBody::faceGroupIdFromUuid(const std::string& uuid) const {
    for (const auto& [group, name] : m_faceGroupUuids)
        if (name == uuid && std::ranges::find(facets().faceGroups, group) != facets().faceGroups.end())
            return group;
    return std::nullopt;
}

Zo::BBox MeshBody::boundingBox() const {
    Zo::BBox box;
    for (std::uint32_t vertex = 0; vertex < facets().vertexCount(); ++vertex)
        box.extend(m_transform * point(facets(), vertex));
    return box;
}

double MeshBody::volume() const {
    // The transform scales volume by its determinant.
    return m_facets.derived(&DataModel::StoredFacets::Derived::sixTimesVolume, sixTimesVolumeOf) / 6 *
           m_transform.det();
}

bool MeshBody::isClosed() const {
    return m_facets.derived(&DataModel::StoredFacets::Derived::shape, shapeOf).closed;
}

bool MeshBody::isOriented() const {
    // A transform that mirrors turns every triangle inside out, but the triangles still agree with each other.
    return m_facets.derived(&DataModel::StoredFacets::Derived::shape, shapeOf).oriented;
}

std::shared_ptr<const Zo::VisualMaterial> MeshBody::getVisualMaterial(const Zo::ObjectPath& /*path*/) const {
    return Zo::FenwelManager::get()->appearanceOf(m_physicalMaterial);
}

std::shared_ptr<const Zo::Scene::Devices::SimpleMesh> MeshBody::bodyDisplayMesh() const {
    const MeshFacetDataContainer& facets = this->facets();
    if (facets.triangles.empty())
        return nullptr;
    // Normals only where the body has one for every vertex; the display shades the rest by their triangles.
    std::vector<float> normals =
        facets.normals.size() == facets.positions.size() ? facets.normals : std::vector<float>();
    return Zo::Scene::Devices::SimpleMesh::make(Zo::Scene::Devices::MeshKind::Triangles, facets.positions,
                                                std::move(normals), {}, facets.triangles);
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
