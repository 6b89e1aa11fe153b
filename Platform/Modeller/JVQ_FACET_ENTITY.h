/// The faceter: triangulates the faces of solids within a surface and a normal tolerance.
#pragma once

#include "Platform/Modeller/ENTITY.h"

#include <span>
#include <vector>

/// A vertex of one face's facets. Its normal is the surface's, pointing out of the solid.
struct JVQ_FACET_VERTEX {
    double position[3];
    double normal[3];
    double uv[2];
};

class JVQ_FACET_ENTITY {
public:
    /// Receives one face: all its vertices first, then its polygons.
    class face_output {
    public:
        virtual ~face_output() = default;
        virtual int vertices(std::span<const JVQ_FACET_VERTEX> vertices) = 0;
        /// Corners are indices into the face's vertices, counterclockwise seen from outside the solid.
        virtual int polygon(std::span<const int> corners) = 0;
    };

    /// Bodies, or faces of bodies, whose facets `compute` makes.
    void set_data(std::span<ENTITY* const> entities);
    /// The largest distance between a facet and its surface.
    void set_tol(double tolerance) { m_surfaceTolerance = tolerance; }
    /// The largest angle, in degrees, between the normals at the corners of a facet.
    void set_normal_tol(double degrees) { m_normalTolerance = degrees; }

    /// Facets every body of the data, or the body of a face, as a whole, so that faces meet without cracks. False
    /// when there is nothing to facet.
    bool compute();
    /// Reports one face of the data. Triangles that collapse, as at the pole of a sphere, are left out. False for a
    /// face that was not computed.
    bool get_face_results(const FACE* face, face_output& output) const;

private:
    std::vector<ENTITY*> m_entities;
    std::vector<BODY*> m_computed;
    double m_surfaceTolerance = 0.01;
    double m_normalTolerance = 15.0;
};
