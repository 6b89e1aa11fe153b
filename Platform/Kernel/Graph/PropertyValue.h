/// The value of a node's property.
#pragma once

#include "Platform/Kernel/Values/ControlPointMap.h"
#include "Platform/Kernel/Values/OruUuid.h"
#include "Platform/Kernel/Values/Tensor.h"

#include <string>
#include <variant>

namespace orusdk {

/// The index of an alternative is the `type` of a property that holds it.
using PropertyValue = std::variant<std::monostate, bool, double, oru::Vec2d, oru::Vec3d, oru::Vec4d, OruUuid,
                                   std::string, oru::Mat4d, int, ControlPointMap<double>, ControlPointMap<oru::Vec4d>>;

} // namespace orusdk
