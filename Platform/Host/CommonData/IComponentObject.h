/// Membership of a component: what a component is to the objects it holds, and how they name it.
#pragma once

namespace Zo::CommonData {

/// What a component offers the objects that it holds. Components implement it; holders only point to it.
class IComponent {
public:
    virtual ~IComponent() = default;
};

/// An object that belongs to a component: a body, a mesh body, a client container.
class IComponentObject {
public:
    virtual ~IComponentObject() = default;
    /// The component that holds the object, found by walking its managed parents; null for a loose object.
    virtual IComponent* component() const;
};

} // namespace Zo::CommonData
