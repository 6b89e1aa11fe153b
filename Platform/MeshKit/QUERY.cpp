#include "Platform/MeshKit/QUERY.h"

#include <unordered_map>

namespace HBQ::QUERY {
namespace {

/// For each edge, how many triangles run it one way and the other.
std::unordered_map<std::uint64_t, std::pair<int, int>> edgeUses(const MESH& mesh) {
    std::unordered_map<std::uint64_t, std::pair<int, int>> uses;
    for (std::size_t t = 0; t < mesh.get_triangle_count(); ++t) {
        const auto c = mesh.triangle(t);
        for (int k = 0; k < 3; ++k) {
            auto& use = uses[MESH::edge_key(c[k], c[(k + 1) % 3])];
            ++(c[k] < c[(k + 1) % 3] ? use.first : use.second);
        }
    }
    return uses;
}

} // namespace

bool is_mesh_closed(const MESH& mesh) {
    for (const auto& [key, use] : edgeUses(mesh))
        if (use.first + use.second != 2)
            return false;
    return mesh.get_triangle_count() > 0;
}

bool is_mesh_oriented(const MESH& mesh) {
    for (const auto& [key, use] : edgeUses(mesh))
        if (use.first + use.second == 2 && use.first != 1)
            return false;
    return true;
}

double signed_volume(const MESH& mesh) {
    double volume = 0;
    for (std::size_t t = 0; t < mesh.get_triangle_count(); ++t) {
        const auto [a, b, c] = mesh.triangle(t);
        const auto p = mesh.vertex(a), q = mesh.vertex(b), r = mesh.vertex(c);
        volume += (double(p[0]) * (double(q[1]) * r[2] - double(q[2]) * r[1]) -
                   double(p[1]) * (double(q[0]) * r[2] - double(q[2]) * r[0]) +
                   double(p[2]) * (double(q[0]) * r[1] - double(q[1]) * r[0])) /
                  6.0;
    }
    return volume;
}

} // namespace HBQ::QUERY
