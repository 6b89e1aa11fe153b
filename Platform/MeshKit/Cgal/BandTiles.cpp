#include "Platform/MeshKit/Cgal/BandTiles.h"

#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace HBQ {

std::size_t Tiling::tileOf(double coordinate) const {
    return std::size_t(std::ranges::upper_bound(planes, coordinate) - planes.begin());
}

namespace {

/// The coordinates across `axis` that part the work of corefining both bands into `count` even shares. A triangle's
/// work grows with the triangles of the other band that meet it, and so with its share of its own band's area: a
/// body's long triangle meets hundreds of the lattice's small ones, and takes longer than all of them together,
/// while each of those meets one or two of its. So each triangle weighs one, and the other band's count times its
/// share of the area besides, spread along its extent across the axis.
std::vector<double> workQuantiles(const MESH* const operands[2], const std::vector<std::uint32_t> bands[2], int axis,
                                  std::size_t count) {
    struct Mass {
        double coordinate;
        double weight;
    };
    std::vector<double> areas[2];
    double totals[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        const MESH& operand = *operands[side];
        areas[side].resize(bands[side].size());
        tbb::parallel_for(std::size_t(0), bands[side].size(), [&](std::size_t i) {
            const auto c = operand.triangle(bands[side][i]);
            const auto p = operand.vertex(c[0]), q = operand.vertex(c[1]), r = operand.vertex(c[2]);
            const double u[3] = {double(q[0]) - p[0], double(q[1]) - p[1], double(q[2]) - p[2]};
            const double v[3] = {double(r[0]) - p[0], double(r[1]) - p[1], double(r[2]) - p[2]};
            areas[side][i] =
                std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
        });
        for (const double area : areas[side])
            totals[side] += area;
    }
    // A triangle that weighs more than one is spread over as many points as it weighs, up to this many.
    constexpr double kMostPoints = 64;
    std::vector<Mass> masses;
    masses.reserve(bands[0].size() + bands[1].size());
    for (int side = 0; side < 2; ++side) {
        const MESH& operand = *operands[side];
        const double others = double(bands[1 - side].size());
        for (std::size_t i = 0; i < bands[side].size(); ++i) {
            const double weight = 1 + (totals[side] > 0 ? others * areas[side][i] / totals[side] : 0);
            double low = std::numeric_limits<double>::infinity(), high = -low;
            for (const auto v : operand.triangle(bands[side][i])) {
                low = std::min(low, double(operand.vertex(v)[axis]));
                high = std::max(high, double(operand.vertex(v)[axis]));
            }
            const double points = std::min(kMostPoints, std::ceil(weight));
            for (double k = 0; k < points; ++k)
                masses.push_back({low + (high - low) * (k + 0.5) / points, weight / points});
        }
    }
    tbb::parallel_sort(masses.begin(), masses.end(),
                       [](const Mass& a, const Mass& b) { return a.coordinate < b.coordinate; });
    double total = 0;
    for (const Mass& mass : masses)
        total += mass.weight;
    std::vector<double> quantiles;
    double reached = 0;
    auto mass = masses.begin();
    for (std::size_t k = 1; k < count; ++k) {
        while (mass + 1 < masses.end() && reached + mass->weight < total * double(k) / double(count))
            reached += (mass++)->weight;
        quantiles.push_back(mass->coordinate);
    }
    return quantiles;
}

} // namespace

