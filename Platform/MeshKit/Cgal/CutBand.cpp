// The boolean that cuts only the band of triangles where the two surfaces meet. Every other triangle lies wholly on
// one side of the other surface; the pieces they form are classified with one inside test each.
#include "Platform/MeshKit/Cgal/BandTiles.h"
#include "Platform/MeshKit/Cgal/ExactMesh.h"
#include "Platform/MeshKit/Cgal/ParityGrid.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Intersections_3/Bbox_3_Triangle_3.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/box_intersection_d.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_sort.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <ranges>
#include <span>
#include <tuple>
#include <unordered_map>

namespace HBQ {
namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
namespace params = CGAL::parameters;
using Triangles = std::vector<K::Triangle_3>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<K, CGAL::AABB_triangle_primitive<K, Triangles::const_iterator>>>;
using Type = QXI_PRECISE_BOOLEAN::e_boolean_type;

template <class Body>
void forEach(std::size_t count, Body&& body) {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, 1 << 14), [&](const auto& range) {
        for (std::size_t i = range.begin(); i < range.end(); ++i)
            body(i);
    });
}

std::array<EK::Point_3, 3> cornersOf(const EMesh& mesh, FD face) {
    std::array<EK::Point_3, 3> p;
    int k = 0;
    for (const VD v : CGAL::vertices_around_face(mesh.halfedge(face), mesh))
        p[k++] = mesh.point(v);
    return p;
}

K::Triangle_3 triangleOf(const MESH& mesh, std::size_t t) {
    const auto c = mesh.triangle(t);
    return {point(mesh, c[0]), point(mesh, c[1]), point(mesh, c[2])};
}

/// The vertices at which the chosen triangles meet in separate fans, each with the last of its corners among the
/// chosen triangles' (as 3 * triangle + corner), in the order of those corners. Only the chosen triangles are looked
/// at: a chosen triangle starts a fan unless the one before it around the vertex, across their shared edge, is chosen
/// too.
std::vector<std::uint32_t> separateFans(const MESH& mesh, const std::vector<char>& chosen) {
    // Each corner of a chosen triangle: its vertex, and the vertices after and before it.
    struct Corner {
        std::uint32_t vertex, next, previous, corner;
    };
    std::vector<Corner> corners;
    for (std::size_t t = 0; t < chosen.size(); ++t)
        if (chosen[t]) {
            const auto c = mesh.triangle(t);
            for (int k = 0; k < 3; ++k)
                corners.push_back({c[k], c[(k + 1) % 3], c[(k + 2) % 3], std::uint32_t(3 * t + k)});
        }
    tbb::parallel_sort(corners.begin(), corners.end(),
                       [](const Corner& a, const Corner& b) { return a.vertex < b.vertex; });
    // The last corner of each vertex whose fans are separate.
    tbb::enumerable_thread_specific<std::vector<std::uint32_t>> found;
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, corners.size(), 1 << 12), [&](const auto& range) {
        // Each thread takes the vertices that begin in its range.
        std::size_t begin = range.begin();
        while (begin > 0 && begin < range.end() && corners[begin - 1].vertex == corners[begin].vertex)
            ++begin;
        for (std::size_t i = begin; i < range.end();) {
            std::size_t last = i;
            while (last < corners.size() && corners[last].vertex == corners[i].vertex)
                ++last;
            int fans = 0;
            for (std::size_t j = i; j < last; ++j)
                fans += std::none_of(corners.begin() + i, corners.begin() + last, [&](const Corner& other) {
                    return &other != &corners[j] && other.previous == corners[j].next;
                });
            if (fans > 1)
                found.local().push_back(
                    std::ranges::max(std::span(corners).subspan(i, last - i), {}, &Corner::corner).corner);
            i = last;
        }
    });
    std::vector<std::uint32_t> separate;
    for (const auto& mine : found)
        separate.insert(separate.end(), mine.begin(), mine.end());
    std::ranges::sort(separate);
    return separate;
}

/// The triangles around a few vertices of a mesh, each as the corners at the vertex in ascending order, found by a
/// pass over all the mesh's corners on all threads for each batch of vertices asked for.
class SomeCornersAround {
public:
    explicit SomeCornersAround(const MESH& mesh) : m_mesh(mesh), m_asked(mesh.vertex_count(), 0) {}

    bool has(std::uint32_t v) const { return m_corners.contains(v); }
    std::span<const std::uint32_t> of(std::uint32_t v) const { return m_corners.at(v); }

    /// Finds the corners at each of the vertices that are not found yet.
    void find(std::span<const std::uint32_t> vertices) {
        std::size_t asked = 0;
        for (const auto v : vertices)
            if (!has(v) && !m_asked[v]) {
                m_asked[v] = 1;
                ++asked;
            }
        if (asked == 0)
            return;
        tbb::enumerable_thread_specific<std::vector<std::pair<std::uint32_t, std::uint32_t>>> found;
        const auto& triangles = m_mesh.triangles;
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, triangles.size(), 1 << 15), [&](const auto& range) {
            for (std::size_t c = range.begin(); c < range.end(); ++c)
                if (m_asked[triangles[c]])
                    found.local().emplace_back(triangles[c], std::uint32_t(c));
        });
        for (const auto v : vertices)
            if (m_asked[v]) {
                m_asked[v] = 0;
                m_corners[v];
            }
        for (const auto& mine : found)
            for (const auto& [v, corner] : mine)
                m_corners[v].push_back(corner);
        for (auto& [v, corners] : m_corners)
            std::ranges::sort(corners);
    }

private:
    const MESH& m_mesh;
    std::vector<char> m_asked;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> m_corners;
};

/// Adds whole fans of triangles where the chosen ones meet at a vertex in separate fans. A vertex copied for each fan
/// would be taken by the library for a self-intersection, so the band is made a manifold instead: around a vertex, the
/// chosen triangles are all its triangles or a single fan. Where no chosen triangles meet so, as is usual, nothing
/// is added.
///
/// The vertices are taken from a stack, the chosen triangles' corners first, in order, the last on top; each vertex of
/// a triangle added goes on top. A vertex that is taken while its fans are one adds nothing, and its fans part only
/// where a triangle around it is added, which puts it on top again: so only the vertices whose fans are separate from
/// the start, by their last corners, need to be on the stack at the start, and the triangles around only the
/// vertices that come on it.
void widenToWholeFans(const MESH& mesh, std::vector<char>& chosen) {
    const std::vector<std::uint32_t> separate = separateFans(mesh, chosen);
    if (separate.empty())
        return;
    SomeCornersAround corners(mesh);
    std::vector<std::uint32_t> pending;
    for (const auto corner : separate)
        pending.push_back(mesh.triangles[corner]);
    while (!pending.empty()) {
        const std::uint32_t v = pending.back();
        // Those on the stack are found with it: most will be taken before a vertex is added.
        if (!corners.has(v))
            corners.find(pending);
        pending.pop_back();
        const auto around = corners.of(v);
        // Each chosen triangle around v starts a fan unless the triangle before it, across their shared edge, is
        // chosen too.
        int chosenCount = 0, fans = 0;
        for (const auto corner : around) {
            const auto t = corner / 3;
            if (!chosen[t])
                continue;
            ++chosenCount;
            const auto next = mesh.triangles[3 * t + (corner + 1) % 3];
            fans += std::ranges::none_of(around, [&](std::uint32_t other) {
                const auto u = other / 3;
                return u != t && chosen[u] && mesh.triangles[3 * u + (other + 2) % 3] == next;
            });
        }
        if (chosenCount == int(around.size()) || fans <= 1)
            continue;
        for (const auto corner : around)
            if (const auto t = corner / 3; !chosen[t]) {
                chosen[t] = 1;
                for (const auto w : mesh.triangle(t))
                    pending.push_back(w);
            }
    }
}

/// The planes that part a triangle from any cube of a given half side about a centre, where one does: the triangle's
/// own plane, and the planes along each of its edges and across each axis. Each is taken to part them only where it
/// does by a margin far beyond what rounding could make of it, so that a cube it is not sure of goes to the exact
/// test; of the cubes over a long thin triangle's box, it parts most at a few products each.
class Separation {
public:
    Separation(const K::Triangle_3& triangle, double half) {
        const std::array<std::array<double, 3>, 3> v = {coordinates(triangle[0]), coordinates(triangle[1]),
                                                        coordinates(triangle[2])};
        std::array<std::array<double, 3>, 3> edges;
        double scale = 0;
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i) {
                edges[k][i] = v[(k + 1) % 3][i] - v[k][i];
                scale = std::max(scale, std::abs(v[k][i]) + half);
            }
        add(cross(edges[0], edges[1]), v, half, scale);
        for (const auto& edge : edges)
            for (int axis = 0; axis < 3; ++axis) {
                std::array<double, 3> unit{};
                unit[axis] = 1;
                add(cross(unit, edge), v, half, scale);
            }
    }

    bool parts(const std::array<double, 3>& centre) const {
        return std::ranges::any_of(m_axes, [&](const Axis& a) {
            const double at = dot(a.direction, centre);
            return at < a.low || at > a.high;
        });
    }

