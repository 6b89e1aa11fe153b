// Faceting a whole solid: the library's mesh of it, welded into one triangle mesh, refined where its facets are longer
// or more elongated than asked, and reported face by face.
#include "Platform/Modeller/Private/BodyShape.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace {

constexpr int none = -1;
/// Across a side that more than two triangles share, or two that run it the same way: splitting or flipping it would
/// tear the mesh, so it is left alone.
constexpr int unsplittable = -2;

// The bounds of refinement, as the faceter's header gives them.
constexpr double shortestSplitShareOfTolerance = 0.1;
/// Below this share of the largest coordinate, `float` barely tells an edge's ends apart.
constexpr double shortestSplitShareOfExtent = 1e-5;
constexpr std::size_t growthFactor = 8;
/// Below this, new points and flips do not always settle: each brings triangles that need more.
constexpr double leastAspectRatio = 3.0;
constexpr std::size_t leastTriangleBudget = 1'000'000;
/// A bound on the flips around one new point, which restoring the shape there takes a few of.
constexpr int flipsAroundAPoint = 64;

/// Where a side of a triangle runs along an edge of the solid: which face's use of the edge, and the edge curve's
/// parameters at the side's first and second corner.
struct EdgeSpan {
    int use = none;
    double from = 0, to = 0;
};

struct Triangle {
    std::array<int, 3> vertices;   ///< welded, one for each point of the solid; counterclockwise seen from outside
    std::array<int, 3> corners;    ///< the face's own vertices, each with its UV
    std::array<int, 3> neighbours; ///< across side i, which runs from corner i to corner i + 1
    std::array<EdgeSpan, 3> spans;
    int face;
};

/// A vertex of one face: a point of the solid, with its UV on that face. Across a seam or at a pole, one point has
/// several.
struct Corner {
    int vertex;
    gp_Pnt2d uv;
};

struct Face {
    TopoDS_Face shape;
    bool meshed = false;
    bool hasUV = false;
    bool planar = false;
    Handle(Geom_Surface) surface;
    gp_Trsf surfacePlacement;
    std::vector<Corner> corners;
};

/// A face's use of an edge: the edge, and its curve in the face's UV. A face uses its seam twice.
struct EdgeUse {
    int edge;
    Handle(Geom2d_Curve) curve;
};

struct Edge {
    Handle(Geom_Curve) curve; ///< null for an edge known only by its curves on faces
    gp_Trsf placement;
};

std::uint64_t vertexKey(int vertex) {
    return 1ull << 62 | std::uint64_t(vertex);
}

std::uint64_t edgeNodeKey(int edge, int node) {
    return 2ull << 62 | std::uint64_t(edge) << 32 | std::uint64_t(node);
}

std::uint64_t pairKey(int a, int b) {
    return std::uint64_t(std::uint32_t(a)) << 32 | std::uint32_t(b);
}

/// Twice the signed area of a triangle in UV.
double orientation(const gp_Pnt2d& a, const gp_Pnt2d& b, const gp_Pnt2d& c) {
    return (b.XY() - a.XY()).Crossed(c.XY() - a.XY());
}

double angleAt(const gp_XYZ& corner, const gp_XYZ& a, const gp_XYZ& b) {
    const gp_XYZ u = a - corner, v = b - corner;
    return std::atan2(u.Crossed(v).Modulus(), u.Dot(v));
}

void normalise(double (&vector)[3]) {
    const double length = std::hypot(vector[0], vector[1], vector[2]);
    if (length > 0)
        for (double& component : vector)
            component /= length;
}

/// At a pole the surface has no normal; the facets around the vertex give one.
void normalsFromFacets(std::vector<JVQ_FACET_VERTEX>& vertices, const std::vector<std::array<int, 3>>& triangles) {
    std::vector<std::array<double, 3>> sums(vertices.size());
    for (const auto& triangle : triangles) {
        const auto& a = vertices[triangle[0]].position;
        const auto& b = vertices[triangle[1]].position;
        const auto& c = vertices[triangle[2]].position;
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        for (const int corner : triangle)
            for (int axis = 0; axis < 3; ++axis)
                sums[corner][axis] += n[axis];
    }
    for (std::size_t vertex = 0; vertex < vertices.size(); ++vertex) {
        auto& normal = vertices[vertex].normal;
        if (normal[0] == 0 && normal[1] == 0 && normal[2] == 0) {
            std::copy(sums[vertex].begin(), sums[vertex].end(), normal);
            normalise(normal);
        }
    }
}

/// Whether two corners meet once narrowed to `float`, where every mesh of ours lives.
bool collapses(const std::vector<JVQ_FACET_VERTEX>& vertices, const std::array<int, 3>& triangle) {
    const auto same = [&](int a, int b) {
        for (int axis = 0; axis < 3; ++axis)
            if (float(vertices[a].position[axis]) != float(vertices[b].position[axis]))
                return false;
        return true;
    };
    return same(triangle[0], triangle[1]) || same(triangle[1], triangle[2]) || same(triangle[2], triangle[0]);
}

