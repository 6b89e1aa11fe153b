/// A circle or an arc of one: centre, normal, the reference direction of angle 0, radius and the angles it spans.
#pragma once

#include "Platform/Geometry/RkGeCurve3d.h"

#include <numbers>

// The curve's parameter is the angle in radians, counted from the reference direction towards
// normal x reference.
class RkGeCircArc3d final : public RkGeCurve3d {
public:
    RkGeCircArc3d() = default;
    /// The whole circle, from the normal's perpendicular.
    RkGeCircArc3d(const RkGePoint3d& centre, const RkGeVector3d& normal, double radius)
        : RkGeCircArc3d(centre, normal, normal.perpVector(), radius, 0, 2 * std::numbers::pi) {}
    // Both directions are brought to unit length, but the reference is not made perpendicular to
    // the normal; the caller has to pass it so. The angles are kept as given, with the end
    // expected not to be below the start.
    RkGeCircArc3d(const RkGePoint3d& centre, const RkGeVector3d& normal, const RkGeVector3d& reference, double radius,
                  double startAngle, double endAngle)
        : m_centre(centre), m_normal(normal.normal()), m_reference(reference.normal()), m_radius(radius),
          m_start(startAngle), m_end(endAngle) {}

    Type type() const override { return kCircArc3d; }
    std::unique_ptr<RkGeEntity3d> copy() const override { return std::make_unique<RkGeCircArc3d>(*this); }

    RkGePoint3d center() const { return m_centre; }
    RkGeVector3d normal() const { return m_normal; }
    RkGeVector3d refVec() const { return m_reference; }
    double radius() const { return m_radius; }

    // The angle is not held to the arc's span: one outside it gives a point elsewhere on the full
    // circle.
    RkGePoint3d evalPoint(double angle) const override;
    RkGePoint3d evalPoint(double angle, int count, std::vector<RkGeVector3d>& derivatives) const override;
    void getInterval(RkGeInterval& interval) const override { interval.set(m_start, m_end); }
    RkGePoint3d closestPointTo(const RkGePoint3d& point, const RkGeTol& tol = RkGeContext::gTol) const override;
    RkGeBoundBlock3d boundBlock() const override;

private:
    RkGePoint3d m_centre;
    RkGeVector3d m_normal{0, 0, 1};
    RkGeVector3d m_reference{1, 0, 0};
    double m_radius = 1;
    // The end may exceed a full turn, as in an arc from 3pi/2 to 5pi/2 that crosses angle 0.
    double m_start = 0, m_end = 2 * std::numbers::pi;
    friend struct RkGeFileIO;
};
