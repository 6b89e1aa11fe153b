// A mesh file from outside: refused with a reason, or read into triangles that name only its vertices, all finite.
// The first byte picks the kind of file that the rest is read as.
#include "Platform/Translation/MeshFiles.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const char* const endings[] = {".stl", ".obj", ".ply", ".off"};
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("fuzz-mesh-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    const std::filesystem::path file = folder / (std::string("input") + endings[data[0] % 4]);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    std::string error;
    const auto mesh = KLV::readMeshFile(file, error);
    if (!mesh) {
        if (error.empty())
            std::abort();
        return 0;
    }
    for (const float value : mesh->positions)
        if (!std::isfinite(value))
            std::abort();
    for (const std::uint32_t index : mesh->triangles)
        if (index >= mesh->vertexCount())
            std::abort();
    if (mesh->triangles.size() % 3 != 0 || (!mesh->colors.empty() && mesh->colors.size() != 4 * mesh->vertexCount()))
        std::abort();
    return 0;
}
