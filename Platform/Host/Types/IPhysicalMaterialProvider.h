/// What a body is made of, which mass properties and exports read: a material named as the material library names it.
#pragma once

#include <string>

namespace Zo {

class ObjectPath;

class IPhysicalMaterialProvider {
public:
    virtual ~IPhysicalMaterialProvider() = default;
    /// Empty for a body of no particular material. `context`, the path that the body is seen through, may be null;
    /// a body's material is its own wherever it is placed.
    virtual std::wstring physicalMaterial(const ObjectPath* context) const = 0;
    virtual void setPhysicalMaterial(std::wstring material) = 0;
};

} // namespace Zo
