/// The meshes that a design's volumetric models leave the host as when it is exported: for each model that is shown
/// on a shown body, the surface of its volume in place of the body, placed where the model's occurrence puts it, in
/// millimetres.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Host/Producer/BrevantProducer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace KLV {

/// A triangle mesh of points and three-corner polygons, without normals. It owns its polygons.
class VolFieldKLVPolygonMesh final : public IPolygonMesh, public IUnit, public IVisible {
public:
    VolFieldKLVPolygonMesh(UTF8String name, UTF16String wideName)
        : m_name(std::move(name)), m_wideName(std::move(wideName)) {}

    UTF8String Name() const override { return m_name; }
    UTF16String WideName() const override { return m_wideName; }
    std::uint32_t PointCount() const override { return std::uint32_t(m_points.size()); }
    /// Throws "Invalid vertex index." past the last point.
    PolygonVertex Point(std::uint32_t index) const override;
    std::uint32_t PointNormalCount() const override { return std::uint32_t(m_pointNormals.size()); }
    /// Throws "Invalid vertex normal index." past the last normal.
    PolygonVertex PointNormal(std::uint32_t index) const override;
    std::uint32_t PolygonCount() const override { return std::uint32_t(m_polygons.size()); }
    /// Throws "Invalid polygon index." past the last polygon.
    bool Polygon(std::uint32_t index, const EditablePolygon*& polygon) const override;
    bool Unit(LengthUnit& unit) const override {
        unit = LengthUnit::Millimetre;
        return true;
    }
    bool IsVisible() const override { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    /// Replaces the points by `vertices` (x, y, z each) moved by `transform`, and the polygons by `triangles` (three
    /// vertices each). False, and the mesh empty, for fewer than three vertices or no triangle.
    bool fill(const std::vector<float>& vertices, const std::vector<std::uint32_t>& triangles,
              const RkGeMatrix3d& transform);

private:
    UTF8String m_name;
    UTF16String m_wideName;
    bool m_visible = true;
    std::vector<PolygonVertex> m_points;
    std::vector<PolygonVertex> m_pointNormals;
    std::vector<PolygonPtr> m_polygons;
};

} // namespace KLV

namespace ZaVF {

/// The factory that the add-in registers with the host's exporter as it starts.
std::unique_ptr<Za::KLVObjectsProviderFactory> makeKLVObjectsProviderFactory();

} // namespace ZaVF
