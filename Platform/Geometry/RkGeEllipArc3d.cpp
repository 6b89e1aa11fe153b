/*
 * Evaluates an ellipse as centre + u cos(angle) + v sin(angle), where u and v are the axes scaled
 * by their radii; the derivatives and the bounding box come from the same two vectors.
 */
#include "Platform/Geometry/RkGeEllipArc3d.h"

#include "Platform/Geometry/RkGeArcBounds.h"

#include <cmath>

RkGePoint3d RkGeEllipArc3d::evalPoint(double angle) const {
    return m_centre + m_major * (m_majorRadius * std::cos(angle)) + m_minor * (m_minorRadius * std::sin(angle));
}

RkGePoint3d RkGeEllipArc3d::evalPoint(double angle, int count, std::vector<RkGeVector3d>& derivatives) const {
    derivatives.clear();
    const RkGeVector3d u = m_major * m_majorRadius, v = m_minor * m_minorRadius;
    if (count > 0)
        derivatives.push_back(v * std::cos(angle) - u * std::sin(angle));
    // Equals the centre minus the curve point, so it points inwards from the curve.
    if (count > 1)
        derivatives.push_back(u * -std::cos(angle) - v * std::sin(angle));
    return evalPoint(angle);
}

RkGeBoundBlock3d RkGeEllipArc3d::boundBlock() const {
    return RkGeArc::boundBlock(m_major * m_majorRadius, m_minor * m_minorRadius, m_start, m_end,
                               [this](double angle) { return evalPoint(angle); });
}
