#include "Platform/MeshKit/Cgal/ParityGrid.h"

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>
#include <tbb/parallel_sort.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <type_traits>

namespace HBQ {

namespace {

// Coordinates are rotated so that the ray's axis comes first: the code below speaks of x, y and z.
template <class Point>
Point permuted(const Point& p, int axis) {
    return {p[axis], p[(axis + 1) % 3], p[(axis + 2) % 3]};
}

template <class Point>
Point pointOf(const MESH& mesh, std::uint32_t v, int axis) {
    const auto p = mesh.vertex(v);
    return {p[axis], p[(axis + 1) % 3], p[(axis + 2) % 3]};
}

} // namespace

ParityGrid::ParityGrid(const MESH& mesh, int rayAxis) : m_mesh(mesh), m_axis(rayAxis) {
    const std::size_t triangles = mesh.get_triangle_count();
    // The box and the typical size of a triangle, summed over fixed blocks in a fixed order, so that the grid is one
    // whatever the number of threads.
    constexpr std::size_t block = 1 << 15;
    struct Extent {
        float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
        double sizes = 0;
    };
    std::vector<Extent> blocks((std::max(mesh.vertex_count(), triangles) + block - 1) / block);
    tbb::parallel_for(std::size_t(0), blocks.size(), [&](std::size_t b) {
        Extent& extent = blocks[b];
        for (std::size_t v = b * block; v < std::min(mesh.vertex_count(), (b + 1) * block); ++v)
            for (int axis = 0; axis < 3; ++axis) {
                extent.lo[axis] = std::min(extent.lo[axis], mesh.positions[3 * v + (axis + m_axis) % 3]);
                extent.hi[axis] = std::max(extent.hi[axis], mesh.positions[3 * v + (axis + m_axis) % 3]);
            }
        for (std::size_t t = b * block; t < std::min(triangles, (b + 1) * block); ++t) {
            const auto c = mesh.triangle(t);
            for (int axis = 1; axis < 3; ++axis) {
                const int a = (m_axis + axis) % 3;
                const auto [low, high] = std::minmax(
                    {mesh.positions[3 * c[0] + a], mesh.positions[3 * c[1] + a], mesh.positions[3 * c[2] + a]});
                extent.sizes += double(high) - low;
            }
        }
    });
    Extent all;
    for (const Extent& extent : blocks) {
        for (int axis = 0; axis < 3; ++axis) {
            all.lo[axis] = std::min(all.lo[axis], extent.lo[axis]);
            all.hi[axis] = std::max(all.hi[axis], extent.hi[axis]);
        }
        all.sizes += extent.sizes;
    }
    const float* lo = all.lo;
    const float* hi = all.hi;
    // Columns about as wide as a triangle: narrower ones hold each triangle many times, wider ones many triangles.
    const double extent = std::max({double(hi[1]) - lo[1], double(hi[2]) - lo[2], 1e-30});
    const double typical = all.sizes / (2.0 * std::max<std::size_t>(triangles, 1));
    m_cells = std::clamp(int(extent / std::max(typical, extent / 2048)), 1, 2048);
    m_y0 = lo[1];
    m_z0 = lo[2];
    m_cell = extent / m_cells;
    m_xBeyond = double(hi[0]) + 1.0;

    m_state.assign(std::size_t(m_cells) * m_cells, kEmpty);
}

void ParityGrid::fill() {
    const MESH& mesh = m_mesh;
    const auto cellsOf = [&](double y, double z) { return std::pair{cellOf(y, m_y0), cellOf(z, m_z0)}; };
    // Each triangle of a wanted column, by the columns of its box: the cell of a coordinate grows with it, however
    // it rounds, so a point whose column lies outside these lies outside the triangle's box; a question finds its
    // cell the same way.
    tbb::enumerable_thread_specific<std::vector<std::pair<std::uint32_t, std::uint32_t>>> found;
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, mesh.get_triangle_count(), 4096), [&](const auto& range) {
        auto& mine = found.local();
        for (std::size_t t = range.begin(); t < range.end(); ++t) {
            const auto c = mesh.triangle(t);
            double y[2] = {INFINITY, -INFINITY}, z[2] = {INFINITY, -INFINITY};
            for (const auto v : c) {
                const double py = mesh.positions[3 * v + (m_axis + 1) % 3];
                const double pz = mesh.positions[3 * v + (m_axis + 2) % 3];
                y[0] = std::min(y[0], py);
                y[1] = std::max(y[1], py);
                z[0] = std::min(z[0], pz);
                z[1] = std::max(z[1], pz);
            }
            const auto [i0, j0] = cellsOf(y[0], z[0]);
            const auto [i1, j1] = cellsOf(y[1], z[1]);
            for (int i = i0; i <= i1; ++i)
                for (int j = j0; j <= j1; ++j)
                    if (const auto column = std::uint32_t(i * m_cells + j); m_state[column] == kWanted)
                        mine.emplace_back(column, std::uint32_t(t));
        }
    });
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
    for (const auto& mine : found)
        entries.insert(entries.end(), mine.begin(), mine.end());
    // By column, and in each by ascending triangle, so that a column is one whatever the threads.
    tbb::parallel_sort(entries.begin(), entries.end());
    for (std::size_t begin = 0; begin < entries.size();) {
        std::size_t end = begin;
        while (end < entries.size() && entries[end].first == entries[begin].first)
            ++end;
        m_filled[entries[begin].first] = {std::uint32_t(m_triangles.size()),
                                          std::uint32_t(m_triangles.size() + end - begin)};
        for (std::size_t e = begin; e < end; ++e)
            m_triangles.push_back(entries[e].second);
        begin = end;
    }
    for (const auto column : m_wanted)
        m_state[column] = kFilled;
    m_wanted.clear();
}

