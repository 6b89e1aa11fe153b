/*
 * Evaluates, searches and bounds a chain of straight pieces. The whole part of a parameter picks
 * the piece and the rest blends between its two ends, with parameters outside the range clamped to
 * the first or last point. Empty and single-point lists are handled apart, since they have no
 * piece.
 */
#include "Platform/Geometry/RkGePolyline3d.h"

#include <algorithm>
#include <cmath>

RkGePoint3d RkGePolyline3d::evalPoint(double t) const {
    if (m_points.empty())
        return {};
    const double clamped = std::clamp(t, 0.0, double(m_points.size() - 1));
    // Capping at size - 2 keeps piece + 1 in range: with three points, t = 2 gives piece 1 and
    // blend 1, the last point.
    const std::size_t piece = std::min(std::size_t(clamped), m_points.size() > 1 ? m_points.size() - 2 : 0);
    if (m_points.size() == 1)
        return m_points[0];
    return m_points[piece] + (m_points[piece + 1] - m_points[piece]) * (clamped - double(piece));
}

RkGePoint3d RkGePolyline3d::evalPoint(double t, int count, std::vector<RkGeVector3d>& derivatives) const {
    derivatives.assign(std::size_t(std::max(count, 0)), RkGeVector3d());
    if (count > 0 && m_points.size() > 1) {
        const std::size_t piece =
            std::min(std::size_t(std::clamp(t, 0.0, double(m_points.size() - 1))), m_points.size() - 2);
        // Each piece spans one parameter unit, so its difference is the derivative; higher
        // derivatives stay zero.
        derivatives[0] = m_points[piece + 1] - m_points[piece];
    }
    return evalPoint(t);
}

RkGePoint3d RkGePolyline3d::closestPointTo(const RkGePoint3d& point, const RkGeTol&) const {
    if (m_points.size() < 2)
        return m_points.empty() ? RkGePoint3d() : m_points[0];
    RkGePoint3d best = m_points[0];
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
        const RkGeVector3d along = m_points[i + 1] - m_points[i];
        const double squared = along.lengthSqrd();
        // A piece of zero length would divide by zero, so its start point stands for it.
        const double t = squared > 0 ? std::clamp((point - m_points[i]).dotProduct(along) / squared, 0.0, 1.0) : 0.0;
        const RkGePoint3d candidate = m_points[i] + along * t;
        if (candidate.distanceTo(point) < best.distanceTo(point))
            best = candidate;
    }
    return best;
}

RkGeBoundBlock3d RkGePolyline3d::boundBlock() const {
    RkGeBoundBlock3d box;
    if (m_points.empty())
        return box;
    box.set(m_points[0], m_points[0]);
    for (const auto& p : m_points)
        box.extend(p);
    return box;
}
