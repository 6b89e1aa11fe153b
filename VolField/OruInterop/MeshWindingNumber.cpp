#include "VolField/OruInterop/MeshWindingNumber.h"

#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace oru {
namespace {

using Winding = MeshWindingNumber<double>;

constexpr double kFourPi = 12.566370614359172;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
/// A cluster is expanded only when the point lies beyond twice its radius: squared distances exceed 4 R^2.
constexpr double kFarFieldFactor = 4.0;
/// A cluster of fewer triangles is summed exactly: the expansion would cost as much.
constexpr std::uint32_t kSmallestExpandedCluster = 4;
// Deep enough for any tree; see the hierarchy.
constexpr int kStackDepth = 128;

/// A run of at least this many points is searched among the triangles near its box, when there are at most
/// `kMostNearby` of them: each point then goes down a short list, nearest first, where the hierarchy would be
/// descended from its root for every point.
constexpr std::size_t kFewestPointsForNearby = 16;
constexpr std::size_t kMostNearby = 256;

/// What a thread knows from its last run of points on a mesh, which its next run, usually close by, starts from: a
/// point whose distance is known, and one whose side is known with the distance that keeps clear of the surface
/// about it.
struct LastRun {
    std::uint64_t mesh = 0; ///< the serial of the mesh; none yet
    double band = 0;
    Vec3d measured;
    double measuredDistance = -1;
    Vec3d sided;
    double sidedClearance = -1;
    bool sidedInside = false;
};

std::atomic<std::uint64_t> nextSerial{1};

struct NearbyTriangle {
    BVH<double, 3, 3>::Box box;
    double fromCentre; ///< How far its box lies from the centre of the points' box.
    std::array<Vec3d, 3> corners;
};

/// For each vertex, the lowest-numbered vertex at the same position: a faceted solid or a file of triangles arrives
/// with its vertices split, and is closed only once they are joined.
std::vector<std::uint32_t> weldByPosition(std::span<const double> vertices) {
    const std::size_t count = vertices.size() / 3;
    std::vector<std::uint32_t> order(count);
    for (std::uint32_t index = 0; index < count; ++index)
        order[index] = index;
    const auto position = [&](std::uint32_t index) {
        return std::array{vertices[3 * index], vertices[3 * index + 1], vertices[3 * index + 2]};
    };
    tbb::parallel_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return position(a) != position(b) ? position(a) < position(b) : a < b;
    });
    std::vector<std::uint32_t> welded(count);
    for (std::size_t first = 0; first < count;) {
        std::size_t last = first;
        for (; last < count && position(order[last]) == position(order[first]); ++last)
            welded[order[last]] = order[first];
        first = last;
    }
    return welded;
}

/// Whether, once equal positions are joined, each edge is run as often from one end as from the other.
bool isClosedSoup(std::span<const double> vertices, std::span<const std::uint32_t> triangles) {
    const std::vector<std::uint32_t> welded = weldByPosition(vertices);
    // An edge's key is its two ends, lower first; the lowest bit tells which way it is run.
    std::vector<std::uint64_t> edges;
    edges.reserve(triangles.size());
    for (std::size_t corner = 0; corner < triangles.size(); ++corner) {
        const std::uint64_t from = welded[triangles[corner]];
        const std::uint64_t to = welded[triangles[corner % 3 == 2 ? corner - 2 : corner + 1]];
        if (from != to) // an edge of length zero bounds nothing
            edges.push_back(from < to ? (from << 33 | to << 1) : (to << 33 | from << 1 | 1));
    }
    tbb::parallel_sort(edges.begin(), edges.end());
    for (std::size_t first = 0; first < edges.size();) {
        std::size_t last = first;
        long balance = 0;
        for (; last < edges.size() && edges[last] >> 1 == edges[first] >> 1; ++last)
            balance += edges[last] & 1 ? 1 : -1;
        if (balance != 0)
            return false;
        first = last;
    }
    return true;
}

orusdk::OruBBox<double> boxOf(const BVH_Box<double, 3>& box) {
    return orusdk::OruBBox<double>(box.min, box.max);
}

} // namespace

