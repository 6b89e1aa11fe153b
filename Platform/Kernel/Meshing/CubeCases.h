/// Internal to the kernel: where the surface crosses a cube of the grid, for each set of its corners that are inside.
///
/// A face of the cube with two inside corners on one diagonal and two outside corners on the other could be cut
/// either way. It is always cut so that each inside corner is parted from the other: the choice depends on the face's
/// own corners alone, so the two cubes that share a face cut it alike and the surface closes across it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace orusdk {

/// An edge of the cube, by the corner where it starts and the axis bit to add for its other end. Corner bits: 1 for
/// +x, 2 for +y, 4 for +z.
struct CubeEdge {
    std::uint8_t lower;  ///< The corner of the cube where the edge starts.
    std::uint8_t offset; ///< 1, 2 or 4: the axis along which it runs.
};

/// For each set of the cube's corners that are inside (bit c for corner c): the corners of its triangles, three by
/// three, each anticlockwise seen from outside.
const std::array<std::vector<CubeEdge>, 256>& cubeCases();

} // namespace orusdk
