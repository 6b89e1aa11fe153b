/*
 * Turns a mesh into one run of bytes and back. Writer and reader must go through the fields in the
 * same order, since the bytes carry no field names and Reader only moves forward. Reading checks
 * the header, then the lengths, then the values, and the context receives a mesh only when all of
 * these pass; until then the result is null.
 */
#include "Platform/MeshKit/ZOVAN.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>

namespace HBQ::ZOVAN {
namespace {

static_assert(std::endian::native == std::endian::little, "the codec writes its native order, which is little-endian");

// Stored in designs. Version 1: tag, version, flags, then the counts of vertices, triangles and hard edges as u64,
// then positions, triangles, groups, colours (when flagged) and hard edges.
constexpr char tag[4] = {'H', 'B', 'Q', 'M'};
constexpr std::uint32_t version = 1;
constexpr std::uint32_t hasColors = 1;

// Takes spans of const elements with a run-time length. A std::span<float> would not match and
// would go to the overload below, which would write the span object itself instead of its
// elements.
template <class T>
void put(std::vector<std::uint8_t>& bytes, std::span<const T> values) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(values.data());
    bytes.insert(bytes.end(), first, first + values.size_bytes());
}
template <class T>
void put(std::vector<std::uint8_t>& bytes, const T& value) {
    put(bytes, std::span(&value, 1));
}

/// Reads from the front of the bytes, and knows when they run out.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    template <class T>
    bool get(std::vector<T>& values, std::uint64_t count) {
        // Dividing avoids an overflow of count * sizeof(T), and testing before the resize keeps a
        // damaged count from asking for huge memory. With 10 bytes left, at most two 4-byte values
        // can be read.
        if (count > m_bytes.size() / sizeof(T))
            return false;
        values.resize(count);
        if (count) // an empty vector may have no storage to copy to
            std::memcpy(values.data(), m_bytes.data(), count * sizeof(T));
        m_bytes = m_bytes.subspan(count * sizeof(T));
        return true;
    }
    template <class T>
    bool get(T& value) {
        std::vector<T> one;
        return get(one, 1) && (value = one[0], true);
    }
    bool atEnd() const { return m_bytes.empty(); }

private:
    std::span<const std::uint8_t> m_bytes;
};

OUTCOME damaged(const char* cause) {
    return {OUTCOME::damagedBytes, std::string("Mesh bytes ") + cause + "."};
}

} // namespace

// Groups and colours have no counts of their own: the reader expects one group for each triangle
// and four colour values for each vertex, or none. A single triangle without colours or hard edges
// takes 36 bytes of header, 36 of positions, 12 of indices and 4 of groups, 88 in all.
OUTCOME create_binary_from_mesh(const MESH& mesh, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    put(bytes, std::span<const char>(tag));
    put(bytes, version);
    put(bytes, mesh.has_colors() ? hasColors : 0u);
    put(bytes, std::uint64_t(mesh.vertex_count()));
    put(bytes, std::uint64_t(mesh.get_triangle_count()));
    put(bytes, std::uint64_t(mesh.hardEdges.size()));
    put(bytes, std::span(mesh.positions));
    put(bytes, std::span(mesh.triangles));
    put(bytes, std::span(mesh.groups));
    put(bytes, std::span(mesh.colors));
    put(bytes, std::span(mesh.hardEdges));
    return {};
}

OUTCOME create_mesh_from_binary(CONTEXT& context, const std::uint8_t* data, std::size_t size, MESH*& result) {
    result = nullptr;
    Reader reader({data, size});
    std::vector<char> header;
    std::uint32_t storedVersion = 0, flags = 0;
    std::uint64_t vertices = 0, triangles = 0, hardEdges = 0;
    if (!reader.get(header, 4) || !std::ranges::equal(header, tag))
        return damaged("are not a mesh");
    if (!reader.get(storedVersion) || !reader.get(flags) || !reader.get(vertices) || !reader.get(triangles) ||
        !reader.get(hardEdges))
        return damaged("are cut short");
    if (storedVersion > version)
        return damaged("are of a newer version");
    // The limit keeps UINT32_MAX free as a marker for no vertex, as drop_unused_vertices uses it.
    if (vertices >= UINT32_MAX || flags & ~hasColors)
        return damaged("are out of range");

    MESH mesh;
    // A huge triangle count may wrap in 3 * triangles, but the groups are then read with the plain
    // count, which the remaining bytes cannot hold.
    if (!reader.get(mesh.positions, 3 * vertices) || !reader.get(mesh.triangles, 3 * triangles) ||
        !reader.get(mesh.groups, triangles) || !reader.get(mesh.colors, flags & hasColors ? 4 * vertices : 0) ||
        !reader.get(mesh.hardEdges, hardEdges))
        return damaged("are cut short");
    if (!reader.atEnd())
        return damaged("go on past the mesh");
    // Later code indexes positions by these numbers without a check, and is_hard_edge finds keys
    // by binary search, so range and order are settled here.
    if (!std::ranges::all_of(mesh.positions, [](float x) { return std::isfinite(x); }) ||
        !std::ranges::all_of(mesh.triangles, [&](std::uint32_t v) { return v < vertices; }) ||
        !std::ranges::all_of(
            mesh.hardEdges,
            [&](std::uint64_t key) { return (key >> 32) < vertices && (key & 0xffffffff) < vertices; }) ||
        !std::ranges::is_sorted(mesh.hardEdges))
        return damaged("are out of range");
    result = context.add(std::move(mesh));
    return {};
}

} // namespace HBQ::ZOVAN
