/*
 * Makes a sketch together with the coordinate system that places it, and joins it to its group
 * only when both are complete. Later moves go through a change scope.
 */
#include "Platform/Host/Geometry/Sketch.h"

#include "Platform/Host/DataModel/EntityChange.h"

namespace Zo::Geometry {

void CoordinateSystem::setTransform(const RkGeMatrix3d& transform) {
    // Opened before the assignment and closed on return, so the scope spans the change.
    EntityChange change(this, DataChange::eTransform);
    m_transform = transform;
}

void CoordinateSystem::initializeMemberSet(unsigned /*version*/, MemberSet* set) {
    addMember(set, "transform", m_transform);
}

Sketch* Sketch::make(Managed::ManagedGroupEntity& group, const RkGeMatrix3d& placement) {
    StrongRef<Sketch> sketch = new Sketch(&group);
    sketch->m_coordinateSystem = new CoordinateSystem(sketch.get());
    // Set directly, without a change scope, as the sketch is not yet in its group.
    sketch->m_coordinateSystem->m_transform = placement;
    group.addChild(sketch);
    return sketch.get();
}

void Sketch::initializeMemberSet(unsigned /*version*/, MemberSet* set) {
    addMember(set, "coordinateSystem", m_coordinateSystem);
}

} // namespace Zo::Geometry
