#include "VolField/OruInterop/BVH.h"

#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cmath>

namespace oru {
namespace {

using Tree = BVH<double, 3, 3>;

constexpr double kMortonScale = 2097151.0; // 2^21 - 1: 21 bits for each axis
// Deep enough for any tree: a key has 63 bits of code and 32 of position, and each level consumes at least one.
constexpr int kStackDepth = 128;

/// Spreads the 21 low bits of `value` to every third bit.
std::uint64_t spreadBits(std::uint64_t value) {
    value &= 0x1fffff;
    value = (value | value << 32) & 0x1f00000000ffff;
    value = (value | value << 16) & 0x1f0000ff0000ff;
    value = (value | value << 8) & 0x100f00f00f00f00f;
    value = (value | value << 4) & 0x10c30c30c30c30c3;
    value = (value | value << 2) & 0x1249249249249249;
    return value;
}

double squaredSegmentDistance(const Vec3d& p, const Vec3d& a, const Vec3d& b) {
    const Vec3d edge = b - a;
    const double along = dot(p - a, edge);
    const double squaredLength = dot(edge, edge);
    Vec3d nearest = a;
    if (along >= 0 && squaredLength > 0) {
        const double ratio = along / squaredLength;
        nearest = ratio >= 1 ? b : a + edge * ratio;
    }
    const Vec3d offset = p - nearest;
    return dot(offset, offset);
}

} // namespace

template <class T, int Dimensions>
void BVH_Box<T, Dimensions>::extend(const Tensor<Dimensions, T>& point) {
    for (int axis = 0; axis < Dimensions; ++axis) {
        min[axis] = std::min(min[axis], point[axis]);
        max[axis] = std::max(max[axis], point[axis]);
    }
}

template <class T, int Dimensions>
void BVH_Box<T, Dimensions>::extend(const BVH_Box& box) {
    extend(box.min);
    extend(box.max);
}

template struct BVH_Box<double, 3>;

double pointTriangleDistance(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c) {
    const Vec3d e0 = a - c;
    const Vec3d e1 = b - c;
    const Vec3d w = p - c;
    const double aa = dot(e0, e0);
    const double ab = dot(e1, e0);
    const double bb = dot(e1, e1);
    const double d0 = dot(w, e0);
    const double d1 = dot(w, e1);
    const double determinant = std::max(1e-30, bb * aa - ab * ab);
    const double s = (d0 * bb - d1 * ab) / determinant; // weight of a
    const double t = (d1 * aa - d0 * ab) / determinant; // weight of b
    const double u = 1 - s - t;                         // weight of c
    if (s >= 0 && t >= 0 && u >= 0)
        return length(p - (a * s + b * t + c * u));
    // The root of the least square is the least root, to the bit: one root where there were two.
    if (s > 0)
        return std::sqrt(std::min(squaredSegmentDistance(p, a, b), squaredSegmentDistance(p, a, c)));
    return std::sqrt(std::min(t > 0 ? squaredSegmentDistance(p, a, b) : squaredSegmentDistance(p, a, c),
                              squaredSegmentDistance(p, b, c)));
}

Tree::BVH(std::span<const double> vertices, std::span<const std::uint32_t> triangles)
    : m_vertices(vertices), m_triangles(triangles), m_sorted(triangles.size() / 3),
      m_nodes(2 * (triangles.size() / 3) - 1) {
    assert(!m_sorted.empty());
    for (std::size_t index = 0; index < vertices.size() / 3; ++index)
        m_bounds.extend(vertex(std::uint32_t(index)));
    sortByMortonCode();
    linkInternalNodes();
    mergeBoxesUpward();
}

void Tree::sortByMortonCode() {
    const std::size_t count = m_sorted.size();
    tbb::parallel_for(std::size_t(0), count, [&](std::size_t index) {
        const auto [a, b, c] = corners(std::uint32_t(index));
        std::uint64_t code = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const double centroid = (0.0 + a[axis] + b[axis] + c[axis]) * 0.3333333333333333;
            const double extent = m_bounds.max[axis] - m_bounds.min[axis];
            const auto cell = extent > 0 ? std::uint64_t((centroid - m_bounds.min[axis]) * kMortonScale / extent) : 0;
            code |= spreadBits(cell) << axis;
        }
        m_sorted[index] = {std::uint32_t(index), code};
    });
    tbb::parallel_sort(m_sorted.begin(), m_sorted.end(), [](const SortedTriangle& a, const SortedTriangle& b) {
        return a.code != b.code ? a.code < b.code : a.triangle < b.triangle;
    });
}