/// The edge's curve in the face's UV that runs through the nodes of the polygon. A seam has two, which the library
/// does not pair with its two polygons by the edge's orientation: the nearer to the polygon's first node is the one.
Handle(Geom2d_Curve) curveOnFace(const TopoDS_Edge& edge, const TopoDS_Face& face,
                                 const Poly_Triangulation& triangulation, const Poly_PolygonOnTriangulation& polygon) {
    double first, last;
    Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, first, last);
    if (!BRep_Tool::IsClosed(edge, face) || !triangulation.HasUVNodes() || curve.IsNull())
        return curve;
    const Handle(Geom2d_Curve) other = BRep_Tool::CurveOnSurface(TopoDS::Edge(edge.Reversed()), face, first, last);
    if (other.IsNull())
        return curve;
    const gp_Pnt2d node = triangulation.UVNode(polygon.Node(1));
    const double t = polygon.Parameter(1);
    return other->Value(t).SquareDistance(node) < curve->Value(t).SquareDistance(node) ? other : curve;
}

/// Turns a triangle so that its side `side` becomes side 0, keeping its orientation.
void rotate(Triangle& triangle, int side) {
    const auto turn = [side](auto& values) { std::rotate(values.begin(), values.begin() + side, values.end()); };
    turn(triangle.vertices);
    turn(triangle.corners);
    turn(triangle.neighbours);
    turn(triangle.spans);
}

int sideRunning(const Triangle& triangle, int from, int to) {
    for (int side = 0; side < 3; ++side)
        if (triangle.vertices[side] == from && triangle.vertices[(side + 1) % 3] == to)
            return side;
    return none;
}

int cornerOf(const Triangle& triangle, int vertex) {
    const auto found = std::ranges::find(triangle.vertices, vertex);
    return found == triangle.vertices.end() ? none : int(found - triangle.vertices.begin());
}

/// The library's triangulation of every face of a solid as one mesh, whose triangles meet at welded vertices: a point
/// that several faces, or both sides of a seam, share is one vertex. Splitting an edge of it splits both triangles
/// beside it, so it stays free of cracks.
class WeldedMesh {
public:
    WeldedMesh(const TopoDS_Shape& meshed, const JVQ_FACET_SETTINGS& settings);

    /// Splits triangles beyond the limits at the end of their longest-edge paths, where a side is the longest of both
    /// triangles beside it, until they are split at their own longest edges; and flips edges around each new point
    /// where that shapes its triangles better.
    void refine();
    std::vector<FaceFacets> facets() const;

private:
    void addFace(const TopoDS_Face& shape, std::unordered_map<std::uint64_t, int>& welded);
    void addNarrowing(int vertex, int face, const TopoDS_Edge& edge);
    void connect();
    int addPoint(const gp_XYZ& point);

    double length2(const Triangle& triangle, int side) const;
    int longestSide(const Triangle& triangle) const;
    bool needsRefinement(const Triangle& triangle) const;
    /// The end of the longest-edge path from a triangle, as the triangle and side to split; none where that side may
    /// not be split.
    std::optional<std::pair<int, int>> terminalSide(int triangle) const;
    struct NewPoint {
        gp_XYZ point;
        gp_Pnt2d uv;
        double middle; ///< the edge curve's parameter, on an edge of the solid
    };
    /// The point that splits a side of a triangle, and its UV on the triangle's face.
    NewPoint newPoint(const Triangle& triangle, int side) const;
    /// The centroid in UV of a triangle and its neighbour across a side, where it lies within both.
    std::optional<gp_Pnt2d> centroidUV(const Triangle& triangle, int side) const;
    /// The side to split in place of the given one.
    std::pair<int, int> unencroached(int triangle, int side) const;
    bool split(int triangle, int side, std::vector<int>& queue);
    void legalize(int vertex, std::vector<int> around, std::vector<int>& queue);
    bool flip(int triangle, int side);
    bool sharesATriangle(int start, int vertex, int other) const;
    bool narrowsAt(int vertex, int face) const {
        return m_narrows[std::size_t(vertex)] && m_narrowings.contains({vertex, face});
    }

    gp_XY uvOf(const Triangle& triangle, int corner) const;
    gp_Pnt2d middleUV(const Triangle& triangle, int side) const;
    gp_XYZ pointOnFace(int face, const gp_Pnt2d& uv) const;
    double deviation(int face, int a, int b, const gp_Pnt2d& uvA, const gp_Pnt2d& uvB) const;
    void redirect(int neighbour, int from, int to, int fromVertex, int toVertex);

    JVQ_FACET_SETTINGS m_settings;
    TopTools_IndexedMapOfShape m_edgeMap, m_vertexMap;
    std::vector<Face> m_faces;
    std::vector<Edge> m_edges;
    std::vector<EdgeUse> m_uses;
    std::vector<gp_XYZ> m_points;
    /// Points where a face narrows to nothing, as at a pole: whether any face does, and for each face that does, the
    /// line in its UV that maps to the point, where it is a line.
    std::vector<char> m_narrows;
    std::map<std::pair<int, int>, std::optional<gp_Lin2d>> m_narrowings;
    std::vector<Triangle> m_triangles;
    double m_aspectRatio = 0;
    double m_shortestSplit2 = 0;
};

