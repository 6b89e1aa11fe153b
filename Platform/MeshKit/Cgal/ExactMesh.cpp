#include "Platform/MeshKit/Cgal/ExactMesh.h"

#include <algorithm>
#include <numeric>

namespace HBQ {

bool ExactPart::build(const MESH& operand, std::span<const std::uint32_t> triangles) {
    std::vector<Corners> pieces(triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i)
        pieces[i] = operand.triangle(triangles[i]);
    return build(operand, pieces, triangles, {});
}

void ExactPart::attach() {
    original = mesh.property_map<VD, std::uint32_t>("v:original").first;
    made = mesh.property_map<VD, std::uint32_t>("v:made").first;
    origin = mesh.property_map<FD, std::uint32_t>("f:origin").first;
    onCut = mesh.property_map<EMesh::Edge_index, bool>("e:cut").first;
}

bool ExactPart::build(const MESH& operand, std::span<const Corners> pieces, std::span<const std::uint32_t> origins,
                      std::span<const EK::Point_3> points) {
    original = mesh.add_property_map<VD, std::uint32_t>("v:original", kMade).first;
    made = mesh.add_property_map<VD, std::uint32_t>("v:made", kMade).first;
    origin = mesh.add_property_map<FD, std::uint32_t>("f:origin", 0).first;
    onCut = mesh.add_property_map<EMesh::Edge_index, bool>("e:cut", false).first;
    const auto ownCount = std::uint32_t(operand.vertex_count());

    // The corners at each vertex, then the fans among them: two corners are of one fan when they share an edge.
    struct Corner {
        std::uint32_t vertex, next, previous, slot;
    };
    std::vector<Corner> corners;
    corners.reserve(3 * pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Corners& c = pieces[i];
        for (int k = 0; k < 3; ++k)
            corners.push_back({c[k], c[(k + 1) % 3], c[(k + 2) % 3], std::uint32_t(3 * i + k)});
    }
    std::ranges::sort(corners, {}, &Corner::vertex);

    std::vector<VD> vertexOfSlot(3 * pieces.size());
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
        std::map<std::uint32_t, VD> ofFan;
        for (std::size_t i = begin; i < end; ++i) {
            auto [found, isNew] = ofFan.try_emplace(root(std::uint32_t(i - begin)));
            if (isNew) {
                const std::uint32_t id = corners[i].vertex;
                if (id < ownCount) {
                    const auto p = operand.vertex(id);
                    found->second = mesh.add_vertex(EK::Point_3(p[0], p[1], p[2]));
                    original[found->second] = id;
                } else {
                    found->second = mesh.add_vertex(points[id - ownCount]);
                    made[found->second] = id - ownCount;
                }
            }
            vertexOfSlot[corners[i].slot] = found->second;
        }
        begin = end;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const FD face = mesh.add_face(vertexOfSlot[3 * i], vertexOfSlot[3 * i + 1], vertexOfSlot[3 * i + 2]);
        if (face == EMesh::null_face())
            return false;
        origin[face] = origins[i];
    }
    return true;
}

} // namespace HBQ