std::shared_ptr<const Winding> Winding::create(std::span<const double> vertices,
                                               std::span<const std::uint32_t> triangles, unsigned mode) {
    const std::size_t vertexCount = vertices.size() / 3;
    if (mode != kSignedDistance || triangles.size() < 3 || triangles.size() % 3 != 0 ||
        std::ranges::any_of(triangles, [&](std::uint32_t index) { return index >= vertexCount; }) ||
        !std::ranges::all_of(vertices, [](double value) { return std::isfinite(value); }))
        return nullptr;
    return std::shared_ptr<const Winding>(new Winding(vertices, triangles));
}

Winding::MeshWindingNumber(std::span<const double> vertices, std::span<const std::uint32_t> triangles)
    : m_hierarchy(vertices, triangles), m_clusters(m_hierarchy.triangleCount() - 1),
      m_triangleAreas(m_hierarchy.triangleCount()), m_cache(boxOf(m_hierarchy.node(BVH<double, 3, 3>::root()).box)),
      m_isClosed(isClosedSoup(vertices, triangles)), m_onSurface(1e-9 * oru::length(m_cache.box().extents())),
      m_serial(nextSerial.fetch_add(1, std::memory_order_relaxed)) {
    computeClusters();
}

void Winding::computeClusters() {
    const std::size_t count = m_hierarchy.triangleCount();
    std::vector<Vec3d> normals(count);
    std::vector<Vec3d> centroids(count);
    tbb::parallel_for(std::size_t(0), count, [&](std::size_t triangle) {
        const auto [a, b, c] = m_hierarchy.corners(std::uint32_t(triangle));
        const Vec3d doubled = cross(b - a, c - a);
        const double size = length(doubled);
        normals[triangle] = size != 0 ? doubled / size : Vec3d{};
        m_triangleAreas[triangle] = size != 0 ? size / 2 : 0;
        centroids[triangle] = ((b + a) + c) * 0.3333333333333333;
    });

    tbb::parallel_for(std::size_t(0), m_clusters.size(), [&](std::size_t index) {
        const auto& node = m_hierarchy.node(index);
        Cluster& cluster = m_clusters[index];
        Vec3d weighted;
        for (std::uint32_t position = node.first; position <= node.last; ++position) {
            const std::uint32_t triangle = m_hierarchy.sortedTriangle(position);
            cluster.area += m_triangleAreas[triangle];
            weighted = weighted + centroids[triangle] * m_triangleAreas[triangle];
        }
        if (cluster.area == 0)
            return;
        cluster.centre = weighted / cluster.area;
        for (std::uint32_t position = node.first; position <= node.last; ++position) {
            const std::uint32_t triangle = m_hierarchy.sortedTriangle(position);
            const double area = m_triangleAreas[triangle];
            for (const Vec3d& corner : m_hierarchy.corners(triangle)) {
                const Vec3d offset = corner - cluster.centre;
                cluster.squaredRadius = std::max(cluster.squaredRadius, dot(offset, offset));
            }
            cluster.normalSum = cluster.normalSum + normals[triangle] * area;
            const Vec3d offset = centroids[triangle] - cluster.centre;
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k)
                    cluster.moment[3 * j + k] += area * offset[j] * normals[triangle][k];
        }
    });
}

double Winding::triangleSolidAngleShare(std::uint32_t triangle, const Vec3d& point) const {
    const auto [a, b, c] = m_hierarchy.corners(triangle);
    Vec3d x = a - point;
    Vec3d y = b - point;
    Vec3d z = c - point;
    const double lx = length(x), ly = length(y), lz = length(z);
    if (lx == 0 || ly == 0 || lz == 0)
        return 0;
    x = x / lx;
    y = y / ly;
    z = z / lz;
    const double determinant = dot(x, cross(y, z));
    if (determinant == 0)
        return 0;
    return 2 * std::atan2(determinant, 1 + dot(x, y) + dot(x, z) + dot(y, z)) / kFourPi;
}

double Winding::farField(const Cluster& cluster, const Vec3d& point) const {
    const Vec3d r = cluster.centre - point;
    const double squaredLength = dot(r, r);
    const double distance = std::sqrt(squaredLength);
    const double g = 1 / (kFourPi * distance * distance * distance);
    double sum = g * dot(r, cluster.normalSum);
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
            sum += g * ((j == k ? 1.0 : 0.0) - 3 * r[j] * r[k] / squaredLength) * cluster.moment[3 * j + k];
    return sum;
}

