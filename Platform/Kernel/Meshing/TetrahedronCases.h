/// Internal to the kernel: how a cube is cut into six tetrahedra, and where the surface crosses each of them.
///
/// Every cube of the grid is cut the same way, along its diagonal from corner 0 to corner 7, so neighbouring cubes
/// cut their common face alike and the surface closes across it. Each tetrahedron's edge joins a corner to one whose
/// bits include its own, so an edge is named by its lower corner and the offset to the upper one.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace orusdk {

/// Corner bits: 1 for +x, 2 for +y, 4 for +z.
struct TetrahedronEdge {
    std::uint8_t lower;  ///< The corner of the cube where the edge starts.
    std::uint8_t offset; ///< The bits to add for its other end, 1 to 7.
};

struct TetrahedronTriangle {
    std::array<TetrahedronEdge, 3> edges; ///< Anticlockwise seen from outside.
};

/// For each tetrahedron, for each set of corners that are inside (bit k for its corner k): the triangles.
using TetrahedronCases = std::array<std::array<std::vector<TetrahedronTriangle>, 16>, 6>;

/// The tetrahedra as corners of the cube, each listed in positive orientation.
const std::array<std::array<std::uint8_t, 4>, 6>& cubeTetrahedra();
const TetrahedronCases& tetrahedronCases();

/// For each set of the cube's corners that are inside (bit c for corner c): the corners of all the triangles of its
/// six tetrahedra, three by three, in the order of the tetrahedra.
const std::array<std::vector<TetrahedronEdge>, 256>& cubeCases();

} // namespace orusdk
