/*
 * Turns the mark on one entity into the object paths that reach it. Each match reads the target's
 * parent group and asset afresh, walks the occurrence tree from the asset's root, and adds a path
 * wherever the component reached has that very group. No result is kept between calls, so the mark
 * needs no update when occurrences are added or removed.
 */
#include "Platform/Host/EntityTracking/TrackedEntity.h"

#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Component/Component.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/Register.h"
#include "Platform/Host/DataModel/Segment.h"

#include <functional>

namespace Zo::EntityTracking {
namespace {

const Register<TrackedEntity> trackedEntity;

/// Every occurrence path below `occurrence`, depth first, with the component that each reaches.
void walkOccurrences(const ObjectPath& above, Comp::ComponentInstance* occurrence,
                     const std::function<void(const ObjectPath&, Comp::Component&)>& visit, int depth = 0) {
    // A null occurrence, or one without a component, ends its branch unvisited. The root is at
    // depth 0, so depth 64 is still visited and 65 is not.
    Comp::Component* component = occurrence ? occurrence->targetComponent() : nullptr;
    // An occurrence that places its own ancestor would recurse without end; designs this deep are not made by hand.
    if (!component || depth > 64)
        return;
    ObjectPath path = above;
    path.push(occurrence);
    path.push(component);
    visit(path, *component);
    Comp::ComponentInstances* lower = component->componentBaseInstances();
    for (std::size_t i = 0; lower && i < component->componentInstances(); ++i) {
        // Each child extends its own copy, so siblings never see each other's steps. One level
        // down, a path reads root occurrence, root component, instance group, child occurrence,
        // child component.
        ObjectPath throughLower = path;
        throughLower.push(lower);
        walkOccurrences(throughLower, component->componentInstance(i), visit, depth + 1);
    }
}

} // namespace

StrongRef<TrackedEntity> TrackedEntity::make(Entity* parent, Entity* target) {
    return new TrackedEntity(parent, target);
}

void TrackedEntity::initializeMemberSet(unsigned /*version*/, MemberSet* set) {
    addMember(set, "target", m_target);
}

void TrackedEntity::match(TrackingMatches& matches) const {
    auto* target = dynamic_cast<Managed::ManagedEntity*>(m_target.get());
    Entity* container = target ? target->parent() : nullptr;
    Asset* asset = target && target->segment() ? target->segment()->asset() : nullptr;
    // Also taken when the target is not a managed entity: the cast then gives null.
    if (!container || !asset)
        return;
    walkOccurrences({}, Comp::ComponentAssetAdapter(*asset).rootComponentInstance(),
                    [&](const ObjectPath& path, Comp::Component& component) {
                        // Bodies, mesh bodies and the curves and points of construction geometry.
                        if (container != component.bodies() && container != component.meshBodies() &&
                            container != component.constructionGeometry())
                            return;
                        // The walk extends `path` for the occurrences below after this call, so
                        // the ending goes on a copy.
                        ObjectPath found = path;
                        found.push(container);
                        found.push(target);
                        matches.add(std::move(found));
                    });
}

} // namespace Zo::EntityTracking
