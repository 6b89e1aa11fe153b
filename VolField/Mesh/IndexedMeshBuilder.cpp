#include "VolField/Mesh/IndexedMeshBuilder.h"

#include "Platform/Host/Body/Body.h"
#include "Platform/Host/MeshBody/IMeshBody.h"
#include "Platform/Host/MeshBody/MeshFacetDataContainer.h"
#include "Platform/Modeller/JVNInterface.h"
#include "VolField/Mesh/HBKInterface.h"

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
        const float* p = &m_data->positions[3 * vertex];
        const RkGePoint3d placed = m_transform * RkGePoint3d(p[0], p[1], p[2]);
        mesh.pushVertex(float(placed.x), float(placed.y), float(placed.z));
        if (hasNormals() && 3 * vertex + 2 < m_data->normals.size()) {
            const float* n = &m_data->normals[3 * vertex];
            RkGeVector3d normal = m_normalTransform * RkGeVector3d(n[0], n[1], n[2]);
            normal.normalize(RkGeContext::gTol);
            mesh.pushNormal(float(normal.x), float(normal.y), float(normal.z));
        }
        if (hasUVs() && 2 * vertex + 1 < m_data->textureCoordinates.size())
            mesh.pushUV(m_data->textureCoordinates[2 * vertex], m_data->textureCoordinates[2 * vertex + 1]);
    }

private:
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

void pushTriangle(IndexedMesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, bool mirrors) {
    if (mirrors)
        mesh.pushTriangle(a, c, b);
    else
        mesh.pushTriangle(a, b, c);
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

Zo::StrongRef<IndexedMesh> IndexedMeshBuilder::indexedMeshFromMeshBody(const ZaMesh::MREP::IMeshBody* body,
                                                                       bool trueNormals) {
    const std::optional<MeshBodyData> data = readMeshBody(body);
    if (!data)
        return nullptr;
    const PlacedVertices& vertices = data->vertices;
    const Triangles& triangles = data->triangles;
    const std::size_t triangleCount = triangles.indices.size() / 3;

    Zo::StrongRef<IndexedMesh> mesh = IndexedMesh::make();
    mesh->reserveBuffers(vertices.count(), triangleCount, vertices.hasNormals(), vertices.hasUVs(), false, true);
    for (std::uint32_t vertex = 0; vertex < vertices.count(); ++vertex)
        vertices.push(vertex, *mesh);
    // Triangles that no group lists are in group 0; one listed twice is in the group of higher id.
    std::vector<std::uint32_t> groupOf(triangleCount, 0);
    for (const auto& [group, members] : triangles.byFaceGroup)
        for (const std::uint32_t triangle : members)
            groupOf[triangle] = group;
    const std::vector<std::uint32_t>& indices = triangles.indices;
    for (std::size_t t = 0; t < triangleCount; ++t) {
        pushTriangle(*mesh, indices[3 * t], indices[3 * t + 1], indices[3 * t + 2], vertices.mirrors());
        mesh->pushGroupID(groupOf[t]);
    }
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
        pushTriangle(*mesh, a, b, c, vertices.mirrors());
        mesh->pushGroupID(0);
    }
    return trueNormals ? withTrueNormals(mesh) : mesh;
}

} // namespace ZaVF
