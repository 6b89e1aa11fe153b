/*
 * Remeshes the selected triangles towards one edge length while keeping group borders and sharp
 * edges. The selection and the length are set before compute, in either order; compute works on a
 * GroupedMesh and writes the result back at the end.
 */
#include "Platform/MeshKit/Cgal/SurfaceMesh.h"
#include "Platform/MeshKit/QXI_REMESH.h"

#include <CGAL/Polygon_mesh_processing/detect_features.h>
#include <CGAL/Polygon_mesh_processing/remesh.h>

namespace HBQ {

OUTCOME QXI_REMESH::set_selection(const SELECTION& selection) {
    if (!selection.mesh)
        return {OUTCOME::invalidInput, "The selection has no mesh."};
    m_mesh = const_cast<MESH*>(selection.mesh); // a selection names the mesh that the operation changes
    m_triangles = selection.triangles;
    return {};
}

OUTCOME QXI_REMESH::set_target_edge_length(float length) {
    // Written as a negation so that NaN, for which the comparison is false, is refused too.
    if (!(length > 0))
        return {OUTCOME::invalidInput, "The target edge length must be positive."};
    m_length = length;
    return {};
}

OUTCOME QXI_REMESH::compute(PROGRESS_MONITOR* monitor) {
    if (!m_mesh || m_length <= 0)
        return {OUTCOME::invalidInput, "The remesh has no selection or no edge length."};
    GroupedMesh grouped;
    if (!grouped.assign(*m_mesh, m_triangles))
        return {OUTCOME::invalidInput, "The mesh has an edge with more than two triangles."};
    if (PROGRESS_SPAN(monitor, 0, 1).update(0.0))
        return {OUTCOME::canceled, "The remesh was canceled."};
    std::vector<SMFace> chosen;
    for (const auto f : grouped.mesh.faces())
        if (grouped.selected[f])
            chosen.push_back(f);
    // Face groups are patches, and sharp edges are kept: both are split, never moved off their line, so groups and
    // the shape survive.
    auto sharp = grouped.mesh.add_property_map<SM::Edge_index, bool>("e:sharp", false).first;
    // The bound is in degrees between neighbouring normals: the edges of a cube, at 90, are
    // marked, and a bend of 30 is not.
    CGAL::Polygon_mesh_processing::detect_sharp_edges(grouped.mesh, 60.0, sharp);
    // The patch map is written as well as read: new faces receive the group of the patch they lie
    // in.
    CGAL::Polygon_mesh_processing::isotropic_remeshing(
        chosen, double(m_length), grouped.mesh,
        CGAL::parameters::number_of_iterations(3).face_patch_map(grouped.group).edge_is_constrained_map(sharp));
    *m_mesh = grouped.extract(*m_mesh);
    PROGRESS_SPAN(monitor, 0, 1).update(1.0);
    return {};
}

} // namespace HBQ
