#include "Platform/MeshKit/Private/BooleanParts.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <numeric>
#include <span>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace HBQ {
namespace {

constexpr std::size_t kGrain = 1 << 14;

template <class Body>
void forEach(std::size_t count, Body&& body) {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, kGrain), [&](const auto& range) {
        for (std::size_t i = range.begin(); i < range.end(); ++i)
            body(i);
    });
}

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

/// Takes away the triangles that are gone, keeping the order of the rest. Each block of triangles is closed up on a
/// thread of its own; then the blocks, one after the other, move down to where the blocks before them end.
void eraseTriangles(MESH& mesh, const std::vector<bool>& gone) {
    const std::size_t count = gone.size(), blocks = (count + kGrain - 1) / kGrain;
    std::vector<std::size_t> firstOfBlock(blocks + 1, 0);
    tbb::parallel_for(std::size_t(0), blocks, [&](std::size_t b) {
        const std::size_t begin = b * kGrain, end = std::min(count, begin + kGrain);
        std::size_t at = begin;
        for (std::size_t t = begin; t < end; ++t)
            if (!gone[t]) {
                std::copy_n(mesh.triangles.begin() + std::ptrdiff_t(3 * t), 3,
                            mesh.triangles.begin() + std::ptrdiff_t(3 * at));
                mesh.groups[at++] = mesh.groups[t];
            }
        firstOfBlock[b + 1] = at - begin;
    });
    std::partial_sum(firstOfBlock.begin(), firstOfBlock.end(), firstOfBlock.begin());
    for (std::size_t b = 1; b < blocks; ++b) {
        const std::size_t kept = firstOfBlock[b + 1] - firstOfBlock[b];
        std::memmove(&mesh.triangles[3 * firstOfBlock[b]], &mesh.triangles[3 * b * kGrain],
                     3 * kept * sizeof(std::uint32_t));
        std::memmove(&mesh.groups[firstOfBlock[b]], &mesh.groups[b * kGrain], kept * sizeof(std::uint32_t));
    }
    mesh.triangles.resize(3 * firstOfBlock.back());
    mesh.groups.resize(firstOfBlock.back());
}

