#include "Platform/MeshKit/Private/BooleanParts.h"

#include <algorithm>
#include <unordered_map>

namespace HBQ {
namespace {

struct PositionHash {
    std::size_t operator()(const std::array<float, 3>& p) const {
        std::size_t hash = 0;
        for (const float x : p)
            hash = hash * 1000003u ^ std::hash<float>()(x);
        return hash;
    }
};

/// Whether the triangle has no area in `float`, which is all that a slicer will see.
bool flat(const MESH& mesh, std::size_t t) {
    const auto [a, b, c] = mesh.triangle(t);
    const auto p = mesh.vertex(a), q = mesh.vertex(b), r = mesh.vertex(c);
    const double u[3] = {double(q[0]) - p[0], double(q[1]) - p[1], double(q[2]) - p[2]};
    const double v[3] = {double(r[0]) - p[0], double(r[1]) - p[1], double(r[2]) - p[2]};
    return u[1] * v[2] - u[2] * v[1] == 0 && u[2] * v[0] - u[0] * v[2] == 0 && u[0] * v[1] - u[1] * v[0] == 0;
}

double lengthSquared(const MESH& mesh, std::uint32_t a, std::uint32_t b) {
    const auto p = mesh.vertex(a), q = mesh.vertex(b);
    double sum = 0;
    for (int axis = 0; axis < 3; ++axis)
        sum += (double(q[axis]) - p[axis]) * (double(q[axis]) - p[axis]);
    return sum;
}

void eraseTriangles(MESH& mesh, const std::vector<bool>& gone) {
    std::size_t kept = 0;
    for (std::size_t t = 0; t < gone.size(); ++t)
        if (!gone[t]) {
            std::copy_n(mesh.triangles.begin() + 3 * t, 3, mesh.triangles.begin() + 3 * kept);
            mesh.groups[kept++] = mesh.groups[t];
        }
    mesh.triangles.resize(3 * kept);
    mesh.groups.resize(kept);
}

/// A flat triangle is a vertex lying on the opposite edge. Splitting the neighbour across that edge at the vertex lets
/// the flat triangle go while every edge keeps its partner. Returns whether anything changed.
bool splitAtFlatTriangles(MESH& mesh) {
    std::vector<std::size_t> flats;
    for (std::size_t t = 0; t < mesh.get_triangle_count(); ++t)
        if (flat(mesh, t))
            flats.push_back(t);
    if (flats.empty())
        return false;
    std::unordered_map<std::uint64_t, std::size_t> byDirectedEdge;
    for (std::size_t t = 0; t < mesh.get_triangle_count(); ++t) {
        const auto c = mesh.triangle(t);
        for (int k = 0; k < 3; ++k)
            byDirectedEdge[std::uint64_t(c[k]) << 32 | c[(k + 1) % 3]] = t;
    }
    std::vector<bool> gone(mesh.get_triangle_count(), false);
    for (const std::size_t t : flats) {
        if (gone[t])
            continue;
        const auto c = mesh.triangle(t);
        int longest = 0; // the edge from corner `longest` to the next
        for (int k = 1; k < 3; ++k)
            if (lengthSquared(mesh, c[k], c[(k + 1) % 3]) > lengthSquared(mesh, c[longest], c[(longest + 1) % 3]))
                longest = k;
        const std::uint32_t p = c[longest], q = c[(longest + 1) % 3], m = c[(longest + 2) % 3];
        const auto across = byDirectedEdge.find(std::uint64_t(q) << 32 | p);
        if (across == byDirectedEdge.end() || gone[across->second] || across->second == t)
            continue;
        const std::size_t n = across->second;
        const auto nc = mesh.triangle(n);
        const int k = int(std::ranges::find(nc, q) - nc.begin());
        const std::uint32_t d = nc[(k + 2) % 3];
        // n = (q, p, d) becomes (q, m, d) and (m, p, d).
        const std::uint32_t first[3] = {q, m, d}, second[3] = {m, p, d};
        std::copy_n(first, 3, mesh.triangles.begin() + 3 * n);
        mesh.triangles.insert(mesh.triangles.end(), second, second + 3);
        mesh.groups.push_back(mesh.groups[n]);
        gone.push_back(false);
        gone[t] = true;
    }
    eraseTriangles(mesh, gone);
    return true;
}

/// Triangles with one vertex twice, and pairs of triangles on the same three vertices, enclose nothing and leave
/// edges with more than two triangles.
void dropCollapsed(MESH& mesh) {
    struct Entry {
        std::array<std::uint32_t, 3> vertices; ///< ascending
        std::uint32_t triangle;
        bool operator<(const Entry& other) const { return vertices < other.vertices; }
    };
    std::vector<Entry> entries;
    entries.reserve(mesh.get_triangle_count());
    std::vector<bool> gone(mesh.get_triangle_count(), false);
    for (std::size_t t = 0; t < mesh.get_triangle_count(); ++t) {
        auto c = mesh.triangle(t);
        if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0]) {
            gone[t] = true;
            continue;
        }
        std::ranges::sort(c);
        entries.push_back({c, std::uint32_t(t)});
    }
    std::sort(entries.begin(), entries.end());
    // Within a run of equal vertex sets, triangles go in pairs.
    for (std::size_t i = 0; i + 1 < entries.size(); ++i)
        if (entries[i].vertices == entries[i + 1].vertices) {
            gone[entries[i].triangle] = gone[entries[i + 1].triangle] = true;
            ++i;
        }
    eraseTriangles(mesh, gone);
}

} // namespace

MESH narrowToFloat(RawMesh raw) {
    MESH mesh;
    const std::size_t vertices = raw.positions.size() / 3;
    std::vector<std::uint32_t> joined(vertices);
    std::unordered_map<std::array<float, 3>, std::uint32_t, PositionHash> first;
    first.reserve(vertices);
    for (std::uint32_t v = 0; v < vertices; ++v) {
        const std::array<float, 3> p{float(raw.positions[3 * v]), float(raw.positions[3 * v + 1]),
                                     float(raw.positions[3 * v + 2])};
        joined[v] = first.try_emplace(p, v).first->second;
        mesh.positions.insert(mesh.positions.end(), p.begin(), p.end());
    }
    mesh.triangles = std::move(raw.triangles);
    for (auto& v : mesh.triangles)
        v = joined[v];
    mesh.groups = std::move(raw.groups);
    mesh.colors = std::move(raw.colors);

    dropCollapsed(mesh);
    for (int round = 0; round < 8 && splitAtFlatTriangles(mesh); ++round)
        dropCollapsed(mesh);
    mesh.drop_unused_vertices();
    return mesh;
}

} // namespace HBQ