int Tree::commonPrefix(std::int64_t i, std::int64_t j) const {
    if (j < 0 || j >= std::int64_t(m_sorted.size()))
        return 0;
    const std::uint64_t difference = m_sorted[i].code ^ m_sorted[j].code;
    if (difference)
        return std::countl_zero(difference);
    return 64 + std::countl_zero(std::uint64_t(std::uint32_t(i) ^ std::uint32_t(j)));
}

// Each internal node finds the range of sorted positions it covers and where that range splits, independently
// of all other nodes: the construction of Karras, "Maximizing parallelism in the construction of BVHs" (2012).
void Tree::linkInternalNodes() {
    const std::int64_t count = std::int64_t(m_sorted.size());
    const std::int64_t firstLeaf = count - 1;
    for (std::int64_t leaf = 0; leaf < count; ++leaf)
        m_nodes[firstLeaf + leaf].first = m_nodes[firstLeaf + leaf].last = std::uint32_t(leaf);
    if (count == 1)
        return;

    tbb::parallel_for(std::int64_t(0), count - 1, [&](std::int64_t i) {
        const int direction = commonPrefix(i, i + 1) > commonPrefix(i, i - 1) ? 1 : -1;
        const int minimum = commonPrefix(i, i - direction);

        std::int64_t maxLength = 2;
        while (commonPrefix(i, i + maxLength * direction) > minimum)
            maxLength *= 2;
        std::int64_t length = 0;
        for (std::int64_t step = maxLength / 2; step >= 1; step /= 2)
            if (commonPrefix(i, i + (length + step) * direction) > minimum)
                length += step;
        const std::int64_t j = i + length * direction;

        const int nodePrefix = commonPrefix(i, j);
        std::int64_t split = 0;
        for (std::int64_t divisor = 2;; divisor *= 2) {
            const std::int64_t step = (length + divisor - 1) / divisor;
            if (commonPrefix(i, i + (split + step) * direction) > nodePrefix)
                split += step;
            if (step == 1)
                break;
        }
        const std::int64_t gamma = i + split * direction + std::min(direction, 0);

        Node& node = m_nodes[i];
        node.first = std::uint32_t(std::min(i, j));
        node.last = std::uint32_t(std::max(i, j));
        node.left = std::int32_t(std::min(i, j) == gamma ? firstLeaf + gamma : gamma);
        node.right = std::int32_t(std::max(i, j) == gamma + 1 ? firstLeaf + gamma + 1 : gamma + 1);
        m_nodes[node.left].parent = std::int32_t(i);
        m_nodes[node.right].parent = std::int32_t(i);
    });
}

// From every leaf a walk goes up; the second child to arrive at a node merges its box, so each node is merged once,
// after both children are complete.
void Tree::mergeBoxesUpward() {
    const std::size_t count = m_sorted.size();
    const std::size_t firstLeaf = count - 1;
    std::vector<std::atomic<int>> arrivals(firstLeaf);
    tbb::parallel_for(std::size_t(0), count, [&](std::size_t leaf) {
        Node& node = m_nodes[firstLeaf + leaf];
        for (const Point& corner : corners(m_sorted[leaf].triangle))
            node.box.extend(corner);
        for (std::int32_t parent = node.parent; parent >= 0; parent = m_nodes[parent].parent) {
            if (arrivals[parent].fetch_add(1, std::memory_order_acq_rel) == 0)
                return;
            Node& merged = m_nodes[parent];
            merged.box = m_nodes[merged.left].box;
            merged.box.extend(m_nodes[merged.right].box);
        }
    });
}

double Tree::nearestDistance(const Point& point, double limit) const {
    struct Visit {
        std::int32_t node;
        double bound;
    };
    std::array<Visit, kStackDepth> stack;
    int size = 0;
    double best = limit;
    const auto squaredBest = [&] { return best > 0 ? best * best : 0.0; };

    stack[size++] = {0, m_nodes[0].box.squaredDistance(point)};
    while (size > 0) {
        const Visit visit = stack[--size];
        if (visit.bound > squaredBest())
            continue;
        const Node& node = m_nodes[visit.node];
        if (node.isLeaf()) {
            const auto [a, b, c] = corners(m_sorted[node.first].triangle);
            best = std::min(best, pointTriangleDistance(point, a, b, c));
            continue;
        }
        const double left = m_nodes[node.left].box.squaredDistance(point);
        const double right = m_nodes[node.right].box.squaredDistance(point);
        // The nearer child goes on top, so that it is searched first and shrinks the bound for the other.
        if (left <= right) {
            stack[size++] = {node.right, right};
            stack[size++] = {node.left, left};
        } else {
            stack[size++] = {node.left, left};
            stack[size++] = {node.right, right};
        }
    }
    return best;
}

