/// Straight curves: the unbounded line and the segment. A parameter moves along the direction by its length.
#pragma once

#include "Platform/Geometry/RkGeCurve3d.h"

// Holds one point and a direction that is not normalised; the derived kinds differ in their
// interval and in what they build the direction from.
class RkGeLinearEnt3d : public RkGeCurve3d {
public:
    RkGePoint3d pointOnLine() const { return m_origin; }
    // Not a unit vector in general: for a segment its length is the segment's length.
    RkGeVector3d direction() const { return m_direction; }

    RkGePoint3d evalPoint(double t) const override { return m_origin + m_direction * t; }
    RkGePoint3d evalPoint(double t, int count, std::vector<RkGeVector3d>& derivatives) const override;
    RkGePoint3d closestPointTo(const RkGePoint3d& point, const RkGeTol& tol = RkGeContext::gTol) const override;

protected:
    // Protected, so that a linear curve can be made only as one of the derived kinds.
    RkGeLinearEnt3d() = default;
    RkGeLinearEnt3d(const RkGePoint3d& origin, const RkGeVector3d& direction)
        : m_origin(origin), m_direction(direction) {}

    RkGePoint3d m_origin;
    // Not zero, so that a default curve has a direction.
    RkGeVector3d m_direction{1, 0, 0};
    friend struct RkGeFileIO;
};

class RkGeLine3d final : public RkGeLinearEnt3d {
public:
    RkGeLine3d() = default;
    // The direction's length sets the scale of the parameter: with (2, 0, 0), the parameter 3 lies
    // 6 from the point.
    RkGeLine3d(const RkGePoint3d& point, const RkGeVector3d& direction) : RkGeLinearEnt3d(point, direction) {}
    Type type() const override { return kLine3d; }
    std::unique_ptr<RkGeEntity3d> copy() const override { return std::make_unique<RkGeLine3d>(*this); }
    // With infinite bounds the clamp in closestPointTo leaves finite parameters as they are.
    void getInterval(RkGeInterval& interval) const override {
        interval.set(-RkGeInterval::kUnbounded, RkGeInterval::kUnbounded);
    }
};

/// From the start point at 0 to the end point at 1.
class RkGeLineSeg3d final : public RkGeLinearEnt3d {
public:
    RkGeLineSeg3d() = default;
    // The end is not stored but found again as start plus direction at parameter 1, so it can
    // differ from the given one in the last bits.
    RkGeLineSeg3d(const RkGePoint3d& start, const RkGePoint3d& end) : RkGeLinearEnt3d(start, end - start) {}
    Type type() const override { return kLineSeg3d; }
    std::unique_ptr<RkGeEntity3d> copy() const override { return std::make_unique<RkGeLineSeg3d>(*this); }
    void getInterval(RkGeInterval& interval) const override { interval.set(0.0, 1.0); }
};
