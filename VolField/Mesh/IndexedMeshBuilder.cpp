#include "VolField/Mesh/IndexedMeshBuilder.h"

#include "Platform/Host/Body/Body.h"
#include "Platform/Host/MeshBody/IMeshBody.h"
#include "Platform/Host/MeshBody/MeshFacetDataContainer.h"
#include "Platform/Modeller/JVNInterface.h"
#include "VolField/Mesh/HBKInterface.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

int FetchFacets::vertices(std::span<const JVQ_FACET_VERTEX> vertices) {
    vertexBase = std::uint32_t(mesh->vertexCount());
    mesh->reserveBuffers(vertexBase + vertices.size(), 0, true, true, false, false);
    for (const JVQ_FACET_VERTEX& vertex : vertices) {
        mesh->pushVertex(float(vertex.position[0]), float(vertex.position[1]), float(vertex.position[2]));
        mesh->pushNormal(float(vertex.normal[0]), float(vertex.normal[1]), float(vertex.normal[2]));
        mesh->pushUV(float(vertex.uv[0]), float(vertex.uv[1]));
    }
    return 0;
}

int FetchFacets::polygon(std::span<const int> corners) {
    if (corners.size() != 3)
        return 2;
    mesh->pushTriangle(vertexBase + corners[0], vertexBase + corners[1], vertexBase + corners[2]);
    mesh->pushGroupID(groupId);
    return 0;
}

namespace ZaVF {
namespace {

using Settings = IndexedMeshBuilder::TessellationSettings;

/// A mesh body's vertices and triangles are placed on all threads in runs of this many.
constexpr std::size_t grain = 1 << 14;

// The faceter facets the face's whole solid, once for each setting, so that faces facetted one by one still meet
// without cracks.
void facetFace(FACE* face, IndexedMesh& mesh, const Settings& settings, std::uint32_t groupId) {
    ENTITY* entities[] = {face};
    JVQ_FACET_ENTITY faceter;
    faceter.set_data(entities);
    faceter.set_tol(settings.surfaceTolerance);
    faceter.set_normal_tol(settings.normalTolerance);
    faceter.set_grid_aspect_ratio(settings.gridAspectRatio);
    faceter.set_max_edge_length(settings.maxEdgeLength);
    faceter.compute();
    FetchFacets fetch(&mesh, groupId);
    faceter.get_face_results(face, fetch);
}

/// The mesh body's vertices, placed in its component. Normals go through the inverse transpose, which keeps them
/// perpendicular to the surface under any transform, not only under turns.
class PlacedVertices {
public:
    explicit PlacedVertices(const ZaMesh::MREP::IMeshBody& body)
        : m_data(body.facetVertexData()), m_transform(body.transform()) {
        const RkGeMatrix3d inverse = m_transform.inverse();
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                m_normalTransform(row, column) = inverse(column, row);
    }

    std::size_t count() const { return m_data ? m_data->positions.size() / 3 : 0; }
    bool hasNormals() const { return !m_data->normals.empty(); }
    bool hasUVs() const { return !m_data->textureCoordinates.empty(); }
    /// A transform that mirrors turns triangles inside out unless their corners are taken the other way round.
    bool mirrors() const { return m_transform.det() < 0; }

    void push(std::uint32_t vertex, IndexedMesh& mesh) const {
        float placed[3];
        place(vertex, placed);
        mesh.pushVertex(placed[0], placed[1], placed[2]);
        if (vertex < normalCount()) {
            placeNormal(vertex, placed);
            mesh.pushNormal(placed[0], placed[1], placed[2]);
        }
        if (vertex < uvCount())
            mesh.pushUV(m_data->textureCoordinates[2 * vertex], m_data->textureCoordinates[2 * vertex + 1]);
    }

    /// Every vertex, as `push` gives them one by one, placed on all threads.
    void placeAll(std::vector<float>& positions, std::vector<float>& normals, std::vector<float>& uvs) const {
        positions.resize(3 * count());
        normals.resize(3 * normalCount());
        uvs.assign(m_data->textureCoordinates.begin(),
                   m_data->textureCoordinates.begin() + std::ptrdiff_t(2 * uvCount()));
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count(), grain), [&](const auto& range) {
            for (std::size_t vertex = range.begin(); vertex < range.end(); ++vertex) {
                place(vertex, &positions[3 * vertex]);
                if (vertex < normalCount())
                    placeNormal(vertex, &normals[3 * vertex]);
            }
        });
    }

private:
    // Normals and coordinates beyond the last vertex are ignored; a vertex past the last of them has none.
    std::size_t normalCount() const { return std::min(count(), m_data->normals.size() / 3); }
    std::size_t uvCount() const { return std::min(count(), m_data->textureCoordinates.size() / 2); }

