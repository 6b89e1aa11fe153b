/*
 * Builds triangle meshes in memory: three floats for each vertex, three vertex indices for each
 * triangle and one group number for each triangle. The generators start from an empty mesh and
 * append to it through two small helpers. Neighbouring triangles use the same vertex indices
 * instead of copies at equal positions, which is what closes the surface, and corners run
 * counter-clockwise seen from outside. The remaining functions take a mesh by value, change that
 * copy and return it, so their results can be passed straight on to one another.
 */
#include "Tests/Platform/MeshKit/Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace Shapes {
namespace {

void addVertex(HBQ::MESH& mesh, float x, float y, float z) {
    mesh.positions.insert(mesh.positions.end(), {x, y, z});
}

// The two arrays grow together: triangle t has its corners at 3t to 3t + 2 and its group at t.
void addTriangle(HBQ::MESH& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t group) {
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
    mesh.groups.push_back(group);
}

} // namespace

// Each of the six sides makes n x n squares of two triangles, 12 triangles and 8 vertices for n =
// 1. Sides share the vertices along their common edges through the index.
HBQ::MESH box(Point min, Point max, int n, std::uint32_t group) {
    HBQ::MESH mesh;
    // One vertex for each grid point on the surface, found by its integer coordinates.
    std::unordered_map<long, std::uint32_t> index;
    const auto vertex = [&](int i, int j, int k) {
        // Coordinates run from 0 to n inclusive, so n + 1 is the base that keeps keys distinct.
        // With n = 2, point (1, 2, 0) has the key (1 * 3 + 2) * 3 + 0 = 15.
        const long key = (long(i) * (n + 1) + j) * (n + 1) + k;
        // The vertex count, read before the vertex is added, is the index that the new vertex will
        // get. For a key already present it is ignored.
        const auto [found, isNew] = index.try_emplace(key, std::uint32_t(mesh.vertex_count()));
        if (isNew)
            addVertex(mesh, min[0] + (max[0] - min[0]) * i / n, min[1] + (max[1] - min[1]) * j / n,
                      min[2] + (max[2] - min[2]) * k / n);
        return found->second;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (const int end : {0, n}) {
            // The axes follow in cyclic order, so u cross v points along +axis: for axis 1, z
            // cross x is y.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (int a = 0; a < n; ++a)
                for (int b = 0; b < n; ++b) {
                    const auto at = [&](int da, int db) {
                        int c[3];
                        c[axis] = end;
                        c[u] = a + da;
                        c[v] = b + db;
                        return vertex(c[0], c[1], c[2]);
                    };
                    const std::uint32_t p = at(0, 0), q = at(1, 0), r = at(1, 1), s = at(0, 1);
                    // p, q, r, s run counter-clockwise seen from +axis, which is outside only at
                    // the far end. The near end reverses them.
                    if (end == n) {
                        addTriangle(mesh, p, q, r, group);
                        addTriangle(mesh, p, r, s, group);
                    } else {
                        addTriangle(mesh, p, r, q, group);
                        addTriangle(mesh, p, s, r, group);
                    }
                }
        }
    return mesh;
}

// Vertex 0 is the top pole, then come bands - 1 rings of 2 * bands vertices, then the bottom pole.
// There must be at least two bands, as both fans need a ring to stand on; with exactly two they
// share it and the loop between rings does not run.
HBQ::MESH sphere(Point centre, float radius, int bands, std::uint32_t group) {
    HBQ::MESH mesh;
    addVertex(mesh, centre[0], centre[1], centre[2] + radius);
    for (int i = 1; i < bands; ++i)
        for (int j = 0; j < 2 * bands; ++j) {
            const double theta = std::numbers::pi * i / bands, phi = std::numbers::pi * j / bands;
            addVertex(mesh, centre[0] + float(radius * std::sin(theta) * std::cos(phi)),
                      centre[1] + float(radius * std::sin(theta) * std::sin(phi)),
                      centre[2] + float(radius * std::cos(theta)));
        }
    addVertex(mesh, centre[0], centre[1], centre[2] - radius);
    const std::uint32_t last = std::uint32_t(mesh.vertex_count() - 1);
    // The modulo closes the ring: with 4 bands, ring(2, 8) is 1 + 8 + 0 = 9, the same vertex as
    // ring(2, 0).
    const auto ring = [&](int i, int j) { return std::uint32_t(1 + (i - 1) * 2 * bands + (j % (2 * bands))); };
    for (int j = 0; j < 2 * bands; ++j) {
        addTriangle(mesh, 0, ring(1, j), ring(1, j + 1), group);
        addTriangle(mesh, last, ring(bands - 1, j + 1), ring(bands - 1, j), group);
        for (int i = 1; i + 1 < bands; ++i) {
            addTriangle(mesh, ring(i, j), ring(i + 1, j), ring(i + 1, j + 1), group);
            addTriangle(mesh, ring(i, j), ring(i + 1, j + 1), ring(i, j + 1), group);
        }
    }
    return mesh;
}

// Vertices 0 and 1 are the centres of the caps. Each segment then adds a bottom vertex with an
// even index and the top one above it, so a + 1 is always above a. At least three segments are
// needed to enclose a volume.
HBQ::MESH cylinder(Point base, float radius, float height, int segments, std::uint32_t group) {
    HBQ::MESH mesh;
    addVertex(mesh, base[0], base[1], base[2]);
    addVertex(mesh, base[0], base[1], base[2] + height);
    for (int i = 0; i < segments; ++i) {
        const double angle = 2 * std::numbers::pi * i / segments;
        const float x = base[0] + float(radius * std::cos(angle)), y = base[1] + float(radius * std::sin(angle));
        addVertex(mesh, x, y, base[2]);
        addVertex(mesh, x, y, base[2] + height);
    }
    for (int i = 0; i < segments; ++i) {
        // The last strip returns to the first pair: with 256 segments, i = 255 gives a = 512 and b
        // = 2.
        const std::uint32_t a = 2 + 2 * i, b = 2 + 2 * ((i + 1) % segments);
        addTriangle(mesh, 0, b, a, group);
        addTriangle(mesh, 1, a + 1, b + 1, group);
        addTriangle(mesh, a, b, b + 1, group);
        addTriangle(mesh, a, b + 1, a + 1, group);
    }
    return mesh;
}

HBQ::MESH gyroid(Point min, Point max, float period, float spacing, float threshold) {
    int cells[3];
    for (int axis = 0; axis < 3; ++axis)
        cells[axis] = int(std::ceil((max[axis] - min[axis]) / spacing));
    // Solid where the field is negative: the gyroid's network within the box; the grid's outer layer is empty.
    const auto field = [&](int i, int j, int k) {
        // Because the outermost grid points count as outside, the surface closes before the grid
        // ends and leaves no open border.
        if (i <= 0 || j <= 0 || k <= 0 || i >= cells[0] || j >= cells[1] || k >= cells[2])
            return 1.0;
        const double w = 2 * std::numbers::pi / period;
        const double x = w * (min[0] + i * spacing), y = w * (min[1] + j * spacing), z = w * (min[2] + k * spacing);
        const double g = std::sin(x) * std::cos(y) + std::sin(y) * std::cos(z) + std::sin(z) * std::cos(x);
        // Negative where g lies between -threshold and threshold, a sheet around g = 0. With a
        // threshold of 0.5, g = -0.3 gives -0.2, solid, and g = 0.8 gives 0.3, empty.
        const double value = std::abs(g) - threshold;
        // An exact zero moves to the outside, so the ends of a cut edge have strictly opposite
        // signs.
        return value == 0 ? 1e-9 : value;
    };
    const auto position = [&](int i, int j, int k) {
        return std::array<double, 3>{min[0] + i * spacing, min[1] + j * spacing, min[2] + k * spacing};
    };
    HBQ::MESH mesh;
    std::unordered_map<std::uint64_t, std::uint32_t> onEdge;
    const auto key = [&](int i, int j, int k) { return (std::uint64_t(i) * (cells[1] + 1) + j) * (cells[2] + 1) + k; };
    // Gives the vertex where the surface crosses the grid edge from a to b, whose ends must lie on
    // different sides. The first tetrahedron to ask places it; those around the same edge get the
    // same index.
    const auto cut = [&](const std::array<int, 3>& a, const std::array<int, 3>& b) {
        std::uint64_t ka = key(a[0], a[1], a[2]), kb = key(b[0], b[1], b[2]);
        // Tetrahedra may name the edge from either end; sorting the ends gives both directions one
        // key.
        if (ka > kb)
            std::swap(ka, kb);
        const auto [found, isNew] = onEdge.try_emplace(ka * 0x9E3779B97F4A7C15ull ^ kb, 0);
        if (isNew) {
            found->second = std::uint32_t(mesh.vertex_count());
            const double fa = field(a[0], a[1], a[2]), fb = field(b[0], b[1], b[2]);
            // The zero of a straight line between the two values: -0.2 and 0.3 give t = 0.4. The
            // clamp keeps vertices away from the grid points, where cuts on several edges would
            // nearly coincide and leave triangles with almost no area.
            const double t = std::clamp(fa / (fa - fb), 0.05, 0.95);
            const auto pa = position(a[0], a[1], a[2]), pb = position(b[0], b[1], b[2]);
            addVertex(mesh, float(pa[0] + t * (pb[0] - pa[0])), float(pa[1] + t * (pb[1] - pa[1])),
                      float(pa[2] + t * (pb[2] - pa[2])));
        }
        return found->second;
    };
    // Six tetrahedra around the main diagonal of each cube; neighbours share their faces' diagonals.
    static constexpr int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                         {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // For example, a cube's face at i + 1 is split from corner 1 to 6, and the next cube splits
    // that same face from its corner 0 to 7, which are the same grid points.
    static constexpr int tetrahedra[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6},
                                             {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
    for (int i = 0; i < cells[0]; ++i)
        for (int j = 0; j < cells[1]; ++j)
            for (int k = 0; k < cells[2]; ++k)
                for (const auto& tetrahedron : tetrahedra) {
                    std::array<int, 3> p[4];
                    bool in[4];
                    int inside = 0;
                    for (int c = 0; c < 4; ++c) {
                        const auto& d = corner[tetrahedron[c]];
                        p[c] = {i + d[0], j + d[1], k + d[2]};
                        in[c] = field(p[c][0], p[c][1], p[c][2]) < 0;
                        inside += in[c];
                    }
                    if (inside == 0 || inside == 4)
                        continue;
                    std::vector<int> ins, outs;
                    for (int c = 0; c < 4; ++c)
                        (in[c] ? ins : outs).push_back(c);
                    std::vector<std::array<std::uint32_t, 3>> made;
                    // One corner is cut off from the other three, so the surface crosses the three
                    // edges that leave it, whichever side it is on.
                    if (ins.size() == 1 || outs.size() == 1) {
                        const auto& lone = ins.size() == 1 ? ins : outs;
                        const auto& rest = ins.size() == 1 ? outs : ins;
                        made.push_back(
                            {cut(p[lone[0]], p[rest[0]]), cut(p[lone[0]], p[rest[1]]), cut(p[lone[0]], p[rest[2]])});
                    } else {
                        // With two corners on each side, four edges are crossed. Consecutive cuts
                        // share a corner, so a, b, c, d go round the quadrilateral; another order
                        // could make it cross itself.
                        const std::uint32_t a = cut(p[ins[0]], p[outs[0]]), b = cut(p[ins[0]], p[outs[1]]),
                                            c = cut(p[ins[1]], p[outs[1]]), d = cut(p[ins[1]], p[outs[0]]);
                        made.push_back({a, b, c});
                        made.push_back({a, c, d});
                    }
                    // Each triangle faces from the inside corner to the outside one.
                    const auto from = position(p[ins[0]][0], p[ins[0]][1], p[ins[0]][2]);
                    const auto to = position(p[outs[0]][0], p[outs[0]][1], p[outs[0]][2]);
                    for (auto& t : made) {
                        const auto x = mesh.vertex(t[0]), y = mesh.vertex(t[1]), z = mesh.vertex(t[2]);
                        const double u[3] = {y[0] - x[0], y[1] - x[1], y[2] - x[2]};
                        const double v[3] = {z[0] - x[0], z[1] - x[1], z[2] - x[2]};
                        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                             u[0] * v[1] - u[1] * v[0]};
                        // The cross product n is the triangle's normal. A negative product with
                        // the direction outwards means that it faces into the solid, and
                        // exchanging two corners turns it.
                        if (n[0] * (to[0] - from[0]) + n[1] * (to[1] - from[1]) + n[2] * (to[2] - from[2]) < 0)
                            std::swap(t[1], t[2]);
                        addTriangle(mesh, t[0], t[1], t[2], 0);
                    }
                }
    return mesh;
}

// Only puts the meshes side by side: touching vertices are not merged, and group numbers are kept,
// so equal numbers in both become one group.
HBQ::MESH join(HBQ::MESH a, const HBQ::MESH& b) {
    // Must be read before b's positions are appended. If a has 8 vertices, b's triangle 0, 1, 2
    // becomes 8, 9, 10.
    const auto offset = std::uint32_t(a.vertex_count());
    a.positions.insert(a.positions.end(), b.positions.begin(), b.positions.end());
    for (const auto v : b.triangles)
        a.triangles.push_back(v + offset);
    a.groups.insert(a.groups.end(), b.groups.begin(), b.groups.end());
    if (a.has_colors() || b.has_colors()) {
        // Colours take four floats per vertex and must stay in step with the positions. This fills
        // in opaque white if a has none, so that b's colours start at b's first vertex; the last
        // resize does the same for b.
        a.colors.resize(4 * offset, 1.0f);
        a.colors.insert(a.colors.end(), b.colors.begin(), b.colors.end());
        a.colors.resize(4 * a.vertex_count(), 1.0f);
    }
    return a;
}

// Reversing the winding turns each normal, so (0, 1, 2) becomes (0, 2, 1); positions and groups
// stay as they are. A second call restores the mesh.
HBQ::MESH inverted(HBQ::MESH mesh) {
    for (std::size_t t = 0; t < mesh.get_triangle_count(); ++t)
        std::swap(mesh.triangles[3 * t + 1], mesh.triangles[3 * t + 2]);
    return mesh;
}

HBQ::MESH painted(HBQ::MESH mesh) {
    // Replaces earlier colours; without this the new ones would follow the old and belong to the
    // wrong vertices.
    mesh.colors.clear();
    for (std::size_t v = 0; v < mesh.vertex_count(); ++v) {
        // Half the sine or cosine plus a half stays within 0 to 1. Only x and y count: a vertex at
        // x = 0, y = 0 gets (0.5, 1, 0.25, 1) at any height.
        const auto p = mesh.vertex(std::uint32_t(v));
        mesh.colors.insert(mesh.colors.end(),
                           {0.5f + 0.5f * std::sin(p[0]), 0.5f + 0.5f * std::cos(p[1]), 0.25f, 1.0f});
    }
    return mesh;
}

} // namespace Shapes