WeldedMesh::WeldedMesh(const TopoDS_Shape& meshed, const JVQ_FACET_SETTINGS& settings) : m_settings(settings) {
    TopExp::MapShapes(meshed, TopAbs_EDGE, m_edgeMap);
    TopExp::MapShapes(meshed, TopAbs_VERTEX, m_vertexMap);
    for (int index = 1; index <= m_edgeMap.Extent(); ++index) {
        TopLoc_Location location;
        double first, last;
        m_edges.push_back(
            {BRep_Tool::Curve(TopoDS::Edge(m_edgeMap(index)), location, first, last), location.Transformation()});
    }
    // The faces in the order of the body's, which the copy keeps with the shape's topology.
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(meshed, TopAbs_FACE, faces);
    std::unordered_map<std::uint64_t, int> welded;
    for (int index = 1; index <= faces.Extent(); ++index)
        addFace(TopoDS::Face(faces(index)), welded);
    connect();

    double extent = 0;
    for (const gp_XYZ& point : m_points)
        extent = std::max({extent, std::abs(point.X()), std::abs(point.Y()), std::abs(point.Z())});
    const double shortest =
        std::max(shortestSplitShareOfTolerance * settings.surfaceTolerance, shortestSplitShareOfExtent * extent);
    m_shortestSplit2 = shortest * shortest;
    m_aspectRatio = settings.gridAspectRatio > 0 ? std::max(settings.gridAspectRatio, leastAspectRatio) : 0;
}

int WeldedMesh::addPoint(const gp_XYZ& point) {
    m_points.push_back(point);
    m_narrows.push_back(false);
    return int(m_points.size() - 1);
}

// Nodes on an edge are welded by the edge and their place on it, those at its ends by the solid's vertex, and those
// within the face are the face's own.
void WeldedMesh::addFace(const TopoDS_Face& shape, std::unordered_map<std::uint64_t, int>& welded) {
    const int f = int(m_faces.size());
    Face& face = m_faces.emplace_back();
    face.shape = shape;
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(shape, location);
    if (triangulation.IsNull())
        return;
    face.meshed = true;
    face.hasUV = triangulation->HasUVNodes();
    TopLoc_Location surfaceLocation;
    face.surface = BRep_Tool::Surface(shape, surfaceLocation);
    face.surfacePlacement = surfaceLocation.Transformation();
    face.planar = GeomAdaptor_Surface(face.surface).GetType() == GeomAbs_Plane;
    const gp_Trsf placement = location.Transformation();

    std::vector<int> vertexOfNode(std::size_t(triangulation->NbNodes()), none);
    const auto weld = [&](int node, std::uint64_t key) {
        int& vertex = vertexOfNode[std::size_t(node - 1)];
        if (vertex != none)
            return;
        const auto [entry, added] = welded.try_emplace(key, int(m_points.size()));
        if (added)
            addPoint(triangulation->Node(node).Transformed(placement).XYZ());
        vertex = entry->second;
    };
    std::unordered_map<std::uint64_t, EdgeSpan> spans; // by the nodes that a side runs from and to
    for (TopExp_Explorer explorer(shape, TopAbs_EDGE); explorer.More(); explorer.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(explorer.Current());
        const Handle(Poly_PolygonOnTriangulation)& polygon =
            BRep_Tool::PolygonOnTriangulation(edge, triangulation, location);
        const int e = m_edgeMap.FindIndex(edge) - 1;
        if (polygon.IsNull() || e < 0)
            continue;
        TopoDS_Vertex first, last;
        TopExp::Vertices(TopoDS::Edge(edge.Oriented(TopAbs_FORWARD)), first, last);
        const int count = polygon->NbNodes();
        if (BRep_Tool::Degenerated(edge)) {
            const int vertexIndex = m_vertexMap.FindIndex(first) - 1;
            if (vertexIndex < 0)
                continue;
            for (int k = 1; k <= count; ++k)
                weld(polygon->Node(k), vertexKey(vertexIndex));
            addNarrowing(vertexOfNode[std::size_t(polygon->Node(1) - 1)], f, edge);
            continue;
        }
        double firstParameter, lastParameter;
        BRep_Tool::Range(edge, firstParameter, lastParameter);
        for (int k = 1; k <= count; ++k) {
            const bool end = k == 1 || k == count;
            const double t = polygon->HasParameters() ? polygon->Parameter(k) : k == 1 ? firstParameter : lastParameter;
            const TopoDS_Vertex& vertex = std::abs(t - firstParameter) <= std::abs(t - lastParameter) ? first : last;
            const int vertexIndex = end && !vertex.IsNull() ? m_vertexMap.FindIndex(vertex) - 1 : none;
            weld(polygon->Node(k), vertexIndex >= 0 ? vertexKey(vertexIndex) : edgeNodeKey(e, k));
        }
        if (!polygon->HasParameters())
            continue;
        const int use = int(m_uses.size());
        m_uses.push_back({e, curveOnFace(edge, shape, *triangulation, *polygon)});
        for (int k = 1; k < count; ++k) {
            const int a = polygon->Node(k), b = polygon->Node(k + 1);
            spans[pairKey(a, b)] = {use, polygon->Parameter(k), polygon->Parameter(k + 1)};
            spans[pairKey(b, a)] = {use, polygon->Parameter(k + 1), polygon->Parameter(k)};
        }
    }
    for (int node = 1; node <= triangulation->NbNodes(); ++node)
        if (vertexOfNode[std::size_t(node - 1)] == none)
            vertexOfNode[std::size_t(node - 1)] = addPoint(triangulation->Node(node).Transformed(placement).XYZ());
    face.corners.reserve(vertexOfNode.size());
    for (int node = 1; node <= triangulation->NbNodes(); ++node)
        face.corners.push_back(
            {vertexOfNode[std::size_t(node - 1)], face.hasUV ? triangulation->UVNode(node) : gp_Pnt2d(0, 0)});

    const bool reversed = shape.Orientation() == TopAbs_REVERSED;
    for (int index = 1; index <= triangulation->NbTriangles(); ++index) {
        std::array<int, 3> nodes;
        triangulation->Triangle(index).Get(nodes[0], nodes[1], nodes[2]);
        if (reversed)
            std::swap(nodes[1], nodes[2]);
        Triangle triangle{.neighbours = {none, none, none}, .face = f};
        for (int k = 0; k < 3; ++k) {
            triangle.corners[k] = nodes[k] - 1;
            triangle.vertices[k] = vertexOfNode[std::size_t(nodes[k] - 1)];
            if (const auto span = spans.find(pairKey(nodes[k], nodes[(k + 1) % 3])); span != spans.end())
                triangle.spans[k] = span->second;
        }
        // Collapsed, as at a pole: it would collapse in `float` too.
        const auto& v = triangle.vertices;
        if (v[0] != v[1] && v[1] != v[2] && v[2] != v[0])
            m_triangles.push_back(triangle);
    }
}

