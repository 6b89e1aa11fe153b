/*
 * Derivatives and closest points for the line and the segment alike; their own getInterval decides
 * how far along the direction a closest point may lie.
 */
#include "Platform/Geometry/RkGeLinearEnt3d.h"

#include <algorithm>

RkGePoint3d RkGeLinearEnt3d::evalPoint(double t, int count, std::vector<RkGeVector3d>& derivatives) const {
    // Zeros everywhere first, as derivatives above the first vanish on a straight curve.
    derivatives.assign(std::size_t(std::max(count, 0)), RkGeVector3d());
    if (count > 0)
        derivatives[0] = m_direction;
    return evalPoint(t);
}

RkGePoint3d RkGeLinearEnt3d::closestPointTo(const RkGePoint3d& point, const RkGeTol&) const {
    const double squared = m_direction.lengthSqrd();
    // A segment whose ends coincide has one point only, and the division below would be by 0.
    if (squared == 0)
        return m_origin;
    RkGeInterval interval;
    getInterval(interval);
    // For the direction (2, 0, 0) and a point (3, 1, 0) away from the origin point, t is 6 / 4 =
    // 1.5: a line keeps it, a segment clamps it to 1.
    const double t = (point - m_origin).dotProduct(m_direction) / squared;
    return evalPoint(std::clamp(t, interval.lowerBound(), interval.upperBound()));
}
