/// A direction or displacement in space.
#pragma once

#include "Platform/Geometry/RkGeTol.h"

#include <cmath>

// A declaration is enough, since the matrix is only taken by reference here.
class RkGeMatrix3d;

struct RkGeVector3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    static const RkGeVector3d kXAxis, kYAxis, kZAxis;

    constexpr RkGeVector3d() = default;
    constexpr RkGeVector3d(double x, double y, double z) : x(x), y(y), z(z) {}

    constexpr double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr double& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }

    constexpr bool operator==(const RkGeVector3d&) const = default;
    constexpr RkGeVector3d operator-() const { return {-x, -y, -z}; }
    constexpr RkGeVector3d operator+(const RkGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr RkGeVector3d operator-(const RkGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr RkGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    // Does not check for zero, which would give infinities or NaN; normal() compares the length
    // with the tolerance before it divides.
    constexpr RkGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    constexpr RkGeVector3d& operator+=(const RkGeVector3d& v) { return *this = *this + v; }
    friend constexpr RkGeVector3d operator*(double s, const RkGeVector3d& v) { return v * s; }

    constexpr double dotProduct(const RkGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    // Right-handed: x cross y is z, and swapping the operands flips the sign.
    constexpr RkGeVector3d crossProduct(const RkGeVector3d& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    constexpr double lengthSqrd() const { return dotProduct(*this); }
    double length() const { return std::sqrt(lengthSqrd()); }

    /// The unit vector of this direction; a vector that is zero within the tolerance stays as it is.
    RkGeVector3d normal(const RkGeTol& tol = RkGeContext::gTol) const {
        const double size = length();
        // For example (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A caller that needs a unit
        // result must rule out near-zero input itself.
        return size > tol.equalVector() ? *this / size : *this;
    }
    RkGeVector3d& normalize(const RkGeTol& tol = RkGeContext::gTol) { return *this = normal(tol); }

    /// A unit vector at right angles to this one: the x axis for the z axis.
    RkGeVector3d perpVector() const {
        // Crossing with a parallel axis would give zero, so a vector that leans mostly along z is
        // crossed with y instead. The z axis gives (1, 0, 0) and the x axis gives (0, 1, 0). A
        // zero vector has no perpendicular and yields zero.
        const bool nearZ = std::abs(z) > std::abs(x) + std::abs(y);
        return (nearZ ? kYAxis : kZAxis).crossProduct(*this).normal();
    }

    // Measures the length of the difference, so parallel vectors of different lengths are not
    // equal.
    bool isEqualTo(const RkGeVector3d& v, const RkGeTol& tol = RkGeContext::gTol) const {
        return (*this - v).length() <= tol.equalVector();
    }

    /// Applies the matrix without its translation.
    RkGeVector3d& transformBy(const RkGeMatrix3d& matrix);
};

inline constexpr RkGeVector3d RkGeVector3d::kXAxis{1.0, 0.0, 0.0};
inline constexpr RkGeVector3d RkGeVector3d::kYAxis{0.0, 1.0, 0.0};
inline constexpr RkGeVector3d RkGeVector3d::kZAxis{0.0, 0.0, 1.0};