private:
    struct Axis {
        std::array<double, 3> direction;
        double low, high; ///< the centre's projections beyond which the cube is parted from the triangle
    };
    static std::array<double, 3> coordinates(const K::Point_3& p) { return {p.x(), p.y(), p.z()}; }
    static double dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    }
    static std::array<double, 3> cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    }
    void add(const std::array<double, 3>& direction, const std::array<std::array<double, 3>, 3>& v, double half,
             double scale) {
        const double length = std::abs(direction[0]) + std::abs(direction[1]) + std::abs(direction[2]);
        const double projected[3] = {dot(direction, v[0]), dot(direction, v[1]), dot(direction, v[2])};
        const double reach = half * length + 1e-9 * scale * length;
        m_axes[m_count++] = {direction, std::min({projected[0], projected[1], projected[2]}) - reach,
                             std::max({projected[0], projected[1], projected[2]}) + reach};
    }

    std::array<Axis, 10> m_axes; ///< the triangle's plane, then each edge across each axis
    int m_count = 0;
};

/// The cells of a grid over a surface's box that the surface meets. A triangle whose box meets none of them cannot
/// meet the surface, and is spared the search of the surface's tree: of a lattice that fills a body's box, that is
/// most of its triangles.
class SurfaceCells {
public:
    /// The grid has `kSide` cells along the box's longest side, and one more layer around it.
    explicit SurfaceCells(const Triangles& surface, const CGAL::Bbox_3& box) {
        m_size = std::max({box.xmax() - box.xmin(), box.ymax() - box.ymin(), box.zmax() - box.zmin()}) / kSide;
        if (!(m_size > 0) || !std::isfinite(m_size))
            return;
        for (int axis = 0; axis < 3; ++axis) {
            m_origin[axis] = box.min(axis) - m_size;
            m_count[axis] = int(std::ceil((box.max(axis) - box.min(axis)) / m_size)) + 2;
        }
        m_slack = 1e-7 * m_size * kSide;
        m_marked = std::vector<std::atomic<bool>>(std::size_t(m_count[0]) * m_count[1] * m_count[2]);
        // A body's few large triangles span thousands of cells each: the grain is a triangle.
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, surface.size(), 1), [&](const auto& range) {
            for (std::size_t t = range.begin(); t < range.end(); ++t) {
                const auto [low, high] = cellsOf(surface[t].bbox());
                const Separation separation(surface[t], m_size / 2 + m_slack);
                for (int z = low[2]; z <= high[2]; ++z)
                    for (int y = low[1]; y <= high[1]; ++y)
                        for (int x = low[0]; x <= high[0]; ++x) {
                            std::atomic<bool>& marked = m_marked[index(x, y, z)];
                            if (!marked.load(std::memory_order_relaxed) && !separation.parts(centre(x, y, z)) &&
                                CGAL::do_intersect(surface[t], cell(x, y, z)))
                                marked.store(true, std::memory_order_relaxed);
                        }
            }
        });
    }

    /// False only where no triangle of the surface can meet the box.
    bool mayMeet(const CGAL::Bbox_3& box) const {
        if (m_marked.empty())
            return true;
        const auto [low, high] = cellsOf(box);
        // A box over many cells goes to the tree at once.
        if ((high[0] - low[0] + 1) * (high[1] - low[1] + 1) * (high[2] - low[2] + 1) > kMostCells)
            return true;
        for (int z = low[2]; z <= high[2]; ++z)
            for (int y = low[1]; y <= high[1]; ++y)
                for (int x = low[0]; x <= high[0]; ++x)
                    if (m_marked[index(x, y, z)].load(std::memory_order_relaxed))
                        return true;
        return false;
    }

private:
    static constexpr int kSide = 256;
    static constexpr int kMostCells = 64;

    std::size_t index(int x, int y, int z) const { return (std::size_t(z) * m_count[1] + y) * m_count[0] + x; }
    /// The cells that the box, widened by the slack, overlaps: a point on a cell's face counts for both cells.
    std::pair<std::array<int, 3>, std::array<int, 3>> cellsOf(const CGAL::Bbox_3& box) const {
        std::array<int, 3> low, high;
        for (int axis = 0; axis < 3; ++axis) {
            const auto at = [&](double c) {
                return int(std::clamp(std::floor((c - m_origin[axis]) / m_size), 0.0, double(m_count[axis] - 1)));
            };
            low[axis] = at(box.min(axis) - m_slack);
            high[axis] = at(box.max(axis) + m_slack);
        }
        return {low, high};
    }
    std::array<double, 3> centre(int x, int y, int z) const {
        return {m_origin[0] + (x + 0.5) * m_size, m_origin[1] + (y + 0.5) * m_size, m_origin[2] + (z + 0.5) * m_size};
    }
    /// A cell's closed box, widened by the slack.
    CGAL::Bbox_3 cell(int x, int y, int z) const {
        const double at[3] = {m_origin[0] + x * m_size, m_origin[1] + y * m_size, m_origin[2] + z * m_size};
        return {at[0] - m_slack,          at[1] - m_slack,          at[2] - m_slack,
                at[0] + m_size + m_slack, at[1] + m_size + m_slack, at[2] + m_size + m_slack};
    }

    double m_size = 0;
    double m_slack = 0;
    std::array<double, 3> m_origin{};
    std::array<int, 3> m_count{};
    std::vector<std::atomic<bool>> m_marked;
};

/// The triangles of `mesh` that touch any of `others`, closed triangles and exact predicates, made a manifold: a
/// triangle that only grazes the other surface at a point is in the band, so every triangle outside it is strictly on
/// one side. The triangles are tested in slices, and between two the work stops if it was canceled: a lattice's take
/// seconds.
std::vector<std::uint32_t> band(const MESH& mesh, const Triangles& others, PROGRESS_SPAN progress, double from,
                                double to) {
    if (others.empty())
        return {};
    Tree tree(others.begin(), others.end());
    tree.build();
    const CGAL::Bbox_3 box = tree.bbox();
    const SurfaceCells cells(others, box);
    std::vector<char> touches(mesh.get_triangle_count(), 0);
    constexpr std::size_t slices = 16;
    for (std::size_t slice = 0; slice < slices; ++slice) {
        if (progress.update(from + (to - from) * double(slice) / slices))
            throw Canceled{};
        const std::size_t begin = touches.size() * slice / slices, end = touches.size() * (slice + 1) / slices;
        tbb::parallel_for(tbb::blocked_range<std::size_t>(begin, end, 64), [&](const auto& range) {
            for (std::size_t t = range.begin(); t < range.end(); ++t) {
                const K::Triangle_3 triangle = triangleOf(mesh, t);
                const CGAL::Bbox_3 bounds = triangle.bbox();
                touches[t] = CGAL::do_overlap(bounds, box) && cells.mayMeet(bounds) && tree.do_intersect(triangle);
            }
        });
    }
    widenToWholeFans(mesh, touches);
    std::vector<std::uint32_t> list;
    for (std::size_t t = 0; t < touches.size(); ++t)
        if (touches[t])
            list.push_back(std::uint32_t(t));
    return list;
}

/// Whether a band intersects itself: asked once of the operand's own triangles, on all threads, while the band is cut
/// in tiles or parts. A piece of a triangle meets another piece only where their triangles meet, so that this answers
/// for every piece; asked of each tile's exact pieces, it took a tenth of the tile's time, and asked in the
/// corefinement, the library would check the faces near the cut on one thread. The mesh is made as the exact one is,
/// a vertex for each fan, so that only an edge of more than two triangles, where the exact copy fails too, leaves it
/// unasked.
bool intersectsItself(const MESH& operand, std::span<const std::uint32_t> band) {
    using Mesh = CGAL::Surface_mesh<K::Point_3>;
    std::vector<ExactPart::Corners> triangles(band.size());
    forEach(band.size(), [&](std::size_t i) { triangles[i] = operand.triangle(band[i]); });
    Mesh mesh;
    const std::vector<Mesh::Vertex_index> vertexOfSlot =
        verticesByFan<Mesh>(triangles, [&](std::uint32_t v) { return mesh.add_vertex(point(operand, v)); });
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (mesh.add_face(vertexOfSlot[3 * i], vertexOfSlot[3 * i + 1], vertexOfSlot[3 * i + 2]) == mesh.null_face())
            return false;
    return PMP::does_self_intersect<CGAL::Parallel_tag>(mesh);
}

