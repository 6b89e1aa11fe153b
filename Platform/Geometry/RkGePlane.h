/// An unbounded, oriented plane; by default z = 0, facing up.
#pragma once

#include "Platform/Geometry/RkGePoint3d.h"

class RkGePlane {
public:
    RkGePlane() = default;
    RkGePlane(const RkGePoint3d& point, const RkGeVector3d& normal) : m_point(point), m_normal(normal.normal()) {}

    RkGeVector3d normal() const { return m_normal; }

    /// The equation a x + b y + c z + d = 0, with (a, b, c) the unit normal.
    void getCoefficients(double& a, double& b, double& c, double& d) const {
        a = m_normal.x;
        b = m_normal.y;
        c = m_normal.z;
        d = -m_normal.dotProduct(m_point.asVector());
    }

    bool operator==(const RkGePlane&) const = default;

private:
    RkGePoint3d m_point;
    RkGeVector3d m_normal = RkGeVector3d::kZAxis;
};