Tiling tilingOf(const MESH* const operands[2], const std::vector<std::uint32_t> bands[2],
                const std::vector<std::uint32_t> wholeBands[2], std::size_t facesPerTile) {
    Tiling tiling;
    const std::size_t faces = bands[0].size() + bands[1].size();
    const std::size_t count = facesPerTile == 0 ? 0 : faces / facesPerTile;
    if (count < 2)
        return tiling;
    // The axis along which the thinnest of the tiles would be widest: where much of the band lies on a plane, as
    // along a body's flat cap, tiles across the plane would not part its triangles, however thin.
    std::vector<double> firsts[3];
    for (int axis = 0; axis < 3; ++axis) {
        firsts[axis].reserve(faces);
        for (int side = 0; side < 2; ++side)
            for (const auto t : bands[side])
                firsts[axis].push_back(operands[side]->vertex(operands[side]->triangle(t)[0])[axis]);
    }
    double thinnest[3];
    tbb::parallel_for(0, 3, [&](int axis) {
        auto& coordinates = firsts[axis];
        std::ranges::sort(coordinates);
        thinnest[axis] = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < count; ++k)
            thinnest[axis] = std::min(thinnest[axis], coordinates[std::min(faces - 1, (k + 1) * faces / count)] -
                                                          coordinates[k * faces / count]);
    });
    tiling.axis = int(std::ranges::max_element(thinnest) - thinnest);

    std::vector<double> corners;
    corners.reserve(3 * (wholeBands[0].size() + wholeBands[1].size()));
    for (int side = 0; side < 2; ++side)
        for (const auto t : wholeBands[side])
            for (const auto v : operands[side]->triangle(t))
                corners.push_back(operands[side]->vertex(v)[tiling.axis]);
    tbb::parallel_sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    if (corners.size() < 2)
        return tiling;
    // Near each quantile of the work, the widest of a few gaps, so that the pieces cut off at a corner are not slivers.
    const std::vector<double> quantiles = workQuantiles(operands, bands, tiling.axis, count);
    constexpr std::ptrdiff_t kNear = 16;
    for (std::size_t k = 1; k < count; ++k) {
        const double quantile = quantiles[k - 1];
        const auto at = std::ranges::lower_bound(corners, quantile) - corners.begin();
        const std::ptrdiff_t first = std::max<std::ptrdiff_t>(0, at - kNear);
        const std::ptrdiff_t last = std::min<std::ptrdiff_t>(std::ptrdiff_t(corners.size()) - 2, at + kNear);
        std::ptrdiff_t widest = -1;
        for (std::ptrdiff_t i = first; i <= last; ++i)
            if (widest < 0 || corners[i + 1] - corners[i] > corners[widest + 1] - corners[widest])
                widest = i;
        if (widest < 0)
            continue;
        const double below = corners[widest], above = corners[widest + 1];
        double plane = below + (above - below) / 2;
        if (const float rounded = float(plane); below < rounded && rounded < above)
            plane = rounded;
        if (below < plane && plane < above && (tiling.planes.empty() || plane > tiling.planes.back()))
            tiling.planes.push_back(plane);
    }
    return tiling;
}

namespace {

/// The point where the edge from `u` to `w` crosses the plane: on it exactly, whichever way the edge is given.
EK::Point_3 crossing(const MESH& operand, std::uint32_t u, std::uint32_t w, int axis, double plane) {
    if (u > w)
        std::swap(u, w);
    const auto a = operand.vertex(u), b = operand.vertex(w);
    const EK::FT t = (EK::FT(plane) - a[axis]) / (EK::FT(b[axis]) - a[axis]);
    EK::FT p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = i == axis ? EK::FT(plane) : EK::FT(a[i]) + t * (EK::FT(b[i]) - a[i]);
    return {p[0], p[1], p[2]};
}

} // namespace