template <class Point>
std::uint32_t ParityGrid::columnOf(const Point& p) const {
    return std::uint32_t(cellOf(p.y(), m_y0) * m_cells + cellOf(p.z(), m_z0));
}

template <class Point>
void ParityGrid::cover(std::span<const Point> points) {
    for (const Point& point : points)
        if (const std::uint32_t column = columnOf(permuted(point, m_axis)); m_state[column] == kEmpty) {
            m_state[column] = kWanted;
            m_wanted.push_back(column);
        }
    if (!m_wanted.empty())
        fill();
}

template <class FT>
int ParityGrid::cellOf(const FT& coordinate, double origin) const {
    const auto cell = [&](double x) { return std::clamp(int((x - origin) / m_cell), 0, m_cells - 1); };
    // The cell grows with the coordinate, so where both ends of its interval have one, so has the exact value.
    const auto [low, high] = CGAL::to_interval(coordinate);
    if (const int first = cell(low); first == cell(high))
        return first;
    if constexpr (std::is_same_v<FT, double>)
        return cell(coordinate);
    else
        return cell(CGAL::to_double(CGAL::exact(coordinate)));
}

template <class Point>
std::optional<bool> ParityGrid::contains(const Point& given) {
    using Kernel = typename CGAL::Kernel_traits<Point>::Kernel;
    const Point p = permuted(given, m_axis);
    const std::uint32_t column = columnOf(p);
    if (m_state[column] == kEmpty)
        cover(std::span<const Point>(&given, 1));
    const CGAL::Bbox_3 box = p.bbox();
    const typename Kernel::Point_2 q(p.y(), p.z());
    const Point beyond(std::max(m_xBeyond, box.xmax() + 1.0), p.y(), p.z());
    bool inside = false;
    const auto filled = m_filled.find(column);
    const auto [first, last] =
        filled == m_filled.end() ? std::pair<std::uint32_t, std::uint32_t>{0, 0} : filled->second;
    for (std::uint32_t e = first; e < last; ++e) {
        const auto c = m_mesh.triangle(m_triangles[e]);
        // Triangles wholly behind the point or beside the ray, by their corners in `float`, before any exact test.
        const auto corner = [&](int k, int axis) { return double(m_mesh.positions[3 * c[k] + (m_axis + axis) % 3]); };
        const auto [ylow, yhigh] = std::minmax({corner(0, 1), corner(1, 1), corner(2, 1)});
        const auto [zlow, zhigh] = std::minmax({corner(0, 2), corner(1, 2), corner(2, 2)});
        if (std::max({corner(0, 0), corner(1, 0), corner(2, 0)}) < box.xmin() || yhigh < box.ymin() ||
            ylow > box.ymax() || zhigh < box.zmin() || zlow > box.zmax())
            continue;
        const Point a = pointOf<Point>(m_mesh, c[0], m_axis), b = pointOf<Point>(m_mesh, c[1], m_axis),
                    d = pointOf<Point>(m_mesh, c[2], m_axis);
        const typename Kernel::Point_2 a2(a.y(), a.z()), b2(b.y(), b.z()), d2(d.y(), d.z());
        const auto o1 = CGAL::orientation(a2, b2, q), o2 = CGAL::orientation(b2, d2, q),
                   o3 = CGAL::orientation(d2, a2, q);
        const auto spin = CGAL::orientation(a2, b2, d2);
        if (spin == CGAL::COLLINEAR) {
            // Seen along x the triangle is a segment: the ray can only graze it.
            if (o1 == CGAL::COLLINEAR && o2 == CGAL::COLLINEAR && o3 == CGAL::COLLINEAR &&
                CGAL::orientation(a, b, d, p) == CGAL::COPLANAR)
                return std::nullopt;
            continue;
        }
        if (o1 == -spin || o2 == -spin || o3 == -spin)
            continue; // the ray passes beside the triangle
        const auto here = CGAL::orientation(a, b, d, p), there = CGAL::orientation(a, b, d, beyond);
        if (here == CGAL::COPLANAR)
            return std::nullopt;
        if (here == there)
            continue; // the triangle is behind the point
        if (o1 == CGAL::COLLINEAR || o2 == CGAL::COLLINEAR || o3 == CGAL::COLLINEAR)
            return std::nullopt; // through an edge or a vertex: the count would depend on the neighbours
        inside = !inside;
    }
    return inside;
}