/// A flat triangle is a vertex lying on the opposite edge. Splitting the neighbour across that edge at the vertex lets
/// the flat triangle go while every edge keeps its partner. Returns the triangles that it changed or made, by their
/// ids once the flat ones are gone; none where nothing changed.
std::vector<std::uint32_t> splitAtFlatTriangles(MESH& mesh) {
    std::vector<char> isFlat(mesh.get_triangle_count(), 0);
    forEach(isFlat.size(), [&](std::size_t t) { isFlat[t] = flat(mesh, t); });
    std::vector<std::size_t> flats;
    for (std::size_t t = 0; t < isFlat.size(); ++t)
        if (isFlat[t])
            flats.push_back(t);
    if (flats.empty())
        return {};
    // Only the directed edges that run along a flat triangle are looked up: a table of those, filled by one parallel
    // pass over all triangles, in place of a table of every edge. Where an edge runs more than once, the last triangle
    // counts, whatever the order in which the threads see them.
    std::unordered_map<std::uint64_t, std::atomic<std::int64_t>> byDirectedEdge;
    std::vector<char> fromHere(mesh.vertex_count(), 0);
    for (const std::size_t t : flats) {
        const auto c = mesh.triangle(t);
        for (int k = 0; k < 3; ++k) {
            byDirectedEdge.try_emplace(std::uint64_t(c[(k + 1) % 3]) << 32 | c[k], -1);
            fromHere[c[(k + 1) % 3]] = 1;
        }
    }
    forEach(mesh.get_triangle_count(), [&](std::size_t t) {
        const auto c = mesh.triangle(t);
        for (int k = 0; k < 3; ++k) {
            if (!fromHere[c[k]])
                continue;
            const auto found = byDirectedEdge.find(std::uint64_t(c[k]) << 32 | c[(k + 1) % 3]);
            if (found == byDirectedEdge.end())
                continue;
            std::int64_t seen = found->second.load(std::memory_order_relaxed);
            while (seen < std::int64_t(t) && !found->second.compare_exchange_weak(seen, std::int64_t(t)))
                ;
        }
    });
    std::vector<bool> gone(mesh.get_triangle_count(), false);
    // A triangle split once no longer has the edges it was found by; a flat triangle beside it waits for the next
    // round.
    std::vector<bool> changed(mesh.get_triangle_count(), false);
    std::vector<std::uint32_t> made;
    for (const std::size_t t : flats) {
        if (gone[t] || changed[t])
            continue;
        const auto c = mesh.triangle(t);
        int longest = 0; // the edge from corner `longest` to the next
        for (int k = 1; k < 3; ++k)
            if (lengthSquared(mesh, c[k], c[(k + 1) % 3]) > lengthSquared(mesh, c[longest], c[(longest + 1) % 3]))
                longest = k;
        const std::uint32_t p = c[longest], q = c[(longest + 1) % 3], m = c[(longest + 2) % 3];
        const std::int64_t across = byDirectedEdge.at(std::uint64_t(q) << 32 | p).load();
        if (across < 0 || gone[std::size_t(across)] || std::size_t(across) == t || changed[std::size_t(across)])
            continue;
        const std::size_t n = std::size_t(across);
        const auto nc = mesh.triangle(n);
        const int k = int(std::ranges::find(nc, q) - nc.begin());
        const std::uint32_t d = nc[(k + 2) % 3];
        // n = (q, p, d) becomes (q, m, d) and (m, p, d).
        const std::uint32_t first[3] = {q, m, d}, second[3] = {m, p, d};
        std::copy_n(first, 3, mesh.triangles.begin() + 3 * n);
        made.push_back(std::uint32_t(n));
        made.push_back(std::uint32_t(mesh.get_triangle_count()));
        mesh.triangles.insert(mesh.triangles.end(), second, second + 3);
        mesh.groups.push_back(mesh.groups[n]);
        gone.push_back(false);
        gone[t] = true;
        changed[n] = true;
    }
    if (made.empty())
        return {};
    // Each made triangle moves down by the flat ones before it.
    std::vector<std::uint32_t> goneOnes;
    for (const std::size_t t : flats)
        if (gone[t])
            goneOnes.push_back(std::uint32_t(t));
    for (auto& t : made)
        t -= std::uint32_t(std::ranges::lower_bound(goneOnes, t) - goneOnes.begin());
    eraseTriangles(mesh, gone);
    return made;
}

