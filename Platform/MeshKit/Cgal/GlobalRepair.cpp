/*
 * Rebuilds a mesh as a consistently oriented surface, closed where possible: its triangles become
 * a soup over joined positions, the soup is oriented and made into a half-edge mesh, matching
 * borders are stitched, and the remaining holes are filled. Group numbers travel beside the
 * geometry, first in a vector parallel to the polygons, then on the faces. The target is
 * overwritten only at the end, so a failed or canceled run leaves it as it was.
 */
#include "Platform/MeshKit/Cgal/SurfaceMesh.h"
#include "Platform/MeshKit/QXI_GLOBAL_REPAIR.h"

#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/stitch_borders.h>
#include <CGAL/Polygon_mesh_processing/triangulate_hole.h>

#include <map>

namespace HBQ {

namespace PMP = CGAL::Polygon_mesh_processing;
using Point = SM::Point;

OUTCOME QXI_GLOBAL_REPAIR::repair(int mode, PROGRESS_MONITOR* monitor) {
    if (!m_mesh || mode != ALL)
        return {OUTCOME::invalidInput, "The repair has no target, or an unknown mode."};
    // A soup of the triangles that have three distinct corners, with equal positions joined.
    std::vector<Point> points;
    std::map<std::array<float, 3>, std::size_t> index;
    std::vector<std::size_t> vertexOf(m_mesh->vertex_count());
    for (std::uint32_t v = 0; v < m_mesh->vertex_count(); ++v) {
        const auto p = m_mesh->vertex(v);
        const auto [found, isNew] = index.try_emplace(p, points.size());
        if (isNew)
            points.emplace_back(p[0], p[1], p[2]);
        // If vertices 0 and 2 share a position, both map to point 0, so a triangle (0, 1, 2)
        // becomes (0, 1, 0) and is dropped below.
        vertexOf[v] = found->second;
    }
    std::vector<std::vector<std::size_t>> polygons;
    std::vector<std::uint32_t> groups;
    for (std::size_t t = 0; t < m_mesh->get_triangle_count(); ++t) {
        const auto [a, b, c] = m_mesh->triangle(t);
        const std::size_t p = vertexOf[a], q = vertexOf[b], r = vertexOf[c];
        if (p == q || q == r || r == p || CGAL::collinear(points[p], points[q], points[r]))
            continue;
        polygons.push_back({p, q, r});
        // Pushed in step with the polygons, so both lists keep the same indices when a triangle is
        // skipped.
        groups.push_back(m_mesh->groups[t]);
    }
    if (PROGRESS_SPAN(monitor, 0, 1).update(0.2))
        return {OUTCOME::canceled, "The repair was canceled."};

    // Orienting the soup keeps its polygons in order, copying points where it must, so faces keep their groups.
    PMP::orient_polygon_soup(points, polygons);
    GroupedMesh grouped;
    PMP::polygon_soup_to_polygon_mesh(points, polygons, grouped.mesh);
    // The loop below pairs faces with groups by position, which fails if a polygon was left out.
    if (grouped.mesh.number_of_faces() != polygons.size())
        return {OUTCOME::algorithmFailed, "The repair could not make a mesh of the triangles."};
    std::size_t face = 0;
    for (const auto f : grouped.mesh.faces())
        grouped.group[f] = groups[face++];
    // Coinciding borders are joined first, so that a seam between them is not taken for a hole.
    PMP::stitch_borders(grouped.mesh);

    // Each hole is filled in the group of a triangle on its rim.
    std::vector<SM::Halfedge_index> rims;
    auto visited = grouped.mesh.add_property_map<SM::Halfedge_index, bool>("h:visited", false).first;
    for (const auto h : grouped.mesh.halfedges())
        if (grouped.mesh.is_border(h) && !visited[h]) {
            rims.push_back(h);
            for (const auto g : CGAL::halfedges_around_face(h, grouped.mesh))
                visited[g] = true;
        }
    for (const auto h : rims) {
        // A rim halfedge has no face of its own; the triangle lies on its opposite.
        const std::uint32_t group = grouped.group[grouped.mesh.face(grouped.mesh.opposite(h))];
        std::vector<SMFace> patch;
        PMP::triangulate_hole(grouped.mesh, h, std::back_inserter(patch));
        for (const auto f : patch)
            grouped.group[f] = group;
    }
    if (PROGRESS_SPAN(monitor, 0, 1).update(0.8))
        return {OUTCOME::canceled, "The repair was canceled."};
    // Bounding a volume needs a closed surface, so a mesh with a hole that could not be filled
    // skips this.
    if (CGAL::is_closed(grouped.mesh))
        PMP::orient_to_bound_a_volume(grouped.mesh);
    *m_mesh = grouped.extract(*m_mesh);
    PROGRESS_SPAN(monitor, 0, 1).update(1.0);
    return {};
}

} // namespace HBQ
