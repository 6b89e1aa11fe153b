/*
 * Keeps a triangle mesh in flat buffers that are tied together only by index: vertex i starts at
 * 3i in positions and normals, 2i in texture coordinates and 4i in colours. Buffers grow by pushes
 * or are swapped whole by the take and move calls. Their lengths are not checked against each
 * other on the way in, so get_content_type compares counts before it announces group ids or
 * colours to the mesh kit.
 */
#include "VolField/Mesh/IndexedMesh.h"

#include <algorithm>

namespace ZaVF {
namespace {

/// Copies `N` entries from element `i` when the buffer holds all of them.
template <std::size_t N, class T, class Out>
void copyElement(const std::vector<T>& buffer, std::uint32_t i, Out (&out)[N]) {
    // Tests the element's last entry: with N = 3 and i = 1 that is index 5, so six floats are
    // enough. Widening i first keeps the product from wrapping at 32 bits.
    if (N * std::size_t(i) + N - 1 < buffer.size())
        std::copy_n(buffer.begin() + N * std::size_t(i), N, out);
}

} // namespace

void IndexedMesh::reserveBuffers(std::size_t vertexCount, std::size_t triangleCount, bool normals, bool uvs,
                                 bool colors, bool groupIds) {
    if (vertexCount) {
        m_vertices.reserve(3 * vertexCount);
        if (normals)
            m_normals.reserve(3 * vertexCount);
        if (uvs)
            m_uvs.reserve(2 * vertexCount);
        if (colors)
            m_colors.reserve(4 * vertexCount);
    }
    if (triangleCount) {
        m_triangles.reserve(3 * triangleCount);
        if (groupIds)
            m_groupIds.reserve(triangleCount);
    }
}

void IndexedMesh::pushVertex(float x, float y, float z) {
    m_vertices.insert(m_vertices.end(), {x, y, z});
    // Here `empty()` resets the box, while `isEmpty()` tests it; the next boundingBox() call then
    // measures all vertices again.
    m_bbox.empty();
}

void IndexedMesh::getVertex(std::uint32_t i, float (&vertex)[3]) const {
    copyElement(m_vertices, i, vertex);
}
void IndexedMesh::getNormal(std::uint32_t i, float (&normal)[3]) const {
    copyElement(m_normals, i, normal);
}
void IndexedMesh::getUV(std::uint32_t i, float (&uv)[2]) const {
    copyElement(m_uvs, i, uv);
}
void IndexedMesh::getColor(std::uint32_t i, float (&color)[4]) const {
    copyElement(m_colors, i, color);
}

void IndexedMesh::getTriangle(std::uint32_t t, int (&triangle)[3]) const {
    if (3 * std::size_t(t) + 2 < m_triangles.size())
        for (int k = 0; k < 3; ++k)
            triangle[k] = int(m_triangles[3 * std::size_t(t) + k]);
}

void IndexedMesh::getGroupId(std::uint32_t t, std::uint64_t& id) const {
    if (t < m_groupIds.size())
        id = m_groupIds[t];
}

Zo::BBox IndexedMesh::boundingBox() {
    // An empty box doubles as the mark for "not measured yet". A mesh without vertices gets the
    // empty box back.
    if (m_bbox.isEmpty())
        for (std::size_t i = 0; i + 2 < m_vertices.size(); i += 3)
            m_bbox.extend({m_vertices[i], m_vertices[i + 1], m_vertices[i + 2]});
    return m_bbox;
}

void IndexedMesh::clear() {
    // Clearing a vector keeps its capacity, so refilling to the same size needs no new allocation.
    for (auto* buffer : {&m_vertices, &m_normals, &m_uvs, &m_colors})
        buffer->clear();
    m_triangles.clear();
    m_groupIds.clear();
    m_bbox.empty();
    m_closed = false;
}

void IndexedMesh::takeIndexedMeshData(std::vector<float> vertices, std::vector<float> normals, std::vector<float> uvs,
                                      std::vector<float> colors, std::vector<std::uint32_t> triangles,
                                      std::vector<std::uint32_t> groupIds) {
    m_vertices = std::move(vertices);
    m_normals = std::move(normals);
    m_uvs = std::move(uvs);
    m_colors = std::move(colors);
    m_triangles = std::move(triangles);
    m_groupIds = std::move(groupIds);
    m_bbox = Zo::BBox();
    // New triangles carry no promise of being closed, so markClosed() has to come after this call.
    m_closed = false;
}

void IndexedMesh::moveIndexedMeshData(std::vector<float>* vertices, std::vector<float>* normals,
                                      std::vector<float>* uvs, std::vector<float>* colors,
                                      std::vector<std::uint32_t>* triangles, std::vector<std::uint32_t>* groupIds) {
    const auto hand = [](auto* target, auto& buffer) {
        if (target) {
            *target = std::move(buffer);
            // A moved-from vector is only guaranteed to be valid, not empty; the assignment makes
            // the counts drop to zero.
            buffer = {};
        }
    };
    hand(vertices, m_vertices);
    hand(normals, m_normals);
    hand(uvs, m_uvs);
    hand(colors, m_colors);
    hand(triangles, m_triangles);
    hand(groupIds, m_groupIds);
    if (triangles)
        m_closed = false;
}

unsigned IndexedMesh::get_content_type() const {
    unsigned content = 0;
    // Ten triangles need exactly ten ids, and nine would leave the flag out. Without triangles, a
    // single id is enough to set it.
    if (triangleCount() ? m_groupIds.size() == triangleCount() : !m_groupIds.empty())
        content |= faceGroups;
    // get_vertex_color reads without a bounds check, so with vertices present the flag needs four
    // floats for every one of them.
    if (vertexCount() ? m_colors.size() == 4 * vertexCount() : !m_colors.empty())
        content |= vertexColors;
    if (m_closed)
        content |= closed;
    return content;
}

// The index must be below the vertex count, and the colours must be complete.
void IndexedMesh::get_vertex_color(std::size_t i, float (&color)[4]) const {
    std::copy_n(m_colors.begin() + 4 * i, 4, color);
}

} // namespace ZaVF
