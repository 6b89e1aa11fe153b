/// What a mesh is, without changing it.
#pragma once

#include "Platform/MeshKit/MESH.h"

namespace HBQ::QUERY {

/// Every edge has two triangles.
bool is_mesh_closed(const MESH& mesh);
/// Every edge with two triangles is run once each way.
bool is_mesh_oriented(const MESH& mesh);
/// Both at once: every edge is run once each way. One pass over the edges, where the two above take one each.
bool is_mesh_closed_and_oriented(const MESH& mesh);
/// Negative for a mesh that is inside out.
double signed_volume(const MESH& mesh);

} // namespace HBQ::QUERY