void WeldedMesh::addNarrowing(int vertex, int face, const TopoDS_Edge& edge) {
    m_narrows[std::size_t(vertex)] = true;
    m_narrowings[{vertex, face}];
    double first, last;
    Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, m_faces[std::size_t(face)].shape, first, last);
    if (const Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve))
        curve = trimmed->BasisCurve();
    if (const Handle(Geom2d_Line) line = Handle(Geom2d_Line)::DownCast(curve))
        m_narrowings[{vertex, face}] = line->Lin2d();
}

void WeldedMesh::connect() {
    struct Seen {
        int triangle, side;
        bool paired;
    };
    std::unordered_map<std::uint64_t, Seen> sides;
    sides.reserve(m_triangles.size() * 2);
    for (int t = 0; t < int(m_triangles.size()); ++t)
        for (int side = 0; side < 3; ++side) {
            const int a = m_triangles[t].vertices[side], b = m_triangles[t].vertices[(side + 1) % 3];
            const auto [entry, added] =
                sides.try_emplace(pairKey(std::min(a, b), std::max(a, b)), Seen{t, side, false});
            if (added)
                continue;
            Seen& seen = entry->second;
            Triangle& other = m_triangles[std::size_t(seen.triangle)];
            if (!seen.paired && other.vertices[std::size_t(seen.side)] == b) {
                m_triangles[t].neighbours[side] = seen.triangle;
                other.neighbours[std::size_t(seen.side)] = t;
            } else {
                m_triangles[t].neighbours[side] = unsplittable;
                if (const int partner = other.neighbours[std::size_t(seen.side)]; partner >= 0)
                    for (int& neighbour : m_triangles[std::size_t(partner)].neighbours)
                        if (neighbour == seen.triangle)
                            neighbour = unsplittable;
                other.neighbours[std::size_t(seen.side)] = unsplittable;
            }
            seen.paired = true;
        }
}

double WeldedMesh::length2(const Triangle& triangle, int side) const {
    return (m_points[std::size_t(triangle.vertices[(side + 1) % 3])] - m_points[std::size_t(triangle.vertices[side])])
        .SquareModulus();
}

int WeldedMesh::longestSide(const Triangle& triangle) const {
    int longest = 0;
    for (int side = 1; side < 3; ++side)
        if (length2(triangle, side) > length2(triangle, longest))
            longest = side;
    return longest;
}

bool WeldedMesh::needsRefinement(const Triangle& triangle) const {
    const std::array lengths{length2(triangle, 0), length2(triangle, 1), length2(triangle, 2)};
    const double longest = std::ranges::max(lengths);
    if (m_settings.maxEdgeLength > 0 && longest > m_settings.maxEdgeLength * m_settings.maxEdgeLength)
        return true;
    if (m_aspectRatio <= 0)
        return false;
    const gp_XYZ& a = m_points[std::size_t(triangle.vertices[0])];
    const double twiceArea = (m_points[std::size_t(triangle.vertices[1])] - a)
                                 .Crossed(m_points[std::size_t(triangle.vertices[2])] - a)
                                 .Modulus();
    // The longest edge over the height onto it is its square over twice the area. A triangle lower than the shortest
    // edge that is split is left as it is: splitting would only make it shorter, down to what `float` cannot tell from
    // a line, as in a cusp between a face's edges.
    if (!(longest > m_aspectRatio * twiceArea) || twiceArea * twiceArea < m_shortestSplit2 * longest)
        return false;
    // Where a face narrows to a point, the smallest angle is the face's own, and splitting cannot widen it.
    const int shortest = int(std::ranges::min_element(lengths) - lengths.begin());
    return !narrowsAt(triangle.vertices[(shortest + 2) % 3], triangle.face);
}

