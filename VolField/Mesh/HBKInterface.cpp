/*
 * Builds mesh kit meshes in the interface's own context and copies them out as IndexedMesh in
 * three vertex layouts. Kit failures pass through `succeeded`, which turns an outcome into text
 * and a null or false result. The converters only read the kit mesh and copy it value by value, so
 * their result stays valid after the source is removed. They append to the error string, while
 * makeMesh empties it first.
 */
#include "VolField/Mesh/HBKInterface.h"

#include "Platform/MeshKit/MODIFY.h"
#include "Platform/MeshKit/ZOVAN.h"
#include "VolField/Mesh/HBKInterfaceFailure.h"

#include <map>
#include <tuple>

namespace ZaVF {

HBKInterface::HBKInterface() : m_context(std::make_unique<HBQ::CONTEXT>()) {}

HBKInterface::~HBKInterface() = default;

HBQ::MESH* HBKInterface::makeMesh(HBQ::INDEX_MESH_INTERFACE& index, std::wstring& error) const {
    error.clear();
    HBQ::MESH* mesh = nullptr;
    return succeeded(HBQ::MODIFY::make_mesh(ctxt(), index, mesh), error) ? mesh : nullptr;
}

unsigned HBKInterface::getMeshTriangleCount(HBQ::MESH* mesh) const {
    return mesh ? unsigned(mesh->get_triangle_count()) : 0;
}

// Only success or failure comes back; the kit's text for a failure is dropped.
bool HBKInterface::removeMesh(HBQ::MESH* mesh) const {
    return HBQ::MODIFY::remove_mesh(ctxt(), mesh).ok();
}

// Unlike makeMesh, this keeps whatever text the error string already holds and appends to it.
HBQ::MESH* HBKInterface::binaryBufferToMesh(const std::vector<std::uint8_t>& bytes, std::wstring& error) {
    HBQ::MESH* mesh = nullptr;
    const auto outcome = HBQ::ZOVAN::create_mesh_from_binary(ctxt(), bytes.data(), bytes.size(), mesh);
    return succeeded(outcome, error) ? mesh : nullptr;
}

bool HBKInterface::meshToBinaryBuffer(HBQ::INDEX_MESH_INTERFACE& index, std::vector<std::uint8_t>& bytes,
                                      std::wstring& error) {
    // Earlier error text is lost here, because makeMesh clears the string. When it fails, `bytes`
    // is left untouched.
    HBQ::MESH* mesh = makeMesh(index, error);
    return mesh && succeeded(HBQ::ZOVAN::create_binary_from_mesh(*mesh, bytes), error);
}

Zo::StrongRef<IndexedMesh> HBKInterface::toIndexedMesh(HBQ::MESH* mesh, std::wstring& error, bool withNormals,
                                                       bool withColors, bool withGroupIds) const {
    if (!mesh) {
        error += L"Input mesh is null.";
        return nullptr;
    }
    // Asking for colours on a mesh that has none is no error: the result simply carries no
    // colours.
    const bool colored = withColors && mesh->has_colors();
    auto result = IndexedMesh::make();
    result->reserveBuffers(mesh->vertex_count(), mesh->get_triangle_count(), withNormals, false, colored, withGroupIds);
    const auto normals = withNormals ? mesh->vertex_normals() : std::vector<std::array<float, 3>>();
    for (std::uint32_t v = 0; v < mesh->vertex_count(); ++v) {
        const auto p = mesh->vertex(v);
        result->pushVertex(p[0], p[1], p[2]);
        if (withNormals)
            result->pushNormal(normals[v][0], normals[v][1], normals[v][2]);
        // One colour for each vertex, as every reader of the mesh expects.
        if (colored)
            result->pushColor(mesh->colors[4 * v], mesh->colors[4 * v + 1], mesh->colors[4 * v + 2],
                              mesh->colors[4 * v + 3]);
    }
    for (std::size_t t = 0; t < mesh->get_triangle_count(); ++t) {
        const auto [a, b, c] = mesh->triangle(t);
        // Vertices were copied in the kit's order, so its indices hold here unchanged.
        result->pushTriangle(a, b, c);
        if (withGroupIds)
            result->pushGroupID(mesh->groups[t]);
    }
    return result;
}

Zo::StrongRef<IndexedMesh> HBKInterface::toIndexedMeshForRendering(HBQ::MESH* mesh, std::wstring& error) const {
    if (!mesh) {
        error += L"Input mesh is null.";
        return nullptr;
    }
    // An empty mesh is an error here, whereas toIndexedMesh returns an empty result for it.
    if (mesh->get_triangle_count() == 0) {
        error += L"Input mesh has no triangles.";
        return nullptr;
    }
    if (mesh->vertex_count() == 0) {
        error += L"Input mesh has no vertices.";
        return nullptr;
    }
    auto result = IndexedMesh::make();
    result->reserveBuffers(3 * mesh->get_triangle_count(), mesh->get_triangle_count(), true, false, false, false);
    for (std::uint32_t t = 0; t < mesh->get_triangle_count(); ++t) {
        const auto n = mesh->triangle_normal(t);
        for (const auto v : mesh->triangle(t)) {
            const auto p = mesh->vertex(v);
            result->pushVertex(p[0], p[1], p[2]);
            result->pushNormal(n[0], n[1], n[2]);
        }
        // Corners are pushed in triangle order and never shared, so the indices follow from t:
        // triangle 2 owns vertices 6, 7 and 8.
        result->pushTriangle(3 * t, 3 * t + 1, 3 * t + 2);
    }
    return result;
}

Zo::StrongRef<IndexedMesh> HBKInterface::toIndexedMeshWithTrueNormals(HBQ::MESH* mesh, std::wstring& error) const {
    if (!mesh) {
        error += L"Input mesh is null.";
        return nullptr;
    }
    auto result = IndexedMesh::make();
    const auto normals = mesh->corner_normals();
    // Keys compare the floats exactly, so corners merge only when position and normal both match
    // to the value. A cube whose corners carry their face's normal gets 24 vertices: 8 positions
    // with 3 normals each.
    std::map<std::tuple<float, float, float, float, float, float>, std::uint32_t> vertexOf;
    for (std::size_t t = 0; t < mesh->get_triangle_count(); ++t) {
        std::uint32_t corners[3];
        for (int k = 0; k < 3; ++k) {
            const auto p = mesh->vertex(mesh->triangles[3 * t + k]);
            const auto& n = normals[3 * t + k];
            // The vertex count, taken before the push below, is the index the new vertex will get.
            // For a key already present, that value is ignored and the stored index is used.
            const auto [found, isNew] =
                vertexOf.try_emplace({p[0], p[1], p[2], n[0], n[1], n[2]}, std::uint32_t(result->vertexCount()));
            if (isNew) {
                result->pushVertex(p[0], p[1], p[2]);
                result->pushNormal(n[0], n[1], n[2]);
            }
            corners[k] = found->second;
        }
        result->pushTriangle(corners[0], corners[1], corners[2]);
        // Group ids are copied without a flag, one for each triangle, so the kit mesh must have a
        // group entry for every triangle.
        result->pushGroupID(mesh->groups[t]);
    }
    return result;
}

} // namespace ZaVF
