/*
 * Computes normals for a triangle mesh, looks up hard edges and removes unused vertices. Both
 * kinds of smooth normal add up unit triangle normals weighted by cornerAngle; corner_normals
 * stops at hard edges, while vertex_normals blends across them. Triangle indices are used
 * unchecked throughout, so they must be below vertex_count. Dropping vertices works in place and
 * renumbers those behind a gap.
 */
#include "Platform/MeshKit/MESH.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <span>

namespace HBQ {
namespace {

using Vec = std::array<double, 3>;

// Widened before subtracting, so that the short edges of a mesh far from the origin are not
// rounded again to float.
Vec minus(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return {double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2]};
}
Vec cross(const Vec& u, const Vec& v) {
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}
double dot(const Vec& u, const Vec& v) {
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}
std::array<float, 3> unit(const Vec& v) {
    const double length = std::sqrt(dot(v, v));
    // A triangle without area thus gives a zero normal, which adds nothing to a sum, instead of
    // NaN.
    if (length == 0)
        return {0, 0, 0};
    return {float(v[0] / length), float(v[1] / length), float(v[2] / length)};
}

/// The angle of a triangle at its corner `k`, by which the triangle's normal counts at that vertex.
double cornerAngle(const MESH& mesh, std::size_t t, int k) {
    const auto c = mesh.triangle(t);
    const Vec u = minus(mesh.vertex(c[(k + 1) % 3]), mesh.vertex(c[k]));
    const Vec w = minus(mesh.vertex(c[(k + 2) % 3]), mesh.vertex(c[k]));
    // The length of the cross product and the dot product give an angle from 0 to pi without
    // dividing by edge lengths. Edges (1,0,0) and (0,1,0) give atan2(1, 0), a right angle; an edge
    // of no length gives 0, and so no weight.
    return std::atan2(std::sqrt(dot(cross(u, w), cross(u, w))), dot(u, w));
}

} // namespace

std::array<float, 3> MESH::triangle_normal(std::size_t t) const {
    const auto [a, b, c] = triangle(t);
    return unit(cross(minus(vertex(b), vertex(a)), minus(vertex(c), vertex(a))));
}

std::vector<std::uint32_t> MESH::group_ids() const {
    // Triangles come in long runs of one group: a run asks the set once.
    std::set<std::uint32_t> ids;
    for (std::size_t t = 0; t < groups.size(); ++t)
        if (t == 0 || groups[t] != groups[t - 1])
            ids.insert(groups[t]);
    return {ids.begin(), ids.end()};
}

// Needs hardEdges to be sorted. The order of a and b does not matter, as edge_key puts the smaller
// first: (5,2) and (2,5) give the same key.
bool MESH::is_hard_edge(std::uint32_t a, std::uint32_t b) const {
    return std::ranges::binary_search(hardEdges, edge_key(a, b));
}