std::optional<std::pair<int, int>> WeldedMesh::terminalSide(int start) const {
    int triangle = start;
    int side = longestSide(m_triangles[std::size_t(start)]);
    // Each step goes to a longer side, so the path ends.
    for (;;) {
        const Triangle& current = m_triangles[std::size_t(triangle)];
        const int neighbour = current.neighbours[std::size_t(side)];
        if (neighbour == unsplittable)
            return std::nullopt;
        if (neighbour == none)
            break;
        const Triangle& next = m_triangles[std::size_t(neighbour)];
        const int back =
            sideRunning(next, current.vertices[std::size_t((side + 1) % 3)], current.vertices[std::size_t(side)]);
        const int nextLongest = longestSide(next);
        if (back == none || length2(next, back) >= length2(next, nextLongest))
            break;
        triangle = neighbour;
        side = nextLongest;
    }
    if (length2(m_triangles[std::size_t(triangle)], side) < m_shortestSplit2)
        return std::nullopt;
    return std::pair{triangle, side};
}

gp_XY WeldedMesh::uvOf(const Triangle& triangle, int corner) const {
    return m_faces[std::size_t(triangle.face)].corners[std::size_t(triangle.corners[std::size_t(corner)])].uv.XY();
}

// Where a face narrows to a point, any UV on its line maps to that point: the one to split towards is the nearest to
// the other end, or the new point would land off the edge.
gp_Pnt2d WeldedMesh::middleUV(const Triangle& triangle, int side) const {
    const int next = (side + 1) % 3;
    const std::array ends{uvOf(triangle, side), uvOf(triangle, next)};
    std::array toward = ends;
    for (int end = 0; end < 2; ++end) {
        const int vertex = triangle.vertices[std::size_t(end == 0 ? side : next)];
        const auto line =
            m_narrows[std::size_t(vertex)] ? m_narrowings.find({vertex, triangle.face}) : m_narrowings.end();
        if (line != m_narrowings.end() && line->second) {
            const gp_XY origin = line->second->Location().XY(), direction = line->second->Direction().XY();
            const gp_XY other = ends[std::size_t(1 - end)];
            toward[std::size_t(end)] = origin + direction * (other - origin).Dot(direction);
        }
    }
    return gp_Pnt2d((toward[0] + toward[1]) / 2);
}

gp_XYZ WeldedMesh::pointOnFace(int face, const gp_Pnt2d& uv) const {
    const Face& f = m_faces[std::size_t(face)];
    return f.surface->Value(uv.X(), uv.Y()).Transformed(f.surfacePlacement).XYZ();
}

/// How far the middle of the chord from a to b is from the surface.
double WeldedMesh::deviation(int face, int a, int b, const gp_Pnt2d& uvA, const gp_Pnt2d& uvB) const {
    const gp_XYZ chord = (m_points[std::size_t(a)] + m_points[std::size_t(b)]) / 2;
    return (pointOnFace(face, gp_Pnt2d((uvA.XY() + uvB.XY()) / 2)) - chord).Modulus();
}

void WeldedMesh::redirect(int neighbour, int from, int to, int fromVertex, int toVertex) {
    if (neighbour < 0)
        return;
    Triangle& triangle = m_triangles[std::size_t(neighbour)];
    if (const int side = sideRunning(triangle, fromVertex, toVertex); side != none && triangle.neighbours[side] == from)
        triangle.neighbours[std::size_t(side)] = to;
}

// On an edge of the solid the point is the edge curve's, and each face's UV its own curve's at that parameter, so both
// faces have the same point. Within a face it is the surface's at the centroid of the two triangles beside the side,
// in UV: a point at the side's middle can fall next to the far corner of a flat neighbour, and the short edges to it
// make thin triangles at a smaller scale, which would make more. The middle serves where the centroid does not lie
// within both.
WeldedMesh::NewPoint WeldedMesh::newPoint(const Triangle& triangle, int side) const {
    const EdgeSpan& span = triangle.spans[std::size_t(side)];
    const double middle = (span.from + span.to) / 2;
    if (span.use == none) {
        const gp_Pnt2d uv = centroidUV(triangle, side).value_or(middleUV(triangle, side));
        return {pointOnFace(triangle.face, uv), uv, middle};
    }
    const EdgeUse& use = m_uses[std::size_t(span.use)];
    const gp_Pnt2d uv = use.curve.IsNull() ? middleUV(triangle, side) : use.curve->Value(middle);
    const Edge& edge = m_edges[std::size_t(use.edge)];
    if (edge.curve.IsNull())
        return {pointOnFace(triangle.face, uv), uv, middle};
    return {edge.curve->Value(middle).Transformed(edge.placement).XYZ(), uv, middle};
}

