/// A position in space.
#pragma once

#include "Platform/Geometry/RkGeVector3d.h"

struct RkGePoint3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    static const RkGePoint3d kOrigin;

    constexpr RkGePoint3d() = default;
    constexpr RkGePoint3d(double x, double y, double z) : x(x), y(y), z(z) {}

    // Axis 0 is x and 1 is y; every other index selects z, without a range check.
    constexpr double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr double& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }

    // Compares coordinates exactly. Points 5e-11 apart differ here, yet isEqualTo accepts them at
    // the default 1e-10.
    constexpr bool operator==(const RkGePoint3d&) const = default;
    constexpr RkGePoint3d operator+(const RkGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr RkGePoint3d operator-(const RkGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr RkGeVector3d operator-(const RkGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    constexpr RkGeVector3d asVector() const { return {x, y, z}; }

    double distanceTo(const RkGePoint3d& p) const { return (*this - p).length(); }
    // The limit is inclusive: a distance equal to the tolerance still counts as equal.
    bool isEqualTo(const RkGePoint3d& p, const RkGeTol& tol = RkGeContext::gTol) const {
        return distanceTo(p) <= tol.equalPoint();
    }

    RkGePoint3d& transformBy(const RkGeMatrix3d& matrix);
};

// Defined after the struct because a type is incomplete inside its own body; inline lets many
// sources include the header.
inline constexpr RkGePoint3d RkGePoint3d::kOrigin{};
