/// Straight pieces through points; the parameter runs from 0 at the first point by 1 at each next one.
#pragma once

#include "Platform/Geometry/RkGeCurve3d.h"

class RkGePolyline3d final : public RkGeCurve3d {
public:
    RkGePolyline3d() = default;
    // Taken by value and moved, so a caller that passes a temporary pays for no copy of the
    // points.
    explicit RkGePolyline3d(std::vector<RkGePoint3d> points) : m_points(std::move(points)) {}

    Type type() const override { return kPolyline3d; }
    std::unique_ptr<RkGeEntity3d> copy() const override { return std::make_unique<RkGePolyline3d>(*this); }
    const std::vector<RkGePoint3d>& points() const { return m_points; }

    RkGePoint3d evalPoint(double t) const override;
    RkGePoint3d evalPoint(double t, int count, std::vector<RkGeVector3d>& derivatives) const override;
    void getInterval(RkGeInterval& interval) const override {
        // Four points give 0 to 3; an empty list and a single point both give 0 to 0.
        interval.set(0, m_points.empty() ? 0 : double(m_points.size() - 1));
    }
    RkGePoint3d closestPointTo(const RkGePoint3d& point, const RkGeTol& tol = RkGeContext::gTol) const override;
    RkGeBoundBlock3d boundBlock() const override;

private:
    // A point's index is also its parameter, so inserting or removing one shifts the parameters of
    // those after it.
    std::vector<RkGePoint3d> m_points;
    friend struct RkGeFileIO;
};
