/// The writers of each format. Each streams the file and throws `FileFailure` when it cannot.
#pragma once

#include "Platform/Translation/MeshData.h"

#include <filesystem>

namespace KLV {

void writeStl(const std::filesystem::path& path, const MeshData& mesh);
void writePly(const std::filesystem::path& path, const MeshData& mesh);
void write3mf(const std::filesystem::path& path, const MeshData& mesh);

} // namespace KLV
