/*
 * Reduces the selected triangles of a mesh by collapsing edges, cheapest first by the
 * Lindstrom-Turk cost. A selection must be set before compute, which loads the mesh into a
 * GroupedMesh, marks the edges that must stay, and runs the collapse with ShapeFilter judging
 * placements and Stop ending the loop. The result replaces the mesh only when no cancel was
 * requested.
 */
#include "Platform/MeshKit/Cgal/SurfaceMesh.h"
#include "Platform/MeshKit/QXI_REDUCE.h"

#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/Constrained_placement.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/Count_ratio_stop_predicate.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/LindstromTurk_cost.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/LindstromTurk_placement.h>
#include <CGAL/Surface_mesh_simplification/edge_collapse.h>

#include <cmath>

namespace HBQ {
namespace {

namespace SMS = CGAL::Surface_mesh_simplification;
using Vector = CGAL::Exact_predicates_inexact_constructions_kernel::Vector_3;

/// Refuses a collapse that would turn a triangle's normal too far or leave it too thin.
class ShapeFilter {
public:
    // The turn is in radians; its cosine is kept so that the test can compare dot products without
    // an arc cosine.
    ShapeFilter(double maxAspect, double maxTurn) : m_maxAspect(maxAspect), m_minCosine(std::cos(maxTurn)) {}

    template <typename Profile>
    boost::optional<typename Profile::Point> operator()(const Profile& profile,
                                                        boost::optional<typename Profile::Point> placed) const {
        if (!placed)
            return placed;
        const auto& triangles = profile.triangles();
        auto it = triangles.begin();
        // Those two come first in the list, and each flag adds 0 or 1, so a border edge skips only
        // one.
        it += profile.left_face_exists() + profile.right_face_exists(); // the two that the collapse removes
        for (; it != triangles.end(); ++it) {
            const auto& p = get(profile.vertex_point_map(), it->v0);
            const auto& q = get(profile.vertex_point_map(), it->v1);
            const auto& r = get(profile.vertex_point_map(), it->v2);
            const Vector before = CGAL::cross_product(q - p, r - p);
            // The corner v1 is the one that moves, so the new point stands in for q while p and r
            // stay.
            const Vector after = CGAL::cross_product(*placed - p, r - p);
            const double area = std::sqrt(after.squared_length());
            // The dot product is the cosine times both lengths: with a minimum cosine of 0.5 and
            // lengths 2 and 1, it must reach 1. The zero test also protects the division below.
            if (area == 0 || before * after < m_minCosine * std::sqrt(before.squared_length()) * area)
                return boost::none;
            const double longest =
                std::max({(*placed - p).squared_length(), (r - p).squared_length(), (r - *placed).squared_length()});
            // A right triangle with legs 1 and 10 gives 101 / 10, an aspect of 10.1.
            if (longest / area > m_maxAspect) // longest edge over height, each squared edge over twice the area
                return boost::none;
        }
        return placed;
    }

private:
    double m_maxAspect, m_minCosine;
};

/// Stops at the goal, or when the monitor asks.
class Stop {
public:
    Stop(double ratio, PROGRESS_MONITOR* monitor) : m_ratio(ratio), m_monitor(monitor) {}
    template <typename Profile>
    bool operator()(const typename Profile::FT& cost, const Profile& profile, std::size_t initial,
                    std::size_t current) const {
        return SMS::Count_ratio_stop_predicate<SM>(m_ratio)(cost, profile, initial, current) ||
               (m_monitor && m_monitor->is_cancel_requested());
    }

private:
    double m_ratio;
    PROGRESS_MONITOR* m_monitor;
};

} // namespace

OUTCOME QXI_REDUCE::set_selection(const SELECTION& selection) {
    if (!selection.mesh)
        return {OUTCOME::invalidInput, "The selection has no mesh."};
    m_mesh = const_cast<MESH*>(selection.mesh); // a selection names the mesh that the operation changes
    m_triangles = selection.triangles;
    return {};
}

OUTCOME QXI_REDUCE::compute(PROGRESS_MONITOR* monitor) {
    if (!m_mesh)
        return {OUTCOME::invalidInput, "The reduction has no selection."};
    GroupedMesh grouped;
    if (!grouped.assign(*m_mesh, m_triangles))
        return {OUTCOME::invalidInput, "The mesh has an edge with more than two triangles."};
    // Edges on a group's border, on the mesh's border or next to a triangle that is not selected stay.
    auto fixed = grouped.mesh.add_property_map<SM::Edge_index, bool>("e:fixed", false).first;
    for (const auto e : grouped.mesh.edges()) {
        const auto h = grouped.mesh.halfedge(e), o = grouped.mesh.opposite(h);
        const auto f = grouped.mesh.face(h), g = grouped.mesh.face(o);
        // The null tests come first, as a missing face has no group or selection to look up.
        fixed[e] = f == SM::null_face() || g == SM::null_face() || grouped.group[f] != grouped.group[g] ||
                   !grouped.selected[f] || !grouped.selected[g];
    }
    // The stop predicate compares edge counts of the whole mesh, so the share to keep of the
    // selection is converted: keeping 0.25 of 400 triangles out of 1000 gives 1 - 0.75 * 0.4 =
    // 0.7.
    const double ratio = m_triangles.empty()
                             ? 1.0
                             : 1.0 - (1.0 - m_proportion) * m_triangles.size() / double(m_mesh->get_triangle_count());
    // The constraint map keeps fixed edges from collapsing; this placement also keeps their end
    // vertices in place when a neighbouring edge collapses.
    SMS::Constrained_placement<SMS::LindstromTurk_placement<SM>, decltype(fixed)> placement(fixed);
    SMS::edge_collapse(grouped.mesh, Stop(ratio, monitor),
                       CGAL::parameters::edge_is_constrained_map(fixed)
                           .get_cost(SMS::LindstromTurk_cost<SM>())
                           .get_placement(placement)
                           .filter(ShapeFilter(m_aspect, m_deviation)));
    // A cancel ends the collapse loop just as reaching the goal does, so without this test a
    // partly reduced mesh would be written back.
    if (monitor && monitor->is_cancel_requested())
        return {OUTCOME::canceled, "The reduction was canceled."};
    *m_mesh = grouped.extract(*m_mesh);
    PROGRESS_SPAN(monitor, 0, 1).update(1.0);
    return {};
}

} // namespace HBQ
