/*
 * Copies a MESH into a CGAL half-edge mesh, with group and selection kept as face properties, and
 * back again. assign fills a newly made object, and extract compacts the mesh before reading it
 * out. Colours do not travel through the half-edge mesh; extract looks them up on the earlier mesh
 * by closest point.
 */
#include "Platform/MeshKit/Cgal/SurfaceMesh.h"

#include "Platform/MeshKit/Private/BooleanParts.h"

#include <CGAL/AABB_face_graph_triangle_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>

namespace HBQ {

// The defaults also apply to faces added later: a face whose group is not set belongs to group 0
// and is not selected.
GroupedMesh::GroupedMesh()
    : group(mesh.add_property_map<SMFace, std::uint32_t>("f:group", 0).first),
      selected(mesh.add_property_map<SMFace, bool>("f:selected", false).first) {}

bool GroupedMesh::assign(const MESH& from, const std::vector<std::uint32_t>& selection) {
    // On an empty mesh, vertices are numbered in the order they are added, so the triangles'
    // indices can be used unchanged below.
    for (std::uint32_t v = 0; v < from.vertex_count(); ++v) {
        const auto p = from.vertex(v);
        mesh.add_vertex({p[0], p[1], p[2]});
    }
    std::vector<SMFace> faces(from.get_triangle_count());
    for (std::size_t t = 0; t < from.get_triangle_count(); ++t) {
        const auto [a, b, c] = from.triangle(t);
        faces[t] = mesh.add_face(SM::Vertex_index(a), SM::Vertex_index(b), SM::Vertex_index(c));
        if (faces[t] == SM::null_face())
            return false;
        group[faces[t]] = from.groups[t];
    }
    for (const auto t : selection)
        selected[faces[t]] = true;
    return true;
}

MESH GroupedMesh::extract(const MESH& before) {
    // Removed elements leave gaps in the numbering until this call. It must come first, because
    // the triangles below store vertex indices as places in the positions list.
    mesh.collect_garbage();
    MESH result;
    for (const auto v : mesh.vertices()) {
        const auto& p = mesh.point(v);
        result.positions.insert(result.positions.end(), {float(p.x()), float(p.y()), float(p.z())});
    }
    for (const auto f : mesh.faces()) {
        for (const auto v : CGAL::vertices_around_face(mesh.halfedge(f), mesh))
            result.triangles.push_back(std::uint32_t(v));
        result.groups.push_back(group[f]);
    }
    if (!before.has_colors() || before.get_triangle_count() == 0)
        return result;
    // Vertices move and appear; each takes the colour of the old surface where it now is.
    using Traits = CGAL::AABB_traits<CGAL::Exact_predicates_inexact_constructions_kernel,
                                     CGAL::AABB_face_graph_triangle_primitive<SM>>;
    GroupedMesh old;
    // Faces are added in triangle order, so a face index found by the tree is also the triangle
    // number in `before` that colorAt is given.
    old.assign(before, {});
    CGAL::AABB_tree<Traits> tree(faces(old.mesh).first, faces(old.mesh).second, old.mesh);
    tree.accelerate_distance_queries();
    for (const auto v : mesh.vertices()) {
        const auto& p = mesh.point(v);
        const auto [closest, face] = tree.closest_point_and_primitive(p);
        const auto color = colorAt(before, std::size_t(face), {closest.x(), closest.y(), closest.z()});
        result.colors.insert(result.colors.end(), color.begin(), color.end());
    }
    return result;
}

} // namespace HBQ