bool Winding::windsAround(const Vec3d& point) const {
    // Directions in no plane of a grid or of a lattice's symmetry, where bodies have their edges.
    static constexpr std::array<Vec3d, 3> kDirections{
        Vec3d{0.5366563145999496, 0.6260990336999411, 0.5656854249492381},
        Vec3d{-0.4472135954999579, 0.7745966692414834, -0.4472135954999579},
        Vec3d{0.7071067811865476, -0.5477225575051661, -0.4472135954999579},
    };
    if (m_isClosed)
        for (const Vec3d& direction : kDirections)
            if (const std::optional<int> crossings = m_hierarchy.signedCrossings(point, direction))
                return *crossings > 0;
    return windingNumber(point) > 0.5;
}

double Winding::windingNumber(const Vec3d& point) const {
    std::array<std::int32_t, kStackDepth> stack;
    int size = 0;
    double winding = 0;
    stack[size++] = 0;
    while (size > 0) {
        const auto& node = m_hierarchy.node(std::size_t(stack[--size]));
        if (!node.isLeaf() && node.triangleCount() >= kSmallestExpandedCluster) {
            const Cluster& cluster = m_clusters[std::size_t(&node - &m_hierarchy.node(0))];
            if (cluster.area == 0)
                continue;
            const Vec3d offset = point - cluster.centre;
            if (dot(offset, offset) > kFarFieldFactor * cluster.squaredRadius) {
                winding += farField(cluster, point);
                continue;
            }
            // The right child goes first onto the stack, so that the left one is summed first.
            stack[size++] = node.right;
            stack[size++] = node.left;
            continue;
        }
        for (std::uint32_t position = node.first; position <= node.last; ++position) {
            const std::uint32_t triangle = m_hierarchy.sortedTriangle(position);
            if (m_triangleAreas[triangle] != 0)
                winding += triangleSolidAngleShare(triangle, point);
        }
    }
    return winding;
}

bool Winding::isInside(const Vec3d& point, double distance, double searchedTo) const {
    using State = WindingCellCache::State;
    const std::optional<std::uint32_t> cell = m_cache.cellOf(point);
    if (!cell)
        return !isOnSurface(distance) && windsAround(point);
    const State known = m_cache.state(*cell);
    if (known == State::Inside || known == State::Outside)
        return known == State::Inside;
    // To decide an undecided cell, look as far as the first query of a cell would.
    const double decidingReach = 1.1 * m_cache.cellDiagonal();
    if (known == State::Undecided && distance >= searchedTo && searchedTo < decidingReach)
        distance = m_hierarchy.nearestDistance(point, decidingReach);
    const bool inside = !isOnSurface(distance) && windsAround(point);
    if (distance > m_cache.cellDiagonal())
        m_cache.decide(*cell, inside ? State::Inside : State::Outside);
    else
        m_cache.markNear(*cell);
    return inside;
}

double Winding::signedDistance(const Vec3d& point, double band) const {
    using State = WindingCellCache::State;
    const std::optional<std::uint32_t> cell = m_cache.cellOf(point);
    const State known = cell ? m_cache.state(*cell) : State::Near;
    // The first query of an undecided cell looks a little beyond one diagonal, so that it can decide the cell.
    const double reach = known == State::Undecided ? std::max(1.1 * m_cache.cellDiagonal(), band) : band;
    const double distance = m_hierarchy.nearestDistance(point, reach);
    const bool inside = isInside(point, distance, reach);
    const double clamped = std::min(distance, band);
    return inside ? -clamped : clamped;
}

