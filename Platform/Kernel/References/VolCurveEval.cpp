/*
 * Evaluates lines, circles, ellipses and sampled curves behind one interface: a parameter gives a
 * point, a frame or an arc length, and a point gives the parameter of its closest place on the
 * curve. Each curve supplies its own points, derivatives and projection. The base class builds the
 * frame from the two derivatives, and the distance from project() followed by eval(). The curve
 * types are local, so callers reach them through the make functions.
 */
#include "Platform/Kernel/References/VolCurveEval.h"

#include <algorithm>
#include <limits>
#include <numbers>

namespace orusdk {
namespace {

using oru::Vec3d;

constexpr double kTurn = 2 * std::numbers::pi;

/// Where the foot of the point lies on the line: 0 at `start`, 1 at `start + step`.
double footOnLine(const Vec3d& point, const Vec3d& start, const Vec3d& step) {
    const double squared = dot(step, step);
    // A step of no length gives 0, the start, instead of a division by zero. From the origin with
    // step (4, 0, 0), the point (1, 3, 0) gives 4 / 16 = 0.25.
    return squared > 0 ? dot(point - start, step) / squared : 0;
}

// Brings an angle into the turn that starts at 0: for -pi/2 the floor is -1, so one turn is added
// and 3pi/2 comes out.
double wrapAngle(double angle) {
    return angle - kTurn * std::floor(angle / kTurn);
}

class Line final : public VolCurveEval {
public:
    Line(const Vec3d& start, const Vec3d& end, LineCap cap) : m_start(start), m_step(end - start), m_cap(cap) {}

    // An unbounded line has this domain too, so length() measures from start to end, while
    // project() may answer outside it.
    OruInterval<1> domain() const override { return {0, 1}; }
    Vec3d eval(double t) const override { return m_start + m_step * t; }
    double arc_length(double t) const override { return oru::length(m_step) * t; }

    double project(const Vec3d& point) const override {
        const double t = footOnLine(point, m_start, m_step);
        return m_cap == LineCap::Bounded ? std::clamp(t, 0.0, 1.0) : t;
    }

private:
    Derivatives derivatives(double) const override { return {m_step, {}}; }

    Vec3d m_start;
    Vec3d m_step;
    LineCap m_cap;
};

/// What circles and ellipses share: a centre, and two radii at right angles.
class Conic : public VolCurveEval {
public:
    // The axes are brought to unit length but not made square to each other, so they must come in
    // at right angles for inPlane() to give true coordinates.
    Conic(const Vec3d& centre, const Vec3d& xAxis, const Vec3d& yAxis, double xRadius, double yRadius)
        : m_centre(centre), m_xAxis(normalized(xAxis)), m_yAxis(normalized(yAxis)), m_radii{xRadius, yRadius} {}

    Vec3d eval(double t) const override { return m_centre + offset(std::cos(t), std::sin(t)); }

protected:
    const oru::Vec2d& radii() const { return m_radii; }
    // Drops the point's height above the plane. That height adds the same amount to the squared
    // distance of each point on the curve, so it does not change which is closest.
    oru::Vec2d inPlane(const Vec3d& p) const { return {dot(p - m_centre, m_xAxis), dot(p - m_centre, m_yAxis)}; }

private:
    Vec3d offset(double x, double y) const { return m_xAxis * (m_radii.x * x) + m_yAxis * (m_radii.y * y); }

    Derivatives derivatives(double t) const override {
        return {offset(-std::sin(t), std::cos(t)), offset(-std::cos(t), -std::sin(t))};
    }

    Vec3d m_centre;
    Vec3d m_xAxis;
    Vec3d m_yAxis;
    oru::Vec2d m_radii;
};

class Circle final : public Conic {
public:
    Circle(const Vec3d& centre, const Vec3d& xAxis, const Vec3d& yAxis, double radius, OruInterval<1> angles)
        : Conic(centre, xAxis, yAxis, radius, radius), m_angles(angles) {}

    OruInterval<1> domain() const override { return m_angles; }
    double arc_length(double t) const override { return radii().x * (t - m_angles.lower); }

