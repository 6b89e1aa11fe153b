/// The steps that both algorithms of the boolean share.
#pragma once

#include "Platform/MeshKit/MESH.h"
#include "Platform/MeshKit/OUTCOME.h"
#include "Platform/MeshKit/PROGRESS_MONITOR.h"
#include "Platform/MeshKit/QXI_PRECISE_BOOLEAN.h"

#include <chrono>
#include <functional>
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

/// For each vertex, the corners of the triangles around it, as 3 * triangle + corner: `corners` from `first[v]` to
/// `first[v + 1]`, ascending where asked, else in an order that depends on the threads. Built on all threads; every
/// vertex index of the mesh must be in range.
struct CornersAround {
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> corners;
};
CornersAround cornersAround(const MESH& mesh, bool ascending);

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
    std::vector<std::uint32_t> m_targets;
};

/// Whether `found` holds at any vertex, asked on all threads.
bool anyVertex(std::size_t vertices, const std::function<bool(std::uint32_t)>& found);

/// Why a mesh cannot be an operand: empty, or not closed and consistently oriented.
std::optional<std::string> whyNotAnOperand(const MESH& mesh);

/// The colour at a point of a triangle, from the colours of its corners.
std::array<float, 4> colorAt(const MESH& mesh, std::size_t triangle, const std::array<double, 3>& point);

OUTCOME corefineAll(const MESH& a, const MESH& b, QXI_PRECISE_BOOLEAN::e_boolean_type type, PROGRESS_SPAN progress,
                    RawMesh& result);
OUTCOME cutBand(const MESH& a, const MESH& b, QXI_PRECISE_BOOLEAN::e_boolean_type type, PROGRESS_SPAN progress,
                RawMesh& result, StageClock& clock);

} // namespace HBQ
