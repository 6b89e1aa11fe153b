/// A triangle mesh as it comes from a file or goes to one.
#pragma once

#include <cstdint>
#include <vector>

namespace KLV {

struct MeshData {
    std::vector<float> positions;         ///< x, y, z for each vertex, all finite
    std::vector<std::uint32_t> triangles; ///< three vertices for each triangle, all in range
    std::vector<float> colors;            ///< r, g, b, a from 0 to 1 for each vertex, or empty

    std::size_t vertexCount() const { return positions.size() / 3; }
    std::size_t triangleCount() const { return triangles.size() / 3; }
};

} // namespace KLV
