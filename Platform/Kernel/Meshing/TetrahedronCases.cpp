/*
 * Builds three tables, each on first use and from the one before: the tetrahedra of a cube, the
 * triangles for each tetrahedron and set of inside corners, and those triangles gathered for each
 * corner set of a whole cube. The tetrahedra are first made positive, and only even reorderings of
 * their corners are used afterwards, so a fixed order of edges gives triangles that face outwards.
 */
#include "Platform/Kernel/Meshing/TetrahedronCases.h"

#include <algorithm>

namespace orusdk {
namespace {

using Corners = std::array<std::uint8_t, 4>;

// Six times the signed volume, which is 1 or -1 for the tetrahedra here. {0, 1, 5, 7} gives -1, so
// makeTetrahedra() turns it into {0, 1, 7, 5}.
int determinantSign(const Corners& t) {
    const auto at = [](std::uint8_t c) { return std::array<int, 3>{c & 1, (c >> 1) & 1, (c >> 2) & 1}; };
    const auto p = at(t[0]), a = at(t[1]), b = at(t[2]), c = at(t[3]);
    const int u[3] = {a[0] - p[0], a[1] - p[1], a[2] - p[2]};
    const int v[3] = {b[0] - p[0], b[1] - p[1], b[2] - p[2]};
    const int w[3] = {c[0] - p[0], c[1] - p[1], c[2] - p[2]};
    return u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) + u[2] * (v[0] * w[1] - v[1] * w[0]);
}

std::array<Corners, 6> makeTetrahedra() {
    // One for each order of the axes, from corner 0 to corner 7.
    std::array<Corners, 6> tetrahedra{
        {{0, 1, 3, 7}, {0, 1, 5, 7}, {0, 2, 3, 7}, {0, 2, 6, 7}, {0, 4, 5, 7}, {0, 4, 6, 7}}};
    for (Corners& t : tetrahedra)
        if (determinantSign(t) < 0)
            std::swap(t[2], t[3]);
    return tetrahedra;
}

TetrahedronEdge edgeBetween(std::uint8_t a, std::uint8_t b) {
    // The arguments may come in either order, as the swap can leave corner 7 before another: 7 and
    // 5 give lower 5, offset 2.
    const std::uint8_t lower = (a & b) == a ? a : b;
    return {lower, std::uint8_t(a ^ b)};
}

/// The orders of four corners that keep the tetrahedron's orientation.
std::vector<std::array<int, 4>> evenPermutations() {
    std::vector<std::array<int, 4>> even;
    // next_permutation reaches all 24 orders only from the sorted one; 12 are even.
    std::array<int, 4> p{0, 1, 2, 3};
    do {
        int inversions = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                inversions += p[i] > p[j];
        if (inversions % 2 == 0)
            even.push_back(p);
    } while (std::next_permutation(p.begin(), p.end()));
    return even;
}

TetrahedronCases makeCases() {
    TetrahedronCases cases;
    const auto even = evenPermutations();
    for (int t = 0; t < 6; ++t) {
        const Corners& corners = cubeTetrahedra()[t];
        const auto edge = [&](int i, int j) { return edgeBetween(corners[i], corners[j]); };
        // Masks 0 and 15 have no crossings and stay empty.
        for (int mask = 1; mask < 15; ++mask) {
            const auto inside = [&](int k) { return (mask >> k & 1) != 0; };
            const int count = inside(0) + inside(1) + inside(2) + inside(3);
            auto& triangles = cases[t][mask];
            for (const auto& p : even) {
                // With corner p[0] alone on its side, the triangle across p[1], p[2], p[3] faces away from it.
                if (count == 1 && inside(p[0])) {
                    // The first match is enough: the other even orders with this p[0] only rotate
                    // the same triangle.
                    triangles.push_back({{edge(p[0], p[1]), edge(p[0], p[2]), edge(p[0], p[3])}});
                    break;
                }
                if (count == 3 && !inside(p[0])) {
                    // The last two edges are swapped, so that the triangle faces p[0], the one
                    // outside corner.
                    triangles.push_back({{edge(p[0], p[1]), edge(p[0], p[3]), edge(p[0], p[2])}});
                    break;
                }
                // Inside p[0] and p[1], outside p[2] and p[3]: the quad across them faces the outside pair.
                if (count == 2 && inside(p[0]) && inside(p[1])) {
                    const auto ac = edge(p[0], p[2]), ad = edge(p[0], p[3]), bd = edge(p[1], p[3]),
                               bc = edge(p[1], p[2]);
                    // Neighbours in the order ac, ad, bd, bc share a corner, so this runs round
                    // the quad, which is split from ac to bd.
                    triangles.push_back({{ac, ad, bd}});
                    triangles.push_back({{ac, bd, bc}});
                    break;
                }
            }
        }
    }
    return cases;
}

std::array<std::vector<TetrahedronEdge>, 256> makeCubeCases() {
    std::array<std::vector<TetrahedronEdge>, 256> cubes;
    for (int inside = 0; inside < 256; ++inside)
        for (int t = 0; t < 6; ++t) {
            int mask = 0;
            // With only corner 1 inside, {0, 1, 3, 7} and {0, 1, 7, 5} get mask 2 and the other
            // four mask 0: two triangles, six entries.
            for (int k = 0; k < 4; ++k)
                mask |= (inside >> cubeTetrahedra()[t][k] & 1) << k;
            for (const TetrahedronTriangle& triangle : tetrahedronCases()[t][mask])
                cubes[inside].insert(cubes[inside].end(), triangle.edges.begin(), triangle.edges.end());
        }
    return cubes;
}

} // namespace

const std::array<std::vector<TetrahedronEdge>, 256>& cubeCases() {
    static const auto cubes = makeCubeCases();
    return cubes;
}

const std::array<std::array<std::uint8_t, 4>, 6>& cubeTetrahedra() {
    static const auto tetrahedra = makeTetrahedra();
    return tetrahedra;
}

const TetrahedronCases& tetrahedronCases() {
    static const TetrahedronCases cases = makeCases();
    return cases;
}

} // namespace orusdk
