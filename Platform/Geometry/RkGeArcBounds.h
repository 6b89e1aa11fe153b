/// What circular and elliptical arcs share: both run as centre + u cos(t) + v sin(t), from `start` to `end`.
#pragma once

#include "Platform/Geometry/RkGeBoundBlock3d.h"

#include <cmath>
#include <numbers>

namespace RkGeArc {

/// The angle, turned by whole turns to lie from `start` to a turn beyond it; not a number when either is not finite.
/// Worked out at once, not turn by turn: an arc read from a file may start a billion turns away, or at infinity.
inline double intoTurnFrom(double angle, double start) {
    constexpr double turn = 2 * std::numbers::pi;
    const double within = std::fmod(angle - start, turn);
    return start + (within < 0 ? within + turn : within);
}

/// The box of the arc: its ends, and the points where a coordinate is extreme that lie on it. `pointAt` gives the
/// arc's point at an angle.
template <class PointAt>
RkGeBoundBlock3d boundBlock(const RkGeVector3d& u, const RkGeVector3d& v, double start, double end,
                            const PointAt& pointAt) {
    RkGeBoundBlock3d box(pointAt(start), pointAt(end));
    for (int axis = 0; axis < 3; ++axis) {
        const double extreme = std::atan2(v[axis], u[axis]);
        for (const double base : {extreme, extreme + std::numbers::pi})
            if (const double angle = intoTurnFrom(base, start); angle <= end)
                box.extend(pointAt(angle));
    }
    return box;
}

} // namespace RkGeArc
