#include "Platform/MeshKit/MODIFY.h"
#include "Platform/MeshKit/Private/BooleanParts.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>

namespace HBQ::MODIFY {
namespace {

/// Whether each vertex lies on an open edge, one that a single triangle uses.
std::vector<std::uint8_t> verticesOnOpenEdges(const MESH& mesh) {
    const OutgoingEdges edges(mesh);
    std::vector<std::uint8_t> open(mesh.vertex_count(), 0);
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, open.size(), 1 << 12), [&](const auto& range) {
        for (std::size_t v = range.begin(); v < range.end(); ++v) {
            const auto from = std::uint32_t(v);
            for (const std::uint32_t to : edges.targets(from))
                if (edges.count(from, to) + (to == from ? 0 : edges.count(to, from)) == 1) {
                    // Other threads may mark the same far end: each writes the same value.
                    std::atomic_ref(open[from]).store(1, std::memory_order_relaxed);
                    std::atomic_ref(open[to]).store(1, std::memory_order_relaxed);
                }
        }
    });
    return open;
}

/// For each vertex, the vertex it is joined to: the first one at its position among those on open edges. Empty when
/// no edge is open, as in a closed mesh, so that nothing is joined.
std::vector<std::uint32_t> joinAlongOpenEdges(const MESH& mesh) {
    const std::vector<std::uint8_t> onOpenEdge = verticesOnOpenEdges(mesh);
    if (std::find(onOpenEdge.begin(), onOpenEdge.end(), 1) == onOpenEdge.end())
        return {};
    std::vector<std::uint32_t> joined(mesh.vertex_count());
    std::map<std::array<float, 3>, std::uint32_t> first;
    for (std::uint32_t v = 0; v < joined.size(); ++v)
        joined[v] = onOpenEdge[v] ? first.try_emplace(mesh.vertex(v), v).first->second : v;
    return joined;
}

/// Joins the vertices, then drops those that no triangle uses, keeping the order of the rest. An empty `joined`
/// joins none.
void compact(MESH& mesh, const std::vector<std::uint32_t>& joined) {
    // On all threads: an extracted surface has millions of corners, and every vertex is used.
    std::vector<std::uint8_t> used(mesh.vertex_count(), 0);
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, mesh.triangles.size(), 1 << 15), [&](const auto& range) {
        for (std::size_t corner = range.begin(); corner < range.end(); ++corner) {
            std::uint32_t& index = mesh.triangles[corner];
            if (!joined.empty())
                index = joined[index];
            // Other threads may mark the same vertex: each writes the same value.
            std::atomic_ref(used[index]).store(1, std::memory_order_relaxed);
        }
    });
    if (!anyVertex(used.size(), [&](std::uint32_t v) { return !used[v]; }))
        return; // every vertex is used, and keeps its number
    std::vector<std::uint32_t> renumbered(mesh.vertex_count(), UINT32_MAX);
    for (std::uint32_t v = 0; v < renumbered.size(); ++v)
        if (used[v])
            renumbered[v] = 0;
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
    // Copied on all threads; a fault is named afterwards by the first element that has it, as one pass would find.
    std::atomic<bool> faulty = false;
    const std::size_t triangles = index.get_triangle_count();
    // The lists are zeroed as they are sized, each on a thread of its own: some hundred megabytes for a lattice.
    tbb::parallel_invoke([&] { mesh.positions.resize(3 * vertices); },
                         [&] {
                             if (colors)
                                 mesh.colors.resize(4 * vertices);
                         },
                         [&] { mesh.triangles.resize(3 * triangles); }, [&] { mesh.groups.resize(triangles); });
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, vertices, 1 << 14), [&](const auto& range) {
        for (std::size_t v = range.begin(); v != range.end(); ++v) {
            const auto p = index.get_vertex(v);
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                faulty.store(true, std::memory_order_relaxed);
            std::ranges::copy(std::array{p.x, p.y, p.z}, mesh.positions.begin() + std::ptrdiff_t(3 * v));
            if (colors) {
                float color[4];
                index.get_vertex_color(v, color);
                std::ranges::copy(color, mesh.colors.begin() + std::ptrdiff_t(4 * v));
            }
        }
    });
    if (faulty)
        for (std::size_t v = 0; v < vertices; ++v)
            if (const auto p = index.get_vertex(v); !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                return {OUTCOME::invalidInput, "Vertex " + std::to_string(v) + " has a coordinate that is not finite."};
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, triangles, 1 << 14), [&](const auto& range) {
        for (std::size_t t = range.begin(); t != range.end(); ++t) {
            for (std::size_t k = 0; k < 3; ++k) {
                const std::size_t corner = index.get_triangle_vertex_index(t, k);
                // Written only when found: a write of the shared flag for every corner would make all threads wait
                // for its cache line.
                if (corner >= vertices)
                    faulty.store(true, std::memory_order_relaxed);
                mesh.triangles[3 * t + k] = std::uint32_t(corner);
            }
            mesh.groups[t] = groups ? std::uint32_t(index.get_triangle_group_id(t)) : 0;
        }
    });
    if (faulty)
        for (std::size_t t = 0; t < triangles; ++t)
            for (std::size_t k = 0; k < 3; ++k)
                if (index.get_triangle_vertex_index(t, k) >= vertices)
                    return {OUTCOME::invalidInput, "Triangle " + std::to_string(t) + " names a vertex out of range."};
    compact(mesh, index.get_content_type() & INDEX_MESH_INTERFACE::closed ? std::vector<std::uint32_t>()
                                                                          : joinAlongOpenEdges(mesh));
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
