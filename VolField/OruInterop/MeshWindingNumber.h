/// The signed distance to a triangle soup: the distance to the nearest triangle, negative where the generalised
/// winding number exceeds one half. The winding number sums exact solid angles near the query point and a
/// second-order far-field expansion of each distant cluster of triangles (Barill et al., "Fast winding numbers for
/// soups and clouds", 2018), so an open or self-intersecting mesh still has a sensible inside. On a closed mesh the
/// winding number is a whole number off the surface, and a ray counts it exactly.
#pragma once

#include "VolField/OruInterop/BVH.h"
#include "VolField/OruInterop/WindingCellCache.h"

#include <limits>
#include <memory>
#include <span>

namespace oru {

template <class T>
class MeshWindingNumber;

template <>
class MeshWindingNumber<double> {
public:
    /// The one mode there is: distances signed by the winding number.
    static constexpr unsigned kSignedDistance = 1;

    /// Builds the hierarchy, its cluster moments and the cell cache, in parallel. The arrays must outlive the result
    /// unchanged. Null when there is no triangle or an index names no vertex.
    static std::shared_ptr<const MeshWindingNumber>
    create(std::span<const double> vertices, std::span<const std::uint32_t> triangles, unsigned mode = kSignedDistance);

    /// The distance to the nearest triangle, negative inside. A distance of `band` or more is answered as `band`.
    /// Safe on many threads at once; allocates nothing.
    double signedDistance(const Vec3d& point, double band) const;

    /// The same for a run of points, where successive points are usually close: each point's distance bounds the
    /// next one's search. On a closed mesh, a point that lies within the empty ball about the previous one also has
    /// its sign, since there the winding number is a whole number that changes only across the surface. A run starts
    /// from the last point of the thread's last run on the same mesh, which is usually close by. The points and
    /// distances are single precision; the work is double. Without `needsSign` the distances are unsigned.
    ///
    /// `floors`, one for each point or none, spare the work that a maximum with them makes useless: where a point's
    /// signed distance would not exceed its floor, the answer is the floor. Inside, below a negative floor, the search
    /// ends at the floor's distance, and where the surface lies within a positive floor, the sign is not asked.
    ///
    /// A positive `ceiling` spares the work beyond it outside: where a point's signed distance would exceed the
    /// ceiling, the answer is at least the ceiling, and the search ends a little beyond it.
    void signedDistances(std::span<const Vec3f> points, float band, bool needsSign, std::span<float> distances,
                         std::span<const float> floors = {},
                         float ceiling = std::numeric_limits<float>::infinity()) const;

    /// The generalised winding number: about 1 inside a closed outward mesh, 0 outside, -1 inside an inverted one.
    double windingNumber(const Vec3d& point) const;

    /// Whether every edge is run as often one way as the other, so that the winding number is whole off the surface.
    bool isClosed() const { return m_isClosed; }

    const BVH<double, 3, 3>& hierarchy() const { return m_hierarchy; }
    /// What the distances have found out so far; tests read it.
    const WindingCellCache& cache() const { return m_cache; }

private:
    /// What a cluster of triangles looks like from far away: its area-weighted centre, the radius that holds it, and
    /// the first two moments of its area-weighted normals.
    struct Cluster {
        Vec3d centre;
        double area = 0;
        double squaredRadius = 0;
        Vec3d normalSum;                ///< S: the sum of area x normal
        std::array<double, 9> moment{}; ///< M[3j + k]: the sum of area x (centroid - centre)_j x normal_k
    };

    MeshWindingNumber(std::span<const double> vertices, std::span<const std::uint32_t> triangles);
    void computeClusters();
    double triangleSolidAngleShare(std::uint32_t triangle, const Vec3d& point) const;
    /// The sign of a point, from the cell cache or the winding number, as one query would find it. `distance` is the
    /// nearest distance searched to `searchedTo`: the cache learns from it.
    bool isInside(const Vec3d& point, double distance, double searchedTo) const;
    /// Whether the winding number exceeds one half. On a closed mesh it is a whole number, which a ray counts exactly
    /// and far faster than the sum of solid angles, above all where triangles are long and thin.
    bool windsAround(const Vec3d& point) const;
    bool isOnSurface(double distance) const { return distance <= m_onSurface; }
    double farField(const Cluster& cluster, const Vec3d& point) const;

    BVH<double, 3, 3> m_hierarchy;
    std::vector<Cluster> m_clusters; ///< one for each internal node
    std::vector<double> m_triangleAreas;
    // Learns as queries run; its cells are atomic, so const queries on many threads may share it.
    mutable WindingCellCache m_cache;
    bool m_isClosed = false;
    /// Distances within rounding of the mesh's size. On the surface the sign makes no difference, and there every
    /// way of finding it is least sure and slowest.
    double m_onSurface = 0;
    /// Told apart from every other mesh's, so that what a thread learnt in one run of points is used in its next run
    /// on the same mesh only.
    std::uint64_t m_serial = 0;
};

} // namespace oru
