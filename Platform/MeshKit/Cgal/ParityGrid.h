/// Whether a point is inside a closed mesh, by counting the crossings of a ray along an axis, with exact predicates.
#pragma once

#include "Platform/MeshKit/Cgal/ExactMesh.h"

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace HBQ {

/// The triangles of a mesh in columns along one axis, so that a ray along it meets only those of its column. A column
/// is filled when it is first asked for, by one pass over the triangles: a few points of a body against a lattice of
/// millions of triangles need a few columns, and the whole grid would take longer than every question put to it.
class ParityGrid {
public:
    ParityGrid(const MESH& mesh, int axis);

    /// Fills the columns of all the points in one pass, before they are asked one by one.
    template <class Point>
    void cover(std::span<const Point> points);
    /// Empty when the ray grazes an edge or a vertex, or the point is on the surface: ask again with another point.
    /// A point of `K` or of `EK`: a point that a cut makes, as the centre of one of its faces, is asked exactly, since
    /// rounded it may lie across the surface from where it is.
    template <class Point>
    std::optional<bool> contains(const Point& point);
    /// The same along slanted rays over every triangle: slow, for when every point of a piece meets the grid's rays
    /// at edges, as on the diagonals of a box. Empty only for a point on the surface.
    template <class Point>
    std::optional<bool> containsAlongSlantedRays(const Point& point) const;

private:
    /// The cell of a coordinate across the ray, from `origin`: among the cells of every triangle whose box holds it,
    /// also where it is exact and its interval spans two cells.
    template <class FT>
    int cellOf(const FT& coordinate, double origin) const;
    /// The column of a point whose coordinates are permuted so that the ray's axis comes first.
    template <class Point>
    std::uint32_t columnOf(const Point& permuted) const;
    /// Fills the columns in `m_wanted`.
    void fill();

    enum : std::uint8_t { kEmpty, kWanted, kFilled };

    const MESH& m_mesh;
    int m_axis;
    double m_y0 = 0, m_z0 = 0, m_cell = 1, m_xBeyond = 0;
    int m_cells = 1;
    std::vector<std::uint8_t> m_state; ///< of each column
    std::vector<std::uint32_t> m_wanted;
    std::unordered_map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> m_filled; ///< its range in `m_triangles`
    std::vector<std::uint32_t> m_triangles; ///< of each filled column, by ascending index
};

} // namespace HBQ
