/*
 * Measures a triangle mesh and decides whether it is a closed, consistently oriented solid.
 * `checkMesh` first rejects malformed input, then welds vertices of equal position, so that faces
 * with vertices of their own still count as joined. Area, volume and box come from the original
 * positions; edges, vertices and shells come from the welded corners. The edges must be measured
 * before the vertices, because matching them joins the corners into the fans that the vertex count
 * needs.
 */
#include "Tests/Support/MeshCheck.h"

#include <tbb/parallel_sort.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <ostream>

namespace Testing {
namespace {

using Index = std::uint32_t;
using Vector = std::array<double, 3>;

// A forest in which an item that is its own parent stands for its set. `find` shortens paths as it
// walks, so even lookups write and need a non-const object.
class DisjointSets {
public:
    explicit DisjointSets(std::size_t size) : m_parent(size) { std::iota(m_parent.begin(), m_parent.end(), 0); }

    Index find(Index item) {
        while (m_parent[item] != item)
            item = m_parent[item] = m_parent[m_parent[item]];
        return item;
    }
    void join(Index a, Index b) { m_parent[find(a)] = find(b); }

private:
    std::vector<Index> m_parent;
};

Vector operator-(const Vector& a, const Vector& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vector cross(const Vector& a, const Vector& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dot(const Vector& a, const Vector& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Corners 3t to 3t + 2 belong to triangle t, so 4 leads to 5 and 5 back to 3.
Index nextCorner(Index corner) {
    return corner % 3 == 2 ? corner - 2 : corner + 1;
}

// The later measurements index without checks and rely on this. An empty mesh passes.
bool isWellFormed(MeshView mesh) {
    return mesh.positions.size() % 3 == 0 && mesh.triangles.size() % 3 == 0 &&
           std::ranges::all_of(mesh.positions, [](float value) { return std::isfinite(value); }) &&
           std::ranges::all_of(mesh.triangles, [&](Index vertex) { return vertex < mesh.positions.size() / 3; });
}

void measureGeometry(MeshView mesh, MeshReport& report) {
    const auto point = [&](std::size_t corner) {
        const float* p = &mesh.positions[3 * std::size_t(mesh.triangles[corner])];
        return Vector{p[0], p[1], p[2]};
    };
    report.min.fill(std::numeric_limits<float>::infinity());
    report.max.fill(-std::numeric_limits<float>::infinity());
    for (std::size_t corner = 0; corner < mesh.triangles.size(); corner += 3) {
        const Vector a = point(corner), b = point(corner + 1), c = point(corner + 2);
        const Vector normal = cross(b - a, c - a);
        // Compares exactly, without a tolerance: a very thin triangle counts only if its computed
        // normal is zero.
        report.zeroAreaTriangles += normal == Vector{};
        report.area += std::sqrt(dot(normal, normal)) / 2;
        // Adds the signed volume of the tetrahedron from the mesh's first corner. Over a closed
        // mesh the sum does not depend on that point, and one near the mesh keeps the terms small.
        // A cube of side 4 gives 64, or -64 when inside out.
        report.volume += dot(a - point(0), normal) / 6;
        for (int axis = 0; axis < 3; ++axis) {
            report.min[axis] = std::min(report.min[axis], float(std::min({a[axis], b[axis], c[axis]})));
            report.max[axis] = std::max(report.max[axis], float(std::max({a[axis], b[axis], c[axis]})));
        }
    }
}

/// Counts the edges and their defects. Returns the corners, joined into fans around their vertices.
DisjointSets measureEdges(const std::vector<Index>& corners, MeshReport& report) {
    std::vector<std::pair<std::uint64_t, Index>> sides(corners.size());
    for (Index corner = 0; corner < corners.size(); ++corner) {
        const auto [low, high] = std::minmax(corners[corner], corners[nextCorner(corner)]);
        // The smaller vertex goes in the high half, so 7 to 3 and 3 to 7 share a key and sorting
        // puts them side by side.
        sides[corner] = {std::uint64_t(low) << 32 | high, corner};
    }
    tbb::parallel_sort(sides);

    DisjointSets fans(corners.size());
    for (std::size_t first = 0, end = 0; first < sides.size(); first = end) {
        const Index lead = sides[first].second;
        std::size_t along = 0;
        for (; end < sides.size() && sides[end].first == sides[first].first; ++end) {
            const Index side = sides[end].second;
            const bool sameWay = corners[side] == corners[lead];
            along += sameWay;
            // Joins the corners that lie at the same vertex. If the lead runs 3 to 7 and this side
            // 7 to 3, its start joins the lead's end and its end the lead's start.
            fans.join(side, sameWay ? lead : nextCorner(lead));
            fans.join(nextCorner(side), sameWay ? nextCorner(lead) : lead);
        }
        const std::size_t uses = end - first;
        ++report.edges;
        report.openEdges += uses == 1;
        report.nonManifoldEdges += uses > 2;
        // As many sides must run one way as the other. `along` includes the lead, so two opposite
        // sides give 2 * 1 = 2, which passes, while two running the same way give 4 against 2.
        report.misorientedEdges += uses > 1 && 2 * along != uses;
    }
    return fans;
}

void measureVertices(const std::vector<Index>& corners, std::size_t vertexCount, DisjointSets& fans,
                     MeshReport& report) {
    std::vector<Index> fanCounts(vertexCount);
    DisjointSets shells(vertexCount);
    for (Index corner = 0; corner < corners.size(); ++corner) {
        // Each fan has one corner that is its own root, so counting roots counts the fans at a
        // vertex. Two cubes that touch in a single point have two fans there, but form one shell.
        fanCounts[corners[corner]] += fans.find(corner) == corner;
        shells.join(corners[nextCorner(corner)], corners[corner]);
    }
    for (Index vertex = 0; vertex < vertexCount; ++vertex) {
        report.vertices += fanCounts[vertex] > 0;
        report.nonManifoldVertices += fanCounts[vertex] > 1;
        // Unused and welded-away vertices are roots of their own and must not count as shells.
        report.shells += fanCounts[vertex] > 0 && shells.find(vertex) == vertex;
    }
}

} // namespace

// Maps each vertex to the lowest index at its position: if vertices 0 and 2 coincide, three
// vertices give {0, 1, 0}. Positions must be finite, since NaN has no place in the sort order.
std::vector<Index> weldByPosition(std::span<const float> positions) {
    std::vector<std::pair<std::array<float, 3>, Index>> sorted(positions.size() / 3);
    for (std::size_t i = 0; i < sorted.size(); ++i)
        sorted[i] = {{positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]}, Index(i)};
    // Equal positions are ordered by index, which makes the result independent of how the parallel
    // sort runs.
    tbb::parallel_sort(sorted);

    std::vector<Index> welded(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const bool repeats = i > 0 && sorted[i].first == sorted[i - 1].first;
        welded[sorted[i].second] = repeats ? welded[sorted[i - 1].second] : sorted[i].second;
    }
    return welded;
}

MeshReport checkMesh(MeshView mesh) {
    MeshReport report{.wellFormed = isWellFormed(mesh), .triangles = mesh.triangles.size() / 3};
    // Returns before anything is measured, so only `wellFormed` and `triangles` are filled in.
    if (!report.wellFormed || report.triangles == 0)
        return report;

    const std::vector<Index> welded = weldByPosition(mesh.positions);
    std::vector<Index> corners(mesh.triangles.size());
    std::ranges::transform(mesh.triangles, corners.begin(), [&](Index vertex) { return welded[vertex]; });

    measureGeometry(mesh, report);
    DisjointSets fans = measureEdges(corners, report);
    measureVertices(corners, welded.size(), fans, report);
    return report;
}

std::ostream& operator<<(std::ostream& stream, const MeshReport& report) {
    if (!report.wellFormed)
        return stream << "a partial triple, an index out of range or a coordinate that is not finite";
    return stream << report.triangles << " triangles in " << report.shells << " shells of volume " << report.volume
                  << ", with " << report.openEdges << " open, " << report.nonManifoldEdges << " non-manifold and "
                  << report.misorientedEdges << " misoriented edges, " << report.nonManifoldVertices
                  << " non-manifold vertices and " << report.zeroAreaTriangles << " zero-area triangles";
}

testing::AssertionResult isWatertight(const MeshReport& report) {
    // The positive volume rules out a mesh that is closed but turned inside out.
    const bool watertight =
        report.closed() && report.oriented() && report.manifold() && report.zeroAreaTriangles == 0 && report.volume > 0;
    // The report is attached on success too, so the message can be printed either way.
    return testing::AssertionResult(watertight) << report;
}

testing::AssertionResult isWatertight(MeshView mesh) {
    return isWatertight(checkMesh(mesh));
}

} // namespace Testing
