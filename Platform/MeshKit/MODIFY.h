/// Making, removing and annotating meshes.
#pragma once

#include "Platform/MeshKit/CONTEXT.h"
#include "Platform/MeshKit/INDEX_MESH_INTERFACE.h"
#include "Platform/MeshKit/OUTCOME.h"
#include "Platform/MeshKit/SELECTION.h"

namespace HBQ::MODIFY {

/// A new mesh of the context, from a caller's mesh. Vertices at equal positions are joined where they lie on open
/// edges, so that faceted solids and hard-edged meshes, which arrive with their vertices split, come out closed; an
/// already closed mesh keeps its vertices. Refuses indices out of range and coordinates that are not finite.
OUTCOME make_mesh(CONTEXT& context, const INDEX_MESH_INTERFACE& index, MESH*& mesh);

OUTCOME remove_mesh(CONTEXT& context, MESH* mesh);

/// Makes hard every edge whose two triangles meet at more than the angle, in degrees, or lie in different groups.
OUTCOME autogenerate_sharp_edges(MESH& mesh, float angleDegrees);

} // namespace HBQ::MODIFY

namespace HBQ::MODIFY {

/// Puts the selected triangles in the face group.
void replace_face_group(MESH& mesh, const SELECTION& selection, std::uint32_t group);

} // namespace HBQ::MODIFY
