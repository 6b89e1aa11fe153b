/// The checks that every description applies to its numbers.
#pragma once

#include "Platform/Host/Base/ParameterValue.h"
#include "Platform/Host/Base/Utility.h"

#include <array>
#include <cmath>

namespace ZaVF {

using ParameterDoubleValue = Zo::Parameters::ParameterValue<double>;
using ParameterIntValue = Zo::Parameters::ParameterValue<int>;
using ParameterTriple = std::array<ParameterDoubleValue, 3>;

// A value that is not finite is never valid: NaN would pass every tolerant comparison, and infinity would pass as a
// positive scale.
inline bool isUnitValue(const ParameterDoubleValue& value) {
    return std::isfinite(value.value()) && !Zo::Utility::essentiallyLessThan(value.value(), 0.0) &&
           !Zo::Utility::essentiallyGreaterThan(value.value(), 1.0);
}

inline bool isPositiveValue(const ParameterDoubleValue& value) {
    return std::isfinite(value.value()) && Zo::Utility::essentiallyGreaterThan(value.value(), 0.0);
}

inline bool isNotNegativeValue(const ParameterDoubleValue& value) {
    return std::isfinite(value.value()) && !Zo::Utility::essentiallyLessThan(value.value(), 0.0);
}

inline bool allPositive(const ParameterTriple& values) {
    return isPositiveValue(values[0]) && isPositiveValue(values[1]) && isPositiveValue(values[2]);
}

} // namespace ZaVF