std::optional<gp_Pnt2d> WeldedMesh::centroidUV(const Triangle& first, int side) const {
    const int s = first.neighbours[std::size_t(side)];
    if (s < 0)
        return std::nullopt;
    const Triangle& second = m_triangles[std::size_t(s)];
    const int next = (side + 1) % 3, opposite = (side + 2) % 3;
    const int back = sideRunning(second, first.vertices[std::size_t(next)], first.vertices[std::size_t(side)]);
    if (back == none || second.face != first.face ||
        second.corners[std::size_t(back)] != first.corners[std::size_t(next)] ||
        second.corners[std::size_t((back + 1) % 3)] != first.corners[std::size_t(side)])
        return std::nullopt;
    const int far = (back + 2) % 3;
    for (const int vertex : {first.vertices[std::size_t(side)], first.vertices[std::size_t(next)],
                             first.vertices[std::size_t(opposite)], second.vertices[std::size_t(far)]})
        if (narrowsAt(vertex, first.face))
            return std::nullopt;
    const gp_Pnt2d a(uvOf(first, side)), b(uvOf(first, next)), c(uvOf(first, opposite)), d(uvOf(second, far));
    const gp_Pnt2d centroid((a.XY() + b.XY() + c.XY() + d.XY()) / 4);
    const double sign = orientation(a, b, c);
    if (sign * orientation(a, centroid, c) <= 0 || sign * orientation(centroid, b, c) <= 0 ||
        sign * orientation(b, centroid, d) <= 0 || sign * orientation(centroid, a, d) <= 0)
        return std::nullopt;
    return centroid;
}

// A point within a face that comes closer to an edge of the solid than half that edge's side would leave a sliver
// beside it, and splitting the sliver would bring the next point closer still: that side is split first.
std::pair<int, int> WeldedMesh::unencroached(int t, int side) const {
    const Triangle& triangle = m_triangles[std::size_t(t)];
    if (triangle.spans[std::size_t(side)].use != none)
        return {t, side};
    const gp_XYZ point = newPoint(triangle, side).point;
    for (const int owner : {t, triangle.neighbours[std::size_t(side)]}) {
        if (owner < 0)
            continue;
        const Triangle& near = m_triangles[std::size_t(owner)];
        for (int k = 0; k < 3; ++k) {
            if (near.spans[std::size_t(k)].use == none && near.neighbours[std::size_t(k)] >= 0)
                continue;
            const gp_XYZ& from = m_points[std::size_t(near.vertices[std::size_t(k)])];
            const gp_XYZ& to = m_points[std::size_t(near.vertices[std::size_t((k + 1) % 3)])];
            if (near.neighbours[std::size_t(k)] != unsplittable &&
                (point - (from + to) / 2).SquareModulus() < (to - from).SquareModulus() / 4)
                return {owner, k};
        }
    }
    return {t, side};
}

// The triangle (a, b, c) becomes (a, m, c) and (m, b, c); its neighbour (b, a, d) becomes (b, m, d) and (m, a, d).
bool WeldedMesh::split(int t, int side, std::vector<int>& queue) {
    rotate(m_triangles[std::size_t(t)], side);
    const Triangle first = m_triangles[std::size_t(t)];
    const int a = first.vertices[0], b = first.vertices[1], c = first.vertices[2];
    const int s = first.neighbours[0];
    if (s >= 0 && (first.neighbours[1] == s || first.neighbours[2] == s))
        return false;
    if (s >= 0)
        rotate(m_triangles[std::size_t(s)], sideRunning(m_triangles[std::size_t(s)], b, a));

    const auto [point, uv, middle] = newPoint(first, 0);
    const int m = addPoint(point);
    std::vector<Corner>& corners = m_faces[std::size_t(first.face)].corners;
    const int corner = int(corners.size());
    corners.push_back({m, uv});

    const int t2 = int(m_triangles.size());
    Triangle one = first, two = first;
    one.vertices[1] = m;
    one.corners[1] = corner;
    one.spans[0].to = middle;
    one.spans[1] = {};
    one.neighbours[1] = t2;
    two.vertices[0] = m;
    two.corners[0] = corner;
    two.spans[0].from = middle;
    two.spans[2] = {};
    two.neighbours[2] = t;
    redirect(first.neighbours[1], t, t2, c, b);
    std::vector<int> around{t, t2};
    if (s >= 0) {
        const Triangle second = m_triangles[std::size_t(s)];
        const int d = second.vertices[2];
        const int s2 = t2 + 1;
        // The same point in the same chart takes the same UV; across an edge or a seam, the other side's own.
        const double middleS = (second.spans[0].from + second.spans[0].to) / 2;
        const bool sameChart = second.face == first.face && second.corners[0] == first.corners[1] &&
                               second.corners[1] == first.corners[0] && second.spans[0].use == none;
        const gp_Pnt2d uvS = sameChart ? uv : newPoint(second, 0).uv;
        std::vector<Corner>& cornersS = m_faces[std::size_t(second.face)].corners;
        const bool shared = second.face == first.face && uvS.X() == uv.X() && uvS.Y() == uv.Y();
        const int cornerS = shared ? corner : int(cornersS.size());
        if (!shared)
            cornersS.push_back({m, uvS});
        Triangle three = second, four = second;
        three.vertices[1] = m;
        three.corners[1] = cornerS;
        three.spans[0].to = middleS;
        three.spans[1] = {};
        three.neighbours = {t2, s2, second.neighbours[2]};
        four.vertices[0] = m;
        four.corners[0] = cornerS;
        four.spans[0].from = middleS;
        four.spans[2] = {};
        four.neighbours = {t, second.neighbours[1], s};
        redirect(second.neighbours[1], s, s2, d, a);
        one.neighbours[0] = s2;
        two.neighbours[0] = s;
        m_triangles[std::size_t(s)] = three;
        m_triangles[std::size_t(t)] = one;
        m_triangles.push_back(two);
        m_triangles.push_back(four);
        around.insert(around.end(), {s, s2});
    } else {
        m_triangles[std::size_t(t)] = one;
        m_triangles.push_back(two);
    }
    queue.insert(queue.end(), around.begin(), around.end());
    legalize(m, std::move(around), queue);
    return true;
}