/// Sets that threads join at once, each named by its smallest member: a root is only ever linked below a smaller
/// one, so the names are the same whatever the order of the unions.
class ConcurrentSets {
public:
    explicit ConcurrentSets(std::size_t count) : m_parent(count) {
        forEach(count, [&](std::size_t v) { m_parent[v].store(std::uint32_t(v), std::memory_order_relaxed); });
    }
    std::uint32_t find(std::uint32_t v) {
        for (;;) {
            std::uint32_t up = m_parent[v].load(std::memory_order_relaxed);
            if (up == v)
                return v;
            const std::uint32_t upper = m_parent[up].load(std::memory_order_relaxed);
            if (upper != up) // halve the path; a parent is never larger than its child, before or after
                m_parent[v].compare_exchange_weak(up, upper, std::memory_order_relaxed);
            v = upper;
        }
    }
    void unite(std::uint32_t a, std::uint32_t b) {
        for (;;) {
            a = find(a);
            b = find(b);
            if (a == b)
                return;
            if (a < b)
                std::swap(a, b);
            std::uint32_t expected = a;
            if (m_parent[a].compare_exchange_strong(expected, b, std::memory_order_relaxed))
                return;
        }
    }
    /// The name of each member's set.
    std::vector<std::uint32_t> roots() {
        std::vector<std::uint32_t> root(m_parent.size());
        forEach(root.size(), [&](std::size_t v) { root[v] = find(std::uint32_t(v)); });
        return root;
    }

private:
    std::vector<std::atomic<std::uint32_t>> m_parent;
};

/// Triangles of the band that one corefinement can take apart from the rest: of each side, in the band's order.
struct Cluster {
    std::vector<std::uint32_t> triangles[2];
};

/// The band in clusters: triangles whose closed boxes meet, of either side, are of one cluster, so that no triangle
/// can meet or cross one of another, and each cluster corefines as it would with the others. The clusters come in the
/// order of their first triangles.
///
/// The library's search for boxes that meet runs on one thread, and a body's long triangles meet thousands of the
/// lattice's. So the boxes are searched in slabs across their longest axis, on all threads: each box is searched in
/// every slab that it reaches, and two boxes that meet share at least the slab where their overlap begins.
std::vector<Cluster> clustersOf(const MESH* const operands[2], const std::vector<std::uint32_t> bands[2]) {
    using Box = CGAL::Box_intersection_d::Box_with_info_d<double, 3, std::uint32_t>;
    const std::size_t firstCount = bands[0].size(), count = firstCount + bands[1].size();
    std::vector<Box> boxes;
    boxes.reserve(count);
    CGAL::Bbox_3 all;
    for (int side = 0; side < 2; ++side)
        for (const auto t : bands[side]) {
            boxes.emplace_back(triangleOf(*operands[side], t).bbox(), std::uint32_t(boxes.size()));
            all += boxes.back().bbox();
        }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (all.max(a) - all.min(a) > all.max(axis) - all.min(axis))
            axis = a;
    // Slabs that hold about as many boxes each, by where the boxes begin.
    const std::size_t slabCount = std::clamp<std::size_t>(count / 2048, 1, 64);
    std::vector<double> starts(count);
    forEach(count, [&](std::size_t i) { starts[i] = boxes[i].min_coord(axis); });
    std::ranges::sort(starts);
    std::vector<double> bounds; // between slab k - 1 and slab k
    for (std::size_t k = 1; k < slabCount; ++k)
        bounds.push_back(starts[k * count / slabCount]);
    const auto slabOf = [&](double x) { return std::size_t(std::ranges::upper_bound(bounds, x) - bounds.begin()); };
    std::vector<std::vector<Box>> slabs(slabCount);
    for (const Box& box : boxes)
        for (std::size_t k = slabOf(box.min_coord(axis)), last = slabOf(box.max_coord(axis)); k <= last; ++k)
            slabs[k].push_back(box);

    ConcurrentSets sets(count);
    tbb::parallel_for(std::size_t(0), slabCount, [&](std::size_t k) {
        CGAL::box_self_intersection_d(slabs[k].begin(), slabs[k].end(),
                                      [&](const Box& a, const Box& b) { sets.unite(a.info(), b.info()); });
    });
    const std::vector<std::uint32_t> root = sets.roots();
    std::vector<Cluster> clusters;
    std::vector<std::uint32_t> clusterOf(count, UINT32_MAX);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t& cluster = clusterOf[root[i]];
        if (cluster == UINT32_MAX) {
            cluster = std::uint32_t(clusters.size());
            clusters.emplace_back();
        }
        const int side = i < firstCount ? 0 : 1;
        clusters[cluster].triangles[side].push_back(bands[side][side ? i - firstCount : i]);
    }
    return clusters;
}

/// The components of the vertices off the cut, joined by the edges of the faces between two of them, each named by
/// its smallest vertex, on all threads.
template <class Faces>
std::vector<std::uint32_t> offCutComponents(const Faces& faces, const std::vector<bool>& onCut) {
    ConcurrentSets sets(onCut.size());
    forEach(faces.size(), [&](std::size_t f) {
        const auto& face = faces[f];
        for (int k = 0; k < 3; ++k)
            if (!onCut[face.v[k]] && !onCut[face.v[(k + 1) % 3]])
                sets.unite(face.v[k], face.v[(k + 1) % 3]);
    });
    return sets.roots();
}

/// Where a piece of one operand lies with respect to the other.
/// `enclosed` marks a face of a region that the cut encloses while the regions are found.
enum class Side : std::uint8_t { unknown, inside, outside, onSame, onOpposite, enclosed };

bool kept(Side side, bool ofFirst, Type type) {
    switch (type) {
    case QXI_PRECISE_BOOLEAN::INTERSECT: return side == Side::inside || (ofFirst && side == Side::onSame);
    case QXI_PRECISE_BOOLEAN::UNITE: return side == Side::outside || (ofFirst && side == Side::onSame);
    case QXI_PRECISE_BOOLEAN::SUBTRACT:
        return ofFirst ? side == Side::outside || side == Side::onOpposite : side == Side::inside;
    }
    return false;
}

/// One triangle of the result before classification.
struct Face {
    std::uint32_t v[3];
    std::uint32_t origin; ///< the operand's triangle that it lies in
    FD cut = FD();        ///< its face in the corefined band, if it is one
    Side side = Side::unknown;
    std::uint8_t cutEdges = 0; ///< bit k: the edge from corner k to the next lies on the cut

    bool isCut(int k) const { return cutEdges >> k & 1; }
};

/// The faces of an operand: millions, sized on one thread and then filled on all.
using Faces = std::vector<Face, TouchedAllocator<Face>>;

/// The faces beside each edge, of some of the faces: pairs of an edge's key and a face, sorted, so that an edge's
/// faces are found by a binary search and come in ascending order. A hash of a list for every edge spent most of a
/// classification allocating.
class FacesByEdge {
public:
    using Entry = std::pair<std::uint64_t, std::uint32_t>;

    /// Makes room for the edges of `faces` faces.
    void reserve(std::size_t faces) { m_entries.reserve(3 * faces); }
    void add(const Face& face, std::size_t f) {
        for (int k = 0; k < 3; ++k)
            m_entries.emplace_back(MESH::edge_key(face.v[k], face.v[(k + 1) % 3]), std::uint32_t(f));
    }
    void sort() { tbb::parallel_sort(m_entries.begin(), m_entries.end()); }
    bool empty() const { return m_entries.empty(); }
    bool contains(std::uint64_t key) const { return !of(key).empty(); }
    /// The entries of the edge, by ascending face.
    std::span<const Entry> of(std::uint64_t key) const {
        const auto first = std::ranges::lower_bound(m_entries, Entry{key, 0});
        const auto last = std::find_if(first, m_entries.end(), [&](const Entry& e) { return e.first != key; });
        return {first, last};
    }

private:
    std::vector<Entry> m_entries;
};

/// The result's vertices: both operands' own, then the cut points, each once.
struct Numbering {
    std::vector<double> positions;
    std::vector<bool> onCut;
    std::vector<std::uint32_t> ofCutVertex[2]; ///< for each vertex of each corefined band
    /// The exact position of each vertex that is no operand's, in the order of their ids once they are numbered.
    std::vector<EK::Point_3> made;

    /// A coordinate in `float`, which is what the result keeps, rounded from the exact value: the library's own
    /// rounding depends on how far the value happened to be computed before. Where every value of its interval rounds
    /// to one `float`, so does the exact one, and nothing need be computed.
    static double rounded(const EK::FT& x) {
        const auto& interval = x.approx();
        if (const float low = float(interval.inf()); low == float(interval.sup()))
            return low;
        return float(CGAL::to_double(CGAL::exact(x)));
    }

    /// A point that is no operand's vertex, on the cut unless it is a corner made where the band was tiled; its
    /// position is rounded by `round`.
    std::uint32_t add(const EK::Point_3& p, bool cut = true) {
        positions.insert(positions.end(), 3, 0.0);
        onCut.push_back(cut);
        made.push_back(p);
        return std::uint32_t(onCut.size() - 1);
    }
    /// Rounds the positions of the points made, on all threads: where the interval does not decide, the exact value
    /// is computed, which is most of the numbering's time.
    void round() {
        const std::size_t first = onCut.size() - made.size();
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, made.size(), 1 << 10), [&](const auto& range) {
            for (std::size_t i = range.begin(); i < range.end(); ++i) {
                const EK::Point_3& p = made[i];
                double* at = &positions[3 * (first + i)];
                at[0] = rounded(p.x());
                at[1] = rounded(p.y());
                at[2] = rounded(p.z());
            }
        });
    }
};

