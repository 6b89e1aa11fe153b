#include "Platform/MeshKit/Cgal/ExactMesh.h"

#include <algorithm>
#include <numeric>

namespace HBQ {

bool ExactPart::build(const MESH& operand, std::span<const std::uint32_t> triangles) {
    original = mesh.add_property_map<VD, std::uint32_t>("v:original", kMade).first;
    origin = mesh.add_property_map<FD, std::uint32_t>("f:origin", 0).first;
    onCut = mesh.add_property_map<EMesh::Edge_index, bool>("e:cut", false).first;

    // The corners at each vertex, then the fans among them: two corners are of one fan when they share an edge.
    struct Corner {
        std::uint32_t vertex, next, previous, slot;
    };
    std::vector<Corner> corners;
    corners.reserve(3 * triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const auto c = operand.triangle(triangles[i]);
        for (int k = 0; k < 3; ++k)
            corners.push_back({c[k], c[(k + 1) % 3], c[(k + 2) % 3], std::uint32_t(3 * i + k)});
    }
    std::ranges::sort(corners, {}, &Corner::vertex);

    std::vector<VD> vertexOfSlot(3 * triangles.size());
    std::vector<std::uint32_t> fan;
    for (std::size_t begin = 0; begin < corners.size();) {
        std::size_t end = begin;
        while (end < corners.size() && corners[end].vertex == corners[begin].vertex)
            ++end;
        fan.resize(end - begin);
        std::iota(fan.begin(), fan.end(), 0u);
        const auto root = [&](std::uint32_t i) {
            while (fan[i] != i)
                i = fan[i] = fan[fan[i]];
            return i;
        };
        for (std::size_t i = begin; i < end; ++i)
            for (std::size_t j = begin; j < end; ++j)
                if (corners[i].next == corners[j].previous)
                    fan[root(std::uint32_t(i - begin))] = root(std::uint32_t(j - begin));
        std::map<std::uint32_t, VD> made;
        for (std::size_t i = begin; i < end; ++i) {
            auto [found, isNew] = made.try_emplace(root(std::uint32_t(i - begin)));
            if (isNew) {
                const auto p = operand.vertex(corners[i].vertex);
                found->second = mesh.add_vertex(EK::Point_3(p[0], p[1], p[2]));
                original[found->second] = corners[i].vertex;
            }
            vertexOfSlot[corners[i].slot] = found->second;
        }
        begin = end;
    }
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const FD face = mesh.add_face(vertexOfSlot[3 * i], vertexOfSlot[3 * i + 1], vertexOfSlot[3 * i + 2]);
        if (face == EMesh::null_face())
            return false;
        origin[face] = triangles[i];
    }
    return true;
}

} // namespace HBQ
