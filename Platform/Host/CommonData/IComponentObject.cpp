#include "Platform/Host/CommonData/IComponentObject.h"

#include "Platform/Host/DataModel/Managed/ManagedEntity.h"

namespace Zo::CommonData {

IComponent* IComponentObject::component() const {
    // The object is the entity that implements this interface; its parents lead to the component.
    const auto* entity = dynamic_cast<const Managed::ManagedEntity*>(this);
    for (Entity* parent = entity ? entity->parent() : nullptr; parent;) {
        if (auto* found = dynamic_cast<IComponent*>(parent))
            return found;
        const auto* managed = dynamic_cast<const Managed::ManagedEntity*>(parent);
        parent = managed ? managed->parent() : nullptr;
    }
    return nullptr;
}

} // namespace Zo::CommonData