class BandBoolean {
public:
    BandBoolean(const MESH& a, const MESH& b, Type type, std::size_t tileFaces, PROGRESS_SPAN progress,
                StageClock& clock)
        : m_operands{&a, &b}, m_type(type), m_tileFaces(tileFaces), m_progress(progress), m_clock(clock) {}
    BandBoolean(const BandBoolean&) = delete;
    /// Frees the exact meshes and what names their points on threads of their own: millions of exact points, freed
    /// one after the other, took a third of a second of a cut.
    ~BandBoolean() {
        tbb::parallel_invoke([&] { m_parts[0] = ExactPart(); }, [&] { m_parts[1] = ExactPart(); },
                             [&] {
                                 m_numbering = Numbering();
                                 m_state = CutVisitor::State();
                             },
                             [&] {
                                 m_faces[0] = {};
                                 m_faces[1] = {};
                                 m_cutEdges = {};
                                 m_tiled[0] = {};
                                 m_tiled[1] = {};
                             });
    }

    OUTCOME run(RawMesh& result);

private:
    /// One corefinement of a part of the band, beside the others.
    struct Cut {
        ExactPart parts[2];
        CutVisitor::State state;
        std::optional<OUTCOME> failure;
        bool stopped = false;
    };

    OUTCOME cut();
    OUTCOME cutInClusters(const std::vector<Cluster>& clusters);
    /// Cuts the triangles `tiled` in tiles, and corefines each tile and each of the other clusters apart. Nothing where
    /// the tiles do not meet as they should; the band is then left to be cut whole.
    std::optional<OUTCOME> cutInTiles(const Tiling& tiling, const std::vector<std::uint32_t> (&tiled)[2],
                                      std::span<const Cluster* const> others);
    /// Whether either band intersects itself, once the check that runs beside the band's cut into tiles or parts ends.
    bool bandIntersectsItself() {
        m_checking.wait();
        return m_intersecting[0] || m_intersecting[1];
    }
    static constexpr const char* kIntersecting = "The operands intersect themselves where they meet.";
    /// Corefines each part apart and joins them into one exact mesh for each side.
    OUTCOME corefineApart(std::vector<Cut>& cuts);
    /// Asks the host whether to stop, at the share of the work reached: between the steps of the later stages, each
    /// of which takes a second or more on millions of faces.
    void listen(double reached) const {
        if (m_progress.update(reached))
            throw Canceled{};
    }
    void number();
    void collectFaces();
    OUTCOME classify(int side);
    /// Whether each set of points, all on one side of the operand, is inside it: by rays along x from each point,
    /// then along y, then z, then slanted, so that columns along other axes are filled only where needed, each for
    /// every set at once. The points are exact: the centre of a sliver that the cut makes may lie nearer the other
    /// surface than rounding would move it. Empty for a set where every test grazes.
    std::vector<std::optional<bool>> containsEach(int side, const std::vector<std::vector<EK::Point_3>>& sets,
                                                  double reached) {
        std::vector<std::optional<bool>> inside(sets.size());
        std::vector<std::size_t> open(sets.size());
        std::iota(open.begin(), open.end(), std::size_t(0));
        for (int axis = 0; axis < 3 && !open.empty(); ++axis) {
            std::vector<EK::Point_3> every;
            for (const auto set : open)
                every.insert(every.end(), sets[set].begin(), sets[set].end());
            grid(side, axis).cover(std::span<const EK::Point_3>(every));
            std::vector<std::size_t> left;
            for (std::size_t i = 0; i < open.size(); ++i) {
                if (i % 1024 == 1023)
                    listen(reached);
                for (const auto& point : sets[open[i]])
                    if ((inside[open[i]] = grid(side, axis).contains(point)))
                        break;
                if (!inside[open[i]])
                    left.push_back(open[i]);
            }
            open = std::move(left);
        }
        for (const auto set : open) {
            listen(reached);
            inside[set] = grid(side, 0).containsAlongSlantedRays(sets[set].front());
        }
        return inside;
    }
    ParityGrid& grid(int side, int axis) {
        if (!m_grids[side][axis])
            m_grids[side][axis].emplace(*m_operands[side], axis);
        return *m_grids[side][axis];
    }
    /// Takes the numbering's positions: the last step.
    void assemble(RawMesh& result);
    /// The normal of a face of the other side that lies in the plane of the face and shares a cut edge with it: a
    /// region on the other surface is bounded by the cut, and the other surface runs on beyond each of its edges.
    std::optional<EK::Vector_3> onSurface(int side, const Face& face) {
        auto& byEdge = m_bandFacesByEdge[1 - side];
        if (byEdge.empty()) {
            // The faces of the corefined band, which come after the operand's own.
            const auto& others = m_faces[1 - side];
            byEdge.reserve(others.size() - m_firstCut[1 - side]);
            for (std::size_t f = m_firstCut[1 - side]; f < others.size(); ++f)
                byEdge.add(others[f], f);
            byEdge.sort();
        }
        const auto p = cornersOf(m_parts[side].mesh, face.cut);
        for (int k = 0; k < 3; ++k) {
            if (!face.isCut(k))
                continue;
            for (const auto& [edge, f] : byEdge.of(MESH::edge_key(face.v[k], face.v[(k + 1) % 3]))) {
                const auto q = cornersOf(m_parts[1 - side].mesh, m_faces[1 - side][f].cut);
                if (CGAL::coplanar(p[0], p[1], p[2], q[0]) && CGAL::coplanar(p[0], p[1], p[2], q[1]) &&
                    CGAL::coplanar(p[0], p[1], p[2], q[2]))
                    return CGAL::normal(q[0], q[1], q[2]);
            }
        }
        return std::nullopt;
    }

    const MESH* m_operands[2];
    Type m_type;
    std::size_t m_tileFaces;
    PROGRESS_SPAN m_progress;
    StageClock& m_clock;
    std::vector<std::uint32_t> m_bands[2];
    tbb::task_group m_checking;
    bool m_intersecting[2] = {false, false};
    ExactPart m_parts[2];
    CutVisitor::State m_state;
    Numbering m_numbering;
    std::vector<std::uint64_t> m_cutEdges; ///< the keys of the edges on the cut, sorted
    Faces m_faces[2];
    std::optional<ParityGrid> m_grids[2][3];
    FacesByEdge m_bandFacesByEdge[2];
    TiledBand m_tiled[2];                      ///< where the band was cut in tiles: the points on its rim
    Seams m_seams;                             ///< and the copies of points on the tiles' planes
    std::vector<std::uint32_t> m_rimNumber[2]; ///< the number of each point made on an edge
    /// Where the faces of the corefined band begin among each side's faces. Those before them have no corner on the
    /// cut: a triangle with a corner on the other surface touches it, and so is in the band.
    std::size_t m_firstCut[2] = {0, 0};
};

OUTCOME BandBoolean::run(RawMesh& result) {
    Triangles second;
    for (std::size_t t = 0; t < m_operands[1]->get_triangle_count(); ++t)
        second.push_back(triangleOf(*m_operands[1], t));
    m_bands[0] = band(*m_operands[0], second, m_progress, 0.0, 0.25);
    Triangles firstBand;
    for (const auto t : m_bands[0])
        firstBand.push_back(triangleOf(*m_operands[0], t));
    m_bands[1] = band(*m_operands[1], firstBand, m_progress, 0.25, 0.3);
    m_clock.lap("find the band");
    if (m_progress.update(0.3))
        throw Canceled{};

    if (!m_bands[0].empty())
        if (OUTCOME outcome = cut(); !outcome.ok())
            return outcome;
    m_clock.lap("corefine the band");
    if (m_progress.update(0.7))
        throw Canceled{};
    number();
    listen(0.75);
    collectFaces();
    m_clock.lap("number and collect");
    for (int side = 0; side < 2; ++side)
        if (OUTCOME outcome = classify(side); !outcome.ok())
            return outcome;
    m_clock.lap("classify");
    listen(0.9);
    assemble(result);
    m_clock.lap("assemble");
    return {};
}

