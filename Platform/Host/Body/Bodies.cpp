/*
 * Picks the solid bodies out of the component's children, as plain pointers that carry no
 * ownership.
 */
#include "Platform/Host/Body/Bodies.h"

#include "Platform/Host/Body/Body.h"

namespace Zo::BREP {

std::vector<Body*> Bodies::allBodies() const {
    std::vector<Body*> bodies;
    for (const StrongRef<Managed::ManagedEntity>& child : children())
        if (auto* body = dynamic_cast<Body*>(child.get()))
            bodies.push_back(body);
    return bodies;
}

} // namespace Zo::BREP
