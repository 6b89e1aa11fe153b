/*
 * Places components inside one another. An occurrence holds its target strongly, and the
 * collection that makes occurrences first walks the target's own placements, so that it adds none
 * that would close a loop.
 */
#include "Platform/Host/Component/ComponentInstance.h"

#include "Platform/Host/Component/Component.h"
#include "Platform/Host/DataModel/EntityChange.h"

namespace Zo::Comp {
namespace {

// Whether `holder` is `target` or places it, however deep.
bool placesOrIs(const ComponentBase* holder, const ComponentBase* target) {
    if (holder == target)
        return true;
    // Depth first through the targets of the placed occurrences. The recursion ends because the
    // placements form no loop, the rule that add keeps.
    for (std::size_t i = 0; i < holder->componentInstances(); ++i)
        if (const Component* placed = holder->componentInstance(i)->targetComponent();
            placed && placesOrIs(placed, target))
            return true;
    return false;
}

} // namespace

ComponentInstance::ComponentInstance(Entity* parent, Component* target, const RkGeMatrix3d& transform)
    : Persisted(parent), m_target(target), m_transform(transform) {}

ComponentInstance::ComponentInstance(Segment* segment, Component* target) : Persisted(segment), m_target(target) {}

StrongRef<ComponentInstance> ComponentInstance::makeRoot(Component& target) {
    return new ComponentInstance(target.segment(), &target);
}

Component* ComponentInstance::targetComponent() const {
    return m_target.get();
}

void ComponentInstance::setTransform(const RkGeMatrix3d& transform) {
    // Opened before the assignment, so that the change is told as a transform; a member set
    // outside a change scope counts as properties.
    EntityChange change(this, DataChange::eTransform);
    m_transform = transform;
}

void ComponentInstance::initializeMemberSet(unsigned /*version*/, MemberSet* set) {
    addMember(set, "component", m_target);
    addMember(set, "transform", m_transform);
}

ComponentInstance* ComponentInstances::add(Component* target, const RkGeMatrix3d& transform) {
    const auto* owner = dynamic_cast<const ComponentBase*>(parent());
    // The question is whether the target reaches the owner: if A places B, adding A to B finds B
    // below A and gives null.
    if (!target || (owner && placesOrIs(target, owner)))
        return nullptr;
    StrongRef<ComponentInstance> instance = new ComponentInstance(this, target, transform);
    addChild(instance);
    return instance.get();
}

} // namespace Zo::Comp