OUTCOME BandBoolean::cut() {
    for (int side = 0; side < 2; ++side) {
        const MESH& operand = *m_operands[side];
        for (const auto t : m_bands[side]) {
            const auto c = operand.triangle(t);
            // The library hangs on triangles without area.
            if (CGAL::collinear(point(operand, c[0]), point(operand, c[1]), point(operand, c[2])))
                return {OUTCOME::invalidInput, "An operand has a triangle without area where the operands meet."};
        }
    }
    // Whether either band intersects itself is asked beside the band's cut into tiles or parts, and the corefinement
    // waits for the answer.
    m_checking.run([&] {
        tbb::parallel_invoke([&] { m_intersecting[0] = intersectsItself(*m_operands[0], m_bands[0]); },
                             [&] { m_intersecting[1] = intersectsItself(*m_operands[1], m_bands[1]); });
    });
    // A way out before the answer is asked for still waits for the check, which uses the band; what the check threw
    // then, as where memory ran out, goes with the answer that nobody asks for.
    const struct Checked {
        tbb::task_group& checking;
        ~Checked() {
            try {
                checking.wait();
            } catch (...) {
            }
        }
    } checked{m_checking};
    // The library corefines on one thread: a band that falls apart is cut a cluster on each thread, and the clusters
    // that would hold up the others, of two tiles' worth or more, are cut in tiles beside them.
    const std::vector<Cluster> clusters = clustersOf(m_operands, m_bands);
    if (m_tileFaces != 0) {
        std::vector<std::uint32_t> large[2];
        std::vector<const Cluster*> small;
        for (const Cluster& cluster : clusters) {
            if (cluster.triangles[0].size() + cluster.triangles[1].size() < 2 * m_tileFaces) {
                small.push_back(&cluster);
                continue;
            }
            for (int side = 0; side < 2; ++side)
                large[side].insert(large[side].end(), cluster.triangles[side].begin(), cluster.triangles[side].end());
        }
        for (auto& triangles : large)
            std::ranges::sort(triangles);
        if (const Tiling tiling = tilingOf(m_operands, large, m_bands, m_tileFaces); tiling.count() > 1)
            if (std::optional<OUTCOME> outcome = cutInTiles(tiling, large, small))
                return *outcome;
    }
    if (clusters.size() > 1)
        return cutInClusters(clusters);
    for (int side = 0; side < 2; ++side)
        if (!m_parts[side].build(*m_operands[side], m_bands[side]))
            return {OUTCOME::invalidInput, "An operand has an edge with more than two triangles."};
    m_clock.lap("copy the band to exact meshes");
    if (bandIntersectsItself())
        return {OUTCOME::selfIntersecting, kIntersecting};
    m_state.progress = m_progress;
    m_state.reached = 0.3;
    m_state.origins = {{&m_parts[0].mesh, m_parts[0].origin}, {&m_parts[1].mesh, m_parts[1].origin}};
    try {
        PMP::corefine(m_parts[0].mesh, m_parts[1].mesh,
                      params::visitor(CutVisitor(m_state)).edge_is_constrained_map(m_parts[0].onCut),
                      params::edge_is_constrained_map(m_parts[1].onCut));
    } catch (const std::exception& failure) {
        return {OUTCOME::algorithmFailed, std::string("The corefinement of the band failed: ") + failure.what()};
    }
    return {};
}

OUTCOME BandBoolean::cutInClusters(const std::vector<Cluster>& clusters) {
    std::vector<Cut> cuts(clusters.size());
    std::atomic<bool> unbuilt = false;
    tbb::parallel_for(std::size_t(0), clusters.size(), [&](std::size_t k) {
        for (int side = 0; side < 2; ++side)
            if (!cuts[k].parts[side].build(*m_operands[side], clusters[k].triangles[side]))
                unbuilt.store(true, std::memory_order_relaxed);
    });
    if (unbuilt)
        return {OUTCOME::invalidInput, "An operand has an edge with more than two triangles."};
    m_clock.lap("copy the band to exact meshes");
    return corefineApart(cuts);
}

std::optional<OUTCOME> BandBoolean::cutInTiles(const Tiling& tiling, const std::vector<std::uint32_t> (&tiled)[2],
                                               std::span<const Cluster* const> others) {
    tbb::parallel_invoke([&] { m_tiled[0] = tiledBand(*m_operands[0], tiled[0], tiling); },
                         [&] { m_tiled[1] = tiledBand(*m_operands[1], tiled[1], tiling); });
    // The tiles, then the other clusters.
    std::vector<Cut> cuts(tiling.count() + others.size());
    std::atomic<bool> unbuilt = false;
    tbb::parallel_for(std::size_t(0), 2 * cuts.size(), [&](std::size_t i) {
        const std::size_t k = i / 2;
        const int side = int(i % 2);
        const TiledBand& band = m_tiled[side];
        ExactPart& part = cuts[k].parts[side];
        if (k < tiling.count() ? !part.build(*m_operands[side], band.pieces[k], band.origins[k], band.points)
                               : !part.build(*m_operands[side], others[k - tiling.count()]->triangles[side]))
            unbuilt.store(true, std::memory_order_relaxed);
    });
    for (TiledBand& band : m_tiled) {
        band.pieces = {};
        band.origins = {};
    }
    if (unbuilt)
        return OUTCOME{OUTCOME::invalidInput, "An operand has an edge with more than two triangles."};
    m_clock.lap("cut the band into tiles");
    if (OUTCOME outcome = corefineApart(cuts); !outcome.ok())
        return outcome;
    std::unordered_map<std::uint32_t, std::size_t>* const nodes[2] = {&m_state.nodeOfVertex[&m_parts[0].mesh],
                                                                      &m_state.nodeOfVertex[&m_parts[1].mesh]};
    m_clock.lap("corefine the tiles and join them");
    std::optional<Seams> seams = sewTiles(m_parts, tiling, nodes);
    m_clock.lap("sew the tiles");
    if (!seams) {
        m_parts[0] = ExactPart();
        m_parts[1] = ExactPart();
        m_state = CutVisitor::State();
        m_tiled[0] = {};
        m_tiled[1] = {};
        return std::nullopt;
    }
    m_seams = std::move(*seams);
    return OUTCOME{};
}

// Each part is corefined with a state of its own: the largest on this thread, which alone asks the monitor, and the
// others as tasks beside it. The parts' exact meshes are then joined into one for each side, their cut points
// numbered apart, so that what follows sees one corefined band, as it would have been but for the order of its
// elements, which the numbering and the collection of faces do not depend on.
OUTCOME BandBoolean::corefineApart(std::vector<Cut>& cuts) {
    if (bandIntersectsItself())
        return {OUTCOME::selfIntersecting, kIntersecting};
    std::atomic<bool> stopping = false;
    const auto corefine = [&](std::size_t k) {
        Cut& cut = cuts[k];
        cut.state.progress = m_progress;
        cut.state.reached = 0.3;
        cut.state.stopping = &stopping;
        cut.state.origins = {{&cut.parts[0].mesh, cut.parts[0].origin}, {&cut.parts[1].mesh, cut.parts[1].origin}};
        try {
            if (!cut.parts[0].mesh.is_empty() && !cut.parts[1].mesh.is_empty())
                PMP::corefine(cut.parts[0].mesh, cut.parts[1].mesh,
                              params::visitor(CutVisitor(cut.state)).edge_is_constrained_map(cut.parts[0].onCut),
                              params::edge_is_constrained_map(cut.parts[1].onCut));
            return;
        } catch (const Canceled&) {
            cut.stopped = true;
            return;
        } catch (const std::exception& failure) {
            cut.failure = {OUTCOME::algorithmFailed,
                           std::string("The corefinement of the band failed: ") + failure.what()};
        }
        stopping.store(true, std::memory_order_relaxed);
    };
    const auto size = [&](std::size_t k) {
        return cuts[k].parts[0].mesh.number_of_faces() + cuts[k].parts[1].mesh.number_of_faces();
    };
    std::vector<std::size_t> bySize(cuts.size());
    std::iota(bySize.begin(), bySize.end(), std::size_t(0));
    std::ranges::stable_sort(bySize, std::greater<>(), size);
    tbb::task_group others;
    for (std::size_t i = 1; i < bySize.size(); ++i)
        others.run([&, k = bySize[i]] { corefine(k); });
    corefine(bySize.front());
    others.wait();
    for (const Cut& cut : cuts)
        if (cut.failure)
            return *cut.failure;
    if (std::ranges::any_of(cuts, &Cut::stopped))
        throw Canceled{};

    // One exact mesh for each side, the parts' one after the other, both sides at once; their cut points numbered one
    // part after the other, as each corefinement numbered its own from 0.
    const std::unordered_map<std::uint32_t, std::size_t> none;
    const auto nodesOf = [&](const Cut& cut, int side) -> const auto& {
        const auto found = cut.state.nodeOfVertex.find(&cut.parts[side].mesh);
        return found == cut.state.nodeOfVertex.end() ? none : found->second;
    };
    std::vector<std::size_t> firstNode(cuts.size() + 1, 0);
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        std::size_t nodeCount = 0;
        for (int side = 0; side < 2; ++side)
            for (const auto& [vertex, node] : nodesOf(cuts[k], side))
                nodeCount = std::max(nodeCount, node + 1);
        firstNode[k + 1] = firstNode[k] + nodeCount;
    }
    // Each side's mesh and its table of nodes, all four at once.
    std::vector<std::uint32_t> firstVertex[2];
    for (int side = 0; side < 2; ++side) {
        firstVertex[side].push_back(0);
        for (const Cut& cut : cuts)
            firstVertex[side].push_back(firstVertex[side].back() + std::uint32_t(cut.parts[side].mesh.num_vertices()));
    }
    std::unordered_map<std::uint32_t, std::size_t> nodes[2];
    const auto number = [&](int side) {
        std::size_t count = 0;
        for (const Cut& cut : cuts)
            count += nodesOf(cut, side).size();
        nodes[side].reserve(count);
        for (std::size_t k = 0; k < cuts.size(); ++k)
            for (const auto& [vertex, node] : nodesOf(cuts[k], side))
                nodes[side].emplace(firstVertex[side][k] + vertex, firstNode[k] + node);
    };
    const auto join = [&](int side) {
        EMesh::size_type counts[3] = {0, 0, 0}; // vertices, edges, faces
        for (const Cut& cut : cuts) {
            const EMesh& mesh = cut.parts[side].mesh;
            counts[0] += mesh.num_vertices();
            counts[1] += mesh.num_edges();
            counts[2] += mesh.num_faces();
        }
        EMesh& joined = m_parts[side].mesh;
        joined = std::move(cuts[0].parts[side].mesh);
        joined.reserve(counts[0], counts[1], counts[2]);
        for (std::size_t k = 1; k < cuts.size(); ++k) {
            joined.join(cuts[k].parts[side].mesh);
            cuts[k].parts[side].mesh = EMesh(); // the joined copy is all that is kept
        }
    };
    tbb::parallel_invoke([&] { number(0); }, [&] { number(1); }, [&] { join(0); }, [&] { join(1); });
    for (int side = 0; side < 2; ++side) {
        m_parts[side].attach();
        m_state.nodeOfVertex[&m_parts[side].mesh] = std::move(nodes[side]);
    }
    return {};
}

