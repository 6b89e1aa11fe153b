/*
 * Makes construction points and curves inside a group, and finds the transform that takes them to
 * their component's coordinates. Each maker sets the value first and adds the object to its group
 * last, so nothing that reaches it through the group sees it half made.
 */
#include "Platform/Host/Geometry/Geometry3D.h"

#include "Platform/Host/DataModel/ObjectPath.h"
#include "Platform/Host/Geometry/Sketch.h"

namespace Zo::Geometry {
namespace {

// The returned pointer owns nothing: once `made` is released, the object relies on the group's
// hold on its child.
template <class T>
T* addTo(Managed::ManagedGroupEntity& group, StrongRef<T> made) {
    group.addChild(made);
    return made.get();
}

} // namespace

Sketch* Geometry3D::sketch() const {
    return dynamic_cast<Sketch*>(parent());
}

Point3D* Point3D::make(Managed::ManagedGroupEntity& group, const RkGePoint3d& point) {
    StrongRef<Point3D> made = new Point3D(&group);
    made->m_point = point;
    return addTo(group, made);
}

void Point3D::initializeMemberSet(unsigned /*version*/, MemberSet* set) {
    addMember(set, "point", m_point);
}

WorkPoint* WorkPoint::make(Managed::ManagedGroupEntity& group, const RkGePoint3d& point) {
    StrongRef<WorkPoint> made = new WorkPoint(&group);
    made->m_point = point;
    return addTo(group, made);
}

void WorkPoint::initializeMemberSet(unsigned /*version*/, MemberSet* set) {
    addMember(set, "point", m_point);
}

Curve3D* Curve3D::make(Managed::ManagedGroupEntity& group, std::vector<RkGePoint3d> points) {
    if (points.size() < 2)
        return nullptr;
    StrongRef<Curve3D> made = new Curve3D(&group);
    made->m_points = std::move(points);
    return addTo(group, made);
}

// Points (0,0,0), (3,0,0), (3,4,0) give 3 + 4 = 7; no points give 0. The sketch's transform is not
// applied.
double Curve3D::length() const {
    double length = 0;
    for (std::size_t i = 1; i < m_points.size(); ++i)
        length += m_points[i - 1].distanceTo(m_points[i]);
    return length;
}

void Curve3D::initializeMemberSet(unsigned /*version*/, MemberSet* set) {
    addMember(set, "points", m_points);
}

// Identity also covers a leaf that is no construction geometry and a sketch without a coordinate
// system.
RkGeMatrix3d sketchTransform(const ObjectPath& path) {
    const auto* geometry = dynamic_cast<const Geometry3D*>(path.leaf());
    const Sketch* sketch = geometry ? geometry->sketch() : nullptr;
    return sketch && sketch->coordinateSystem() ? sketch->coordinateSystem()->transform() : RkGeMatrix3d::kIdentity;
}

} // namespace Zo::Geometry
