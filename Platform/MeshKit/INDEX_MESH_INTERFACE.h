/// What the mesh kit reads a caller's mesh through, without a copy.
#pragma once

#include "Platform/MeshKit/Wm4.h"

#include <cstddef>

namespace HBQ {

class INDEX_MESH_INTERFACE {
public:
    /// Bits of `get_content_type`. A mesh that is `closed` by construction, as an extracted surface is, has every
    /// edge between two of its triangles: no vertices need joining along open edges.
    enum Content : unsigned { faceGroups = 1, vertexColors = 2, closed = 4 };

    virtual ~INDEX_MESH_INTERFACE() = default;
    virtual unsigned get_content_type() const = 0;
    virtual std::size_t get_vertex_count() const = 0;
    virtual Wm4::Vector3<float> get_vertex(std::size_t i) const = 0;
    virtual std::size_t get_triangle_count() const = 0;
    virtual std::size_t get_triangle_vertex_index(std::size_t t, std::size_t k) const = 0;
    virtual std::size_t get_triangle_group_id(std::size_t t) const = 0;
    virtual void get_vertex_color(std::size_t i, float (&color)[4]) const = 0;
};

} // namespace HBQ