void BandBoolean::number() {
    const std::size_t counts[2] = {m_operands[0]->vertex_count(), m_operands[1]->vertex_count()};
    // Room for every vertex of the corefined bands, more than are made, from the start: growing would copy the
    // operands' millions of positions once more.
    const std::size_t bandVertices = m_parts[0].mesh.num_vertices() + m_parts[1].mesh.num_vertices();
    resizeTouched(m_numbering.positions, 3 * (counts[0] + counts[1]), 3 * (counts[0] + counts[1] + bandVertices));
    for (int side = 0; side < 2; ++side)
        forEach(3 * counts[side], [&](std::size_t i) {
            m_numbering.positions[(side ? 3 * counts[0] : 0) + i] = m_operands[side]->positions[i];
        });
    m_numbering.onCut.assign(counts[0] + counts[1], false);
    m_numbering.made.reserve(bandVertices);

    // The copies of a corner made on a tile's plane are one vertex, which is on the cut only if it is a cut point.
    std::vector<std::uint32_t> ofSeamPoint(m_seams.pointCount, UINT32_MAX);
    // The vertex that names each cut point, by its node: the nodes are numbered from 0, tile after tile.
    std::size_t nodeCount = 0;
    for (const ExactPart& part : m_parts)
        for (const auto& [vertex, node] : m_state.nodeOfVertex[&part.mesh])
            nodeCount = std::max(nodeCount, node + 1);
    std::vector<std::uint32_t> ofNode(nodeCount, UINT32_MAX);
    for (int side = 0; side < 2; ++side) {
        const EMesh& mesh = m_parts[side].mesh;
        auto& ofVertex = m_numbering.ofCutVertex[side];
        ofVertex.assign(mesh.num_vertices(), 0);
        const auto& nodes = m_state.nodeOfVertex[&mesh];
        const auto& seamPoints = m_seams.pointOf[side];
        for (const VD v : mesh.vertices()) {
            const std::uint32_t original = m_parts[side].original[v];
            const bool own = original != ExactPart::kMade;
            const std::uint32_t ownId = own ? std::uint32_t(original + (side ? counts[0] : 0)) : 0;
            const auto node = nodes.find(v);
            if (node == nodes.end()) {
                if (own) {
                    ofVertex[v] = ownId;
                } else if (const auto seam = seamPoints.find(v); seam != seamPoints.end()) {
                    std::uint32_t& named = ofSeamPoint[seam->second];
                    if (named == UINT32_MAX)
                        named = m_numbering.add(mesh.point(v), false);
                    ofVertex[v] = named;
                } else {
                    ofVertex[v] = m_numbering.add(mesh.point(v));
                }
                continue;
            }
            // The first copy of a cut point to be seen names it for both operands.
            std::uint32_t& named = ofNode[node->second];
            if (named == UINT32_MAX) {
                named = own ? ownId : m_numbering.add(mesh.point(v));
                if (own)
                    m_numbering.onCut[ownId] = true;
            }
            ofVertex[v] = named;
        }
    }

    m_numbering.round();
    listen(0.7);
    // The library finds the cut points in an order that depends on where its boxes lie in memory. Numbered by their
    // exact positions instead, the cut points, and so the faces and the result's bytes, are the same on every run.
    const std::uint32_t firstMade = std::uint32_t(counts[0] + counts[1]);
    const auto& made = m_numbering.made;
    std::vector<std::uint32_t> order(made.size());
    std::iota(order.begin(), order.end(), 0u);
    std::ranges::sort(order, [&](std::uint32_t a, std::uint32_t b) {
        const double* p = &m_numbering.positions[3 * (firstMade + std::size_t(a))];
        const double* q = &m_numbering.positions[3 * (firstMade + std::size_t(b))];
        if (!std::equal(p, p + 3, q))
            return std::lexicographical_compare(p, p + 3, q, q + 3);
        return CGAL::compare_xyz(made[a], made[b]) == CGAL::SMALLER;
    });
    std::vector<std::uint32_t> renamed(made.size());
    std::vector<double> positions(3 * made.size());
    std::vector<EK::Point_3> madeInOrder;
    madeInOrder.reserve(made.size());
    std::vector<bool> onCut(m_numbering.onCut.begin(), m_numbering.onCut.begin() + firstMade);
    for (std::uint32_t rank = 0; rank < order.size(); ++rank) {
        renamed[order[rank]] = firstMade + rank;
        std::copy_n(&m_numbering.positions[3 * (firstMade + std::size_t(order[rank]))], 3, &positions[3 * rank]);
        madeInOrder.push_back(std::move(m_numbering.made[order[rank]]));
        onCut.push_back(m_numbering.onCut[firstMade + order[rank]]);
    }
    std::ranges::copy(positions, m_numbering.positions.begin() + 3 * firstMade);
    m_numbering.made = std::move(madeInOrder);
    m_numbering.onCut = std::move(onCut);
    for (int side = 0; side < 2; ++side) {
        const EMesh& mesh = m_parts[side].mesh;
        auto& ofVertex = m_numbering.ofCutVertex[side];
        for (auto& id : ofVertex)
            if (id >= firstMade)
                id = renamed[id - firstMade];
        if (!m_tiled[side].onRim.empty()) {
            m_rimNumber[side].assign(m_tiled[side].points.size(), UINT32_MAX);
            for (const VD v : mesh.vertices())
                if (const std::uint32_t point = m_parts[side].made[v]; point != ExactPart::kMade)
                    m_rimNumber[side][point] = ofVertex[v];
        }
        for (const auto edge : mesh.edges())
            if (m_parts[side].onCut[edge])
                m_cutEdges.push_back(MESH::edge_key(ofVertex[mesh.source(mesh.halfedge(edge))],
                                                    ofVertex[mesh.target(mesh.halfedge(edge))]));
    }
    tbb::parallel_sort(m_cutEdges.begin(), m_cutEdges.end());
    m_cutEdges.erase(std::unique(m_cutEdges.begin(), m_cutEdges.end()), m_cutEdges.end());
}