    void place(std::size_t vertex, float* placed) const {
        const float* p = &m_data->positions[3 * vertex];
        const RkGePoint3d point = m_transform * RkGePoint3d(p[0], p[1], p[2]);
        placed[0] = float(point.x), placed[1] = float(point.y), placed[2] = float(point.z);
    }
    void placeNormal(std::size_t vertex, float* placed) const {
        const float* n = &m_data->normals[3 * vertex];
        RkGeVector3d normal = m_normalTransform * RkGeVector3d(n[0], n[1], n[2]);
        normal.normalize(RkGeContext::gTol);
        placed[0] = float(normal.x), placed[1] = float(normal.y), placed[2] = float(normal.z);
    }

    Zo::StrongRef<ZaMesh::MREP::FacetVertexData> m_data;
    RkGeMatrix3d m_transform;
    RkGeMatrix3d m_normalTransform;
};

struct Triangles {
    std::vector<std::uint32_t> indices;
    std::map<std::uint32_t, std::vector<std::uint32_t>> byFaceGroup;
};

/// Null when a triangle names a vertex that the body lacks, or a group lists a triangle that it lacks: the host's
/// data is not trusted to agree with itself.
std::optional<Triangles> trianglesOf(const ZaMesh::MREP::IMeshBody& body, std::size_t vertexCount) {
    const ZaMesh::MREP::DataModel::MeshFacetDataContainer* container = body.facetDataContainer();
    if (!container)
        return std::nullopt;
    Triangles triangles;
    container->getTriangleData(triangles.indices, true, triangles.byFaceGroup);
    const std::size_t triangleCount = triangles.indices.size() / 3;
    for (const std::uint32_t index : triangles.indices)
        if (index >= vertexCount)
            return std::nullopt;
    for (const auto& [group, members] : triangles.byFaceGroup)
        for (const std::uint32_t triangle : members)
            if (triangle >= triangleCount)
                return std::nullopt;
    return triangles;
}

/// A mesh body's vertices and triangles, once they are known to agree; none for a null body, one without vertices,
/// or one whose triangles name what it lacks.
struct MeshBodyData {
    PlacedVertices vertices;
    Triangles triangles;
};

std::optional<MeshBodyData> readMeshBody(const ZaMesh::MREP::IMeshBody* body) {
    if (!body)
        return std::nullopt;
    PlacedVertices vertices(*body);
    std::optional<Triangles> triangles = vertices.count() ? trianglesOf(*body, vertices.count()) : std::nullopt;
    if (!triangles)
        return std::nullopt;
    return MeshBodyData{std::move(vertices), std::move(*triangles)};
}

/// The corners of a triangle in the order that keeps it facing out once placed.
std::array<std::uint32_t, 3> wound(std::uint32_t a, std::uint32_t b, std::uint32_t c, bool mirrors) {
    return mirrors ? std::array{a, c, b} : std::array{a, b, c};
}

/// The whole body's triangles and the face group of each, on all threads. False when a triangle names a vertex that
/// the body lacks, or groups are given for triangles that it lacks; a triangle given no group is in group 0.
bool placeTriangles(const ZaMesh::MREP::DataModel::MeshFacetDataContainer& container, const PlacedVertices& vertices,
                    std::vector<std::uint32_t>& triangles, std::vector<std::uint32_t>& groupIds) {
    const std::vector<std::uint32_t>& indices = container.triangles;
    const std::vector<std::uint32_t>& groups = container.faceGroups;
    const std::size_t count = indices.size() / 3, vertexCount = vertices.count();
    if (groups.size() > count || std::any_of(indices.begin() + std::ptrdiff_t(3 * count), indices.end(),
                                             [&](std::uint32_t index) { return index >= vertexCount; }))
        return false;
    triangles.resize(3 * count);
    groupIds.resize(count);
    const bool mirrors = vertices.mirrors();
    std::atomic<bool> outside = false;
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, grain), [&](const auto& range) {
        bool outsideHere = false;
        for (std::size_t t = range.begin(); t < range.end(); ++t) {
            const std::uint32_t* corners = &indices[3 * t];
            outsideHere |= corners[0] >= vertexCount || corners[1] >= vertexCount || corners[2] >= vertexCount;
            const auto placed = wound(corners[0], corners[1], corners[2], mirrors);
            std::copy(placed.begin(), placed.end(), &triangles[3 * t]);
            groupIds[t] = t < groups.size() ? groups[t] : 0;
        }
        // Written only on a fault: a store from every run would keep all threads waiting on one cache line.
        if (outsideHere)
            outside.store(true, std::memory_order_relaxed);
    });
    return !outside.load(std::memory_order_relaxed);
}

// Hard edges where face groups meet. Any step of the mesh kit that fails leaves the mesh as it was made.
Zo::StrongRef<IndexedMesh> withTrueNormals(Zo::StrongRef<IndexedMesh> mesh) {
    HBKInterface meshKit;
    std::wstring error;
    HBQ::MESH* kitMesh = meshKit.makeMesh(*mesh, error);
    if (!kitMesh || !meshKit.autoGenerateMeshNormals(kitMesh, error))
        return mesh;
    Zo::StrongRef<IndexedMesh> normals = meshKit.toIndexedMeshWithTrueNormals(kitMesh, error);
    return normals ? normals : mesh;
}

} // namespace

