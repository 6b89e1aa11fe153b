/// Construction geometry of a component: points and curves that references name by path, loose or in a sketch.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Host/CommonData/IComponentObject.h"
#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"
#include "Platform/Host/Types/GeometryMembers.h"

#include <vector>

namespace Zo {
class ObjectPath;
}

namespace Zo::Geometry {

class Sketch;

class Geometry3D : public Persisted<Geometry3D, Managed::ManagedEntity, CommonData::IComponentObject> {
public:
    static constexpr TypeInfo kType{
        .name = "Zo::Geometry::Geometry3D", .guid = "5F2C8A41-7D3E-4B96-A0E5-9C1B6D4F2E87", .isAbstract = true};
    using Persisted::Persisted;

    /// The sketch that holds this geometry, or null for geometry that lies in its component's coordinates.
    Sketch* sketch() const;

protected:
    explicit Geometry3D(Entity* parent) : Persisted(parent) {}
};

/// A point of a sketch, in the sketch's coordinates.
class Point3D final : public Persisted<Point3D, Geometry3D> {
public:
    static constexpr TypeInfo kType{.name = "Zo::Geometry::Point3D", .guid = "0B7D4E92-3A6F-4C18-8E25-D1F9A3C6B740"};
    using Persisted::Persisted;

    static Point3D* make(Managed::ManagedGroupEntity& group, const RkGePoint3d& point);
    const RkGePoint3d& point() const { return m_point; }

    void initializeMemberSet(unsigned version, MemberSet* set);

private:
    explicit Point3D(Entity* parent) : Persisted(parent) {}
    RkGePoint3d m_point;
};

/// A construction point of a component, never in a sketch.
class WorkPoint final : public Persisted<WorkPoint, Geometry3D> {
public:
    static constexpr TypeInfo kType{.name = "Zo::Geometry::WorkPoint", .guid = "E64A1C37-8F2B-4D05-B9A7-3C5E0D8F1A26"};
    using Persisted::Persisted;

    static WorkPoint* make(Managed::ManagedGroupEntity& group, const RkGePoint3d& point);
    const RkGePoint3d& point() const { return m_point; }

    void initializeMemberSet(unsigned version, MemberSet* set);

private:
    explicit WorkPoint(Entity* parent) : Persisted(parent) {}
    RkGePoint3d m_point;
};

/// A curve, in its sketch's coordinates if it has one: the polyline through its points, the one kind of curve
/// that the geometry library has so far.
class Curve3D final : public Persisted<Curve3D, Geometry3D> {
public:
    static constexpr TypeInfo kType{.name = "Zo::Geometry::Curve3D", .guid = "A93F6B05-2E7C-4A81-9D34-6B8E1F0C5D72"};
    using Persisted::Persisted;

    /// Null, and nothing made, for fewer than two points.
    static Curve3D* make(Managed::ManagedGroupEntity& group, std::vector<RkGePoint3d> points);
    const std::vector<RkGePoint3d>& points() const { return m_points; }
    double length() const;

    void initializeMemberSet(unsigned version, MemberSet* set);

private:
    explicit Curve3D(Entity* parent) : Persisted(parent) {}
    std::vector<RkGePoint3d> m_points;
};

/// From the coordinates of the path's leaf to those of its component: its sketch's coordinate system, or identity.
RkGeMatrix3d sketchTransform(const ObjectPath& path);

} // namespace Zo::Geometry
