/// An ellipse or an arc of one: centre, major and minor axes with their radii, and the angles it spans.
#pragma once

#include "Platform/Geometry/RkGeCurve3d.h"

#include <numbers>

// The angles are the ellipse's parameter, not the direction seen from the centre: with
// perpendicular axes and radii 2 and 1, the angle pi/4 gives the point (1.41, 0.71) along them,
// seen at about 27 degrees.
class RkGeEllipArc3d final : public RkGeCurve3d {
public:
    // A full circle of radius 1, which RkGeFileIO::make hands out to be filled from a stream.
    RkGeEllipArc3d() = default;
    /// The whole ellipse.
    RkGeEllipArc3d(const RkGePoint3d& centre, const RkGeVector3d& majorAxis, const RkGeVector3d& minorAxis,
                   double majorRadius, double minorRadius, double startAngle = 0,
                   double endAngle = 2 * std::numbers::pi)
        : m_centre(centre), m_major(majorAxis.normal()), m_minor(minorAxis.normal()), m_majorRadius(majorRadius),
          m_minorRadius(minorRadius), m_start(startAngle), m_end(endAngle) {}

    Type type() const override { return kEllipArc3d; }
    std::unique_ptr<RkGeEntity3d> copy() const override { return std::make_unique<RkGeEllipArc3d>(*this); }

    RkGePoint3d center() const { return m_centre; }
    RkGeVector3d majorAxis() const { return m_major; }
    RkGeVector3d minorAxis() const { return m_minor; }
    double majorRadius() const { return m_majorRadius; }
    double minorRadius() const { return m_minorRadius; }

    RkGePoint3d evalPoint(double angle) const override;
    RkGePoint3d evalPoint(double angle, int count, std::vector<RkGeVector3d>& derivatives) const override;
    // The angles are passed on as they were given, not brought into one turn: an arc from 3 to 7
    // has the interval 3 to 7.
    void getInterval(RkGeInterval& interval) const override { interval.set(m_start, m_end); }
    RkGeBoundBlock3d boundBlock() const override;

private:
    // Raises the base's 64 starting samples to 256, since this class has no closed-form
    // closestPointTo of its own.
    int sampleCount() const override { return 256; }

    RkGePoint3d m_centre;
    // The constructor makes both of these unit vectors, so the radii alone carry the size.
    RkGeVector3d m_major{1, 0, 0}, m_minor{0, 1, 0};
    double m_majorRadius = 1, m_minorRadius = 1;
    double m_start = 0, m_end = 2 * std::numbers::pi;
    friend struct RkGeFileIO;
};