void Winding::signedDistances(std::span<const Vec3f> points, float band, bool needsSign, std::span<float> distances,
                              std::span<const float> floors, float ceiling) const {
    // Rounding may leave a bound a little short of the distance it bounds; the slack keeps every search exact.
    constexpr double kSlack = 1 + 1e-9;
    const double limit = band;
    // The nearest triangle to any point of the points' box lies within `reach` of the box: the box's centre has one
    // within its own distance, and every point of the box lies within half the box's diagonal of the centre.
    thread_local std::vector<std::uint32_t> threadFound;
    thread_local std::vector<NearbyTriangle> threadNearby;
    std::vector<NearbyTriangle>& nearby = threadNearby;
    bool searchNearby = false;
    Vec3d centre;
    // Outside, beyond the ceiling, the ceiling's reach will do: the search ends there.
    const double above = needsSign && ceiling > 0 ? double(ceiling) : kInfinity;
    const double ceilingReach = above * kSlack;
    if (points.size() >= kFewestPointsForNearby) {
        BVH<double, 3, 3>::Box box;
        for (const Vec3f& point : points)
            box.extend(point.as<double>());
        centre = (box.min + box.max) * 0.5;
        const double half = length(box.max - box.min) * 0.5;
        // A run whose box keeps farther than the ceiling's reach from a closed surface lies on one side of it, and
        // outside, every point's answer is the ceiling's reach.
        const double clear = (ceilingReach + half) * kSlack + 1e-12;
        double fromCentre = m_hierarchy.nearestDistance(centre, std::min(limit + half, clear));
        if (m_isClosed && fromCentre >= clear) {
            const std::optional<bool> known = m_cache.knownSide(centre);
            if (!(known ? *known : isInside(centre, clear, clear))) {
                std::ranges::fill(distances.first(points.size()), float(ceilingReach));
                return;
            }
        }
        if (fromCentre >= clear)
            fromCentre = m_hierarchy.nearestDistance(centre, limit + half);
        const double reach = std::min(limit, fromCentre + half) * kSlack + 1e-12;
        std::vector<std::uint32_t>& found = threadFound;
        found.clear();
        searchNearby = m_hierarchy.trianglesNear(box, reach, kMostNearby, found);
        if (searchNearby) {
            nearby.clear();
            for (const std::uint32_t triangle : found) {
                NearbyTriangle& near = nearby.emplace_back();
                near.corners = m_hierarchy.corners(triangle);
                for (const Vec3d& corner : near.corners)
                    near.box.extend(corner);
                near.fromCentre = std::sqrt(near.box.squaredDistance(centre));
            }
            // A point's search ends at the first box farther from the centre than the point's best distance and its
            // own way from the centre together.
            std::sort(nearby.begin(), nearby.end(),
                      [](const NearbyTriangle& a, const NearbyTriangle& b) { return a.fromCentre < b.fromCentre; });
        }
    }
    // The distance that the hierarchy finds: the least of the same triangle distances, or the bound.
    const auto nearestDistance = [&](const Vec3d& point, double bound) {
        if (!searchNearby)
            return m_hierarchy.nearestDistance(point, bound);
        double best = bound;
        const double fromCentre = length(point - centre) * kSlack + 1e-12;
        for (const NearbyTriangle& near : nearby) {
            if (near.fromCentre > best * kSlack + fromCentre)
                break;
            if (near.box.squaredDistance(point) <= (best > 0 ? best * best : 0.0))
                best = std::min(best, pointTriangleDistance(point, near.corners[0], near.corners[1], near.corners[2]));
        }
        return best;
    };

    // The last point whose distance is known bounds the search of the next; the last whose side is known, and how
    // far at least the surface lies from it, gives the side of the points within that reach. Both may come from the
    // thread's last run on this mesh.
    thread_local LastRun lastRun;
    LastRun& last = lastRun;
    const bool continues = last.mesh == m_serial && last.band == limit;
    Vec3d measured = continues ? last.measured : Vec3d();
    double measuredDistance = continues ? last.measuredDistance : -1; // none yet
    Vec3d sided = continues ? last.sided : Vec3d();
    double sidedClearance = continues ? last.sidedClearance : -1; // none yet
    bool sidedInside = continues && last.sidedInside;
    // A side from the last run may lie outside this run's box, and the segment from it outside the nearby list.
    bool sidedHere = false;
    const auto boundAt = [&](const Vec3d& point) {
        return measuredDistance < 0 ? limit
                                    : std::min(limit, (measuredDistance + length(point - measured)) * kSlack + 1e-12);
    };
    const auto knownSide = [&](const Vec3d& point) -> std::optional<bool> {
        if (m_isClosed && sidedClearance >= 0 && length(point - sided) * kSlack < sidedClearance)
            return sidedInside;
        return m_cache.knownSide(point);
    };
    // Where the segment from the last point whose side is known crosses no triangle, the winding number is the same at
    // both ends. Every triangle that it could meet lies in the run's box, and so in the nearby list, whose boxes far
    // from the centre are passed over at once: a ray to infinity through the hierarchy costs far more.
    const auto sideOf = [&](const Vec3d& point, double distance, double searchedTo) {
        if (m_isClosed && searchNearby && sidedHere) {
            BVH<double, 3, 3>::Box span;
            span.extend(sided);
            span.extend(point);
            const double farthest = std::max(length(sided - centre), length(point - centre)) * kSlack + 1e-12;
            bool clear = true;
            for (const NearbyTriangle& near : nearby) {
                if (near.fromCentre > farthest)
                    break;
                if (near.box.squaredDistance(span) == 0 &&
                    !segmentClearOfTriangle(sided, point, near.corners[0], near.corners[1], near.corners[2])) {
                    clear = false;
                    break;
                }
            }
            if (clear)
                return sidedInside;
        }
        return isInside(point, distance, searchedTo);
    };
    const auto measure = [&](const Vec3d& point, double distance) {
        measured = point;
        measuredDistance = distance;
    };
    const auto side = [&](const Vec3d& point, bool inside, double clearance) {
        sided = point;
        sidedClearance = clearance;
        sidedInside = inside;
        sidedHere = true;
    };
    // The signed distance, as a point with no floor gets it.
    const auto signedDistance = [&](const Vec3d& point, double bound) {
        if (ceilingReach < bound) {
            const std::optional<bool> known = knownSide(point);
            if (known != true) {
                const double near = nearestDistance(point, ceilingReach);
                if (near < ceilingReach) {
                    measure(point, near);
                    const bool inside = known ? *known : sideOf(point, near, ceilingReach);
                    side(point, inside, near);
                    return inside ? -near : near;
                }
                const bool inside = known ? *known : sideOf(point, ceilingReach, ceilingReach);
                side(point, inside, ceilingReach);
                if (!inside)
                    return ceilingReach;
            }
            // Inside, the distance is wanted in full.
        }
        const double distance = nearestDistance(point, bound);
        measure(point, distance);
        if (!needsSign)
            return distance;
        const std::optional<bool> known = knownSide(point);
        const bool inside = known ? *known : sideOf(point, distance, bound);
        side(point, inside, distance);
        return inside ? -distance : distance;
    };

    for (std::size_t index = 0; index < points.size(); ++index) {
        const Vec3d point = points[index].as<double>();
        const double bound = boundAt(point);
        const double floor = needsSign && !floors.empty() ? floors[index] : -kInfinity;
        if (floor == -kInfinity || std::isnan(floor) || isOnSurface(std::abs(floor))) {
            distances[index] = float(signedDistance(point, bound));
        } else if (bound <= floor || floor >= above) {
            // The surface lies within the floor, whichever side the point is on; or the floor is at least the
            // ceiling, and any value not above it will do below it, any value not below it above it.
            distances[index] = float(floor);
        } else if (floor >= 0) {
            // Below the floor on either side of a surface that lies within it; else only outside does it matter.
            const double near = nearestDistance(point, floor);
            if (near < floor) {
                measure(point, near);
                distances[index] = float(floor);
                continue;
            }
            const std::optional<bool> known = knownSide(point);
            const bool inside = known ? *known : sideOf(point, floor, floor);
            side(point, inside, floor);
            distances[index] = float(inside ? floor : signedDistance(point, bound));
        } else if (knownSide(point) == true) {
            // Inside, below a negative floor wherever the surface lies beyond it.
            const double near = nearestDistance(point, std::min(bound, -floor));
            if (near < -floor) {
                measure(point, near);
                side(point, true, near);
                distances[index] = float(-near);
            } else {
                side(point, true, -floor);
                distances[index] = float(floor);
            }
        } else {
            distances[index] = float(signedDistance(point, bound));
        }
    }
    last = {m_serial, limit, measured, measuredDistance, sided, sidedClearance, sidedInside};
}

} // namespace oru
