#include "Platform/Modeller/JVQ_FACET_ENTITY.h"

#include "Platform/Modeller/BODY.h"
#include "Platform/Modeller/Private/BodyShape.h"

#include <BRepGProp_Face.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

BODY* bodyOf(ENTITY* entity) {
    if (entity && entity->kind() == ENTITY::Kind::body)
        return static_cast<BODY*>(entity);
    return entity ? static_cast<SUB_ENTITY*>(entity)->body() : nullptr;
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

} // namespace

void JVQ_FACET_ENTITY::set_data(std::span<ENTITY* const> entities) {
    m_entities.assign(entities.begin(), entities.end());
    m_computed.clear();
}

bool JVQ_FACET_ENTITY::compute() {
    m_computed.clear();
    for (ENTITY* entity : m_entities)
        if (BODY* body = bodyOf(entity); body && std::ranges::find(m_computed, body) == m_computed.end()) {
            body->shape().faceting(m_surfaceTolerance, m_normalTolerance);
            m_computed.push_back(body);
        }
    return !m_computed.empty();
}

bool JVQ_FACET_ENTITY::get_face_results(const FACE* face, face_output& output) const {
    if (!face || std::ranges::find(m_computed, face->body()) == m_computed.end())
        return false;
    const Faceting& faceting = face->body()->shape().faceting(m_surfaceTolerance, m_normalTolerance);
    const TopoDS_Face& shape = TopoDS::Face(faceting.faces(face->index() + 1));
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(shape, location);
    if (triangulation.IsNull())
        return false;

    const bool reversed = shape.Orientation() == TopAbs_REVERSED;
    const gp_Trsf placement = location.Transformation();
    BRepGProp_Face surface(shape); // its normal already points out of the solid
    std::vector<JVQ_FACET_VERTEX> vertices(triangulation->NbNodes());
    for (int node = 1; node <= triangulation->NbNodes(); ++node) {
        JVQ_FACET_VERTEX& vertex = vertices[node - 1];
        const gp_Pnt position = triangulation->Node(node).Transformed(placement);
        std::ranges::copy(std::array{position.X(), position.Y(), position.Z()}, vertex.position);
        if (triangulation->HasUVNodes()) {
            const gp_Pnt2d uv = triangulation->UVNode(node);
            vertex.uv[0] = uv.X();
            vertex.uv[1] = uv.Y();
            gp_Pnt onSurface;
            gp_Vec normal;
            surface.Normal(uv.X(), uv.Y(), onSurface, normal);
            std::ranges::copy(std::array{normal.X(), normal.Y(), normal.Z()}, vertex.normal);
            normalise(vertex.normal);
        } else {
            vertex.uv[0] = vertex.uv[1] = 0;
            vertex.normal[0] = vertex.normal[1] = vertex.normal[2] = 0;
        }
    }

    std::vector<std::array<int, 3>> triangles;
    for (int index = 1; index <= triangulation->NbTriangles(); ++index) {
        int a, b, c;
        triangulation->Triangle(index).Get(a, b, c);
        std::array triangle{a - 1, reversed ? c - 1 : b - 1, reversed ? b - 1 : c - 1};
        if (!collapses(vertices, triangle))
            triangles.push_back(triangle);
    }
    normalsFromFacets(vertices, triangles);

    output.vertices(vertices);
    for (const auto& triangle : triangles)
        output.polygon(triangle);
    return true;
}
