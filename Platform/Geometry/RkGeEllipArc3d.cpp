#include "Platform/Geometry/RkGeEllipArc3d.h"

#include <cmath>

RkGePoint3d RkGeEllipArc3d::evalPoint(double angle) const {
    return m_centre + m_major * (m_majorRadius * std::cos(angle)) + m_minor * (m_minorRadius * std::sin(angle));
}

RkGePoint3d RkGeEllipArc3d::evalPoint(double angle, int count, std::vector<RkGeVector3d>& derivatives) const {
    derivatives.clear();
    const RkGeVector3d u = m_major * m_majorRadius, v = m_minor * m_minorRadius;
    if (count > 0)
        derivatives.push_back(v * std::cos(angle) - u * std::sin(angle));
    if (count > 1)
        derivatives.push_back(u * -std::cos(angle) - v * std::sin(angle));
    return evalPoint(angle);
}

RkGeBoundBlock3d RkGeEllipArc3d::boundBlock() const {
    RkGeBoundBlock3d box(evalPoint(m_start), evalPoint(m_end));
    for (int axis = 0; axis < 3; ++axis) {
        const double extreme = std::atan2(m_minorRadius * m_minor[axis], m_majorRadius * m_major[axis]);
        for (const double base : {extreme, extreme + std::numbers::pi}) {
            double angle = base;
            while (angle < m_start)
                angle += 2 * std::numbers::pi;
            while (angle > m_start + 2 * std::numbers::pi)
                angle -= 2 * std::numbers::pi;
            if (angle <= m_end)
                box.extend(evalPoint(angle));
        }
    }
    return box;
}
