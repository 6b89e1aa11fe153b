/*
 * Places points on the arc as centre + radius * (reference * cos + across * sin), where across is
 * the normal crossed with the reference. The nearest point and the box both go back to this
 * evaluation, after turning their angles into the turn that begins at m_start so that one
 * comparison with m_end tells whether they lie on the arc. All of it relies on a unit normal and a
 * unit reference perpendicular to it.
 */
#include "Platform/Geometry/RkGeCircArc3d.h"

#include "Platform/Geometry/RkGeArcBounds.h"

#include <algorithm>
#include <cmath>

RkGePoint3d RkGeCircArc3d::evalPoint(double angle) const {
    const RkGeVector3d across = m_normal.crossProduct(m_reference);
    return m_centre + (m_reference * std::cos(angle) + across * std::sin(angle)) * m_radius;
}

RkGePoint3d RkGeCircArc3d::evalPoint(double angle, int count, std::vector<RkGeVector3d>& derivatives) const {
    const RkGeVector3d across = m_normal.crossProduct(m_reference);
    derivatives.clear();
    // A count of 0 leaves the list empty, and a count above 2 still gives just two vectors.
    if (count > 0)
        derivatives.push_back((across * std::cos(angle) - m_reference * std::sin(angle)) * m_radius);
    if (count > 1)
        derivatives.push_back((m_reference * -std::cos(angle) - across * std::sin(angle)) * m_radius);
    return evalPoint(angle);
}

RkGePoint3d RkGeCircArc3d::closestPointTo(const RkGePoint3d& point, const RkGeTol& tol) const {
    // The angle of the point's shadow in the plane; on the axis, where it has none, every point is nearest.
    const RkGeVector3d offset = point - m_centre;
    const RkGeVector3d inPlane = offset - m_normal * offset.dotProduct(m_normal);
    if (inPlane.length() <= tol.equalPoint())
        return evalPoint(m_start);
    const double x = inPlane.dotProduct(m_reference), y = inPlane.dotProduct(m_normal.crossProduct(m_reference));
    // atan2 answers from -pi to pi, while the arc may span other turns. For an arc from 3pi/2 to
    // 5pi/2, a point at angle 0 becomes 2pi and is found on it.
    const double angle = RkGeArc::intoTurnFrom(std::atan2(y, x), m_start);
    if (angle <= m_end)
        return evalPoint(angle);
    // Beyond the arc: the nearer end.
    const RkGePoint3d start = evalPoint(m_start), end = evalPoint(m_end);
    return start.distanceTo(point) <= end.distanceTo(point) ? start : end;
}

RkGeBoundBlock3d RkGeCircArc3d::boundBlock() const {
    return RkGeArc::boundBlock(m_reference * m_radius, m_normal.crossProduct(m_reference) * m_radius, m_start, m_end,
                               [this](double angle) { return evalPoint(angle); });
}