// Lawson's flips: each side opposite the new point that fails the Delaunay test is flipped, which brings two more
// sides opposite it to test.
void WeldedMesh::legalize(int vertex, std::vector<int> around, std::vector<int>& queue) {
    int flips = 0;
    while (!around.empty() && flips < flipsAroundAPoint) {
        const int t = around.back();
        around.pop_back();
        const int corner = cornerOf(m_triangles[std::size_t(t)], vertex);
        if (corner == none)
            continue;
        const int side = (corner + 1) % 3;
        const int neighbour = m_triangles[std::size_t(t)].neighbours[std::size_t(side)];
        if (!flip(t, side))
            continue;
        ++flips;
        around.insert(around.end(), {t, neighbour});
        queue.insert(queue.end(), {t, neighbour});
    }
}

// The triangle (a, b, c) and its neighbour (b, a, d) become (c, a, d) and (d, b, c). Only within one face, away from
// its edges and from points where it narrows, where the four corners have one UV each; and only where the flip keeps
// both triangles the right way up in UV and in space, and the new edge within the surface tolerance or no farther
// from the surface than the old.
bool WeldedMesh::flip(int x, int side) {
    Triangle first = m_triangles[std::size_t(x)];
    rotate(first, side);
    const int y = first.neighbours[0];
    if (y < 0 || first.spans[0].use != none || first.neighbours[1] == y || first.neighbours[2] == y)
        return false;
    const int a = first.vertices[0], b = first.vertices[1], c = first.vertices[2];
    Triangle second = m_triangles[std::size_t(y)];
    const int back = sideRunning(second, b, a);
    if (back == none)
        return false;
    rotate(second, back);
    const int d = second.vertices[2];
    if (second.face != first.face || second.spans[0].use != none || first.corners[0] != second.corners[1] ||
        first.corners[1] != second.corners[0] || c == d)
        return false;
    for (const int vertex : {a, b, c, d})
        if (narrowsAt(vertex, first.face))
            return false;

    const gp_XYZ &pa = m_points[std::size_t(a)], &pb = m_points[std::size_t(b)];
    const gp_XYZ &pc = m_points[std::size_t(c)], &pd = m_points[std::size_t(d)];
    if (angleAt(pc, pa, pb) + angleAt(pd, pa, pb) <= std::numbers::pi * (1 + 1e-9))
        return false;
    const gp_Pnt2d uvA(uvOf(first, 0)), uvB(uvOf(first, 1)), uvC(uvOf(first, 2)), uvD(uvOf(second, 2));
    const double sign = orientation(uvA, uvB, uvC);
    if (sign * orientation(uvB, uvA, uvD) <= 0 || sign * orientation(uvC, uvA, uvD) <= 0 ||
        sign * orientation(uvD, uvB, uvC) <= 0)
        return false;
    const gp_XYZ normal = (pb - pa).Crossed(pc - pa) + (pa - pb).Crossed(pd - pb);
    if ((pa - pc).Crossed(pd - pc).Dot(normal) <= 0 || (pb - pd).Crossed(pc - pd).Dot(normal) <= 0)
        return false;
    if (!m_faces[std::size_t(first.face)].planar &&
        deviation(first.face, c, d, uvC, uvD) >
            std::max(m_settings.surfaceTolerance, deviation(first.face, a, b, uvA, uvB)))
        return false;
    if (sharesATriangle(x, c, d))
        return false;

    Triangle one{.vertices = {c, a, d},
                 .corners = {first.corners[2], first.corners[0], second.corners[2]},
                 .neighbours = {first.neighbours[2], second.neighbours[1], y},
                 .spans = {first.spans[2], second.spans[1], {}},
                 .face = first.face};
    Triangle two{.vertices = {d, b, c},
                 .corners = {second.corners[2], first.corners[1], first.corners[2]},
                 .neighbours = {second.neighbours[2], first.neighbours[1], x},
                 .spans = {second.spans[2], first.spans[1], {}},
                 .face = first.face};
    redirect(second.neighbours[1], y, x, d, a);
    redirect(first.neighbours[1], x, y, c, b);
    m_triangles[std::size_t(x)] = one;
    m_triangles[std::size_t(y)] = two;
    return true;
}