std::vector<std::array<float, 3>> MESH::corner_normals() const {
    // The triangles around each vertex, in one array.
    const std::size_t vertices = vertex_count();
    // Counts are stored one place up and then summed, so the triangles around v lie from first[v]
    // up to first[v + 1]. Triangles (0,1,2) and (0,2,3) give counts 2, 1, 2, 1 and starts 0, 2, 3,
    // 5, with 6 as the end.
    std::vector<std::uint32_t> first(vertices + 1, 0), around(triangles.size());
    for (const auto v : triangles)
        ++first[v + 1];
    for (std::size_t v = 0; v < vertices; ++v)
        first[v + 1] += first[v];
    // The next free place for each vertex, kept apart because the walk below still needs the
    // starts.
    std::vector<std::uint32_t> filled(first.begin(), first.end() - 1);
    for (std::size_t t = 0; t < get_triangle_count(); ++t)
        for (const auto v : triangle(t))
            around[filled[v]++] = std::uint32_t(t);

    std::vector<Vec> weighted(triangles.size()); // the angle-weighted normal of each corner's triangle
    for (std::size_t t = 0; t < get_triangle_count(); ++t) {
        const auto n = triangle_normal(t);
        for (int k = 0; k < 3; ++k) {
            const double angle = cornerAngle(*this, t, k);
            weighted[3 * t + k] = {n[0] * angle, n[1] * angle, n[2] * angle};
        }
    }
    const auto cornerOf = [&](std::size_t t, std::uint32_t v) {
        const auto c = triangle(t);
        return int(std::ranges::find(c, v) - c.begin());
    };
    // Each fan of corners is summed once, in the order of its triangles, so that its corners get the same normal to
    // the bit.
    std::vector<std::array<float, 3>> normals(triangles.size());
    std::vector<bool> done(triangles.size(), false);
    for (std::size_t t = 0; t < get_triangle_count(); ++t)
        for (int k = 0; k < 3; ++k) {
            if (done[3 * t + k])
                continue;
            const std::uint32_t v = triangles[3 * t + k];
            std::vector<std::uint32_t> fan{std::uint32_t(t)};
            for (const int direction : {1, 2}) { // across the edge to the next corner, then to the previous one
                std::size_t face = t;
                for (;;) {
                    // With consistent winding, the same direction leads on to the far edge of each
                    // next triangle. Around vertex 7, triangle (7,8,9) is left over edge 7-8; in
                    // (8,7,4) the next edge is then 7-4.
                    const std::uint32_t other = triangles[3 * face + (cornerOf(face, v) + direction) % 3];
                    if (is_hard_edge(v, other))
                        break;
                    const auto next = std::find_if(
                        around.begin() + first[v], around.begin() + first[v + 1], [&](std::uint32_t candidate) {
                            return candidate != face && std::ranges::count(triangle(candidate), other);
                        });
                    // The walk ends at an open edge or on meeting a triangle already in the fan.
                    // Around a closed vertex the first direction collects the full circle, and the
                    // second stops at once.
                    if (next == around.begin() + first[v + 1] || std::ranges::count(fan, *next))
                        break;
                    face = *next;
                    fan.push_back(std::uint32_t(face));
                }
            }
            std::ranges::sort(fan);
            Vec sum{0, 0, 0};
            for (const auto f : fan)
                for (int axis = 0; axis < 3; ++axis)
                    sum[axis] += weighted[3 * f + cornerOf(f, v)][axis];
            for (const auto f : fan) {
                normals[3 * f + cornerOf(f, v)] = unit(sum);
                done[3 * f + cornerOf(f, v)] = true;
            }
        }
    return normals;
}

// A vertex that no triangle uses gets a zero normal.
std::vector<std::array<float, 3>> MESH::vertex_normals() const {
    std::vector<Vec> sums(vertex_count(), Vec{0, 0, 0});
    for (std::size_t t = 0; t < get_triangle_count(); ++t) {
        const auto c = triangle(t);
        const auto n = triangle_normal(t);
        for (int k = 0; k < 3; ++k) {
            const double angle = cornerAngle(*this, t, k);
            for (int axis = 0; axis < 3; ++axis)
                sums[c[k]][axis] += n[axis] * angle;
        }
    }
    std::vector<std::array<float, 3>> normals(sums.size());
    for (std::size_t v = 0; v < sums.size(); ++v)
        normals[v] = unit(sums[v]);
    return normals;
}

void MESH::drop_unused_vertices() {
    // Marked on all threads, and nothing moved when every vertex is used, as after a cut nearly always.
    std::vector<std::uint8_t> used(vertex_count(), 0);
    // One byte for each vertex, because std::vector<bool> packs its bits and has no separate
    // elements for atomic_ref to refer to.
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, triangles.size(), 1 << 15), [&](const auto& range) {
        for (std::size_t corner = range.begin(); corner < range.end(); ++corner)
            std::atomic_ref(used[triangles[corner]]).store(1, std::memory_order_relaxed); // each writes the same
    });
    if (std::find(used.begin(), used.end(), 0) == used.end())
        return;
    // Used vertices are first set to 0, then numbered in order, while UINT32_MAX stays on the
    // unused. If 0, 2 and 4 of five are used, they become 0, 1 and 2.
    std::vector<std::uint32_t> renumbered(vertex_count(), UINT32_MAX);
    for (std::uint32_t v = 0; v < renumbered.size(); ++v)
        if (used[v])
            renumbered[v] = 0;
    std::uint32_t next = 0;
    for (std::uint32_t v = 0; v < renumbered.size(); ++v) {
        if (renumbered[v] == UINT32_MAX)
            continue;
        renumbered[v] = next;
        // Going upwards, next never exceeds v, so no vertex is overwritten before it has been
        // moved.
        std::copy_n(positions.begin() + 3 * v, 3, positions.begin() + 3 * next);
        if (has_colors())
            std::copy_n(colors.begin() + 4 * v, 4, colors.begin() + 4 * next);
        ++next;
    }
    positions.resize(3 * next);
    if (has_colors())
        colors.resize(4 * next);
    // Every vertex named here was marked as used, so UINT32_MAX cannot get into the triangles.
    // Each thread writes only its own corners.
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, triangles.size(), 1 << 15), [&](const auto& range) {
        for (std::size_t corner = range.begin(); corner < range.end(); ++corner)
            triangles[corner] = renumbered[triangles[corner]];
    });
}

} // namespace HBQ
