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
    std::optional<bool> contains(const K::Point_3& point) const;
    /// The same along slanted rays over every triangle: slow, for when every point of a piece meets the grid's rays
    /// at edges, as on the diagonals of a box. Empty only for a point on the surface.
    std::optional<bool> containsAlongSlantedRays(const K::Point_3& point) const;

private:
    K::Point_3 permuted(const K::Point_3& p) const;

    const MESH& m_mesh;
    int m_axis;
    double m_y0 = 0, m_z0 = 0, m_cell = 1, m_xBeyond = 0;
    int m_cells = 1;
    std::vector<std::uint32_t> m_first; ///< of each column, in `m_triangles`
    std::vector<std::uint32_t> m_triangles;
};

} // namespace HBQ