IndexedMeshBuilder::TessellationSettings::TessellationSettings(const BODY* body) {
    RkGePoint3d min, max;
    if (!body || !Zo::BREP::Body::boundingBox(body, min, max))
        return;
    const double diagonal = min.distanceTo(max);
    const double size = std::isnan(diagonal) ? 1.0 : std::max(diagonal, 1.0);
    maxEdgeLength = size;
    surfaceTolerance = std::pow(0.01, 0.4) * size * 0.001;
}

Zo::StrongRef<IndexedMesh> IndexedMeshBuilder::indexedMeshFromJVNBody(BODY* body, int firstGroupId,
                                                                      TessellationSettings* settings) {
    if (!body || !Zo::JVNInterface::isClosedBody(body))
        return nullptr;
    const TessellationSettings own(body);
    Zo::StrongRef<IndexedMesh> mesh = IndexedMesh::make();
    std::vector<FACE*> faces;
    Zo::JVNInterface::getFacesFromBody(body, faces);
    for (std::size_t face = 0; face < faces.size(); ++face)
        facetFace(faces[face], *mesh, settings ? *settings : own, std::uint32_t(firstGroupId + int(face)));
    return mesh;
}

Zo::StrongRef<IndexedMesh> IndexedMeshBuilder::indexedMeshFromJVNFace(FACE* face, int groupId,
                                                                      TessellationSettings* settings) {
    BODY* body = face ? Zo::JVNInterface::getOwningBodyOfEntity(face) : nullptr;
    if (!body)
        return nullptr;
    Zo::StrongRef<IndexedMesh> mesh = IndexedMesh::make();
    facetFace(face, *mesh, settings ? *settings : TessellationSettings(body), std::uint32_t(groupId));
    return mesh;
}

// Filled on all threads into whole buffers: a mesh body may hold millions of triangles, and the mesh of one that
// the lattice is cut by is made on opening too. Every triangle has exactly one group in the container, so the
// group of each is read straight from it.
Zo::StrongRef<IndexedMesh> IndexedMeshBuilder::indexedMeshFromMeshBody(const ZaMesh::MREP::IMeshBody* body,
                                                                       bool trueNormals) {
    if (!body)
        return nullptr;
    const PlacedVertices vertices(*body);
    const ZaMesh::MREP::DataModel::MeshFacetDataContainer* container = body->facetDataContainer();
    std::vector<std::uint32_t> triangles, groupIds;
    if (!vertices.count() || !container || !placeTriangles(*container, vertices, triangles, groupIds))
        return nullptr;
    std::vector<float> positions, normals, uvs;
    vertices.placeAll(positions, normals, uvs);
    Zo::StrongRef<IndexedMesh> mesh = IndexedMesh::make();
    mesh->takeIndexedMeshData(std::move(positions), std::move(normals), std::move(uvs), {}, std::move(triangles),
                              std::move(groupIds));
    return trueNormals ? withTrueNormals(mesh) : mesh;
}

Zo::StrongRef<IndexedMesh> IndexedMeshBuilder::indexedMeshFromMeshFaceGroup(const ZaMesh::MREP::IMeshBody* body,
                                                                            const std::uint64_t& faceGroupId,
                                                                            bool trueNormals) {
    const std::optional<MeshBodyData> data = readMeshBody(body);
    if (!data)
        return nullptr;
    const PlacedVertices& vertices = data->vertices;
    const Triangles& triangles = data->triangles;
    const auto group = triangles.byFaceGroup.find(std::uint32_t(faceGroupId & 0xFFFFFFFFu));
    if (group == triangles.byFaceGroup.end())
        return nullptr;
    const std::vector<std::uint32_t>& members = group->second;

    Zo::StrongRef<IndexedMesh> mesh = IndexedMesh::make();
    mesh->reserveBuffers(3 * members.size(), members.size(), vertices.hasNormals(), vertices.hasUVs(), false, true);
    std::unordered_map<std::uint32_t, std::uint32_t> renumbered;
    const auto newIndex = [&](std::uint32_t old) {
        const auto [entry, unseen] = renumbered.try_emplace(old, std::uint32_t(renumbered.size()));
        if (unseen)
            vertices.push(old, *mesh);
        return entry->second;
    };
    for (const std::uint32_t triangle : members) {
        const std::uint32_t a = newIndex(triangles.indices[3 * triangle]);
        const std::uint32_t b = newIndex(triangles.indices[3 * triangle + 1]);
        const std::uint32_t c = newIndex(triangles.indices[3 * triangle + 2]);
        const auto [first, second, third] = wound(a, b, c, vertices.mirrors());
        mesh->pushTriangle(first, second, third);
        mesh->pushGroupID(0);
    }
    return trueNormals ? withTrueNormals(mesh) : mesh;
}

} // namespace ZaVF
