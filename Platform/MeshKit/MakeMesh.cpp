#include "Platform/MeshKit/MODIFY.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>

namespace HBQ::MODIFY {
namespace {

/// For each vertex, the vertex it is joined to: the first one at its position among those on open edges. The edges
/// are counted by sorting them, on all threads: a lattice has tens of millions, and a table of them took half a minute
/// in which the work could not be stopped.
std::vector<std::uint32_t> joinAlongOpenEdges(const MESH& mesh) {
    std::vector<std::uint64_t> edges(3 * mesh.get_triangle_count());
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, mesh.get_triangle_count()), [&](const auto& range) {
        for (std::size_t t = range.begin(); t < range.end(); ++t) {
            const auto corners = mesh.triangle(t);
            for (int k = 0; k < 3; ++k)
                edges[3 * t + std::size_t(k)] = MESH::edge_key(corners[k], corners[(k + 1) % 3]);
        }
    });
    tbb::parallel_sort(edges.begin(), edges.end());
    std::vector<bool> onOpenEdge(mesh.vertex_count(), false);
    for (std::size_t begin = 0, end = 0; begin < edges.size(); begin = end) {
        for (end = begin + 1; end < edges.size() && edges[end] == edges[begin];)
            ++end;
        if (end - begin == 1)
            onOpenEdge[edges[begin] >> 32] = onOpenEdge[edges[begin] & 0xffffffff] = true;
    }

    std::vector<std::uint32_t> joined(mesh.vertex_count());
    std::map<std::array<float, 3>, std::uint32_t> first;
    for (std::uint32_t v = 0; v < joined.size(); ++v)
        joined[v] = onOpenEdge[v] ? first.try_emplace(mesh.vertex(v), v).first->second : v;
    return joined;
}

/// Drops vertices that no triangle uses, keeping the order of the rest.
void compact(MESH& mesh, const std::vector<std::uint32_t>& joined) {
    for (auto& index : mesh.triangles)
        index = joined[index];
    std::vector<std::uint32_t> renumbered(mesh.vertex_count(), UINT32_MAX);
    for (const auto index : mesh.triangles)
        renumbered[index] = 0;
    std::uint32_t next = 0;
    MESH kept;
    for (std::uint32_t v = 0; v < renumbered.size(); ++v) {
        if (renumbered[v] == UINT32_MAX)
            continue;
        renumbered[v] = next++;
        kept.positions.insert(kept.positions.end(), mesh.positions.begin() + 3 * v, mesh.positions.begin() + 3 * v + 3);
        if (mesh.has_colors())
            kept.colors.insert(kept.colors.end(), mesh.colors.begin() + 4 * v, mesh.colors.begin() + 4 * v + 4);
    }
    for (auto& index : mesh.triangles)
        index = renumbered[index];
    mesh.positions = std::move(kept.positions);
    mesh.colors = std::move(kept.colors);
}

} // namespace

OUTCOME make_mesh(CONTEXT& context, const INDEX_MESH_INTERFACE& index, MESH*& result) {
    result = nullptr;
    MESH mesh;
    const std::size_t vertices = index.get_vertex_count();
    const bool colors = index.get_content_type() & INDEX_MESH_INTERFACE::vertexColors;
    const bool groups = index.get_content_type() & INDEX_MESH_INTERFACE::faceGroups;
    if (vertices >= UINT32_MAX)
        return {OUTCOME::invalidInput, "The mesh has too many vertices."};
    mesh.positions.reserve(3 * vertices);
    for (std::size_t v = 0; v < vertices; ++v) {
        const auto p = index.get_vertex(v);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return {OUTCOME::invalidInput, "Vertex " + std::to_string(v) + " has a coordinate that is not finite."};
        mesh.positions.insert(mesh.positions.end(), {p.x, p.y, p.z});
        if (colors) {
            float color[4];
            index.get_vertex_color(v, color);
            mesh.colors.insert(mesh.colors.end(), std::begin(color), std::end(color));
        }
    }
    const std::size_t triangles = index.get_triangle_count();
    mesh.triangles.reserve(3 * triangles);
    mesh.groups.reserve(triangles);
    for (std::size_t t = 0; t < triangles; ++t) {
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t corner = index.get_triangle_vertex_index(t, k);
            if (corner >= vertices)
                return {OUTCOME::invalidInput, "Triangle " + std::to_string(t) + " names a vertex out of range."};
            mesh.triangles.push_back(std::uint32_t(corner));
        }
        mesh.groups.push_back(groups ? std::uint32_t(index.get_triangle_group_id(t)) : 0);
    }
    compact(mesh, joinAlongOpenEdges(mesh));
    result = context.add(std::move(mesh));
    return {};
}

OUTCOME remove_mesh(CONTEXT& context, MESH* mesh) {
    if (!context.remove(mesh))
        return {OUTCOME::invalidInput, "The mesh is not one of this context's."};
    return {};
}

OUTCOME autogenerate_sharp_edges(MESH& mesh, float angleDegrees) {
    const double limit = std::cos(double(angleDegrees) * 3.14159265358979323846 / 180.0);
    std::unordered_map<std::uint64_t, std::size_t> firstFace;
    mesh.hardEdges.clear();
    for (std::size_t t = 0; t < mesh.get_triangle_count(); ++t) {
        const auto corners = mesh.triangle(t);
        for (int k = 0; k < 3; ++k) {
            const std::uint64_t key = MESH::edge_key(corners[k], corners[(k + 1) % 3]);
            const auto [found, isFirst] = firstFace.try_emplace(key, t);
            if (isFirst)
                continue;
            const std::size_t other = found->second;
            const auto n = mesh.triangle_normal(t), m = mesh.triangle_normal(other);
            const double cosine = double(n[0]) * m[0] + double(n[1]) * m[1] + double(n[2]) * m[2];
            if (cosine < limit || mesh.groups[t] != mesh.groups[other])
                mesh.hardEdges.push_back(key);
        }
    }
    std::ranges::sort(mesh.hardEdges);
    return {};
}

} // namespace HBQ::MODIFY

namespace HBQ::MODIFY {

void replace_face_group(MESH& mesh, const SELECTION& selection, std::uint32_t group) {
    for (const auto t : selection.triangles)
        mesh.groups[t] = group;
}

} // namespace HBQ::MODIFY
