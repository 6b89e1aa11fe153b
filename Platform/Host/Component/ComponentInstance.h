/// An occurrence: one placement of a component inside another, moved and turned by its transform.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"
#include "Platform/Host/Types/GeometryMembers.h"

namespace Zo::Comp {

class Component;

class ComponentInstance final : public Persisted<ComponentInstance, Managed::ManagedEntity> {
public:
    static constexpr TypeInfo kType{.name = "Zo::Comp::ComponentInstance",
                                    .guid = "D27B4E8C-1F5A-4936-BC08-5E3A7D1C9F24"};
    using Persisted::Persisted;

    /// The occurrence at the top of a design, which no component places.
    static StrongRef<ComponentInstance> makeRoot(Component& target);

    /// Several occurrences may place one component; each holds it.
    Component* targetComponent() const;
    /// From the target component's coordinates to those of the component that places this occurrence.
    const RkGeMatrix3d& transform() const { return m_transform; }
    void setTransform(const RkGeMatrix3d& transform);

    void initializeMemberSet(unsigned version, MemberSet* set);

private:
    friend class ComponentInstances;
    ComponentInstance(Entity* parent, Component* target, const RkGeMatrix3d& transform);
    ComponentInstance(Segment* segment, Component* target);

    StrongRef<Component> m_target;
    RkGeMatrix3d m_transform;
};

/// The occurrences that one component places.
class ComponentInstances final : public Persisted<ComponentInstances, Managed::ManagedGroupEntity> {
public:
    static constexpr TypeInfo kType{.name = "Zo::Comp::ComponentInstances",
                                    .guid = "61A9F3D5-2C8E-4B71-9D46-0F5B8E2A7C13"};
    using Persisted::Persisted;

    static StrongRef<ComponentInstances> make(Entity* owner) { return new ComponentInstances(owner); }

    /// A new occurrence of `target`. Null when `target` is null, or is or holds the owning component, which would
    /// make the component contain itself.
    ComponentInstance* add(Component* target, const RkGeMatrix3d& transform);
    /// False when the occurrence is not in this collection.
    bool remove(ComponentInstance* instance) { return removeChild(instance); }

private:
    explicit ComponentInstances(Entity* owner) : Persisted(owner) {}
};

} // namespace Zo::Comp