    double project(const Vec3d& point) const override {
        const auto [x, y] = inPlane(point);
        // Measured onwards from the start of the arc, so that an arc may cross angle zero: on one
        // from 3pi/2 to 5pi/2, a point at angle 0 becomes 2pi and lies inside.
        const double angle = m_angles.lower + wrapAngle(std::atan2(y, x) - m_angles.lower);
        if (angle <= m_angles.upper)
            return angle;
        // In the gap the end nearer by angle is also nearer by distance. For an arc from 0 to
        // pi/2, a point at pi is pi/2 past the end but pi short of the start, so the end wins.
        return angle - m_angles.upper < m_angles.lower + kTurn - angle ? m_angles.upper : m_angles.lower;
    }

private:
    OruInterval<1> m_angles;
};

class Ellipse final : public Conic {
public:
    using Conic::Conic;

    OruInterval<1> domain() const override { return {0, kTurn}; }

    /// In the point's own quadrant the distance falls and then rises, so bisection finds the turn even at the
    /// centre and on the axes, where Newton's method stalls.
    double project(const Vec3d& point) const override {
        const auto [x, y] = inPlane(point);
        const auto [a, b] = radii();
        // The search runs in the first quadrant with the sizes of x and y, which the ellipse's
        // symmetry allows. Both ends are kept as cosine and sine.
        oru::Vec2d low{1, 0};
        oru::Vec2d high{0, 1};
        for (int step = 0; step < std::numeric_limits<double>::digits; ++step) {
            // The sum of two unit vectors points midway between them, and this is its length, so
            // halving the angle needs no trigonometric call.
            const double size = std::sqrt(2 + 2 * (low.x * high.x + low.y * high.y));
            const double cosine = (low.x + high.x) / size;
            const double sine = (low.y + high.y) / size;
            // Half the derivative of the squared distance by angle; while it is negative, the
            // closest point lies further on. With radii 2 and 1 and the point (0, 3), the first
            // slope, at 45 degrees, is -1.5 - 2.12, so the search moves towards the y axis.
            const double slope = (b * b - a * a) * sine * cosine + a * std::abs(x) * sine - b * std::abs(y) * cosine;
            (slope < 0 ? low : high) = {cosine, sine};
        }
        // The signs go back on here, which mirrors the answer into the point's own quadrant.
        return wrapAngle(std::atan2(y < 0 ? -low.y : low.y, x < 0 ? -low.x : low.x));
    }

    /// Simpson's rule.
    double arc_length(double t) const override {
        // Must be even, as the weights run 1, 4, 2, 4 and so on to 4, 1.
        constexpr int kSteps = 64;
        const auto speed = [&](double at) { return std::hypot(radii().x * std::sin(at), radii().y * std::cos(at)); };
        double sum = speed(0) + speed(t);
        for (int i = 1; i < kSteps; ++i)
            sum += (i % 2 ? 4 : 2) * speed(t * i / kSteps);
        return sum * t / (3 * kSteps);
    }
};

class Polyline final : public VolCurveEval {
public:
    Polyline(std::vector<Vec3d> points, std::vector<double> parameters, std::vector<Vec3d> first,
             std::vector<Vec3d> second)
        : m_points(std::move(points)), m_parameters(std::move(parameters)), m_first(std::move(first)),
          m_second(std::move(second)), m_lengths{0} {
        // Running sums, one for each point: (0, 0, 0), (3, 0, 0), (3, 4, 0) give 0, 3, 7.
        for (std::size_t i = 1; i < m_points.size(); ++i)
            m_lengths.push_back(m_lengths.back() + oru::length(m_points[i] - m_points[i - 1]));
    }

    OruInterval<1> domain() const override { return {m_parameters.front(), m_parameters.back()}; }
    Vec3d eval(double t) const override { return interpolate(m_points, t); }
    double arc_length(double t) const override { return interpolate(m_lengths, t); }

