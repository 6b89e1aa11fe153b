/*
 * Turns chosen triangles of an operand, whole or cut into pieces, into an exact surface mesh whose
 * vertices and faces remember their source. The whole-triangle build feeds the piece build, which
 * adds the property maps, then vertices, then faces. Attaching looks those maps up again by name,
 * so the names must agree in both places.
 */
#include "Platform/MeshKit/Cgal/ExactMesh.h"

namespace HBQ {

bool ExactPart::build(const MESH& operand, std::span<const std::uint32_t> triangles) {
    std::vector<Corners> pieces(triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i)
        pieces[i] = operand.triangle(triangles[i]);
    // Whole triangles use only the operand's own vertices, so the list of made points is empty.
    return build(operand, pieces, triangles, {});
}

void ExactPart::attach() {
    original = mesh.property_map<VD, std::uint32_t>("v:original").first;
    made = mesh.property_map<VD, std::uint32_t>("v:made").first;
    origin = mesh.property_map<FD, std::uint32_t>("f:origin").first;
    onCut = mesh.property_map<EMesh::Edge_index, bool>("e:cut").first;
}

bool ExactPart::build(const MESH& operand, std::span<const Corners> pieces, std::span<const std::uint32_t> origins,
                      std::span<const EK::Point_3> points) {
    original = mesh.add_property_map<VD, std::uint32_t>("v:original", kMade).first;
    made = mesh.add_property_map<VD, std::uint32_t>("v:made", kMade).first;
    origin = mesh.add_property_map<FD, std::uint32_t>("f:origin", 0).first;
    onCut = mesh.add_property_map<EMesh::Edge_index, bool>("e:cut", false).first;
    const auto ownCount = std::uint32_t(operand.vertex_count());

    // Runs once per fan, so a vertex where two fans meet yields two mesh vertices with the same
    // `original`.
    const std::vector<VD> vertexOfSlot = verticesByFan<EMesh>(pieces, [&](std::uint32_t id) {
        if (id < ownCount) {
            const auto p = operand.vertex(id);
            const VD vertex = mesh.add_vertex(EK::Point_3(p[0], p[1], p[2]));
            original[vertex] = id;
            return vertex;
        }
        // With 8 operand vertices, id 10 takes points[2]; `original` keeps its default, `kMade`.
        const VD vertex = mesh.add_vertex(points[id - ownCount]);
        made[vertex] = id - ownCount;
        return vertex;
    });
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const FD face = mesh.add_face(vertexOfSlot[3 * i], vertexOfSlot[3 * i + 1], vertexOfSlot[3 * i + 2]);
        // The library refuses a face that would break the manifold; faces added before it stay in
        // `mesh`.
        if (face == EMesh::null_face())
            return false;
        origin[face] = origins[i];
    }
    return true;
}

} // namespace HBQ
