/// Surface extraction: from a field to a triangle mesh that a slicer takes without repair.
#pragma once

#include "Platform/Kernel/Evaluation/Evaluator.h"
#include "Platform/Kernel/Values/Buffer.h"

#include <cstdint>
#include <functional>

namespace orusdk {

/// Millions of elements, filled in parallel: the buffers are not zeroed first.
struct TriMeshData {
    oru::Buffer<float> vertices;        ///< x, y, z for each vertex.
    oru::Buffer<float> normals;         ///< An outward unit vector for each vertex, or empty.
    oru::Buffer<float> colors;          ///< r, g, b, a for each vertex, or empty.
    oru::Buffer<std::uint32_t> indices; ///< Three for each triangle, anticlockwise from outside.
};

/// Told the share of the work that is done, often and on the calling thread only. False cancels the work.
using MeshingProgress = std::function<bool(double share)>;

enum class VertexNormals { With, Without };

/// The surface of the solid where `field` is below `isoValue`, on a grid of `resolution` cells over `box`.
/// Outside the box counts as empty, and so does a value that is not a number. `colorField` and `progress` may be null.
///
/// The field is sampled at the centres of the cells; the faces of the box count as outside, so where the solid meets
/// the box the surface closes just within it. The mesh is closed, oriented and manifold, without self-intersections or
/// zero-area triangles, also in float; no two vertices share a position, and any number of threads gives the same
/// bytes. A vertex lies on an edge between samples, rounded to a 64th of it. Features thinner than a cell may be
/// lost, and sharp edges are bevelled by up to a cell. Refused: no field, a box that is empty or not finite, a side
/// of no cell or of more than 16384, and a box too small for float positions at the resolution.
Result<TriMeshData> volume_to_mesh(const FieldRef& field, const FieldRef& colorField, const OruBBox<double>& box,
                                   const std::array<int, 3>& resolution, double isoValue,
                                   const MeshingProgress& progress, VertexNormals normals = VertexNormals::With);

} // namespace orusdk
