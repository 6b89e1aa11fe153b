/*
 * Builds a CGAL surface from the mesh, its corners welded by position, and lets CGAL search it for
 * pairs of triangles that intersect. checkMesh runs first, since only a manifold, consistently
 * oriented mesh can become such a surface; its report is then the failure message.
 */
#include "Tests/Support/MeshCheck.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>

namespace Testing {

testing::AssertionResult isFreeOfSelfIntersections(MeshView mesh) {
    using Surface = CGAL::Surface_mesh<CGAL::Epick::Point_3>;

    if (const MeshReport report = checkMesh(mesh); !report.manifold() || !report.oriented())
        return testing::AssertionFailure() << report;

    Surface surface;
    for (std::size_t i = 0; i < mesh.positions.size(); i += 3)
        surface.add_vertex({mesh.positions[i], mesh.positions[i + 1], mesh.positions[i + 2]});
    // Duplicate vertices were added too, so surface and mesh indices agree; the duplicates stay
    // without faces.
    const std::vector<std::uint32_t> welded = weldByPosition(mesh.positions);
    const auto vertex = [&](std::size_t corner) { return Surface::Vertex_index(welded[mesh.triangles[corner]]); };
    for (std::size_t i = 0; i < mesh.triangles.size(); i += 3) {
        // add_face gives the null face for a triangle that it cannot attach. Corner offset 6 is
        // reported as triangle 2.
        if (surface.add_face(vertex(i), vertex(i + 1), vertex(i + 2)) == Surface::null_face())
            return testing::AssertionFailure() << "triangle " << i / 3 << " does not fit its neighbours";
    }

    std::vector<std::pair<Surface::Face_index, Surface::Face_index>> pairs;
    CGAL::Polygon_mesh_processing::self_intersections(surface, std::back_inserter(pairs));
    if (pairs.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << pairs.size() << " pairs of triangles intersect, such as "
                                       << pairs[0].first.idx() << " and " << pairs[0].second.idx();
}

} // namespace Testing
