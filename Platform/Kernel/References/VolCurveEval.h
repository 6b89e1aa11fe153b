/// The kernel's own curves, for answering a curve reference's queries. Immutable, so any thread may ask.
#pragma once

#include "Platform/Kernel/Values/OruInterval.h"
#include "Platform/Kernel/Values/Tensor.h"

#include <memory>
#include <vector>

namespace orusdk {

enum class LineCap { Bounded = 0, Unbounded = 1 };

class VolCurveEval {
public:
    using Ptr = std::shared_ptr<const VolCurveEval>;

    /// The parameter is 0 at `start` and 1 at `end`, and runs on beyond them if the line is unbounded.
    static Ptr make_line(const oru::Vec3d& start, const oru::Vec3d& end, LineCap cap);
    /// The parameter is the angle from `xAxis` towards `yAxis`.
    static Ptr make_circle(const oru::Vec3d& centre, const oru::Vec3d& xAxis, const oru::Vec3d& yAxis, double radius,
                           double start, double end, bool closed);
    /// The whole ellipse; the parameter is the eccentric angle, from 0 to two pi.
    static Ptr make_ellipse(const oru::Vec3d& centre, const oru::Vec3d& majorAxis, const oru::Vec3d& minorAxis,
                            double majorRadius, double minorRadius);
    /// Straight pieces between the samples of a curve, by ascending parameter; the derivatives give its frames.
    /// Null unless the four lists have one length, of at least two.
    static Ptr make_polyline(std::vector<oru::Vec3d> points, std::vector<double> parameters,
                             std::vector<oru::Vec3d> firstDerivatives, std::vector<oru::Vec3d> secondDerivatives);

    virtual ~VolCurveEval() = default;

    virtual OruInterval<1> domain() const = 0;
    virtual oru::Vec3d eval(double t) const = 0;
    /// The parameter of the closest point.
    virtual double project(const oru::Vec3d& point) const = 0;
    /// The length from the start of the domain to `t`.
    virtual double arc_length(double t) const = 0;

    /// The point and its right-handed frame of unit vectors; the normal points into the bend.
    oru::Vec3d eval(double t, oru::Vec3d& tangent, oru::Vec3d& normal, oru::Vec3d& binormal) const;
    double distance_to(const oru::Vec3d& point) const;
    double length() const { return arc_length(domain().upper); }

protected:
    struct Derivatives {
        oru::Vec3d first;
        oru::Vec3d second;
    };
    virtual Derivatives derivatives(double t) const = 0;
};

} // namespace orusdk
