/// The band cut exactly into tiles by planes across one axis, so that each tile corefines apart from the others on a
/// thread of its own, and the tiles are joined again where they meet.
///
/// A band whose triangles all touch, as where a body's few long triangles meet the lattice along their whole length,
/// is one cluster, and the library corefines it on one thread. Its triangles that cross a plane are cut there into
/// pieces whose new corners lie on the plane, exactly; each tile corefines the pieces on its side. The cut points that
/// two tiles find on their plane are then the same exact points, and so are the corners made on an edge; the joined
/// band is one surface once the copies of each point are named as one.
#pragma once

#include "Platform/MeshKit/Cgal/ExactMesh.h"

#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace HBQ {

/// Planes across one axis, none through a vertex of the band.
struct Tiling {
    int axis = 0;
    std::vector<double> planes; ///< ascending

    std::size_t count() const { return planes.size() + 1; }
    /// The tile of a coordinate that lies on no plane: tile k lies between planes k - 1 and k.
    std::size_t tileOf(double coordinate) const;
};

/// Planes that part both bands into as many tiles as they have `facesPerTile` triangles, or none where the bands are
/// smaller than two tiles. They lie across the axis along which the bands reach farthest, each in the widest gap
/// between the coordinates of the vertices of `wholeBands`, which hold the bands, near where it would part the work of
/// corefining evenly, and on a `float` where the gap holds one, so that the corners made on it keep their coordinate
/// on it when rounded.
Tiling tilingOf(const MESH* const operands[2], const std::vector<std::uint32_t> bands[2],
                const std::vector<std::uint32_t> wholeBands[2], std::size_t facesPerTile);

/// One operand's band in tiles: each triangle whole in the tile of its corners, or cut into pieces at the planes it
/// crosses. The pieces' corners are numbered as `ExactPart::Corners` are.
struct TiledBand {
    std::vector<EK::Point_3> points;                     ///< the corners made where an edge crosses a plane
    std::vector<std::vector<ExactPart::Corners>> pieces; ///< of each tile
    std::vector<std::vector<std::uint32_t>> origins;     ///< the triangle of each piece, of each tile
    /// The points made on each edge that the band shares with a triangle outside it, keyed by `MESH::edge_key`, in
    /// order from the edge's lower vertex to its higher. The triangle outside takes them as corners.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> onRim;
};

TiledBand tiledBand(const MESH& operand, std::span<const std::uint32_t> band, const Tiling& tiling);

/// The copies of each point on a plane in the joined tiles, of either side, named as one: a cut point takes the
/// least of its copies' nodes, and any other point a seam point of its own.
struct Seams {
    /// The seam point of each vertex of each side that lies on a plane and is no cut point.
    std::unordered_map<std::uint32_t, std::uint32_t> pointOf[2];
    std::size_t pointCount = 0;
};

/// Names the copies as one in `nodeOfVertex` and returns the seam points, or nothing where the tiles do not meet
/// edge for edge along their planes, which only a case that the planes' choice should exclude could make; the band
/// is then corefined whole.
std::optional<Seams> sewTiles(const ExactPart (&parts)[2], const Tiling& tiling,
                              std::unordered_map<std::uint32_t, std::size_t>* const nodeOfVertex[2]);

/// The triangles of a triangle whose edges hold the given corners, strictly inside each edge and in order along it:
/// `along[k]` runs from `corners[k]` to the next corner. Each keeps the triangle's orientation and none is flat.
void triangulateWithEdgePoints(const std::array<std::uint32_t, 3>& corners,
                               const std::array<std::vector<std::uint32_t>, 3>& along,
                               std::vector<std::array<std::uint32_t, 3>>& triangles);

} // namespace HBQ