/// Triangles with one vertex twice, and pairs of triangles on the same three vertices, enclose nothing and leave
/// edges with more than two triangles. Only the triangles `changed` can have collapsed: the others have the vertices
/// that the boolean gave them, or that they had the last time, each set of three on one triangle. So only the sets of
/// the changed ones are looked for among all triangles, on all threads, and nothing is sorted but what is found.
void dropCollapsed(MESH& mesh, std::span<const std::uint32_t> changed) {
    using Set = std::array<std::uint32_t, 3>;
    const auto setOf = [&](std::size_t t) {
        auto c = mesh.triangle(t);
        std::ranges::sort(c);
        return c;
    };
    struct SetHash {
        std::size_t operator()(const Set& s) const {
            return std::hash<std::uint64_t>()((std::uint64_t(s[0]) << 42) ^ (std::uint64_t(s[1]) << 21) ^ s[2]);
        }
    };
    std::unordered_set<Set, SetHash> sought;
    // The lowest vertex of each sought set: a triangle whose lowest vertex is none of them has none of the sets.
    std::vector<char> lowest(mesh.vertex_count(), 0);
    std::vector<bool> gone;
    for (const auto t : changed) {
        if (const Set set = setOf(t); set[0] != set[1] && set[1] != set[2]) {
            sought.insert(set);
            lowest[set[0]] = 1;
        } else {
            gone.resize(mesh.get_triangle_count(), false);
            gone[t] = true;
        }
    }
    if (sought.empty()) {
        if (!gone.empty())
            eraseTriangles(mesh, gone);
        return;
    }
    std::vector<std::pair<Set, std::uint32_t>> found;
    std::mutex lock;
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, mesh.get_triangle_count(), kGrain), [&](const auto& range) {
        std::vector<std::pair<Set, std::uint32_t>> mine;
        for (std::size_t t = range.begin(); t < range.end(); ++t) {
            const auto c = mesh.triangle(t);
            if (!lowest[std::min({c[0], c[1], c[2]})])
                continue;
            if (const Set set = setOf(t); sought.contains(set))
                mine.emplace_back(set, std::uint32_t(t));
        }
        if (!mine.empty()) {
            const std::lock_guard hold(lock);
            found.insert(found.end(), mine.begin(), mine.end());
        }
    });
    // Within a run of equal sets, in the order of the triangles, they go in pairs.
    std::ranges::sort(found);
    for (std::size_t i = 0; i + 1 < found.size(); ++i)
        if (found[i].first == found[i + 1].first) {
            gone.resize(mesh.get_triangle_count(), false);
            gone[found[i].second] = gone[found[i + 1].second] = true;
            ++i;
        }
    if (!gone.empty())
        eraseTriangles(mesh, gone);
}

} // namespace

MESH narrowToFloat(RawMesh raw) {
    MESH mesh;
    const std::size_t vertices = raw.positions.size() / 3;
    resizeTouched(mesh.positions, 3 * vertices);
    forEach(mesh.positions.size(), [&](std::size_t i) { mesh.positions[i] = float(raw.positions[i]); });

    // Vertices at one position in `float` become the first of them: the vertices sorted by position, then by id.
    struct Entry {
        std::array<float, 3> position;
        std::uint32_t vertex;
        bool operator<(const Entry& other) const {
            return std::tie(position, vertex) < std::tie(other.position, other.vertex);
        }
    };
    std::vector<Entry, TouchedAllocator<Entry>> entries(vertices);
    forEach(vertices, [&](std::size_t v) { entries[v] = {mesh.vertex(std::uint32_t(v)), std::uint32_t(v)}; });
    tbb::parallel_sort(entries.begin(), entries.end());
    std::vector<std::uint32_t, TouchedAllocator<std::uint32_t>> joined(vertices);
    forEach(vertices, [&](std::size_t i) {
        std::size_t first = i;
        while (first > 0 && entries[first - 1].position == entries[i].position)
            --first;
        joined[entries[i].vertex] = entries[first].vertex;
    });
    mesh.triangles = std::move(raw.triangles);
    mesh.groups = std::move(raw.groups);
    mesh.colors = std::move(raw.colors);
    // Only the triangles with a corner joined to another vertex can collapse.
    std::vector<std::uint32_t> changed;
    std::mutex lock;
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, mesh.get_triangle_count(), kGrain), [&](const auto& range) {
        std::vector<std::uint32_t> mine;
        for (std::size_t t = range.begin(); t < range.end(); ++t) {
            bool moved = false;
            for (std::size_t i = 3 * t; i < 3 * t + 3; ++i)
                if (const std::uint32_t to = joined[mesh.triangles[i]]; to != mesh.triangles[i]) {
                    mesh.triangles[i] = to;
                    moved = true;
                }
            if (moved)
                mine.push_back(std::uint32_t(t));
        }
        if (!mine.empty()) {
            const std::lock_guard hold(lock);
            changed.insert(changed.end(), mine.begin(), mine.end());
        }
    });
    dropCollapsed(mesh, changed);
    for (int round = 0; round < 8; ++round) {
        const std::vector<std::uint32_t> made = splitAtFlatTriangles(mesh);
        if (made.empty())
            break;
        dropCollapsed(mesh, made);
    }
    mesh.drop_unused_vertices();
    return mesh;
}

} // namespace HBQ
