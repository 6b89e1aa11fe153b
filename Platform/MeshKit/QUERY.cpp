#include "Platform/MeshKit/QUERY.h"

#include "Platform/MeshKit/Private/BooleanParts.h"

#include <algorithm>

namespace HBQ::QUERY {
namespace {

/// Whether the edge between the two ends has `ways(one way, the other way)` for some edge of the mesh, where a
/// triangle that uses a vertex twice runs an edge from it to itself, counted one way only. True for a mesh whose
/// triangles name vertices it does not have, which is neither closed nor oriented.
template <class Ways>
bool anyEdge(const MESH& mesh, Ways ways) {
    const std::size_t vertices = mesh.vertex_count();
    if (mesh.triangles.size() % 3 != 0 ||
        std::any_of(mesh.triangles.begin(), mesh.triangles.end(), [&](std::uint32_t v) { return v >= vertices; }))
        return true;
    const OutgoingEdges edges(mesh);
    return anyVertex(vertices, [&](std::uint32_t from) {
        for (const std::uint32_t to : edges.targets(from)) {
            const bool up = from < to;
            const std::size_t there = edges.count(from, to), back = from == to ? 0 : edges.count(to, from);
            if (ways(up ? there : back, up ? back : there))
                return true;
        }
        return false;
    });
}

} // namespace

bool is_mesh_closed(const MESH& mesh) {
    return mesh.get_triangle_count() > 0 &&
           !anyEdge(mesh, [](std::size_t up, std::size_t down) { return up + down != 2; });
}

bool is_mesh_oriented(const MESH& mesh) {
    return !anyEdge(mesh, [](std::size_t up, std::size_t down) { return up + down == 2 && up != 1; });
}

bool is_mesh_closed_and_oriented(const MESH& mesh) {
    return mesh.get_triangle_count() > 0 &&
           !anyEdge(mesh, [](std::size_t up, std::size_t down) { return up != 1 || down != 1; });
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
