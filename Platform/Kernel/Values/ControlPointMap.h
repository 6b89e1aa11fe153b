/// A function of one number, given by points. Beyond its ends it holds their values.
#pragma once

#include <cstdint>
#include <vector>

namespace orusdk {

/// How a map runs from a point to the next one.
enum class InterpolationMode : std::uint32_t { Linear = 0, Nearest = 1, Smootherstep = 2, Smoothstep = 3 };

template <class T>
struct ControlPoint {
    std::uint32_t id = 0;
    double parameter = 0;
    T value{};
    InterpolationMode mode = InterpolationMode::Linear;

    bool operator==(const ControlPoint&) const = default;
};

template <class T>
struct ControlPointMap {
    std::uint32_t next_id = 0;
    std::vector<ControlPoint<T>> points; ///< By ascending parameter.

    bool operator==(const ControlPointMap&) const = default;
};

} // namespace orusdk
