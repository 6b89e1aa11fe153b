/*
 * Reads an STL file, binary or text, into a mesh. `readStl` tells the two forms apart and hands
 * the bytes to the reader for that form. Neither reader merges equal corners: each triangle has
 * three vertices of its own, so the indices simply count up from 0.
 */
#include "Platform/Translation/Private/FileFailure.h"
#include "Platform/Translation/Private/Readers.h"
#include "Platform/Translation/Private/TextScanner.h"

#include <cstring>

namespace KLV {
namespace {

// A binary facet is twelve floats, 48 bytes, and two more bytes.
constexpr std::size_t header = 80 + 4, facet = 50;

// Needs at least the 84 bytes of the header, which `readStl` has checked.
MeshData readBinary(std::string_view bytes) {
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    // Compared before the arrays are sized, so a false count claims no memory. The product is
    // taken in `std::size_t`, as 32 bits would overflow from 85,899,346 triangles.
    if (bytes.size() < header + std::size_t(count) * facet)
        fail("the file is cut short: it announces " + std::to_string(count) + " triangles");
    MeshData mesh;
    mesh.positions.resize(9 * std::size_t(count));
    mesh.triangles.resize(3 * std::size_t(count));
    for (std::size_t t = 0; t < count; ++t) {
        // Each facet: its normal, which is recomputed from the corners anyway, three corners, two spare bytes.
        std::memcpy(&mesh.positions[9 * t], bytes.data() + header + t * facet + 12, 36);
        for (std::uint32_t k = 0; k < 3; ++k)
            mesh.triangles[3 * t + k] = std::uint32_t(3 * t + k);
    }
    return mesh;
}

// Lines with other keywords are passed over, and the facet's normal with them.
MeshData readText(std::string_view bytes) {
    TextScanner scanner(bytes);
    MeshData mesh;
    int corners = 0;
    bool ended = false;
    while (!scanner.atEnd()) {
        std::string_view line = scanner.nextLine();
        const std::string_view keyword = TextScanner::word(line);
        if (keyword == "vertex") {
            for (int axis = 0; axis < 3; ++axis)
                mesh.positions.push_back(scanner.number<float>(line));
            ++corners;
        } else if (keyword == "endloop") {
            if (corners != 3)
                fail("line " + std::to_string(scanner.line()) + " ends a facet that has not three corners");
            // The size before each push is the next unused index, because each vertex is used
            // once.
            for (int k = 0; k < 3; ++k)
                mesh.triangles.push_back(std::uint32_t(mesh.triangles.size()));
            corners = 0;
        } else if (keyword == "endsolid") {
            ended = true;
        }
    }
    // Catches a file that stops between facets as well as one that stops inside a facet. Several
    // solids in one file run together into one mesh.
    if (!ended || corners != 0)
        fail("the file is cut short: it has no 'endsolid'");
    return mesh;
}

} // namespace

MeshData readStl(std::string_view bytes) {
    // A binary file may begin with "solid" too; its size, which its count fixes, tells them apart.
    if (bytes.size() >= header) {
        std::uint32_t count = 0;
        std::memcpy(&count, bytes.data() + 80, 4);
        // Twelve triangles make 84 + 600 = 684 bytes. Without "solid" the file cannot be text, so
        // it goes to `readBinary` whatever its size, which reports it if it is short.
        if (bytes.size() == header + std::size_t(count) * facet || !bytes.starts_with("solid"))
            return readBinary(bytes);
    }
    if (!bytes.starts_with("solid"))
        fail("the file is cut short: it has no whole header");
    return readText(bytes);
}

} // namespace KLV
