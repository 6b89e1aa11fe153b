/// The exact meshes that the boolean hands to the library, and the visitor that follows its corefinement.
#pragma once

#include "Platform/MeshKit/MESH.h"
#include "Platform/MeshKit/Private/BooleanParts.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <numeric>
#include <span>
#include <thread>
#include <unordered_map>
#include <vector>

namespace HBQ {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using EK = CGAL::Exact_predicates_exact_constructions_kernel;
using EMesh = CGAL::Surface_mesh<EK::Point_3>;
using VD = EMesh::Vertex_index;
using FD = EMesh::Face_index;

inline K::Point_3 point(const MESH& mesh, std::uint32_t v) {
    const auto p = mesh.vertex(v);
    return {p[0], p[1], p[2]};
}

/// The vertices of a mesh for the corners of triangles, one for each fan of the triangles at each of their vertices,
/// made by `add(vertex)`: the mesh's vertex of each corner, as 3 * triangle + corner. Two corners at a vertex are of
/// one fan when their triangles share an edge at it.
template <class Mesh, class Add>
std::vector<typename Mesh::Vertex_index> verticesByFan(std::span<const std::array<std::uint32_t, 3>> triangles,
                                                       Add&& add) {
    struct Corner {
        std::uint32_t vertex, next, previous, slot;
    };
    std::vector<Corner> corners;
    corners.reserve(3 * triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const auto& c = triangles[i];
        for (int k = 0; k < 3; ++k)
            corners.push_back({c[k], c[(k + 1) % 3], c[(k + 2) % 3], std::uint32_t(3 * i + k)});
    }
    std::ranges::sort(corners, {}, &Corner::vertex);

    std::vector<typename Mesh::Vertex_index> vertexOfSlot(3 * triangles.size());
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
        std::map<std::uint32_t, typename Mesh::Vertex_index> ofFan;
        for (std::size_t i = begin; i < end; ++i) {
            auto [found, isNew] = ofFan.try_emplace(root(std::uint32_t(i - begin)));
            if (isNew)
                found->second = add(corners[i].vertex);
            vertexOfSlot[corners[i].slot] = found->second;
        }
        begin = end;
    }
    return vertexOfSlot;
}

/// Triangles of an operand as an exact mesh. A vertex where separate fans of the chosen triangles meet is given one
/// copy for each fan, so that the library sees a manifold.
struct ExactPart {
    /// The original of a vertex that the cut made.
    static constexpr std::uint32_t kMade = UINT32_MAX;

    /// The corners of a triangle: below the operand's vertex count, its vertices; from there on, points made on its
    /// edges, in the order given.
    using Corners = std::array<std::uint32_t, 3>;

    EMesh mesh;
    EMesh::Property_map<VD, std::uint32_t> original; ///< the operand's vertex of each vertex, or `kMade`
    EMesh::Property_map<VD, std::uint32_t> made;     ///< the index of each point made on an edge, or `kMade`
    EMesh::Property_map<FD, std::uint32_t> origin;   ///< the operand's triangle that each face lies in
    EMesh::Property_map<EMesh::Edge_index, bool> onCut;

    /// Fails only where triangles share an edge more than twice, which a closed operand cannot.
    bool build(const MESH& operand, std::span<const std::uint32_t> triangles);
    /// Pieces of the operand's triangles, each with the triangle it lies in, and the points made on the edges.
    bool build(const MESH& operand, std::span<const Corners> pieces, std::span<const std::uint32_t> origins,
               std::span<const EK::Point_3> points);
    /// Finds the property maps of a mesh that was built, as after joining two.
    void attach();
};

/// Follows a corefinement: names each cut point by the library's node, which the edge and face that made it define,
/// so that the two operands' copies of a point are known to be one; keeps the origin of every new face; and stops
/// the work when the monitor asks.
class CutVisitor : public CGAL::Polygon_mesh_processing::Corefinement::Default_visitor<EMesh> {
public:
    struct State {
        std::map<const EMesh*, EMesh::Property_map<FD, std::uint32_t>> origins;
        std::map<const EMesh*, std::unordered_map<std::uint32_t, std::size_t>> nodeOfVertex;
        std::map<const EMesh*, std::uint32_t> splitting; ///< the origin of the face being split
        /// Faces of a result made out of place: the part each came from, and its origin there.
        std::map<std::uint32_t, std::pair<const EMesh*, std::uint32_t>> copied;
        PROGRESS_SPAN progress{nullptr, 0, 1};
        double reached = 0; ///< the share of `progress` that the work had reached when the library began
        std::uint32_t events = 0;
        /// The thread that may ask the monitor: the one that made the state.
        std::thread::id host = std::this_thread::get_id();
        /// Set where corefinements run side by side, on the host's thread as it hears that the work is to stop, or
        /// on any as one fails; each then stops too.
        std::atomic<bool>* stopping = nullptr;
    };

    explicit CutVisitor(State& state) : m_state(&state) {}

    void intersection_point_detected(std::size_t node, int dimension, EMesh::Halfedge_index principal,
                                     EMesh::Halfedge_index additional, const EMesh& first, const EMesh& second,
                                     bool targetOnOther, bool sourceOnOther) {
        listen();
        if (targetOnOther)
            m_state->nodeOfVertex[&first][target(principal, first)] = node;
        if (sourceOnOther)
            m_state->nodeOfVertex[&first][source(principal, first)] = node;
        if (dimension == 0)
            m_state->nodeOfVertex[&second][target(additional, second)] = node;
    }
    void new_vertex_added(std::size_t node, VD vertex, const EMesh& mesh) {
        listen();
        m_state->nodeOfVertex[&mesh][vertex] = node;
    }
    void before_subface_creations(FD old, EMesh& mesh) {
        listen();
        m_state->splitting[&mesh] = m_state->origins.at(&mesh)[old];
    }
    void after_subface_created(FD made, EMesh& mesh) { m_state->origins.at(&mesh)[made] = m_state->splitting[&mesh]; }
    void after_face_copy(FD old, const EMesh& from, FD made, EMesh&) {
        m_state->copied[made] = {&from, m_state->origins.at(&from)[old]};
    }

    void progress_filtering_intersections(double) const { listen(); }
    void edge_face_intersections_step() const { listen(); }
    void intersection_of_coplanar_faces_step() const { listen(); }
    void triangulating_faces_step() const { listen(); }

private:
    /// The library runs on the calling thread and reports no progress of its own, so the monitor is asked, on every
    /// so many events, whether the host wants the work to stop: that is where an interruption is heard.
    void listen() const {
        constexpr std::uint32_t kEventsBetweenQuestions = 1024;
        if (++m_state->events % kEventsBetweenQuestions != 0)
            return;
        if (m_state->stopping && m_state->stopping->load(std::memory_order_relaxed))
            throw Canceled{};
        if (std::this_thread::get_id() == m_state->host && m_state->progress.update(m_state->reached)) {
            if (m_state->stopping)
                m_state->stopping->store(true, std::memory_order_relaxed);
            throw Canceled{};
        }
    }
    State* m_state;
};

} // namespace HBQ
