/// What every component has: the occurrences of other components that it places.
#pragma once

#include "Platform/Host/Base/Color.h"
#include "Platform/Host/CommonData/IComponentObject.h"
#include "Platform/Host/DataModel/Managed/ManagedEntity.h"
#include "Platform/Host/DataModel/ObjectPath.h"

#include <cstddef>

namespace Zo::Comp {

class ComponentInstance;
class ComponentInstances;

class ComponentBase : public Persisted<ComponentBase, Managed::ManagedEntity, CommonData::IComponent> {
public:
    static constexpr TypeInfo kType{
        .name = "Zo::Comp::ComponentBase", .guid = "8F1D3C2A-6B4E-4A97-B5D0-1E7C9F2A4B63", .isAbstract = true};
    using Persisted::Persisted;

    /// The collection of the occurrences that this component places, in the order they were added.
    ComponentInstances* componentBaseInstances() const;
    /// The number of occurrences; the path, which would select one configuration of the component, is not used.
    std::size_t componentInstances(const ObjectPath* path = nullptr) const;
    /// Null past the end.
    ComponentInstance* componentInstance(std::size_t index, const ObjectPath* path = nullptr) const;
    /// The component's colour while the display cycles colours by component: one of a few distinct colours, the
    /// same for the component in every run.
    Color cyclingColor() const;

    void initializeMemberSet(unsigned version, MemberSet* set);

protected:
    explicit ComponentBase(Segment* segment) : Persisted(segment) {}
    /// Gives a new component its collections; a component read from a file has them from there.
    virtual void makeCollections();

private:
    StrongRef<ComponentInstances> m_instances;
};

/// The element of the path nearest its leaf that is a `T`, looking no further up than the first component: what the
/// leaf is part of within its component. Null when there is none.
template <class T>
T* nearestWithinComponent(const ObjectPath& path) {
    for (auto entry = path.stack().rbegin(); entry != path.stack().rend(); ++entry) {
        if (dynamic_cast<const ComponentBase*>(entry->get()))
            return nullptr;
        if (T* found = dynamic_cast<T*>(entry->get()))
            return found;
    }
    return nullptr;
}

} // namespace Zo::Comp
