/*
 * Prepares and checks meshes for boolean operations, mostly in parallel. A counting sort groups
 * the triangle corners by vertex, the outgoing edges are read off that grouping, and the operand
 * check uses them to decide whether a surface is closed and consistently oriented. Separate
 * helpers touch large memory blocks, search the vertices and blend corner colours.
 */
#include "Platform/MeshKit/Private/BooleanParts.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace HBQ {

// Writes a zero into the first byte of each 4096-byte step, so that the threads share the cost of
// first access. This overwrites contents, so call it before the block holds data. Blocks under 4
// MiB are left alone.
void touchOnAllThreads(void* block, std::size_t bytes) {
    constexpr std::size_t kPage = 4096, kFewest = std::size_t(4) << 20;
    if (bytes < kFewest)
        return;
    // Volatile keeps the compiler from dropping writes that nothing here reads.
    auto* const bytesOf = static_cast<volatile unsigned char*>(block);
    // Isolated: a thread that allocates inside a task of its own must not take up another while it waits.
    tbb::this_task_arena::isolate([&] {
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, (bytes + kPage - 1) / kPage, 64), [&](const auto& pages) {
            for (std::size_t page = pages.begin(); page < pages.end(); ++page)
                bytesOf[page * kPage] = 0;
        });
    });
}

// The corners of vertex v end up at first[v] up to first[v + 1]. Triangles (0, 1, 2) and (0, 2, 3)
// give first = 0, 2, 3, 5, 6, and vertex 2 owns corners 2 and 4. Vertex ids are used as indices
// unchecked, so they must be in range.
CornersAround cornersAround(const MESH& mesh) {
    const std::size_t vertices = mesh.vertex_count(), corners = mesh.triangles.size();
    Indices cursor(vertices + 1);
    const auto at = [&](std::size_t v) { return std::atomic_ref(cursor[v]); };
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, cursor.size(), 1 << 15), [&](const auto& range) {
        std::fill(cursor.begin() + range.begin(), cursor.begin() + range.end(), 0u);
    });
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, corners, 1 << 15), [&](const auto& range) {
        for (std::size_t c = range.begin(); c < range.end(); ++c)
            at(mesh.triangles[c] + 1).fetch_add(1, std::memory_order_relaxed);
    });
    CornersAround around{Indices(vertices + 1), Indices(corners)};
    around.first[0] = 0;
    // The counts sit one slot up, so each is read before the next round overwrites its slot with a
    // start position. Afterwards cursor[v] is where the first corner of v goes.
    for (std::size_t v = 0; v < vertices; ++v) {
        around.first[v + 1] = around.first[v] + cursor[v + 1];
        cursor[v] = around.first[v];
    }
    // Each fetch_add claims a slot of its own, but the order of corners within a vertex depends on
    // the threads.
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, corners, 1 << 15), [&](const auto& range) {
        for (std::size_t c = range.begin(); c < range.end(); ++c)
            around.corners[at(mesh.triangles[c]).fetch_add(1, std::memory_order_relaxed)] = std::uint32_t(c);
    });
    return around;
}

OutgoingEdges::OutgoingEdges(const MESH& mesh) : m_around(cornersAround(mesh)), m_targets(m_around.corners.size()) {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, m_targets.size(), 1 << 15), [&](const auto& range) {
        for (std::size_t e = range.begin(); e < range.end(); ++e) {
            const std::uint32_t corner = m_around.corners[e];
            // The next corner, wrapping within the triangle: corner 5 gives 5 - 2 + 0 = 3, the
            // first corner of the same triangle.
            m_targets[e] = mesh.triangles[corner - corner % 3 + (corner % 3 + 1) % 3];
        }
    });
}

std::size_t OutgoingEdges::count(std::uint32_t from, std::uint32_t to) const {
    const auto all = targets(from);
    return std::size_t(std::count(all.begin(), all.end(), to));
}

