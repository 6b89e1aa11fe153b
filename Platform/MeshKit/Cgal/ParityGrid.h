/// Whether a point is inside a closed mesh, by counting the crossings of a ray along an axis, with exact predicates.
#pragma once

#include "Platform/MeshKit/Cgal/ExactMesh.h"

#include <optional>

namespace HBQ {

/// The triangles of a mesh in columns along one axis, so that a ray along it meets only those of its column.
class ParityGrid {
public:
    ParityGrid(const MESH& mesh, int axis);

    /// Empty when the ray grazes an edge or a vertex, or the point is on the surface: ask again with another point.
    /// A point of `K` or of `EK`: a point that a cut makes, as the centre of one of its faces, is asked exactly, since
    /// rounded it may lie across the surface from where it is.
    template <class Point>
    std::optional<bool> contains(const Point& point) const;
    /// The same along slanted rays over every triangle: slow, for when every point of a piece meets the grid's rays
    /// at edges, as on the diagonals of a box. Empty only for a point on the surface.
    template <class Point>
    std::optional<bool> containsAlongSlantedRays(const Point& point) const;

private:
    /// The cell of a coordinate across the ray, from `origin`: among the cells of every triangle whose box holds it,
    /// also where it is exact and its interval spans two cells.
    template <class FT>
    int cellOf(const FT& coordinate, double origin) const;

    const MESH& m_mesh;
    int m_axis;
    double m_y0 = 0, m_z0 = 0, m_cell = 1, m_xBeyond = 0;
    int m_cells = 1;
    std::vector<std::uint32_t> m_first; ///< of each column, in `m_triangles`
    std::vector<std::uint32_t> m_triangles;
};

} // namespace HBQ
