/// The faceter: triangulates the faces of solids within a surface and a normal tolerance, with facets no longer and no
/// more elongated than asked.
#pragma once

#include "Platform/Modeller/ENTITY.h"

#include <compare>
#include <span>
#include <vector>

/// A vertex of one face's facets. Its normal is the surface's, pointing out of the solid.
struct JVQ_FACET_VERTEX {
    double position[3];
    double normal[3];
    double uv[2];
};

/// What a faceting is made with, as the faceter's setters below take it. A body keeps one faceting for each, and two
/// share nothing unless all of it is the same.
struct JVQ_FACET_SETTINGS {
    double surfaceTolerance = 0.01;
    double normalToleranceDegrees = 15.0;
    double gridAspectRatio = 0.0;
    double maxEdgeLength = 0.0;

    auto operator<=>(const JVQ_FACET_SETTINGS&) const = default;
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
    void set_tol(double tolerance) { m_settings.surfaceTolerance = tolerance; }
    /// The largest angle, in degrees, between the normals at the corners of a facet.
    void set_normal_tol(double degrees) { m_settings.normalToleranceDegrees = degrees; }
    /// The most elongated a facet may be: its longest edge over its height onto that edge, which is 1.15 for an
    /// equilateral triangle and 2 for half a square. 0 or less, as by default: no limit. A ratio below 3 is taken as
    /// 3, below which refinement does not always settle.
    void set_grid_aspect_ratio(double ratio) { m_settings.gridAspectRatio = ratio; }
    /// The longest edge a facet may have. 0 or less, as by default: no limit.
    void set_max_edge_length(double length) { m_settings.maxEdgeLength = length; }

    /// Facets every body of the data, or the body of a face, as a whole, so that faces meet without cracks. False
    /// when there is nothing to facet.
    ///
    /// Facets beyond the limits of length and elongation are refined once the library has meshed the body: each is
    /// split at its longest edge, the new point on the edge's curve, where both faces of the edge share it, or on the
    /// face's surface, and edges within a face are flipped where that shapes their two facets better. A limit is not
    /// met where it cannot be: an edge shorter than a tenth of the surface tolerance, or than 1e-5 of the largest
    /// coordinate, is not split, nor a facet for its shape whose height is shorter; facets keep the angle that a face
    /// has where it narrows to a point (the pole of a sphere, the apex of a cone) or where two of its edges meet at a
    /// small angle; and a body is refined no further once it has eight times the library's facets or a million,
    /// whichever is more. The facets meet without cracks all the same.
    bool compute();
    /// Reports one face of the data. Triangles that collapse, as at the pole of a sphere, are left out. False for a
    /// face that was not computed.
    bool get_face_results(const FACE* face, face_output& output) const;

private:
    std::vector<ENTITY*> m_entities;
    std::vector<BODY*> m_computed;
    JVQ_FACET_SETTINGS m_settings;
};
