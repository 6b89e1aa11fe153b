#pragma once

#include "Platform/Host/DataModel/Persisted.h"

namespace Zo::Managed {

/// An entity with a parent, in the segment of its parent.
class ManagedEntity : public Persisted<ManagedEntity, Entity> {
public:
    static constexpr TypeInfo kType{
        .name = "Zo::Managed::ManagedEntity", .guid = "0E6F3A52-8B1D-4C77-A2E4-5D9C61B0F318", .isAbstract = true};
    using Persisted::Persisted;

    /// Null for an entity that no group holds.
    Entity* parent() const { return m_parent.get(); }
    void setParent(Entity* parent) { m_parent = parent; }

    /// Deletes the entity from its design as the user does: one structure change of its group, in which the entity
    /// is told first (`onPreDeletion`) and then leaves the group. Undo brings it back. False for an entity that no
    /// group holds.
    bool deleteFromParent(unsigned transact = DataChange::eRecorded);

    void initializeMemberSet(unsigned version, MemberSet* set);

protected:
    explicit ManagedEntity(Entity* parent);

private:
    PassiveRef<Entity> m_parent;
};

} // namespace Zo::Managed
