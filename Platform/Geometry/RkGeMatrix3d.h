/// An affine transformation: a 4 x 4 matrix that acts on column vectors, with its translation in column 3.
#pragma once

#include "Platform/Geometry/RkGePoint3d.h"

class RkGeMatrix3d {
public:
    /// Indexed by row, then column.
    double entry[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static const RkGeMatrix3d kIdentity;

    static RkGeMatrix3d translation(const RkGeVector3d& offset);
    /// Counter-clockwise by `angle` radians about `axis` through the origin.
    static RkGeMatrix3d rotation(double angle, const RkGeVector3d& axis);
    static RkGeMatrix3d scaling(double factor);

    constexpr double operator()(int row, int column) const { return entry[row][column]; }
    constexpr double& operator()(int row, int column) { return entry[row][column]; }

    constexpr RkGeVector3d column(int index) const { return {entry[0][index], entry[1][index], entry[2][index]}; }
    constexpr RkGeVector3d translation() const { return column(3); }
    RkGeMatrix3d& setTranslation(const RkGeVector3d& offset);

    /// The transformation that applies `first` and then this one.
    RkGeMatrix3d operator*(const RkGeMatrix3d& first) const;
    constexpr RkGeVector3d operator*(const RkGeVector3d& v) const {
        return column(0) * v.x + column(1) * v.y + column(2) * v.z;
    }
    constexpr RkGePoint3d operator*(const RkGePoint3d& p) const {
        return RkGePoint3d::kOrigin + (*this * p.asVector() + translation());
    }

    /// The factor by which volumes grow; negative for a mirroring.
    constexpr double det() const { return column(0).dotProduct(column(1).crossProduct(column(2))); }
    /// Not finite when the determinant is 0.
    RkGeMatrix3d inverse() const;
    /// Whether shapes keep their angles: a rigid motion or mirroring with one scale for all directions.
    bool isUniScaledOrtho(const RkGeTol& tol = RkGeContext::gTol) const;

    bool operator==(const RkGeMatrix3d&) const = default;
    bool isEqualTo(const RkGeMatrix3d& other, const RkGeTol& tol = RkGeContext::gTol) const;
};

inline constexpr RkGeMatrix3d RkGeMatrix3d::kIdentity{};