TiledBand tiledBand(const MESH& operand, std::span<const std::uint32_t> band, const Tiling& tiling) {
    TiledBand tiled;
    tiled.pieces.resize(tiling.count());
    tiled.origins.resize(tiling.count());
    const auto own = std::uint32_t(operand.vertex_count());
    const auto coordinate = [&](std::uint32_t v) { return double(operand.vertex(v)[tiling.axis]); };
    // The points of each edge that crosses a plane, one for each plane from the lowest it crosses, and how many of
    // the band's triangles have the edge.
    struct Crossed {
        std::uint32_t first = 0, users = 0, count = 0;
    };
    std::unordered_map<std::uint64_t, Crossed> crossed;
    struct Boundary {
        std::uint32_t id;
        std::size_t low, high; ///< the tiles that it is a corner of
    };
    std::vector<Boundary> boundary;
    std::vector<std::uint32_t> polygon;
    for (const auto t : band) {
        const auto c = operand.triangle(t);
        const std::size_t tiles[3] = {tiling.tileOf(coordinate(c[0])), tiling.tileOf(coordinate(c[1])),
                                      tiling.tileOf(coordinate(c[2]))};
        if (tiles[0] == tiles[1] && tiles[1] == tiles[2]) {
            tiled.pieces[tiles[0]].push_back(c);
            tiled.origins[tiles[0]].push_back(t);
            continue;
        }
        // The triangle's boundary, each corner followed by the points on its edge to the next.
        boundary.clear();
        for (int k = 0; k < 3; ++k) {
            boundary.push_back({c[k], tiles[k], tiles[k]});
            const std::uint32_t u = c[k], w = c[(k + 1) % 3];
            const std::size_t from = tiles[k], to = tiles[(k + 1) % 3];
            if (from == to)
                continue;
            const std::size_t lowest = std::min(from, to), highest = std::max(from, to);
            auto [found, isNew] = crossed.try_emplace(MESH::edge_key(u, w));
            Crossed& edge = found->second;
            if (isNew) {
                edge = {std::uint32_t(tiled.points.size()), 0, std::uint32_t(highest - lowest)};
                for (std::size_t plane = lowest; plane < highest; ++plane)
                    tiled.points.push_back(crossing(operand, u, w, tiling.axis, tiling.planes[plane]));
            }
            ++edge.users;
            for (std::uint32_t i = 0; i < edge.count; ++i) {
                const std::size_t plane = from < to ? lowest + i : highest - 1 - i;
                boundary.push_back({own + edge.first + std::uint32_t(plane - lowest), plane, plane + 1});
            }
        }
        // The piece in each tile is convex, and no three of its corners are on a line: a fan of it from its first.
        const std::size_t first = std::min({tiles[0], tiles[1], tiles[2]});
        const std::size_t last = std::max({tiles[0], tiles[1], tiles[2]});
        for (std::size_t tile = first; tile <= last; ++tile) {
            polygon.clear();
            for (const Boundary& b : boundary)
                if (b.low == tile || b.high == tile)
                    polygon.push_back(b.id);
            for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
                tiled.pieces[tile].push_back({polygon[0], polygon[i], polygon[i + 1]});
                tiled.origins[tile].push_back(t);
            }
        }
    }
    for (const auto& [key, edge] : crossed) {
        if (edge.users != 1)
            continue;
        const auto lower = std::uint32_t(key >> 32), higher = std::uint32_t(key);
        std::vector<std::uint32_t>& points = tiled.onRim[key];
        for (std::uint32_t i = 0; i < edge.count; ++i)
            points.push_back(edge.first + i);
        if (coordinate(lower) > coordinate(higher))
            std::ranges::reverse(points);
    }
    return tiled;
}