// The predicate is called from several threads at once, and may still be called after a hit, since
// the flag only cuts the search short. No vertices give false.
bool anyVertex(std::size_t vertices, const std::function<bool(std::uint32_t)>& found) {
    std::atomic<bool> any{false};
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, vertices, 1 << 12), [&](const auto& range) {
        for (std::size_t v = range.begin(); v < range.end() && !any.load(std::memory_order_relaxed); ++v)
            if (found(std::uint32_t(v)))
                any.store(true, std::memory_order_relaxed);
    });
    return any;
}

std::optional<std::string> whyNotAnOperand(const MESH& mesh) {
    if (mesh.get_triangle_count() == 0)
        return "is empty.";
    const std::size_t vertices = mesh.vertex_count();
    // This must come before the edges are built, since building them indexes by vertex id.
    if (std::any_of(mesh.triangles.begin(), mesh.triangles.end(), [&](std::uint32_t v) { return v >= vertices; }))
        return "has a triangle with a vertex out of range.";
    // Each directed edge must occur once, and its reverse once.
    const OutgoingEdges edges(mesh);
    const auto count = [&](std::uint32_t from, std::uint32_t to) { return edges.count(from, to); };
    // What is wrong at the first vertex, by id, where something is, so that the answer is one whatever the threads
    // and whatever the order of the corners.
    const auto why = [&](std::uint32_t from) -> const char* {
        const auto targets = edges.targets(from);
        const auto begin = targets.begin(), end = targets.end();
        // The edge test below would not catch this: a lone triangle (a, a, b) has the edges aa, ab
        // and ba, each matched by its reverse exactly once.
        if (std::find(begin, end, from) != end)
            return "has a triangle that uses one vertex twice.";
        // An open border has a reverse count of 0; two triangles that run along an edge the same
        // way give a forward count of 2. A vertex without triangles has no targets and passes.
        if (std::any_of(begin, end, [&](std::uint32_t to) { return count(from, to) != 1 || count(to, from) != 1; }))
            return "is not closed and consistently oriented.";
        return nullptr;
    };
    // The value `vertices` stands for nothing found. Each range stops at the lowest hit it has
    // been handed, and joining keeps the smaller id.
    const std::size_t wrong = tbb::parallel_reduce(
        tbb::blocked_range<std::size_t>(0, vertices, 1 << 12), vertices,
        [&](const auto& range, std::size_t found) {
            for (std::size_t v = range.begin(); v < std::min(range.end(), found); ++v)
                if (why(std::uint32_t(v)))
                    return v;
            return found;
        },
        [](std::size_t x, std::size_t y) { return std::min(x, y); });
    if (wrong < vertices)
        return why(std::uint32_t(wrong));
    return std::nullopt;
}

std::array<float, 4> colorAt(const MESH& mesh, std::size_t triangle, const std::array<double, 3>& point) {
    const auto corners = mesh.triangle(triangle);
    // Each corner weighs as the area of the triangle that the point makes with the opposite edge.
    double weights[3], total = 0;
    for (int k = 0; k < 3; ++k) {
        const auto a = mesh.vertex(corners[(k + 1) % 3]), b = mesh.vertex(corners[(k + 2) % 3]);
        const double u[3] = {a[0] - point[0], a[1] - point[1], a[2] - point[2]};
        const double v[3] = {b[0] - point[0], b[1] - point[1], b[2] - point[2]};
        // This is twice the area, but the factor cancels when divided by the total. At corner 0
        // the other two weights are 0, so the colour is exactly that corner's.
        weights[k] = std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
        total += weights[k];
    }
    std::array<float, 4> color{};
    for (int k = 0; k < 3; ++k) {
        // With all weights zero, as when the triangle has shrunk to the point itself, the corners
        // count equally instead of dividing by zero.
        const double weight = total > 0 ? weights[k] / total : 1.0 / 3.0;
        for (int channel = 0; channel < 4; ++channel)
            color[channel] += float(weight * mesh.colors[4 * corners[k] + channel]);
    }
    return color;
}

} // namespace HBQ
