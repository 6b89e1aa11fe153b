/*
 * Chooses a reader or writer by the path's lower-cased ending and turns their exceptions into an
 * error text. Reading loads the whole file into memory, parses it, then checks the mesh before
 * handing it out. Writing goes to the temporary path of an AtomicFile and commits only after the
 * writer returns, so an exception from the writer leaves the target as it was. addPolygon is what
 * readers split their faces with.
 */
#include "Platform/Translation/MeshFiles.h"

#include "Platform/Translation/AtomicFile.h"
#include "Platform/Translation/Private/FileFailure.h"
#include "Platform/Translation/Private/Readers.h"
#include "Platform/Translation/Private/Writers.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace KLV {
namespace {

std::string endingOf(const std::filesystem::path& path) {
    std::string ending = path.extension().string();
    // tolower is undefined for negative values other than EOF, hence the unsigned char.
    std::ranges::transform(ending, ending.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ending;
}

} // namespace

void checkMesh(const MeshData& mesh) {
    if (!std::ranges::all_of(mesh.positions, [](float x) { return std::isfinite(x); }))
        fail("a coordinate is not finite");
    // Counts whole vertices only: seven floats make two vertices, so index 2 is refused.
    const std::size_t vertices = mesh.vertexCount();
    if (!std::ranges::all_of(mesh.triangles, [&](std::uint32_t v) { return v < vertices; }))
        fail("a face names a vertex out of range");
}

void addPolygon(MeshData& mesh, const std::vector<long long>& corners) {
    if (corners.size() < 3)
        fail("a face has fewer than three corners");
    // Checked while still 64 bits wide, since the cast below would wrap -1 to 4294967295.
    for (const long long corner : corners)
        if (corner < 0 || corner >= (long long)mesh.vertexCount())
            fail("a face names a vertex out of range");
    // Corners 4, 5, 6, 7 give the triangles 4 5 6 and 4 6 7, which keeps the polygon's winding; n
    // corners give n - 2 triangles.
    for (std::size_t k = 1; k + 1 < corners.size(); ++k)
        mesh.triangles.insert(mesh.triangles.end(),
                              {std::uint32_t(corners[0]), std::uint32_t(corners[k]), std::uint32_t(corners[k + 1])});
}

std::optional<MeshData> readMeshFile(const std::filesystem::path& path, std::string& error) {
    const std::string ending = endingOf(path);
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            fail("the file cannot be opened");
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        MeshData mesh;
        if (ending == ".stl")
            mesh = readStl(bytes);
        else if (ending == ".obj")
            mesh = readObj(bytes);
        else if (ending == ".off")
            mesh = readOff(bytes);
        else if (ending == ".ply")
            mesh = readPly(bytes);
        else
            fail("not a mesh file that can be read (STL, OBJ, PLY or OFF)");
        // Covers every format alike, whatever its reader has checked already.
        checkMesh(mesh);
        if (mesh.triangleCount() == 0)
            fail("the file holds no triangle");
        return mesh;
    } catch (const FileFailure& failure) {
        error = path.string() + ": " + failure.what() + ".";
        return std::nullopt;
    }
}

bool writeMeshFile(const std::filesystem::path& path, const MeshData& mesh, std::string& error) {
    const std::string ending = endingOf(path);
    // Null for an unknown ending, which is refused before a temporary file is created.
    const auto writer = ending == ".stl"   ? writeStl
                        : ending == ".ply" ? writePly
                        : ending == ".3mf" ? write3mf
                                           : nullptr;
    try {
        if (!writer)
            fail("not a mesh file that can be written (STL, 3MF or PLY)");
        AtomicFile file(path, AtomicFile::Durability::System);
        writer(file.temporaryPath(), mesh);
        file.commit();
        return true;
    } catch (const FileFailure& failure) {
        error = path.string() + ": " + failure.what() + ".";
    } catch (const std::system_error& failure) {
        // Failures of AtomicFile arrive here, those of std::filesystem among them, as its
        // exception derives from std::system_error.
        error = path.string() + ": the file cannot be written: " + failure.code().message() + ".";
    }
    return false;
}

} // namespace KLV