std::optional<Seams> sewTiles(const ExactPart (&parts)[2], const Tiling& tiling,
                              std::unordered_map<std::uint32_t, std::size_t>* const nodeOfVertex[2]) {
    // The vertices that lie on a plane: made ones on the border of a tile.
    struct OnPlane {
        std::size_t plane;
        int side;
        VD vertex;
    };
    std::vector<OnPlane> onPlane;
    for (int side = 0; side < 2; ++side) {
        const EMesh& mesh = parts[side].mesh;
        for (const VD v : mesh.vertices()) {
            if (parts[side].original[v] != ExactPart::kMade || !mesh.is_border(v))
                continue;
            const EK::FT& x = mesh.point(v).cartesian(tiling.axis);
            const auto [low, high] = CGAL::to_interval(x);
            for (auto plane = std::ranges::lower_bound(tiling.planes, low);
                 plane != tiling.planes.end() && *plane <= high; ++plane)
                if (x == *plane) {
                    onPlane.push_back({std::size_t(plane - tiling.planes.begin()), side, v});
                    break;
                }
        }
    }
    const auto pointOf = [&](const OnPlane& p) -> const EK::Point_3& { return parts[p.side].mesh.point(p.vertex); };
    std::ranges::sort(onPlane, [&](const OnPlane& a, const OnPlane& b) {
        if (a.plane != b.plane)
            return a.plane < b.plane;
        return CGAL::compare_xyz(pointOf(a), pointOf(b)) == CGAL::SMALLER;
    });

    Seams seams;
    std::unordered_map<std::uint32_t, std::pair<std::size_t, std::uint32_t>> groupOf[2]; // its plane and group
    std::uint32_t groups = 0;
    for (std::size_t begin = 0; begin < onPlane.size(); ++groups) {
        std::size_t end = begin + 1;
        while (end < onPlane.size() && onPlane[end].plane == onPlane[begin].plane &&
               pointOf(onPlane[end]) == pointOf(onPlane[begin]))
            ++end;
        std::size_t least = SIZE_MAX, nodes = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const auto& map = *nodeOfVertex[onPlane[i].side];
            if (const auto node = map.find(std::uint32_t(onPlane[i].vertex)); node != map.end()) {
                least = std::min(least, node->second);
                ++nodes;
            }
        }
        if (nodes != 0 && nodes != end - begin)
            return std::nullopt;
        for (std::size_t i = begin; i < end; ++i) {
            const auto vertex = std::uint32_t(onPlane[i].vertex);
            groupOf[onPlane[i].side][vertex] = {onPlane[i].plane, groups};
            if (nodes != 0)
                (*nodeOfVertex[onPlane[i].side])[vertex] = least;
            else
                seams.pointOf[onPlane[i].side][vertex] = std::uint32_t(seams.pointCount);
        }
        seams.pointCount += nodes == 0;
        begin = end;
    }

    // Every border edge along a plane has its twin, the other way round, in the tile across the plane.
    std::vector<std::tuple<int, std::uint32_t, std::uint32_t, bool>> alongPlanes;
    for (int side = 0; side < 2; ++side) {
        const EMesh& mesh = parts[side].mesh;
        for (const auto h : mesh.halfedges()) {
            if (!mesh.is_border(h))
                continue;
            const auto from = groupOf[side].find(std::uint32_t(mesh.source(h)));
            const auto to = groupOf[side].find(std::uint32_t(mesh.target(h)));
            if (from == groupOf[side].end() || to == groupOf[side].end() || from->second.first != to->second.first)
                continue;
            const std::uint32_t a = from->second.second, b = to->second.second;
            alongPlanes.emplace_back(side, std::min(a, b), std::max(a, b), a < b);
        }
    }
    std::ranges::sort(alongPlanes);
    if (alongPlanes.size() % 2 != 0)
        return std::nullopt;
    for (std::size_t i = 0; i < alongPlanes.size(); i += 2) {
        const auto& [side, a, b, up] = alongPlanes[i];
        const auto& [twinSide, twinA, twinB, twinUp] = alongPlanes[i + 1];
        if (side != twinSide || a != twinA || b != twinB || up == twinUp ||
            (i + 2 < alongPlanes.size() && std::get<0>(alongPlanes[i + 2]) == side &&
             std::get<1>(alongPlanes[i + 2]) == a && std::get<2>(alongPlanes[i + 2]) == b))
            return std::nullopt;
    }
    return seams;
}

void triangulateWithEdgePoints(const std::array<std::uint32_t, 3>& corners,
                               const std::array<std::vector<std::uint32_t>, 3>& along,
                               std::vector<std::array<std::uint32_t, 3>>& triangles) {
    const auto k =
        std::size_t(std::ranges::find_if(along, [](const auto& points) { return !points.empty(); }) - along.begin());
    if (k == 3) {
        triangles.push_back(corners);
        return;
    }
    // The edge from a to b holds points: a fan from c across them. Of its triangles, the first has the edge from c
    // to a and the last the edge from b to c; where those hold points too, each is a fan from its point on ab.
    const std::uint32_t a = corners[k], b = corners[(k + 1) % 3], c = corners[(k + 2) % 3];
    const auto& onAB = along[k];
    const auto& onBC = along[(k + 1) % 3];
    const auto& onCA = along[(k + 2) % 3];
    const auto fan = [&](std::uint32_t centre, std::uint32_t from, const std::vector<std::uint32_t>& between,
                         std::uint32_t to) {
        std::uint32_t previous = from;
        for (const auto p : between) {
            triangles.push_back({centre, previous, p});
            previous = p;
        }
        triangles.push_back({centre, previous, to});
    };
    fan(onAB.front(), c, onCA, a);
    for (std::size_t i = 0; i + 1 < onAB.size(); ++i)
        triangles.push_back({onAB[i], onAB[i + 1], c});
    fan(onAB.back(), b, onBC, c);
}

} // namespace HBQ