void BandBoolean::collectFaces() {
    const std::uint32_t offsets[2] = {0, std::uint32_t(m_operands[0]->vertex_count())};
    for (int side = 0; side < 2; ++side) {
        const MESH& operand = *m_operands[side];
        std::vector<bool> inBand(operand.get_triangle_count(), false);
        for (const auto t : m_bands[side])
            inBand[t] = true;
        auto& faces = m_faces[side];
        faces.reserve(operand.get_triangle_count() + m_parts[side].mesh.number_of_faces());
        // A triangle beside the band where the band was tiled takes the corners made on the edge that they share.
        const auto& onRim = m_tiled[side].onRim;
        std::vector<char> nearRim;
        if (!onRim.empty()) {
            nearRim.assign(operand.vertex_count(), 0);
            for (const auto& [edge, points] : onRim)
                nearRim[edge >> 32] = nearRim[std::uint32_t(edge)] = 1;
        }
        const auto nextToRim = [&](const std::array<std::uint32_t, 3>& c) {
            return !nearRim.empty() && nearRim[c[0]] + nearRim[c[1]] + nearRim[c[2]] >= 2;
        };
        // The corners on the edges of a triangle beside the rim, in order along each edge.
        const auto alongEdges = [&](const std::array<std::uint32_t, 3>& c) {
            std::array<std::vector<std::uint32_t>, 3> along;
            for (int k = 0; k < 3; ++k) {
                const auto found = onRim.find(MESH::edge_key(c[k], c[(k + 1) % 3]));
                if (found == onRim.end())
                    continue;
                for (const auto point : found->second)
                    along[k].push_back(m_rimNumber[side][point]);
                if (c[k] > c[(k + 1) % 3])
                    std::ranges::reverse(along[k]);
            }
            return along;
        };
        // In the operand's order, on all threads: each block of triangles counts its faces, then writes them where
        // the blocks before it end. A triangle beside the rim has one face more for each corner on its edges.
        constexpr std::size_t kBlock = 1 << 15;
        const std::size_t triangles = operand.get_triangle_count(), blocks = (triangles + kBlock - 1) / kBlock;
        std::vector<std::size_t> firstOfBlock(blocks + 1, 0);
        tbb::parallel_for(std::size_t(0), blocks, [&](std::size_t b) {
            std::size_t count = 0;
            for (std::size_t t = b * kBlock; t < std::min(triangles, (b + 1) * kBlock); ++t) {
                if (inBand[t])
                    continue;
                const auto c = operand.triangle(t);
                count += 1;
                if (nextToRim(c))
                    for (const auto& points : alongEdges(c))
                        count += points.size();
            }
            firstOfBlock[b + 1] = count;
        });
        std::partial_sum(firstOfBlock.begin(), firstOfBlock.end(), firstOfBlock.begin());
        faces.resize(firstOfBlock.back());
        tbb::parallel_for(std::size_t(0), blocks, [&](std::size_t b) {
            std::size_t at = firstOfBlock[b];
            std::vector<std::array<std::uint32_t, 3>> pieces;
            for (std::size_t t = b * kBlock; t < std::min(triangles, (b + 1) * kBlock); ++t) {
                if (inBand[t])
                    continue;
                auto c = operand.triangle(t);
                if (nextToRim(c)) {
                    const auto along = alongEdges(c);
                    for (auto& v : c)
                        v += offsets[side];
                    pieces.clear();
                    triangulateWithEdgePoints(c, along, pieces);
                    for (const auto& piece : pieces)
                        faces[at++] = {{piece[0], piece[1], piece[2]}, std::uint32_t(t)};
                    continue;
                }
                faces[at++] = {{c[0] + offsets[side], c[1] + offsets[side], c[2] + offsets[side]}, std::uint32_t(t)};
            }
        });
        const EMesh& mesh = m_parts[side].mesh;
        const std::size_t firstCut = m_firstCut[side] = faces.size();
        for (const FD face : mesh.faces()) {
            Face made{{}, m_parts[side].origin[face], face};
            int k = 0;
            for (const VD v : CGAL::vertices_around_face(mesh.halfedge(face), mesh))
                made.v[k++] = m_numbering.ofCutVertex[side][v];
            std::rotate(made.v, std::min_element(made.v, made.v + 3), made.v + 3);
            faces.push_back(made);
        }
        // In the order of their vertices, which are numbered the same on every run, as the library's order is not.
        tbb::parallel_sort(faces.begin() + std::ptrdiff_t(firstCut), faces.end(), [](const Face& a, const Face& b) {
            return std::tie(a.v[0], a.v[1], a.v[2], a.origin) < std::tie(b.v[0], b.v[1], b.v[2], b.origin);
        });
        // Only a face of the band can have an edge on the cut: a triangle with an edge on the other surface touches
        // it, and so is in the band.
        forEach(faces.size() - firstCut, [&](std::size_t i) {
            Face& face = faces[firstCut + i];
            for (int k = 0; k < 3; ++k)
                if (std::ranges::binary_search(m_cutEdges, MESH::edge_key(face.v[k], face.v[(k + 1) % 3])))
                    face.cutEdges |= std::uint8_t(1 << k);
        });
    }
}

OUTCOME BandBoolean::classify(int side) {
    const double reached = 0.8 + 0.05 * side;
    listen(reached);
    const int other = 1 - side;
    auto& faces = m_faces[side];
    const auto& onCut = m_numbering.onCut;

    // Vertices off the cut, joined by edges off the cut, are on one side of the other surface: an edge that crossed
    // it would have been cut.
    const std::vector<std::uint32_t> root = offCutComponents(faces, onCut);
    listen(reached);

    // A few vertices of each piece, to test until one test is conclusive: its first ones by id.
    std::vector<std::uint8_t> used(onCut.size(), 0);
    forEach(faces.size(), [&](std::size_t f) {
        for (const auto v : faces[f].v)
            if (!onCut[v])
                std::atomic_ref<std::uint8_t>(used[v]).store(1, std::memory_order_relaxed);
    });
    std::vector<std::int32_t> pieceOf(onCut.size(), -1);
    std::vector<std::vector<EK::Point_3>> candidates;
    // Exactly: a corner made on a tile's plane may lie nearer the other surface than its rounding.
    const std::size_t own = m_operands[0]->vertex_count() + m_operands[1]->vertex_count();
    const auto at = [&](std::uint32_t v) {
        if (v >= own)
            return m_numbering.made[v - own];
        const double* p = &m_numbering.positions[3 * std::size_t(v)];
        return EK::Point_3(p[0], p[1], p[2]);
    };
    for (std::uint32_t v = 0; v < used.size(); ++v)
        if (used[v]) {
            auto& piece = pieceOf[root[v]];
            if (piece < 0) {
                piece = std::int32_t(candidates.size());
                candidates.emplace_back();
            }
            if (candidates[piece].size() < 8)
                candidates[piece].push_back(at(v));
        }
    // Then the centres of a few of its faces: a face with a corner off the cut lies strictly on that corner's side
    // but for its edges, and a centre seldom lies on the other surface's planes of symmetry where a vertex may, as the
    // centre of a cap does. So the slow slanted rays are left for where these fail too.
    std::vector<int> centresOf(candidates.size(), 0);
    const EMesh& band = m_parts[side].mesh;
    std::size_t piecesLeft = candidates.size();
    for (std::size_t f = 0; f < faces.size() && piecesLeft > 0; ++f) {
        const Face& face = faces[f];
        const auto v = std::ranges::find_if(face.v, [&](std::uint32_t u) { return !onCut[u]; });
        if (v == std::end(face.v))
            continue;
        const std::int32_t piece = pieceOf[root[*v]];
        if (centresOf[piece] == 3)
            continue;
        if (++centresOf[piece] == 3)
            --piecesLeft;
        if (face.cut != FD()) {
            const auto q = cornersOf(band, face.cut);
            candidates[piece].push_back(CGAL::centroid(q[0], q[1], q[2]));
        } else {
            candidates[piece].push_back(CGAL::centroid(at(face.v[0]), at(face.v[1]), at(face.v[2])));
        }
    }
    listen(reached);
    const std::vector<std::optional<bool>> pieceInside = containsEach(other, candidates, reached);
    std::vector<Side> sideOfPiece(candidates.size(), Side::unknown);
    for (std::size_t piece = 0; piece < candidates.size(); ++piece) {
        if (!pieceInside[piece])
            return {OUTCOME::algorithmFailed, "No inside test of a piece was conclusive."};
        sideOfPiece[piece] = *pieceInside[piece] ? Side::inside : Side::outside;
    }
    forEach(faces.size(), [&](std::size_t f) {
        Face& face = faces[f];
        for (const auto v : face.v)
            if (!onCut[v]) {
                face.side = sideOfPiece[pieceOf[root[v]]];
                break;
            }
    });
    // What is left undecided, and every face that has a side from it, is of the band.
    const std::size_t firstCut = m_firstCut[side];
    const auto bandFaces = std::span(faces).subspan(firstCut);
    FacesByEdge cutFacesOfEdge;
    cutFacesOfEdge.reserve(std::size_t(std::ranges::count(bandFaces, Side::unknown, &Face::side)));
    for (std::size_t f = firstCut; f < faces.size(); ++f)
        if (const Face& face = faces[f]; face.side == Side::unknown)
            cutFacesOfEdge.add(face, f);
    if (cutFacesOfEdge.empty())
        return {};
    cutFacesOfEdge.sort();
    listen(reached);

    // Faces with every corner on the cut take the side of a neighbour across an edge that is not cut. The faces that
    // have a side and such a neighbour are found on all threads; a face that takes its side from a neighbour passes
    // it on at once, so it need not be one of them.
    const auto bordersUndecided = [&](const Face& face, int k) {
        return !face.isCut(k) && cutFacesOfEdge.contains(MESH::edge_key(face.v[k], face.v[(k + 1) % 3]));
    };
    std::vector<char> borders(bandFaces.size(), 0);
    forEach(bandFaces.size(), [&](std::size_t i) {
        const Face& face = bandFaces[i];
        borders[i] = face.side != Side::unknown &&
                     (bordersUndecided(face, 0) || bordersUndecided(face, 1) || bordersUndecided(face, 2));
    });
    for (std::size_t f = firstCut; f < faces.size(); ++f)
        if (borders[f - firstCut])
            for (int k = 0; k < 3; ++k) {
                if (!bordersUndecided(faces[f], k))
                    continue;
                std::vector<std::size_t> stack{f};
                while (!stack.empty()) {
                    const Face& from = faces[stack.back()];
                    stack.pop_back();
                    for (int j = 0; j < 3; ++j) {
                        if (from.isCut(j))
                            continue;
                        for (const auto& [key, next] :
                             cutFacesOfEdge.of(MESH::edge_key(from.v[j], from.v[(j + 1) % 3])))
                            if (faces[next].side == Side::unknown) {
                                faces[next].side = from.side;
                                stack.push_back(next);
                            }
                    }
                }
            }

    listen(reached);
    // What is left is enclosed by the cut: regions of faces joined across edges that are not cut, each on one side
    // or lying on the other surface. The exact centre of one face of each region decides.
    constexpr std::size_t none = SIZE_MAX;
    std::vector<std::vector<std::size_t>> facesOfRegion; // a few of each, the first found
    std::vector<std::size_t> bordering;                  // the first face of each region with an edge on the cut
    std::vector<std::pair<std::size_t, std::uint32_t>> enclosed; // every enclosed face and its region, as found
    for (std::size_t f = firstCut; f < faces.size(); ++f) {
        if (faces[f].side != Side::unknown)
            continue;
        const auto region = std::uint32_t(facesOfRegion.size());
        facesOfRegion.emplace_back();
        bordering.push_back(none);
        faces[f].side = Side::enclosed;
        enclosed.emplace_back(f, region);
        std::vector<std::size_t> stack{f};
        while (!stack.empty()) {
            const Face& from = faces[stack.back()];
            stack.pop_back();
            for (int j = 0; j < 3; ++j) {
                if (from.isCut(j))
                    continue;
                for (const auto& [key, next] : cutFacesOfEdge.of(MESH::edge_key(from.v[j], from.v[(j + 1) % 3])))
                    if (faces[next].side == Side::unknown) {
                        faces[next].side = Side::enclosed;
                        enclosed.emplace_back(next, region);
                        stack.push_back(next);
                    }
            }
        }
    }
    listen(reached);
    const EMesh& mine = m_parts[side].mesh;
    for (const auto& [face, region] : enclosed) {
        if (auto& list = facesOfRegion[region]; list.size() < 8)
            list.push_back(face);
        const Face& f = faces[face];
        if (f.cutEdges != 0)
            bordering[region] = std::min(bordering[region], face);
    }
    std::vector<Side> sideOfRegion(facesOfRegion.size(), Side::unknown);
    std::vector<std::size_t> offSurface;
    std::vector<std::vector<EK::Point_3>> regionCentres;
    for (std::size_t region = 0; region < facesOfRegion.size(); ++region) {
        auto& list = facesOfRegion[region];
        std::ranges::sort(list);
        std::optional<EK::Vector_3> on;
        const bool edged = bordering[region] != none;
        const std::size_t onFace = edged ? bordering[region] : list.front();
        if (edged)
            on = onSurface(side, faces[onFace]);
        if (on) {
            const auto p = cornersOf(mine, faces[onFace].cut);
            sideOfRegion[region] =
                CGAL::is_positive(CGAL::normal(p[0], p[1], p[2]) * *on) ? Side::onSame : Side::onOpposite;
            continue;
        }
        // Not on the other surface, so its inner points are on one side of it, but only as they are: the faces of a
        // region may be slivers between cut points a rounding apart, whose rounded centres lie across the other
        // surface. The centres come first; points off the centre follow, for when every centre's ray grazes the other
        // surface, as on its planes of symmetry, and the slow slanted rays would be the only way left.
        static constexpr int weights[][3] = {{1, 1, 1}, {2, 3, 4}, {4, 2, 3}, {3, 4, 2}};
        std::vector<EK::Point_3>& centres = regionCentres.emplace_back();
        for (const auto& w : weights)
            for (const auto face : list) {
                const auto q = cornersOf(mine, faces[face].cut);
                centres.push_back(CGAL::barycenter(q[0], w[0], q[1], w[1], q[2], w[2]));
            }
        offSurface.push_back(region);
    }
    const std::vector<std::optional<bool>> regionInside = containsEach(other, regionCentres, reached);
    for (std::size_t i = 0; i < offSurface.size(); ++i) {
        if (!regionInside[i])
            return {OUTCOME::algorithmFailed, "A face enclosed by the cut could not be classified."};
        sideOfRegion[offSurface[i]] = *regionInside[i] ? Side::inside : Side::outside;
    }
    for (const auto& [face, region] : enclosed)
        faces[face].side = sideOfRegion[region];
    return {};
}

