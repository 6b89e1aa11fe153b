/// A triangle mesh of the mesh kit: flat arrays, with face groups, optional vertex colours and hard edges.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace HBQ {

struct MESH {
    std::vector<float> positions;         ///< x, y, z for each vertex
    std::vector<std::uint32_t> triangles; ///< three vertices for each triangle, counterclockwise seen from outside
    std::vector<std::uint32_t> groups;    ///< the face group of each triangle
    std::vector<float> colors;            ///< r, g, b, a from 0 to 1 for each vertex, or empty
    std::vector<std::uint64_t> hardEdges; ///< sorted keys of the edges across which normals do not blend

    std::size_t vertex_count() const { return positions.size() / 3; }
    std::size_t get_triangle_count() const { return triangles.size() / 3; }
    bool has_colors() const { return !colors.empty(); }

    std::array<float, 3> vertex(std::uint32_t v) const {
        return {positions[3 * v], positions[3 * v + 1], positions[3 * v + 2]};
    }
    std::array<std::uint32_t, 3> triangle(std::size_t t) const {
        return {triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2]};
    }
    /// The unit normal of a triangle, from its corners; zero for a triangle without area.
    std::array<float, 3> triangle_normal(std::size_t t) const;
    /// The normal at each corner, three for each triangle: the mean of the normals of the triangles around the vertex
    /// that are reached without crossing a hard edge, weighted by their angles there.
    std::vector<std::array<float, 3>> corner_normals() const;
    /// The mean of the normals around each vertex, weighted by their angles there.
    std::vector<std::array<float, 3>> vertex_normals() const;
    /// The face groups that occur, ascending.
    std::vector<std::uint32_t> group_ids() const;

    static std::uint64_t edge_key(std::uint32_t a, std::uint32_t b) {
        return a < b ? std::uint64_t(a) << 32 | b : std::uint64_t(b) << 32 | a;
    }
    bool is_hard_edge(std::uint32_t a, std::uint32_t b) const;
    /// Drops vertices that no triangle uses, keeping the order of the rest, so that ids stay compact.
    void drop_unused_vertices();
};

} // namespace HBQ
