/// An axis-aligned box that is never empty; by default the origin alone.
#pragma once

#include "Platform/Geometry/RkGePoint3d.h"

#include <algorithm>

class RkGeBoundBlock3d {
public:
    RkGeBoundBlock3d() = default;
    RkGeBoundBlock3d(const RkGePoint3d& a, const RkGePoint3d& b) { set(a, b); }

    /// Becomes the smallest box that holds both points.
    RkGeBoundBlock3d& set(const RkGePoint3d& a, const RkGePoint3d& b) {
        m_min = m_max = a;
        return extend(b);
    }

    RkGeBoundBlock3d& extend(const RkGePoint3d& point) {
        for (int axis = 0; axis < 3; ++axis) {
            m_min[axis] = std::min(m_min[axis], point[axis]);
            m_max[axis] = std::max(m_max[axis], point[axis]);
        }
        return *this;
    }

    const RkGePoint3d& minPoint() const { return m_min; }
    const RkGePoint3d& maxPoint() const { return m_max; }
    void getMinMaxPoints(RkGePoint3d& min, RkGePoint3d& max) const {
        min = m_min;
        max = m_max;
    }

private:
    RkGePoint3d m_min;
    RkGePoint3d m_max;
};
