/// The steps that both algorithms of the boolean share.
#pragma once

#include "Platform/MeshKit/MESH.h"
#include "Platform/MeshKit/OUTCOME.h"
#include "Platform/MeshKit/PROGRESS_MONITOR.h"
#include "Platform/MeshKit/QXI_PRECISE_BOOLEAN.h"

#include <tbb/task_group.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace HBQ {

/// A result before it is narrowed: positions rounded to double from exact values.
struct RawMesh {
    std::vector<double> positions;
    std::vector<std::uint32_t> triangles;
    std::vector<std::uint32_t> groups;
    std::vector<float> colors; ///< for each vertex, or empty
};

/// Where the time of one boolean went: each stage's wall-clock seconds, in the order the stages ran.
class StageClock {
public:
    using Stages = std::vector<std::pair<std::string, double>>;

    /// Ends the stage that ran since the last lap, or since the clock was made.
    void lap(const char* stage) {
        const auto now = std::chrono::steady_clock::now();
        m_stages.emplace_back(stage, std::chrono::duration<double>(now - m_last).count());
        m_last = now;
    }
    const Stages& stages() const { return m_stages; }
    Stages take() { return std::move(m_stages); }

private:
    Stages m_stages;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

/// Thrown from inside the library's work when the monitor asks to stop.
struct Canceled {};

/// Narrows to `float`, joins vertices that meet, and removes what collapses, so that the mesh stays closed and
/// manifold when welded by position. Drops vertices that no triangle uses.
MESH narrowToFloat(RawMesh raw);

/// Indices that are made and then filled on all threads. Unlike a vector's, they are not zeroed first, so that the
/// pages of tens of megabytes are first touched by the threads that fill them rather than by the one that makes them.
class Indices {
public:
    Indices() = default;
    explicit Indices(std::size_t size) : m_data(std::make_unique_for_overwrite<std::uint32_t[]>(size)), m_size(size) {}

    std::size_t size() const { return m_size; }
    std::uint32_t* data() { return m_data.get(); }
    const std::uint32_t* data() const { return m_data.get(); }
    std::uint32_t& operator[](std::size_t i) { return m_data[i]; }
    std::uint32_t operator[](std::size_t i) const { return m_data[i]; }
    std::uint32_t* begin() { return data(); }
    std::uint32_t* end() { return data() + m_size; }
    const std::uint32_t* begin() const { return data(); }
    const std::uint32_t* end() const { return data() + m_size; }

private:
    std::unique_ptr<std::uint32_t[]> m_data;
    std::size_t m_size = 0;
};

/// Touches each page of a block of some megabytes on all threads. The first touch of a fresh page costs the system a
/// fault, which a pass over tens of megabytes on one thread pays for every page in turn.
void touchOnAllThreads(void* block, std::size_t bytes);

/// Sizes a vector of some megabytes, with room for `room` elements, after the pages of its new elements are touched
/// on all threads: for a vector that is sized on one thread and filled on all.
template <class T>
void resizeTouched(std::vector<T>& elements, std::size_t size, std::size_t room = 0) {
    elements.reserve(std::max(size, room));
    if (size > elements.size())
        touchOnAllThreads(elements.data() + elements.size(), (size - elements.size()) * sizeof(T));
    elements.resize(size);
}

/// An allocator whose large blocks are touched on all threads as they are handed out, for a vector that is sized, and
/// so filled with its elements' defaults, on one thread.
template <class T>
struct TouchedAllocator {
    using value_type = T;

    TouchedAllocator() = default;
    template <class U>
    TouchedAllocator(const TouchedAllocator<U>&) {}

    T* allocate(std::size_t count) {
        T* block = std::allocator<T>().allocate(count);
        touchOnAllThreads(block, count * sizeof(T));
        return block;
    }
    void deallocate(T* block, std::size_t count) { std::allocator<T>().deallocate(block, count); }
    template <class U>
    bool operator==(const TouchedAllocator<U>&) const {
        return true;
    }
};

/// For each vertex, the corners of the triangles around it, as 3 * triangle + corner: `corners` from `first[v]` to
/// `first[v + 1]`, in an order that depends on the threads. Built on all threads; every vertex index of the mesh must
/// be in range.
struct CornersAround {
    Indices first;
    Indices corners;
};
CornersAround cornersAround(const MESH& mesh);

/// The directed edges of a mesh, listed under the vertex they leave, so that how often an edge is run either way is
/// counted without a hash of every edge, which matters at millions of triangles. Built on all threads.
class OutgoingEdges {
public:
    explicit OutgoingEdges(const MESH& mesh);
    std::size_t vertex_count() const { return m_around.first.size() - 1; }
    /// The vertices that the edges from `from` run to, once for each edge, in no set order.
    std::span<const std::uint32_t> targets(std::uint32_t from) const {
        return {m_targets.data() + m_around.first[from], m_targets.data() + m_around.first[from + 1]};
    }
    /// How many triangles run the edge from `from` to `to`.
    std::size_t count(std::uint32_t from, std::uint32_t to) const;

private:
    CornersAround m_around;
    Indices m_targets;
};

/// Whether `found` holds at any vertex, asked on all threads.
bool anyVertex(std::size_t vertices, const std::function<bool(std::uint32_t)>& found);

/// Why a mesh cannot be an operand: empty, or not closed and consistently oriented.
std::optional<std::string> whyNotAnOperand(const MESH& mesh);

/// The colour at a point of a triangle, from the colours of its corners.
std::array<float, 4> colorAt(const MESH& mesh, std::size_t triangle, const std::array<double, 3>& point);

OUTCOME corefineAll(const MESH& a, const MESH& b, QXI_PRECISE_BOOLEAN::e_boolean_type type, PROGRESS_SPAN progress,
                    RawMesh& result);
/// The band's boolean; the clusters of the band that have at least twice `tileFaces` triangles are cut in as many
/// tiles as they have `tileFaces` triangles, side by side with the other clusters, and none is where it is 0. What the
/// cut leaves behind, its exact meshes and its faces, is freed on `freeing`, while the caller goes on with the result.
OUTCOME cutBand(const MESH& a, const MESH& b, QXI_PRECISE_BOOLEAN::e_boolean_type type, std::size_t tileFaces,
                PROGRESS_SPAN progress, RawMesh& result, StageClock& clock, tbb::task_group& freeing);

} // namespace HBQ