void BandBoolean::assemble(RawMesh& result) {
    result.positions = std::move(m_numbering.positions);
    const bool colored = m_operands[0]->has_colors() || m_operands[1]->has_colors();
    const std::size_t vertices = m_numbering.onCut.size();
    std::vector<bool> colorSet(colored ? vertices : 0, false);
    if (colored) {
        result.colors.assign(4 * vertices, 0.5f);
        for (int side = 0; side < 2; ++side)
            if (m_operands[side]->has_colors())
                std::copy(m_operands[side]->colors.begin(), m_operands[side]->colors.end(),
                          result.colors.begin() + (side ? 4 * m_operands[0]->vertex_count() : 0));
    }
    const std::size_t own = m_operands[0]->vertex_count() + m_operands[1]->vertex_count();
    const bool flipSecond = m_type == QXI_PRECISE_BOOLEAN::SUBTRACT;
    // In the faces' order, on all threads: each block of faces counts those kept, then writes them where the blocks
    // before it end.
    constexpr std::size_t kBlock = 1 << 15;
    const std::size_t blocks[2] = {(m_faces[0].size() + kBlock - 1) / kBlock,
                                   (m_faces[1].size() + kBlock - 1) / kBlock};
    // The side of the i-th block, the first side's blocks first, and its faces.
    const auto blockAt = [&](std::size_t i) {
        const int side = i < blocks[0] ? 0 : 1;
        const std::size_t first = (side ? i - blocks[0] : i) * kBlock;
        return std::pair(side, std::span(m_faces[side]).subspan(first, std::min(kBlock, m_faces[side].size() - first)));
    };
    std::vector<std::size_t> firstOfBlock(blocks[0] + blocks[1] + 1, 0);
    tbb::parallel_for(std::size_t(0), blocks[0] + blocks[1], [&](std::size_t i) {
        const auto [side, faces] = blockAt(i);
        firstOfBlock[i + 1] = std::size_t(
            std::ranges::count_if(faces, [&](const Face& face) { return kept(face.side, side == 0, m_type); }));
    });
    std::partial_sum(firstOfBlock.begin(), firstOfBlock.end(), firstOfBlock.begin());
    resizeTouched(result.triangles, 3 * firstOfBlock.back());
    resizeTouched(result.groups, firstOfBlock.back());
    tbb::parallel_for(std::size_t(0), blocks[0] + blocks[1], [&](std::size_t i) {
        const auto [side, faces] = blockAt(i);
        const bool flip = side == 1 && flipSecond;
        const MESH& operand = *m_operands[side];
        std::size_t at = firstOfBlock[i];
        for (const Face& face : faces) {
            if (!kept(face.side, side == 0, m_type))
                continue;
            const std::uint32_t corners[3] = {face.v[0], flip ? face.v[2] : face.v[1], flip ? face.v[1] : face.v[2]};
            std::copy_n(corners, 3, result.triangles.begin() + std::ptrdiff_t(3 * at));
            result.groups[at++] = operand.groups[face.origin];
        }
    });
    if (!colored)
        return;
    // A made vertex takes its colour from the first face that uses it.
    for (int side = 0; side < 2; ++side) {
        const MESH& operand = *m_operands[side];
        if (!operand.has_colors())
            continue;
        for (const Face& face : m_faces[side]) {
            if (!kept(face.side, side == 0, m_type))
                continue;
            for (const auto v : face.v)
                if (v >= own && !colorSet[v]) {
                    const double* p = &result.positions[3 * std::size_t(v)];
                    const auto color = colorAt(operand, face.origin, {p[0], p[1], p[2]});
                    std::copy(color.begin(), color.end(), result.colors.begin() + 4 * std::size_t(v));
                    colorSet[v] = true;
                }
        }
    }
}

} // namespace

OUTCOME cutBand(const MESH& a, const MESH& b, QXI_PRECISE_BOOLEAN::e_boolean_type type, std::size_t tileFaces,
                PROGRESS_SPAN progress, RawMesh& result, StageClock& clock, tbb::task_group& freeing) {
    auto boolean = std::make_unique<BandBoolean>(a, b, type, tileFaces, progress, clock);
    const OUTCOME outcome = boolean->run(result);
    // The task group calls its tasks as constants.
    struct Release {
        mutable std::unique_ptr<BandBoolean> boolean;
        void operator()() const { boolean.reset(); }
    };
    freeing.run(Release{std::move(boolean)});
    return outcome;
}

} // namespace HBQ
