/*
 * Resolves a path of entities to its placement in the world and its innermost component.
 */
#include "Platform/Host/Component/OccurrencePath.h"

#include "Platform/Host/Component/Component.h"
#include "Platform/Host/Component/ComponentInstance.h"

namespace Zo::Comp {

RkGeMatrix3d OccurrencePath::transform() const {
    RkGeMatrix3d world;
    for (const PassiveRef<Entity>& entry : m_path.stack())
        if (const auto* instance = dynamic_cast<const ComponentInstance*>(entry.get()))
            world = world * instance->transform();
    return world;
}

Component* OccurrencePath::component() const {
    return m_path.nearest<Component>();
}

} // namespace Zo::Comp
