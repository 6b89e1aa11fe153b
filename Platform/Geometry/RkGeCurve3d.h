/// A parametric curve in space: evaluation, closest points, bounds, length and sampling.
#pragma once

#include "Platform/Geometry/RkGeBoundBlock3d.h"
#include "Platform/Geometry/RkGeEntity3d.h"
#include "Platform/Geometry/RkGeInterval.h"

#include <vector>

class RkGeCurve3d : public RkGeEntity3d {
public:
    virtual RkGePoint3d evalPoint(double parameter) const = 0;
    /// The point, and in `derivatives` its first `count` derivatives (up to 2).
    virtual RkGePoint3d evalPoint(double parameter, int count, std::vector<RkGeVector3d>& derivatives) const = 0;
    virtual void getInterval(RkGeInterval& interval) const = 0;

    /// The nearest point within the curve's interval. It is exact at the ends, and on the axis of a circle, where
    /// every point is nearest, the point at the start.
    virtual RkGePoint3d closestPointTo(const RkGePoint3d& point, const RkGeTol& tol = RkGeContext::gTol) const;
    double paramOf(const RkGePoint3d& point, const RkGeTol& tol = RkGeContext::gTol) const;
    double distanceTo(const RkGePoint3d& point, const RkGeTol& tol = RkGeContext::gTol) const {
        return closestPointTo(point, tol).distanceTo(point);
    }

    /// The smallest axis-aligned box around the bounded curve.
    virtual RkGeBoundBlock3d boundBlock() const;
    RkGeBoundBlock3d orthoBoundBlock() const { return boundBlock(); }
    bool isClosed(const RkGeTol& tol = RkGeContext::gTol) const;
    /// The arc length between two parameters, to within the tolerance.
    double length(double from, double to, double tolerance = RkGeContext::gTol.equalPoint()) const;
    /// Points along the curve, none farther from it between neighbours than `approximation`, with their parameters.
    void getSamplePoints(double from, double to, double approximation, std::vector<RkGePoint3d>& points,
                         std::vector<double>& parameters) const;

protected:
    /// Parameters at which closest points are sought first; each kind knows how finely it bends.
    virtual int sampleCount() const { return 64; }
    /// The parameter nearest the point, by samples refined with Newton's method, or an end.
    double nearestParameter(const RkGePoint3d& point) const;
};
