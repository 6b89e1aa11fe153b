/// The solid bodies of one component, in the order they were made.
#pragma once

#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"

#include <vector>

namespace Zo::BREP {

class Body;

class Bodies final : public Persisted<Bodies, Managed::ManagedGroupEntity> {
public:
    static constexpr TypeInfo kType{.name = "Zo::BREP::Bodies", .guid = "9E4B7A20-3D6C-4F18-A5E9-C82F1B0D6A57"};
    using Persisted::Persisted;

    static StrongRef<Bodies> make(Entity* component) { return new Bodies(component); }

    std::vector<Body*> allBodies() const;

private:
    explicit Bodies(Entity* component) : Persisted(component) {}
};

} // namespace Zo::BREP