template <class Point>
std::optional<bool> ParityGrid::containsAlongSlantedRays(const Point& p) const {
    using Kernel = typename CGAL::Kernel_traits<Point>::Kernel;
    // Directions that no edge of an axis-aligned grid is parallel to.
    static constexpr double directions[][3] = {
        {0.8017, 0.3719, 0.4681}, {-0.2903, 0.8713, 0.3967}, {0.4399, -0.5113, 0.7389}, {-0.6607, -0.4339, -0.6121}};
    for (const auto& d : directions) {
        const typename Kernel::Ray_3 ray(p, typename Kernel::Vector_3(d[0], d[1], d[2]));
        struct Count {
            int crossings = 0;
            bool grazing = false;
        };
        const Count count = tbb::parallel_reduce(
            tbb::blocked_range<std::size_t>(0, m_mesh.get_triangle_count(), 8192), Count{},
            [&](const auto& range, Count sum) {
                for (std::size_t t = range.begin(); t < range.end() && !sum.grazing; ++t) {
                    const auto c = m_mesh.triangle(t);
                    const Point a = pointOf<Point>(m_mesh, c[0], 0), b = pointOf<Point>(m_mesh, c[1], 0),
                                e = pointOf<Point>(m_mesh, c[2], 0);
                    if (!CGAL::do_intersect(ray, typename Kernel::Triangle_3(a, b, e)))
                        continue;
                    if (CGAL::orientation(a, b, e, p) == CGAL::COPLANAR ||
                        CGAL::do_intersect(ray, typename Kernel::Segment_3(a, b)) ||
                        CGAL::do_intersect(ray, typename Kernel::Segment_3(b, e)) ||
                        CGAL::do_intersect(ray, typename Kernel::Segment_3(e, a)))
                        sum.grazing = true;
                    else
                        ++sum.crossings;
                }
                return sum;
            },
            [](Count x, Count y) {
                return Count{x.crossings + y.crossings, x.grazing || y.grazing};
            });
        if (!count.grazing)
            return count.crossings % 2 == 1;
    }
    return std::nullopt;
}

template void ParityGrid::cover(std::span<const K::Point_3>);
template void ParityGrid::cover(std::span<const EK::Point_3>);
template std::optional<bool> ParityGrid::contains(const K::Point_3&);
template std::optional<bool> ParityGrid::contains(const EK::Point_3&);
template std::optional<bool> ParityGrid::containsAlongSlantedRays(const K::Point_3&) const;
template std::optional<bool> ParityGrid::containsAlongSlantedRays(const EK::Point_3&) const;

} // namespace HBQ
