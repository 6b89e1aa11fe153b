/// Reading and writing mesh files. Lengths are millimetres.
#pragma once

#include "Platform/Translation/MeshData.h"

#include <filesystem>
#include <optional>
#include <string>

namespace KLV {

/// STL (binary or text), OBJ, PLY (text or binary, with vertex colours) or OFF, by the file's ending. Polygons become
/// fans of triangles; vertices are as the file gives them. A file that is cut short, names a vertex out of range or
/// holds a coordinate that is not finite is refused: empty, with `error` naming the file and the cause.
std::optional<MeshData> readMeshFile(const std::filesystem::path& path, std::string& error);

/// Binary STL, 3MF (a model in millimetres with shared vertices) or binary PLY with vertex colours, by the ending.
/// Written through `AtomicFile`, which leaves the writing of the bytes to the disk to the system: a failure, or the
/// program's end at any moment, leaves the old file whole, and a failure leaves no temporary file.
bool writeMeshFile(const std::filesystem::path& path, const MeshData& mesh, std::string& error);

} // namespace KLV