/// Whether a triangle around `vertex`, reached from `start` across the sides at it, has `other` as a corner.
bool WeldedMesh::sharesATriangle(int start, int vertex, int other) const {
    for (const bool forward : {true, false}) {
        int current = start;
        for (std::size_t step = 0; step < m_triangles.size(); ++step) {
            const Triangle& triangle = m_triangles[std::size_t(current)];
            const int corner = cornerOf(triangle, vertex);
            if (corner == none)
                return true; // the fan is broken: do not flip
            if (cornerOf(triangle, other) != none)
                return true;
            current = triangle.neighbours[std::size_t(forward ? corner : (corner + 2) % 3)];
            if (current < 0)
                break;
            if (current == start)
                return false;
        }
    }
    return false;
}

void WeldedMesh::refine() {
    if (m_aspectRatio <= 0 && m_settings.maxEdgeLength <= 0)
        return;
    const std::size_t budget = std::max(growthFactor * m_triangles.size(), leastTriangleBudget);
    std::vector<int> queue(m_triangles.size());
    std::iota(queue.begin(), queue.end(), 0);
    for (std::size_t next = 0; next < queue.size() && m_triangles.size() < budget; ++next) {
        const int t = queue[next];
        while (m_triangles.size() < budget && needsRefinement(m_triangles[std::size_t(t)])) {
            const std::optional<std::pair<int, int>> terminal = terminalSide(t);
            if (!terminal)
                break;
            const auto [target, targetSide] = unencroached(terminal->first, terminal->second);
            if (length2(m_triangles[std::size_t(target)], targetSide) < m_shortestSplit2 ||
                !split(target, targetSide, queue))
                break;
        }
    }
}

std::vector<FaceFacets> WeldedMesh::facets() const {
    std::vector<FaceFacets> facets(m_faces.size());
    for (std::size_t f = 0; f < m_faces.size(); ++f) {
        const Face& face = m_faces[f];
        facets[f].meshed = face.meshed;
        if (!face.meshed)
            continue;
        BRepGProp_Face surface(face.shape); // its normal already points out of the solid
        for (const Corner& corner : face.corners) {
            JVQ_FACET_VERTEX& vertex = facets[f].vertices.emplace_back();
            const gp_XYZ& position = m_points[std::size_t(corner.vertex)];
            std::ranges::copy(std::array{position.X(), position.Y(), position.Z()}, vertex.position);
            vertex.uv[0] = corner.uv.X();
            vertex.uv[1] = corner.uv.Y();
            vertex.normal[0] = vertex.normal[1] = vertex.normal[2] = 0;
            if (face.hasUV) {
                gp_Pnt onSurface;
                gp_Vec normal;
                surface.Normal(corner.uv.X(), corner.uv.Y(), onSurface, normal);
                std::ranges::copy(std::array{normal.X(), normal.Y(), normal.Z()}, vertex.normal);
                normalise(vertex.normal);
            }
        }
    }
    for (const Triangle& triangle : m_triangles) {
        FaceFacets& face = facets[std::size_t(triangle.face)];
        if (!collapses(face.vertices, triangle.corners))
            face.triangles.push_back(triangle.corners);
    }
    for (FaceFacets& face : facets)
        normalsFromFacets(face.vertices, face.triangles);
    return facets;
}

} // namespace

Faceting::Faceting(const TopoDS_Shape& shape, const JVQ_FACET_SETTINGS& settings) {
    // The copy keeps the body's own shape free of triangulations, whose presence would change its bytes.
    BRepBuilderAPI_Copy copier(shape, true, false);
    const TopoDS_Shape copy = copier.Shape();
    IMeshTools_Parameters parameters;
    parameters.Deflection = settings.surfaceTolerance;
    parameters.Angle = settings.normalToleranceDegrees * std::numbers::pi / 180.0;
#if defined(__SANITIZE_THREAD__)
    // Open CASCADE is not built for ThreadSanitizer, and its parallel faceter hands work over through TBB code compiled
    // into it: the sanitizer cannot see those hand-overs, and takes the pool's reuse of the faceter's tasks and of its
    // stack for races. On one thread the faceter makes the same triangles.
    parameters.InParallel = false;
#else
    parameters.InParallel = true;
#endif
    BRepMesh_IncrementalMesh mesher(copy, parameters);
    // The copy has the topology of the shape, so it reaches its faces in the same order and with the same orientation
    // within the solid.
    WeldedMesh mesh(copy, settings);
    mesh.refine();
    faces = mesh.facets();
}
