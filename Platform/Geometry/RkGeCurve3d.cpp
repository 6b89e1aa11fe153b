/*
 * Answers a curve's general questions using little more than its interval and its evaluation at a
 * parameter. The nearest-point search serves both closestPointTo and paramOf, and adaptive
 * sampling supplies the points for the box. The search and the box need a bounded interval, while
 * the closedness test accepts an unbounded one.
 */
#include "Platform/Geometry/RkGeCurve3d.h"

#include <algorithm>
#include <cmath>

namespace {

double squaredDistance(const RkGePoint3d& a, const RkGePoint3d& b) {
    return (a - b).lengthSqrd();
}

} // namespace

// Samples the curve evenly to find the right neighbourhood, then refines there. A closer stretch
// that falls wholly between two samples can be missed. On equal distances the lower parameter
// wins, so a closed curve's seam answers with its lower bound.
double RkGeCurve3d::nearestParameter(const RkGePoint3d& point) const {
    RkGeInterval interval;
    getInterval(interval);
    // An unbounded curve is a line, whose kind answers this itself; here the interval is bounded.
    const double lo = interval.lowerBound(), hi = interval.upperBound();
    const int samples = sampleCount();
    double best = lo, bestDistance = squaredDistance(evalPoint(lo), point);
    for (int i = 1; i <= samples; ++i) {
        const double t = lo + (hi - lo) * i / samples;
        if (const double d = squaredDistance(evalPoint(t), point); d < bestDistance)
            best = t, bestDistance = d;
    }
    // Newton's method on the derivative of the squared distance, kept within the interval and the samples' spacing.
    const double step = (hi - lo) / samples;
    double t = best;
    std::vector<RkGeVector3d> d;
    for (int iteration = 0; iteration < 32; ++iteration) {
        const RkGePoint3d at = evalPoint(t, 2, d);
        const RkGeVector3d offset = at - point;
        const double slope = offset.dotProduct(d[0]);
        // Slope and curvature are both half the true derivatives of the squared distance; the
        // halves cancel in the quotient.
        const double curvature = d[0].lengthSqrd() + offset.dotProduct(d[1]);
        // Here a Newton step would head for a maximum or divide by zero.
        if (curvature <= 0)
            break;
        // With an interval of 0 to 10, 20 samples and the best at 3, t stays within 2.5 to 3.5;
        // with the best at 0 it stays within 0 to 0.5.
        const double next = std::clamp(t - slope / curvature, std::max(lo, best - step), std::min(hi, best + step));
        if (std::abs(next - t) <= 1e-15 * std::max(1.0, std::abs(t)))
            break;
        t = next;
    }
    // Newton may end farther away than it began, so the best sample remains the fallback.
    if (squaredDistance(evalPoint(t), point) > bestDistance)
        t = best;
    return t;
}

RkGePoint3d RkGeCurve3d::closestPointTo(const RkGePoint3d& point, const RkGeTol&) const {
    return evalPoint(nearestParameter(point));
}

// The tolerance is not used: a point off the curve gets the parameter of its nearest point, not a
// failure.
double RkGeCurve3d::paramOf(const RkGePoint3d& point, const RkGeTol&) const {
    return nearestParameter(point);
}

RkGeBoundBlock3d RkGeCurve3d::boundBlock() const {
    RkGeInterval interval;
    getInterval(interval);
    std::vector<RkGePoint3d> points;
    std::vector<double> parameters;
    getSamplePoints(interval.lowerBound(), interval.upperBound(), 1e-9, points, parameters);
    // Sampling stores the starting point before anything else, so front() exists. The box holds
    // the samples, so the curve may bulge slightly beyond it between them.
    RkGeBoundBlock3d box(points.front(), points.front());
    for (const auto& p : points)
        box.extend(p);
    return box;
}

bool RkGeCurve3d::isClosed(const RkGeTol& tol) const {
    RkGeInterval interval;
    getInterval(interval);
    // The bounded check comes first, so the ends of an unbounded curve are not evaluated.
    return interval.isBounded() && evalPoint(interval.lowerBound()).isEqualTo(evalPoint(interval.upperBound()), tol);
}

double RkGeCurve3d::length(double from, double to, double tolerance) const {
    // Gauss-Legendre over halving pieces until the sum settles.
    static constexpr double nodes[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                                        0.9061798459386640};
    static constexpr double weights[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                                          0.4786286704993665, 0.2369268850561891};
    const auto integrate = [&](int pieces) {
        double sum = 0;
        std::vector<RkGeVector3d> d;
        for (int piece = 0; piece < pieces; ++piece) {
            const double a = from + (to - from) * piece / pieces, b = from + (to - from) * (piece + 1) / pieces;
            for (int k = 0; k < 5; ++k) {
                // Maps a node from -1..1 onto the piece: between 2 and 4, node 0 lands on 3. The
                // weights add up to 2, hence the half width in the sum below.
                evalPoint(0.5 * (a + b) + 0.5 * (b - a) * nodes[k], 1, d);
                sum += weights[k] * 0.5 * (b - a) * d[0].length();
            }
        }
        // Limits given in reverse order still yield a positive length.
        return std::abs(sum);
    };
    double previous = integrate(4);
    for (int pieces = 8; pieces <= 4096; pieces *= 2) {
        const double next = integrate(pieces);
        if (std::abs(next - previous) <= tolerance)
            return next;
        previous = next;
    }
    // Without settling, the sum over 4096 pieces is returned as the best available.
    return previous;
}

void RkGeCurve3d::getSamplePoints(double from, double to, double approximation, std::vector<RkGePoint3d>& points,
                                  std::vector<double>& parameters) const {
    points.clear();
    parameters.clear();
    // Halves each span until its midpoint lies within the approximation of the chord's midpoint.
    struct Span {
        double a, b;
        int depth;
    };
    // An explicit stack replaces recursion. The later half is pushed first, so the earlier one is
    // handled first and the points come out in order from start to end.
    std::vector<Span> stack{{from, to, 0}};
    const int minimumDepth = 4;
    points.push_back(evalPoint(from));
    parameters.push_back(from);
    while (!stack.empty()) {
        const Span span = stack.back();
        stack.pop_back();
        const double middle = 0.5 * (span.a + span.b);
        const RkGePoint3d pa = evalPoint(span.a), pb = evalPoint(span.b), pm = evalPoint(middle);
        const RkGePoint3d chordMiddle = pa + (pb - pa) * 0.5;
        // The minimum depth forces at least 16 spans, since an S-shaped curve can cross its
        // chord's midpoint and look straight. The limit of 24 ends the halving where the
        // approximation is never met.
        if (span.depth < 24 && (span.depth < minimumDepth || pm.distanceTo(chordMiddle) > approximation)) {
            stack.push_back({middle, span.b, span.depth + 1});
            stack.push_back({span.a, middle, span.depth + 1});
            continue;
        }
        // Only the span's end is added; its start is already the last point stored.
        points.push_back(pb);
        parameters.push_back(span.b);
    }
}
