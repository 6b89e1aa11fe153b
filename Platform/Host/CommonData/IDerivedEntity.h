/// An object of a component that follows the component into the designs that derive it. The derived-component
/// feature of a deriving design asks each such object of the source component for its copy.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Host/DataModel/PassiveRef.h"

#include <map>
#include <set>

namespace Zo::Geometry {
class IDesignCaptureNode;
}

namespace Zo::CommonData {

class IDerivedEntity {
public:
    /// From source entity to its derived copy, across one or more derives.
    using DerivedMap = std::map<PassiveRef<Entity>, PassiveRef<Entity>>;

    virtual ~IDerivedEntity() = default;

    /// The derive feature that made this copy; null for an object that no derive made.
    virtual void owningDeriveFeature(const PassiveRef<Entity>& feature) = 0;
    virtual PassiveRef<Entity> owningDeriveFeature() const = 0;

    /// Makes or updates the object's copy in the deriving design. `owningFeature` is the derived base feature of the
    /// derive; `transform` places the source component in the derived one; `nodes` are the construction nodes that
    /// the derive takes along, none here. `derivedMap` holds what earlier derives and this one made: a copy already
    /// in it is updated, and a new copy is added to it.
    virtual void clone(const PassiveRef<Entity>& owningFeature, const RkGeMatrix3d& transform,
                       const std::set<Geometry::IDesignCaptureNode*>& nodes, DerivedMap& derivedMap) = 0;
};

} // namespace Zo::CommonData
