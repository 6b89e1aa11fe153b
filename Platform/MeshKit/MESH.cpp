#include "Platform/MeshKit/MESH.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace HBQ {
namespace {

using Vec = std::array<double, 3>;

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
    if (length == 0)
        return {0, 0, 0};
    return {float(v[0] / length), float(v[1] / length), float(v[2] / length)};
}

} // namespace

std::array<float, 3> MESH::triangle_normal(std::size_t t) const {
    const auto [a, b, c] = triangle(t);
    return unit(cross(minus(vertex(b), vertex(a)), minus(vertex(c), vertex(a))));
}

std::vector<std::uint32_t> MESH::group_ids() const {
    const std::set<std::uint32_t> ids(groups.begin(), groups.end());
    return {ids.begin(), ids.end()};
}

bool MESH::is_hard_edge(std::uint32_t a, std::uint32_t b) const {
    return std::ranges::binary_search(hardEdges, edge_key(a, b));
}

std::array<float, 3> MESH::corner_normal(std::size_t t, std::uint32_t v) const {
    // Walks the fan of v from t both ways, stopping at hard or open edges. A linear search for the neighbours is fine:
    // this serves the few meshes that are shown with hard edges, not the lattices.
    const auto angleWeighted = [&](std::size_t face) {
        const auto corners = triangle(face);
        const int k = int(std::ranges::find(corners, v) - corners.begin());
        const Vec u = minus(vertex(corners[(k + 1) % 3]), vertex(v));
        const Vec w = minus(vertex(corners[(k + 2) % 3]), vertex(v));
        const double angle = std::atan2(std::sqrt(dot(cross(u, w), cross(u, w))), dot(u, w));
        const auto n = triangle_normal(face);
        return Vec{n[0] * angle, n[1] * angle, n[2] * angle};
    };
    std::vector<std::size_t> around;
    for (std::size_t face = 0; face < get_triangle_count(); ++face)
        if (std::ranges::count(triangle(face), v))
            around.push_back(face);

    Vec sum = angleWeighted(t);
    std::set<std::size_t> seen{t};
    for (const int direction : {1, 2}) { // across the edge to the next corner, then to the previous one
        std::size_t face = t;
        for (;;) {
            const auto corners = triangle(face);
            const int k = int(std::ranges::find(corners, v) - corners.begin());
            const std::uint32_t other = corners[(k + direction) % 3];
            if (is_hard_edge(v, other))
                break;
            const auto next = std::ranges::find_if(around, [&](std::size_t candidate) {
                return candidate != face && std::ranges::count(triangle(candidate), other);
            });
            if (next == around.end() || !seen.insert(*next).second)
                break;
            face = *next;
            const Vec add = angleWeighted(face);
            for (int axis = 0; axis < 3; ++axis)
                sum[axis] += add[axis];
        }
    }
    return unit(sum);
}

void MESH::drop_unused_vertices() {
    std::vector<std::uint32_t> renumbered(vertex_count(), UINT32_MAX);
    for (const auto v : triangles)
        renumbered[v] = 0;
    std::uint32_t next = 0;
    for (std::uint32_t v = 0; v < renumbered.size(); ++v) {
        if (renumbered[v] == UINT32_MAX)
            continue;
        renumbered[v] = next;
        std::copy_n(positions.begin() + 3 * v, 3, positions.begin() + 3 * next);
        if (has_colors())
            std::copy_n(colors.begin() + 4 * v, 4, colors.begin() + 4 * next);
        ++next;
    }
    positions.resize(3 * next);
    if (has_colors())
        colors.resize(4 * next);
    for (auto& v : triangles)
        v = renumbered[v];
}

} // namespace HBQ