    double project(const Vec3d& point) const override {
        double least = std::numeric_limits<double>::infinity();
        double closest = m_parameters.front();
        for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
            const Vec3d step = m_points[i + 1] - m_points[i];
            const double share = std::clamp(footOnLine(point, m_points[i], step), 0.0, 1.0);
            const Vec3d gap = point - m_points[i] - step * share;
            // The comparison is strict, so of two equally near pieces the earlier one is kept.
            if (dot(gap, gap) < least) {
                least = dot(gap, gap);
                closest = m_parameters[i] + (m_parameters[i + 1] - m_parameters[i]) * share;
            }
        }
        return closest;
    }

private:
    // The frame follows the sampled derivatives, not the straight pieces, so it turns along a
    // piece instead of jumping at each sample.
    Derivatives derivatives(double t) const override { return {interpolate(m_first, t), interpolate(m_second, t)}; }

    template <class T>
    T interpolate(const std::vector<T>& values, double t) const {
        // The first and last parameters stay out of the search, so that sample i + 1 exists. With
        // parameters 0, 1, 3, t = 2 gives i = 1 and a share of 0.5; t = 9 gives i = 1 as well, its
        // share held at 1.
        const auto end = std::upper_bound(m_parameters.begin() + 1, m_parameters.end() - 1, t);
        const std::size_t i = end - m_parameters.begin() - 1;
        const double span = m_parameters[i + 1] - m_parameters[i];
        const double share = span > 0 ? std::clamp((t - m_parameters[i]) / span, 0.0, 1.0) : 0;
        return values[i] + (values[i + 1] - values[i]) * share;
    }

    std::vector<Vec3d> m_points;
    std::vector<double> m_parameters;
    std::vector<Vec3d> m_first;
    std::vector<Vec3d> m_second;
    std::vector<double> m_lengths;
};

} // namespace

VolCurveEval::Ptr VolCurveEval::make_line(const Vec3d& start, const Vec3d& end, LineCap cap) {
    return std::make_shared<Line>(start, end, cap);
}

VolCurveEval::Ptr VolCurveEval::make_circle(const Vec3d& centre, const Vec3d& xAxis, const Vec3d& yAxis, double radius,
                                            double start, double end, bool closed) {
    // Ends given in reverse are put in order, because project() counts upwards from the lower one.
    // A closed circle gets a full turn, which leaves no gap.
    const double lower = std::min(start, end);
    const OruInterval<1> angles{lower, closed ? lower + kTurn : std::max(start, end)};
    return std::make_shared<Circle>(centre, xAxis, yAxis, radius, angles);
}

VolCurveEval::Ptr VolCurveEval::make_ellipse(const Vec3d& centre, const Vec3d& majorAxis, const Vec3d& minorAxis,
                                             double majorRadius, double minorRadius) {
    return std::make_shared<Ellipse>(centre, majorAxis, minorAxis, majorRadius, minorRadius);
}

VolCurveEval::Ptr VolCurveEval::make_polyline(std::vector<Vec3d> points, std::vector<double> parameters,
                                              std::vector<Vec3d> firstDerivatives,
                                              std::vector<Vec3d> secondDerivatives) {
    const std::size_t count = points.size();
    // Polyline reads the first, last and neighbouring samples without checks, and relies on this
    // test.
    if (count < 2 || parameters.size() != count || firstDerivatives.size() != count ||
        secondDerivatives.size() != count)
        return nullptr;
    return std::make_shared<Polyline>(std::move(points), std::move(parameters), std::move(firstDerivatives),
                                      std::move(secondDerivatives));
}

Vec3d VolCurveEval::eval(double t, Vec3d& tangent, Vec3d& normal, Vec3d& binormal) const {
    const auto [first, second] = derivatives(t);
    tangent = normalized(first);
    // Takes away the part of the second derivative that only changes the speed; the rest points
    // into the bend.
    const Vec3d bend = second - tangent * dot(second, tangent);
    // Measured against the first derivative, so the size of the curve does not matter. A smaller
    // bend has no dependable direction, and any perpendicular serves.
    const bool isStraight = oru::length(bend) <= 1e-9 * oru::length(first);
    normal = isStraight ? perpendicular(tangent) : normalized(bend);
    binormal = cross(tangent, normal);
    return eval(t);
}

double VolCurveEval::distance_to(const Vec3d& point) const {
    return oru::length(point - eval(project(point)));
}

} // namespace orusdk
