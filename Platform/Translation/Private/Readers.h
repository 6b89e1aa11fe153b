/// The readers of each format, given the file's bytes.
#pragma once

#include "Platform/Translation/MeshData.h"

#include <string_view>

namespace KLV {

MeshData readStl(std::string_view bytes);
MeshData readObj(std::string_view bytes);
MeshData readOff(std::string_view bytes);
MeshData readPly(std::string_view bytes);

/// Refuses what no reader may pass on: indices out of range and coordinates that are not finite.
void checkMesh(const MeshData& mesh);
/// Adds a polygon as a fan of triangles.
void addPolygon(MeshData& mesh, const std::vector<long long>& corners);

} // namespace KLV
