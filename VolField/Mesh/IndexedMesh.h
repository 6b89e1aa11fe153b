/// The one triangle mesh that the add-in's parts exchange: parallel buffers without topology, which the mesh kit reads
/// without a copy.
#pragma once

#include "Platform/Host/Base/BBox.h"
#include "Platform/Host/Base/StrongRef.h"
#include "Platform/MeshKit/INDEX_MESH_INTERFACE.h"

#include <cstdint>
#include <vector>

namespace ZaVF {

class IndexedMesh final : public Zo::RefCounted, public HBQ::INDEX_MESH_INTERFACE {
public:
    static Zo::StrongRefCreator<IndexedMesh> make() { return Zo::StrongRef<IndexedMesh>(new IndexedMesh()); }

    /// A zero count reserves nothing for its side, whatever the flags.
    void reserveBuffers(std::size_t vertexCount, std::size_t triangleCount, bool normals, bool uvs, bool colors,
                        bool groupIds);
    void pushVertex(float x, float y, float z);
    void pushNormal(float x, float y, float z) { m_normals.insert(m_normals.end(), {x, y, z}); }
    void pushUV(float u, float v) { m_uvs.insert(m_uvs.end(), {u, v}); }
    void pushColor(float r, float g, float b, float a) { m_colors.insert(m_colors.end(), {r, g, b, a}); }
    void pushTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        m_triangles.insert(m_triangles.end(), {a, b, c});
        m_closed = false;
    }
    void pushGroupID(std::uint32_t id) { m_groupIds.push_back(id); }

    // Each getter leaves the caller's array as it was when the element is out of range.
    void getVertex(std::uint32_t i, float (&vertex)[3]) const;
    void getNormal(std::uint32_t i, float (&normal)[3]) const;
    void getUV(std::uint32_t i, float (&uv)[2]) const;
    void getColor(std::uint32_t i, float (&color)[4]) const;
    void getTriangle(std::uint32_t t, int (&triangle)[3]) const;
    void getGroupId(std::uint32_t t, std::uint64_t& id) const;

    std::size_t vertexCount() const { return m_vertices.size() / 3; }
    std::size_t triangleCount() const { return m_triangles.size() / 3; }
    const std::vector<float>& verticesData() const { return m_vertices; }
    const std::vector<std::uint32_t>& trianglesData() const { return m_triangles; }

    // An attribute is present when it has one entry for each vertex, or each triangle; with no vertices, or no
    // triangles, when it has any.
    bool hasVerticesAndTriangles() const { return !m_vertices.empty() && !m_triangles.empty(); }
    bool hasNormals() const { return presentFor(m_normals.size() / 3, m_normals.empty(), vertexCount()); }
    bool hasUVs() const { return presentFor(m_uvs.size() / 2, m_uvs.empty(), vertexCount()); }
    bool hasColors() const { return presentFor(m_colors.size() / 4, m_colors.empty(), vertexCount()); }
    bool hasGroupIds() const { return presentFor(m_groupIds.size(), m_groupIds.empty(), triangleCount()); }

    /// Cached until a vertex is pushed or the mesh is cleared.
    Zo::BBox boundingBox();
    void clear();
    /// Takes the buffers whole, in place of what the mesh held: three floats for each vertex, normal and colour
    /// (four), two for each texture coordinate, three indices and a group id for each triangle.
    void takeIndexedMeshData(std::vector<float> vertices, std::vector<float> normals, std::vector<float> uvs,
                             std::vector<float> colors, std::vector<std::uint32_t> triangles,
                             std::vector<std::uint32_t> groupIds);
    /// Says that the triangles are closed by construction, as the mesh kit reads in `get_content_type`, until they
    /// change.
    void markClosed() { m_closed = true; }
    /// Hands each buffer whose pointer is given to the caller, leaving it empty here.
    void moveIndexedMeshData(std::vector<float>* vertices, std::vector<float>* normals, std::vector<float>* uvs,
                             std::vector<float>* colors, std::vector<std::uint32_t>* triangles,
                             std::vector<std::uint32_t>* groupIds);

    // What the mesh kit reads; the element getters do not check their index.
    unsigned get_content_type() const override;
    std::size_t get_vertex_count() const override { return vertexCount(); }
    Wm4::Vector3<float> get_vertex(std::size_t i) const override {
        return {m_vertices[3 * i], m_vertices[3 * i + 1], m_vertices[3 * i + 2]};
    }
    std::size_t get_triangle_count() const override { return triangleCount(); }
    std::size_t get_triangle_vertex_index(std::size_t t, std::size_t k) const override {
        return m_triangles[3 * t + k];
    }
    std::size_t get_triangle_group_id(std::size_t t) const override {
        return t < m_groupIds.size() ? m_groupIds[t] : 0;
    }
    void get_vertex_color(std::size_t i, float (&color)[4]) const override;

private:
    IndexedMesh() = default;
    static bool presentFor(std::size_t entries, bool empty, std::size_t count) {
        return count ? entries == count : !empty;
    }

    std::vector<float> m_vertices;
    std::vector<float> m_normals;
    std::vector<float> m_uvs;
    std::vector<float> m_colors;
    std::vector<std::uint32_t> m_triangles;
    std::vector<std::uint32_t> m_groupIds;
    Zo::BBox m_bbox;
    bool m_closed = false;
};

} // namespace ZaVF
