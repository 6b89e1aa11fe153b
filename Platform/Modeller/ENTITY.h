/// The topological entities of a solid: faces, edges and vertices, numbered stably within their body.
#pragma once

#include "Platform/Geometry/RkGeCurve3d.h"
#include "Platform/Geometry/RkGePoint3d.h"

#include <memory>

class BODY;

/// Any entity of the modeller. Entities are owned by their body and live as long as its current shape.
class ENTITY {
public:
    enum class Kind { body, face, edge, vertex };

    virtual ~ENTITY() = default;
    virtual Kind kind() const = 0;

protected:
    ENTITY() = default;
    ENTITY(const ENTITY&) = delete;
    ENTITY& operator=(const ENTITY&) = delete;
};

/// One of a body's entities: its body and its number there, from 0. The number survives saving and opening.
class SUB_ENTITY : public ENTITY {
public:
    BODY* body() const { return m_body; }
    int index() const { return m_index; }

protected:
    SUB_ENTITY(BODY* body, int index) : m_body(body), m_index(index) {}

private:
    BODY* m_body;
    int m_index;
};

class FACE final : public SUB_ENTITY {
public:
    FACE(BODY* body, int index) : SUB_ENTITY(body, index) {}
    Kind kind() const override { return Kind::face; }
    double area() const;
    /// The centre of its area, which lies off a curved face.
    RkGePoint3d centre() const;
};

class EDGE final : public SUB_ENTITY {
public:
    EDGE(BODY* body, int index) : SUB_ENTITY(body, index) {}
    Kind kind() const override { return Kind::edge; }
    double length() const;
    /// The centre of its length, which lies off a curved edge.
    RkGePoint3d centre() const;
    /// The edge's curve over the edge's own span: a segment, a circular or elliptical arc, or a NURBS curve for any
    /// other shape. Null for an edge without a curve, as at the pole of a sphere.
    std::unique_ptr<RkGeCurve3d> curve() const;
};

class VERTEX final : public SUB_ENTITY {
public:
    VERTEX(BODY* body, int index) : SUB_ENTITY(body, index) {}
    Kind kind() const override { return Kind::vertex; }
    RkGePoint3d position() const;
};