bool Tree::trianglesNear(const Box& box, double reach, std::size_t most, std::vector<std::uint32_t>& found) const {
    std::array<std::int32_t, kStackDepth> stack;
    int size = 0;
    const double squaredReach = reach * reach;
    stack[size++] = 0;
    while (size > 0) {
        const Node& node = m_nodes[std::size_t(stack[--size])];
        if (node.box.squaredDistance(box) > squaredReach)
            continue;
        if (node.isLeaf()) {
            if (found.size() == most)
                return false;
            found.push_back(m_sorted[node.first].triangle);
            continue;
        }
        stack[size++] = node.right;
        stack[size++] = node.left;
    }
    return true;
}

namespace {

/// A hit this near an edge, or a way this near a triangle's plane, may be counted twice or not at all.
constexpr double kAmbiguous = 1e-9;

enum class Crossing { none, leaving, entering, unsure };

/// How the way from `origin` along `direction`, up to `reach` times it, crosses the triangle: by Moeller and Trumbore,
/// with the tolerances scaled to the triangle and to `span`, the direction's length.
Crossing crossingOf(const Vec3d& origin, const Vec3d& direction, double span, double reach, const Vec3d& a,
                    const Vec3d& b, const Vec3d& c) {
    const Vec3d e1 = b - a, e2 = c - a;
    const Vec3d p = cross(direction, e2);
    const double determinant = dot(e1, p);
    const double scale = length(e1) * length(e2) * span;
    if (scale == 0)
        return Crossing::none; // a triangle without area is crossed by no ray
    if (std::abs(determinant) <= kAmbiguous * scale)
        return Crossing::unsure;
    const Vec3d s = origin - a;
    const double u = dot(s, p) / determinant;
    const Vec3d q = cross(s, e1);
    const double v = dot(direction, q) / determinant;
    const double t = dot(e2, q) / determinant;
    if (u < -kAmbiguous || v < -kAmbiguous || u + v > 1 + kAmbiguous || t < -kAmbiguous || t > reach + kAmbiguous)
        return Crossing::none;
    if (u < kAmbiguous || v < kAmbiguous || u + v > 1 - kAmbiguous || t < kAmbiguous || t > reach - kAmbiguous)
        return Crossing::unsure;
    // The front of (a, b, c) faces along (b - a) x (c - a), against which the determinant runs.
    return determinant < 0 ? Crossing::leaving : Crossing::entering;
}

} // namespace

bool segmentClearOfTriangle(const Vec3d& from, const Vec3d& to, const Vec3d& a, const Vec3d& b, const Vec3d& c) {
    // Both ends clearly on one side of the triangle's plane: most triangles near a segment are left at this.
    const Vec3d normal = cross(b - a, c - a);
    const double toFrom = dot(normal, from - a), toTo = dot(normal, to - a);
    const double margin = kAmbiguous * length(normal) * (length(from - a) + length(to - a));
    if ((toFrom > margin && toTo > margin) || (toFrom < -margin && toTo < -margin))
        return true;
    const Vec3d direction = to - from;
    return crossingOf(from, direction, length(direction), 1, a, b, c) == Crossing::none;
}

std::optional<int> Tree::signedCrossings(const Point& origin, const Point& direction) const {
    const Point inverse{1 / direction.x, 1 / direction.y, 1 / direction.z};
    const auto reaches = [&](const Box& box) {
        double near = 0, far = std::numeric_limits<double>::infinity();
        for (int axis = 0; axis < 3; ++axis) {
            double t0 = (box.min[axis] - origin[axis]) * inverse[axis];
            double t1 = (box.max[axis] - origin[axis]) * inverse[axis];
            if (t0 > t1)
                std::swap(t0, t1);
            near = std::max(near, t0);
            far = std::min(far, t1);
        }
        return near <= far;
    };

    std::array<std::int32_t, kStackDepth> stack;
    int size = 0;
    int crossings = 0;
    stack[size++] = 0;
    while (size > 0) {
        const Node& node = m_nodes[std::size_t(stack[--size])];
        if (!reaches(node.box))
            continue;
        if (!node.isLeaf()) {
            stack[size++] = node.right;
            stack[size++] = node.left;
            continue;
        }
        // The direction is a unit vector.
        const auto [a, b, c] = corners(m_sorted[node.first].triangle);
        switch (crossingOf(origin, direction, 1, std::numeric_limits<double>::infinity(), a, b, c)) {
        case Crossing::none: break;
        case Crossing::unsure: return std::nullopt;
        case Crossing::leaving: ++crossings; break;
        case Crossing::entering: --crossings; break;
        }
    }
    return crossings;
}

} // namespace oru
