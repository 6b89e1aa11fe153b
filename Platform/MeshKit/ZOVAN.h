/// The byte codec of meshes: exact, versioned, and refusing bytes that are cut short or out of range.
#pragma once

#include "Platform/MeshKit/CONTEXT.h"
#include "Platform/MeshKit/OUTCOME.h"

#include <cstdint>
#include <vector>

namespace HBQ::ZOVAN {

/// Stored in designs: the bytes hold positions, triangles, groups, colours and hard edges, bit for bit.
OUTCOME create_binary_from_mesh(const MESH& mesh, std::vector<std::uint8_t>& bytes);
OUTCOME create_mesh_from_binary(CONTEXT& context, const std::uint8_t* data, std::size_t size, MESH*& mesh);

} // namespace HBQ::ZOVAN
