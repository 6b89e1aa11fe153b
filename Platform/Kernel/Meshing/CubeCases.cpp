// The marching-cubes table, made once from a rule instead of written out: for each set of inside corners, the
// segments that each face's corners call for are joined into loops about the inside corners, and each loop is filled
// by the fan that keeps off the cube's faces and has the fattest thinnest triangle.
#include "Platform/Kernel/Meshing/CubeCases.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace orusdk {
namespace {

constexpr int kNoEdge = -1;

/// The cube's twelve edges, numbered by axis and then by their lower corner.
struct Edges {
    std::array<CubeEdge, 12> edges{};
    std::array<std::array<int, 8>, 8> between{}; ///< The edge between two corners, or kNoEdge.

    Edges() {
        for (auto& row : between)
            row.fill(kNoEdge);
        int n = 0;
        for (int axis = 0; axis < 3; ++axis)
            for (int lower = 0; lower < 8; ++lower)
                if (!(lower >> axis & 1)) {
                    const int upper = lower | 1 << axis;
                    edges[n] = {std::uint8_t(lower), std::uint8_t(1 << axis)};
                    between[lower][upper] = between[upper][lower] = n++;
                }
    }

    /// Where the edge meets the surface when its ends lie equally far from it.
    std::array<double, 3> middle(int e) const {
        std::array<double, 3> p{};
        for (int axis = 0; axis < 3; ++axis)
            p[axis] = (edges[e].lower >> axis & 1) + (edges[e].offset >> axis & 1) * 0.5;
        return p;
    }

    /// Whether two edges lie on one face: a segment between their crossings would run in that face.
    bool shareAFace(int a, int b) const {
        for (int axis = 0; axis < 3; ++axis) {
            const int bit = 1 << axis;
            if ((edges[a].offset | edges[b].offset) & bit)
                continue; // one of them runs across this axis, so no face normal to it holds both
            if ((edges[a].lower & bit) == (edges[b].lower & bit))
                return true;
        }
        return false;
    }
};

const Edges& edges() {
    static const Edges all;
    return all;
}

/// Each face's corners in the order that runs anticlockwise seen from outside the cube.
std::array<std::array<int, 4>, 6> faceCycles() {
    std::array<std::array<int, 4>, 6> faces{};
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            const int u = 1 << (axis + 1) % 3, v = 1 << (axis + 2) % 3, base = side << axis;
            // Along u and then v turns about +axis, which faces outwards on the upper side.
            std::array<int, 4> cycle{base, base | u, base | u | v, base | v};
            if (side == 0)
                std::swap(cycle[1], cycle[3]);
            faces[2 * axis + side] = cycle;
        }
    return faces;
}

using Point = std::array<double, 3>;

Point minus(const Point& a, const Point& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Point cross(const Point& a, const Point& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Point& a, const Point& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

/// How far a triangle is from having no area: twice its area over the square of its longest side.
double shapeOf(const Point& a, const Point& b, const Point& c) {
    const Point n = cross(minus(b, a), minus(c, a));
    const double longest =
        std::max({dot(minus(b, a), minus(b, a)), dot(minus(c, b), minus(c, b)), dot(minus(a, c), minus(a, c))});
    return std::sqrt(dot(n, n)) / longest;
}

/// Triangulates a loop of crossings, given anticlockwise seen from outside, as a fan from one of its corners: the one
/// whose fan has no segment along a face of the cube (where the neighbour's surface could run too), and whose
/// thinnest triangle is the fattest.
void triangulate(const std::vector<int>& loop, std::vector<CubeEdge>& corners) {
    const Edges& all = edges();
    const int n = int(loop.size());
    int best = -1;
    double bestShape = -1;
    for (int apex = 0; apex < n; ++apex) {
        const auto at = [&](int k) { return loop[(apex + k) % n]; };
        bool alongAFace = false;
        double shape = std::numeric_limits<double>::infinity();
        for (int k = 2; k + 1 < n; ++k)
            alongAFace = alongAFace || all.shareAFace(at(0), at(k));
        for (int k = 1; k + 1 < n; ++k)
            shape = std::min(shape, shapeOf(all.middle(at(0)), all.middle(at(k)), all.middle(at(k + 1))));
        if (!alongAFace && shape > bestShape) {
            best = apex;
            bestShape = shape;
        }
    }
    if (best < 0)
        throw std::logic_error("A loop of crossings has no fan that stays off the cube's faces.");
    for (int k = 1; k + 1 < n; ++k)
        for (int corner : {0, k, k + 1})
            corners.push_back(all.edges[loop[(best + corner) % n]]);
}

std::vector<CubeEdge> makeCase(int inside) {
    const Edges& all = edges();
    const auto isInside = [&](int corner) { return (inside >> corner & 1) != 0; };
    // On each face, a segment parts each run of inside corners from the rest. Seen from outside, it goes from the
    // crossing after the run to the crossing before it; the neighbour sees the face from the other side and runs the
    // same segment the other way, so every crossing is left on one of its faces and reached on the other.
    std::array<int, 12> next;
    next.fill(kNoEdge);
    for (const auto& face : faceCycles())
        for (int first = 0; first < 4; ++first) {
            if (!isInside(face[first]) || isInside(face[(first + 3) % 4]))
                continue;
            int last = first;
            while (isInside(face[(last + 1) % 4]))
                last = (last + 1) % 4;
            const int after = all.between[face[last]][face[(last + 1) % 4]];
            const int before = all.between[face[(first + 3) % 4]][face[first]];
            next[after] = before;
        }
    std::vector<CubeEdge> corners;
    std::array<bool, 12> done{};
    for (int start = 0; start < 12; ++start) {
        if (next[start] == kNoEdge || done[start])
            continue;
        // The segments turn about the inside corners, so the loop is reversed to face away from them.
        std::vector<int> loop;
        for (int e = start; !done[e]; e = next[e]) {
            done[e] = true;
            loop.insert(loop.begin(), e);
        }
        triangulate(loop, corners);
    }
    return corners;
}

std::array<std::vector<CubeEdge>, 256> makeCubeCases() {
    std::array<std::vector<CubeEdge>, 256> cubes;
    for (int inside = 0; inside < 256; ++inside)
        cubes[inside] = makeCase(inside);
    return cubes;
}

} // namespace

const std::array<std::vector<CubeEdge>, 256>& cubeCases() {
    static const auto cubes = makeCubeCases();
    return cubes;
}

} // namespace orusdk
