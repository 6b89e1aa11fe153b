#include "Platform/Host/Body/Bodies.h"

#include "Platform/Host/Body/Body.h"

#include <algorithm>

namespace Zo::BREP {

std::vector<Body*> Bodies::allBodies() const {
    std::vector<Body*> bodies;
    for (const StrongRef<Managed::ManagedEntity>& child : children())
        if (auto* body = dynamic_cast<Body*>(child.get()))
            bodies.push_back(body);
    return bodies;
}

bool Bodies::contains(const Body* body) const {
    return body && std::ranges::find(children(), body, &StrongRef<Managed::ManagedEntity>::get) != children().end();
}

} // namespace Zo::BREP
