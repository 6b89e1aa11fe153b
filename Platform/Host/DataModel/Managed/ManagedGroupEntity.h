#pragma once

#include "Platform/Host/DataModel/Managed/ManagedEntity.h"

#include <vector>

namespace Zo::Managed {

/// A managed entity that owns children, in order.
class ManagedGroupEntity : public Persisted<ManagedGroupEntity, ManagedEntity> {
public:
    static constexpr TypeInfo kType{.name = "Zo::Managed::ManagedGroupEntity",
                                    .guid = "A41C9D07-3E5B-4F2A-9B68-7C0D2E5F1A93"};
    using Persisted::Persisted;

    static StrongRef<ManagedGroupEntity> make(Segment* segment);
    static StrongRef<ManagedGroupEntity> make(ManagedGroupEntity* parent);

    const std::vector<StrongRef<ManagedEntity>>& children() const { return m_children; }
    /// Takes the child from its old group, if any.
    void addChild(const StrongRef<ManagedEntity>& child);
    /// False when the entity is not a child of this group.
    bool removeChild(ManagedEntity* child);
    bool contains(const ManagedEntity* child) const;

    void initializeMemberSet(unsigned version, MemberSet* set);

protected:
    explicit ManagedGroupEntity(Segment* segment) : Persisted(segment) {}
    /// A group whose parent is any entity: a component holds its groups without being a group itself.
    explicit ManagedGroupEntity(Entity* parent) : Persisted(parent) {}

private:
    std::vector<StrongRef<ManagedEntity>> m_children;
};

} // namespace Zo::Managed
