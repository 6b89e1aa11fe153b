/// Our meshes as the library's half-edge meshes, for the operations that need one, and back.
#pragma once

#include "Platform/MeshKit/MESH.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>

namespace HBQ {

using SM = CGAL::Surface_mesh<CGAL::Exact_predicates_inexact_constructions_kernel::Point_3>;
using SMFace = SM::Face_index;

struct GroupedMesh {
    SM mesh;
    SM::Property_map<SMFace, std::uint32_t> group;
    SM::Property_map<SMFace, bool> selected;

    GroupedMesh();
    /// False for a mesh with an edge of more than two triangles.
    bool assign(const MESH& from, const std::vector<std::uint32_t>& selection);
    /// The half-edge mesh as ours, its colours found on `before` at each new vertex.
    MESH extract(const MESH& before);
};

} // namespace HBQ
