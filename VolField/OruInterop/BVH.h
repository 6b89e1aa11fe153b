/// A bounding-volume hierarchy over the triangles of a mesh, built in parallel from Morton codes, and the
/// nearest-triangle search that mesh references answer their distances with.
///
/// The tree has the shape of a linear BVH: triangles are sorted by the Morton code of their centroid, internal node i
/// splits the sorted order where the codes first differ, and so every node holds a contiguous range of the sorted
/// order. Nodes 0 to n - 2 are internal (0 is the root), nodes n - 1 to 2n - 2 are the leaves, one per triangle in
/// sorted order. For n triangles the tree depends on nothing but the mesh, so every build gives the same tree.
#pragma once

#include "Platform/Kernel/Values/Tensor.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace oru {

template <class T, int Dimensions>
struct BVH_Box {
    Tensor<Dimensions, T> min{std::numeric_limits<T>::infinity(), std::numeric_limits<T>::infinity(),
                              std::numeric_limits<T>::infinity()};
    Tensor<Dimensions, T> max{-std::numeric_limits<T>::infinity(), -std::numeric_limits<T>::infinity(),
                              -std::numeric_limits<T>::infinity()};

    void extend(const Tensor<Dimensions, T>& point);
    void extend(const BVH_Box& box);
    /// The squared distance from the point to the box: 0 inside it. Inline: the searches spend much of their time here.
    T squaredDistance(const Tensor<Dimensions, T>& point) const {
        T sum = 0;
        for (int axis = 0; axis < Dimensions; ++axis) {
            const T below = min[axis] - point[axis];
            const T above = point[axis] - max[axis];
            const T outside = below > 0 ? below : above > 0 ? above : T(0);
            sum += outside * outside;
        }
        return sum;
    }
    /// The squared distance between two boxes: 0 where they meet.
    T squaredDistance(const BVH_Box& other) const {
        T sum = 0;
        for (int axis = 0; axis < Dimensions; ++axis) {
            const T below = min[axis] - other.max[axis];
            const T above = other.min[axis] - max[axis];
            const T outside = below > 0 ? below : above > 0 ? above : T(0);
            sum += outside * outside;
        }
        return sum;
    }
    bool isEmpty() const { return !(min.x <= max.x); }
};

template <class T, int Dimensions, int Corners>
class BVH;

/// The hierarchy over triangles in three dimensions: the only one the add-in needs.
template <>
class BVH<double, 3, 3> {
public:
    using Box = BVH_Box<double, 3>;
    using Point = Vec3d;

    struct Node {
        Box box;
        std::int32_t left = -1;
        std::int32_t right = -1;
        std::int32_t parent = -1;
        /// The node's triangles are `sortedTriangle(first)` to `sortedTriangle(last)`.
        std::uint32_t first = 0;
        std::uint32_t last = 0;

        bool isLeaf() const { return left < 0; }
        std::uint32_t triangleCount() const { return last - first + 1; }
    };

    /// Keeps the two arrays, which must outlive the hierarchy unchanged: x, y, z for each vertex and three vertex
    /// indices for each triangle. There must be at least one triangle, and every index must name a vertex.
    BVH(std::span<const double> vertices, std::span<const std::uint32_t> triangles);

    std::size_t triangleCount() const { return m_sorted.size(); }
    std::size_t nodeCount() const { return m_nodes.size(); }
    const Node& node(std::size_t index) const { return m_nodes[index]; }
    static constexpr std::size_t root() { return 0; }
    /// The box of every vertex of the array, whether a triangle uses it or not.
    const Box& bounds() const { return m_bounds; }

    /// The triangle at a position of the sorted order.
    std::uint32_t sortedTriangle(std::uint32_t position) const { return m_sorted[position].triangle; }
    std::uint64_t sortedCode(std::uint32_t position) const { return m_sorted[position].code; }
    Point vertex(std::uint32_t index) const {
        return {m_vertices[3 * index], m_vertices[3 * index + 1], m_vertices[3 * index + 2]};
    }
    /// The three corners of a triangle.
    std::array<Point, 3> corners(std::uint32_t triangle) const {
        return {vertex(m_triangles[3 * triangle]), vertex(m_triangles[3 * triangle + 1]),
                vertex(m_triangles[3 * triangle + 2])};
    }

    /// The distance from the point to the nearest triangle when that is below `limit`, otherwise `limit` exactly.
    /// Subtrees farther than the best distance so far are not visited, so a small limit makes a far query cheap.
    /// Safe on many threads at once; allocates nothing.
    double nearestDistance(const Point& point, double limit) const;

    /// Gathers into `found` the triangles whose boxes lie within `reach` of the box, unless there are more than
    /// `most`: then it returns false, with `found` incomplete.
    bool trianglesNear(const Box& box, double reach, std::size_t most, std::vector<std::uint32_t>& found) const;

    /// How often the ray from `origin` along `direction` leaves the surface through a triangle's front, less how often
    /// it enters: on a closed mesh, the winding number at the origin. None when the ray passes too near an edge, a
    /// corner or a triangle's plane to count by floating point; another direction will do.
    std::optional<int> signedCrossings(const Point& origin, const Point& direction) const;

private:
    struct SortedTriangle {
        std::uint32_t triangle;
        std::uint64_t code;
    };

    void sortByMortonCode();
    void linkInternalNodes();
    void mergeBoxesUpward();
    /// The length of the prefix that the keys at two sorted positions share, 0 beyond the ends. Equal codes are told
    /// apart by their positions, so every key is unique.
    int commonPrefix(std::int64_t i, std::int64_t j) const;

    std::span<const double> m_vertices;
    std::span<const std::uint32_t> m_triangles;
    std::vector<SortedTriangle> m_sorted;
    std::vector<Node> m_nodes;
    Box m_bounds;
};

/// The distance from a point to a triangle. An edge of length zero is measured as a point.
double pointTriangleDistance(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c);

/// Whether the segment between two points keeps clear of the triangle by more than rounding could blur: not where
/// it meets the triangle, nor where it passes too near an edge, a corner or the triangle's plane to tell.
bool segmentClearOfTriangle(const Vec3d& from, const Vec3d& to, const Vec3d& a, const Vec3d& b, const Vec3d& c);

} // namespace oru
