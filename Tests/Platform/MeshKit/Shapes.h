/// Closed meshes for the mesh kit's tests and benchmarks, made without the mesh kit.
#pragma once

#include "Platform/MeshKit/MESH.h"

#include <array>

namespace Shapes {

using Point = std::array<float, 3>;

/// A box, each face a grid of n x n squares, all in one face group.
HBQ::MESH box(Point min, Point max, int n = 1, std::uint32_t group = 0);

/// A sphere of latitude and longitude bands.
HBQ::MESH sphere(Point centre, float radius, int bands = 32, std::uint32_t group = 0);

/// A cylinder along z, its side of the given number of strips, each cap a fan.
HBQ::MESH cylinder(Point baseCentre, float radius, float height, int segments = 256, std::uint32_t group = 0);

/// The gyroid sheet of the given period and thickness, filling the box, cut by marching tetrahedra on a grid of the
/// given spacing. Closed, oriented and manifold, with many holes.
HBQ::MESH gyroid(Point min, Point max, float period, float spacing, float threshold = 0.5f);

/// Both meshes in one, the second's groups and vertices after the first's.
HBQ::MESH join(HBQ::MESH a, const HBQ::MESH& b);
/// Turns the mesh inside out, as the wall of a cavity.
HBQ::MESH inverted(HBQ::MESH mesh);
/// Gives every vertex a colour that depends on its position.
HBQ::MESH painted(HBQ::MESH mesh);

} // namespace Shapes
