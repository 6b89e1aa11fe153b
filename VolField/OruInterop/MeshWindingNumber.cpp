#include "VolField/OruInterop/MeshWindingNumber.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>

namespace oru {
namespace {

using Winding = MeshWindingNumber<double>;

constexpr double kFourPi = 12.566370614359172;
/// A cluster is expanded only when the point lies beyond twice its radius: squared distances exceed 4 R^2.
constexpr double kFarFieldFactor = 4.0;
/// A cluster of fewer triangles is summed exactly: the expansion would cost as much.
constexpr std::uint32_t kSmallestExpandedCluster = 4;
// Deep enough for any tree; see the hierarchy.
constexpr int kStackDepth = 128;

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
      m_triangleAreas(m_hierarchy.triangleCount()), m_cache(boxOf(m_hierarchy.node(BVH<double, 3, 3>::root()).box)) {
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

double Winding::signedDistance(const Vec3d& point, double band) const {
    using State = WindingCellCache::State;
    const std::optional<std::uint32_t> cell = m_cache.cellOf(point);
    if (!cell) {
        const double distance = m_hierarchy.nearestDistance(point, band);
        return windingNumber(point) > 0.5 ? -distance : distance;
    }

    const State known = m_cache.state(*cell);
    if (known == State::Inside || known == State::Outside) {
        const double distance = m_hierarchy.nearestDistance(point, band);
        return known == State::Inside ? -distance : distance;
    }

    // The first query of an undecided cell looks a little beyond one diagonal, so that it can decide the cell.
    const double nearThreshold = m_cache.cellDiagonal();
    double distance =
        m_hierarchy.nearestDistance(point, known == State::Undecided ? std::max(1.1 * nearThreshold, band) : band);
    const bool inside = windingNumber(point) > 0.5;
    if (distance > nearThreshold)
        m_cache.decide(*cell, inside ? State::Inside : State::Outside);
    else
        m_cache.markNear(*cell);
    if (known == State::Undecided)
        distance = std::min(distance, band);
    return inside ? -distance : distance;
}

} // namespace oru
