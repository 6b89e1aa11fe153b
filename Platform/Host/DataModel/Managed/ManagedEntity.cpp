/*
 * Keeps the two sides of the parent link in step: the child's passive reference to its parent, and
 * the group's list of strong references that owns the child. `addChild` and `removeChild` update
 * both sides, whereas `setParent` alone changes only the child's. Deletion is a removal wrapped in
 * a change scope of the group.
 */
#include "Platform/Host/DataModel/Managed/ManagedEntity.h"

#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"

#include <algorithm>

namespace Zo::Managed {

ManagedEntity::ManagedEntity(Entity* parent) : Persisted(parent ? parent->segment() : nullptr), m_parent(parent) {}

void ManagedEntity::initializeMemberSet(unsigned /*version*/, MemberSet* set) {
    addMember(set, "parent", m_parent);
}

bool ManagedEntity::deleteFromParent(unsigned transact) {
    auto* group = dynamic_cast<ManagedGroupEntity*>(parent());
    if (!group)
        return false;
    // Held while its group lets go of it; the undo step keeps it from then on.
    const StrongRef<Entity> self(this);
    // Declared after `self`, so it is destroyed first: the change commits while the entity is
    // still held.
    const EntityChange change(group, DataChange::eStructureChange, transact);
    onPreDeletion(transact);
    return group->removeChild(this);
}

bool ManagedGroupEntity::contains(const ManagedEntity* child) const {
    return std::ranges::find(m_children, child, &StrongRef<ManagedEntity>::get) != m_children.end();
}

StrongRef<ManagedGroupEntity> ManagedGroupEntity::make(Segment* segment) {
    return new ManagedGroupEntity(segment);
}

StrongRef<ManagedGroupEntity> ManagedGroupEntity::make(ManagedGroupEntity* parent) {
    StrongRef<ManagedGroupEntity> group = new ManagedGroupEntity(parent);
    // The constructor has already set the parent, so this only appends the group to the list.
    parent->addChild(group);
    return group;
}

void ManagedGroupEntity::addChild(const StrongRef<ManagedEntity>& child) {
    // Leaving the old group must come before `setParent`, because `removeChild` clears the parent
    // and would wipe the new one.
    if (auto* oldGroup = dynamic_cast<ManagedGroupEntity*>(child->parent()); oldGroup && oldGroup != this)
        oldGroup->removeChild(child.get());
    child->setParent(this);
    // Adding a child that is already here keeps its one place in the order.
    if (std::ranges::find(m_children, child) == m_children.end())
        m_children.push_back(child);
}

bool ManagedGroupEntity::removeChild(ManagedEntity* child) {
    const auto found = std::ranges::find(m_children, child, &StrongRef<ManagedEntity>::get);
    if (found == m_children.end())
        return false;
    // The parent goes first: erasing may destroy the child.
    child->setParent(nullptr);
    m_children.erase(found);
    return true;
}

void ManagedGroupEntity::initializeMemberSet(unsigned /*version*/, MemberSet* set) {
    addMember(set, "children", m_children);
}

} // namespace Zo::Managed
