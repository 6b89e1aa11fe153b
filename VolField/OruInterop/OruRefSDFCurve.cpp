/*
 * Wraps one geometry curve as a distance field and as a path to follow. A curve enters through
 * setCurve, which also cuts a spline into one-span pieces with boxes. Two routes then measure it:
 * getSDF and getEvaluator hand out functions over a kernel evaluator from makeEvaluator, while
 * signedDistance and closestPoint ask the geometry library, with the pieces as a shortcut for
 * splines. The functions hold the evaluator and not this object, so a later initFromBuffer leaves
 * them measuring the earlier curve.
 */
#include "VolField/OruInterop/OruRefSDFCurve.h"

#include "Platform/Geometry/RkGeCircArc3d.h"
#include "Platform/Geometry/RkGeEllipArc3d.h"
#include "Platform/Geometry/RkGeFileIO.h"
#include "Platform/Geometry/RkGeLinearEnt3d.h"
#include "VolField/OruInterop/BufferFiler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace ZaVF {
namespace {

// Reading and writing both pass this version, so changing it also changes how bytes already stored
// in designs are read.
constexpr RkGeLibVersion kStreamVersion = RkGeLibVersion::kRelease0_95;
constexpr double kIntervalTolerance = 1e-12;
/// A sampled curve strays from its samples by no more than this share of its box's diagonal.
constexpr double kSamplingShare = 0.001;

oru::Vec3d toTensor(const RkGePoint3d& p) {
    return {p.x, p.y, p.z};
}
oru::Vec3d toTensor(const RkGeVector3d& v) {
    return {v.x, v.y, v.z};
}
RkGePoint3d toPoint(const oru::Vec3d& p) {
    return {p.x, p.y, p.z};
}

RkGeInterval intervalOf(const RkGeCurve3d& curve) {
    RkGeInterval interval(kIntervalTolerance);
    curve.getInterval(interval);
    return interval;
}

/// The curve as straight pieces between samples, each with the curve's derivatives there, for the frames.
orusdk::VolCurveEval::Ptr sampled(const RkGeCurve3d& curve) {
    const RkGeBoundBlock3d box = curve.orthoBoundBlock();
    const double diagonal = box.minPoint().distanceTo(box.maxPoint());
    // A curve shrunk to a point would give a tolerance of zero, and an unbounded one an infinite
    // tolerance, so neither is sampled.
    if (!(diagonal > 0) || !std::isfinite(diagonal))
        return nullptr;
    const RkGeInterval interval = intervalOf(curve);
    std::vector<RkGePoint3d> samples;
    std::vector<double> parameters;
    // The tolerance scales with the curve: a box diagonal of 200 allows a stray of 0.2.
    curve.getSamplePoints(interval.lowerBound(), interval.upperBound(), diagonal * kSamplingShare, samples, parameters);
    std::vector<oru::Vec3d> points, first, second;
    std::vector<RkGeVector3d> derivatives;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        curve.evalPoint(parameters[i], 2, derivatives);
        points.push_back(toTensor(samples[i]));
        // A missing derivative becomes a zero vector, so that all four arrays keep one entry for
        // each sample.
        first.push_back(derivatives.size() > 0 ? toTensor(derivatives[0]) : oru::Vec3d{});
        second.push_back(derivatives.size() > 1 ? toTensor(derivatives[1]) : oru::Vec3d{});
    }
    return orusdk::VolCurveEval::make_polyline(std::move(points), std::move(parameters), std::move(first),
                                               std::move(second));
}

} // namespace

OruRefSDFCurve::OruRefSDFCurve(const RkGeCurve3d* curve, orusdk::OruUuid uuid) : m_uuid(uuid) {
    if (curve)
        setCurve(std::shared_ptr<RkGeCurve3d>(static_cast<RkGeCurve3d*>(curve->copy().release())));
}

OruRefSDFCurve::OruRefSDFCurve(const std::vector<std::uint8_t>& bytes, orusdk::OruUuid uuid) : m_uuid(uuid) {
    initFromBuffer(bytes);
}

// A new curve must come through here, since signedDistance takes filled pieces to mean that
// m_curve is the spline they were cut from. The spline's counts are trusted: knots must number
// points plus order, and a rational spline needs a weight for each point.
void OruRefSDFCurve::setCurve(std::shared_ptr<RkGeCurve3d> curve) {
    m_curve = std::move(curve);
    m_pieces.clear();
    m_pieceBoxes.clear();
    const auto* spline = dynamic_cast<const RkGeNurbCurve3d*>(m_curve.get());
    if (!spline)
        return;
    const int order = spline->order();
    const auto& points = spline->controlPoints();
    const auto& knots = spline->knots();
    const auto& weights = spline->weights();
    // A span depends on `order` consecutive control points and the 2 x order knots from the same
    // index. A cubic (order 4) with 7 points and 11 knots gives pieces 0 to 3, the last with
    // points 3 to 6 and knots 3 to 10. Fewer points than the order give no pieces, and
    // signedDistance then measures the whole curve.
    for (int piece = 0; piece + order <= int(points.size()); ++piece) {
        const auto first = points.begin() + piece;
        std::vector<double> pieceWeights;
        if (spline->isRational())
            pieceWeights.assign(weights.begin() + piece, weights.begin() + piece + order);
        m_pieces.emplace_back(spline->degree(),
                              std::vector<double>(knots.begin() + piece, knots.begin() + piece + 2 * order),
                              std::vector<RkGePoint3d>(first, first + order), std::move(pieceWeights));
        // While the weights are positive, a span lies within the hull of its control points, so
        // the distance to this box never exceeds the distance to the span.
        RkGeBoundBlock3d box(*first, *first);
        std::for_each(first, first + order, [&](const RkGePoint3d& p) { box.extend(p); });
        m_pieceBoxes.push_back(box);
    }
}

orusdk::OruBBox<double> OruRefSDFCurve::bounds() {
    if (!m_curve)
        return {};
    const RkGeBoundBlock3d box = m_curve->boundBlock();
    return orusdk::OruBBox<double>(toTensor(box.minPoint()), toTensor(box.maxPoint()));
}

Zo::BBox OruRefSDFCurve::boundingBox() const {
    Zo::BBox box;
    if (m_curve) {
        const RkGeBoundBlock3d block = m_curve->boundBlock();
        box.set(block.minPoint(), block.maxPoint());
    }
    return box;
}

// Needs a curve, so callers test m_curve first. They must also expect null, for a type not listed
// here or a curve that sampled() turns away.
orusdk::VolCurveEval::Ptr OruRefSDFCurve::makeEvaluator() const {
    using orusdk::VolCurveEval;
    switch (m_curve->type()) {
    case RkGeEntity3d::kCircArc3d: {
        const auto& arc = static_cast<const RkGeCircArc3d&>(*m_curve);
        const RkGeInterval interval = intervalOf(arc);
        // The second axis is normal x reference, so angles run anticlockwise about the normal:
        // normal z and reference x give y.
        return VolCurveEval::make_circle(toTensor(arc.center()), toTensor(arc.refVec()),
                                         toTensor(arc.normal().crossProduct(arc.refVec())), arc.radius(),
                                         interval.lowerBound(), interval.upperBound(), arc.isClosed());
    }
    case RkGeEntity3d::kEllipArc3d: {
        // The kernel knows the whole ellipse only: an arc of one is followed as a spline is.
        const auto& arc = static_cast<const RkGeEllipArc3d&>(*m_curve);
        if (!arc.isClosed())
            return sampled(arc);
        return VolCurveEval::make_ellipse(toTensor(arc.center()), toTensor(arc.majorAxis()), toTensor(arc.minorAxis()),
                                          arc.majorRadius(), arc.minorRadius());
    }
    case RkGeEntity3d::kLine3d: {
        const auto& line = static_cast<const RkGeLinearEnt3d&>(*m_curve);
        return VolCurveEval::make_line(toTensor(line.pointOnLine()), toTensor(line.pointOnLine() + line.direction()),
                                       orusdk::LineCap::Unbounded);
    }
    case RkGeEntity3d::kLineSeg3d:
        return VolCurveEval::make_line(toTensor(m_curve->evalPoint(0.0)), toTensor(m_curve->evalPoint(1.0)),
                                       orusdk::LineCap::Bounded);
    case RkGeEntity3d::kPolyline3d:
    case RkGeEntity3d::kNurbCurve3d: return sampled(*m_curve);
    }
    return nullptr;
}

// The range is not used, so distances come back unclipped. The absolute value keeps them unsigned
// whatever sign the evaluator gives.
orusdk::ISDFAccess::PointFunction OruRefSDFCurve::getSDF(std::optional<orusdk::OruInterval<1>> /*range*/) {
    const orusdk::VolCurveEval::Ptr evaluator = m_curve ? makeEvaluator() : nullptr;
    if (!evaluator)
        return [](const oru::Vec3d&) { return std::numeric_limits<double>::max(); };
    return [evaluator](const oru::Vec3d& point) { return std::abs(evaluator->distance_to(point)); };
}

orusdk::ParametricCurveEvaluator OruRefSDFCurve::getEvaluator() {
    orusdk::ParametricCurveEvaluator result;
    if (!m_curve)
        return result;
    const RkGeInterval interval = intervalOf(*m_curve);
    const double lo = interval.lowerBound(), hi = interval.upperBound();
    result.domain = {std::min(lo, hi), std::max(lo, hi)};
    const orusdk::VolCurveEval::Ptr evaluator = makeEvaluator();
    if (!evaluator)
        return result;
    // For lines, domain and length come from the same evaluator that closestParam and pointAt use,
    // so the domain is in its parameters and not in the geometry library's.
    if (m_curve->isKindOf(RkGeEntity3d::kLine3d) || m_curve->isKindOf(RkGeEntity3d::kLineSeg3d)) {
        result.domain = evaluator->domain();
        result.length = evaluator->length();
    } else {
        result.length = m_curve->length(lo, hi);
    }
    result.closestParam = [evaluator](const oru::Vec3d& p) { return evaluator->project(p); };
    result.pointAt = [evaluator](double t) { return evaluator->eval(t); };
    result.frameAt = [evaluator](double t, oru::Vec3d& tangent, oru::Vec3d& binormal, oru::Vec3d& normal) {
        // The kernel's eval takes the normal before the binormal, the function handed out the
        // other way round; passing them on in the order received would swap them.
        evaluator->eval(t, tangent, normal, binormal);
    };
    result.lengthAt = [evaluator](double t) { return evaluator->arc_length(t); };
    return result;
}

oru::Vec3d OruRefSDFCurve::closestPoint(const oru::Vec3d& point) const {
    return m_curve ? toTensor(m_curve->closestPointTo(toPoint(point))) : point;
}

double OruRefSDFCurve::signedDistance(const oru::Vec3d& point) const {
    if (!m_curve)
        return 0.0;
    const RkGePoint3d p = toPoint(point);
    if (m_pieces.empty())
        return m_curve->distanceTo(p);
    std::vector<double> lowerBounds(m_pieces.size());
    for (std::size_t piece = 0; piece < m_pieces.size(); ++piece) {
        double sum = 0;
        for (int axis = 0; axis < 3; ++axis) {
            // At most one of the two differences is positive. For a box from 0 to 10, a coordinate
            // of -3 gives 3, 12 gives 2 and 5 gives 0. The squares add up to the squared distance
            // from the box, 0 within it.
            const double outside = std::max(
                {m_pieceBoxes[piece].minPoint()[axis] - p[axis], 0.0, p[axis] - m_pieceBoxes[piece].maxPoint()[axis]});
            sum += outside * outside;
        }
        lowerBounds[piece] = sum;
    }
    std::vector<std::size_t> order(m_pieces.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return lowerBounds[a] < lowerBounds[b]; });
    double best = std::numeric_limits<double>::infinity();
    for (const std::size_t piece : order) {
        // The bounds are squared and `best` is not. With bounds 0, 4 and 25, and 1.5 measured on
        // the first span, 4 exceeds 2.25 and the other two are never measured. Stopping here
        // relies on the ascending sort; the infinite start makes sure that the first span is
        // measured.
        if (lowerBounds[piece] > best * best)
            break; // every later span is at least as far
        best = std::min(best, m_pieces[piece].distanceTo(p));
    }
    return best;
}

bool OruRefSDFCurve::initFromBuffer(const std::vector<std::uint8_t>& bytes) {
    std::shared_ptr<RkGeCurve3d> curve;
    // Too few bytes for the type code leave the reference without a curve, and one held before is
    // dropped.
    if (bytes.size() >= sizeof(std::int32_t)) {
        tuqo::BufferFiler filer{std::span(bytes)};
        std::int32_t code = kNoCurve;
        filer.readInt32(code);
        curve = RkGeFileIO::make(code);
        // A stream whose counts cannot be, or that makes no curve, gives no curve rather than a damaged one.
        if (curve && !RkGeFileIO::inFields(filer, *curve, kStreamVersion))
            curve.reset();
        // This test has to precede setCurve, which slices the knots and weights without checking
        // their counts.
        if (const auto* spline = dynamic_cast<const RkGeNurbCurve3d*>(curve.get()); spline && !spline->isValid())
            curve.reset();
    }
    setCurve(std::move(curve));
    return true;
}

bool OruRefSDFCurve::persistToBuffer(std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> staging;
    staging.reserve(1024);
    tuqo::BufferFiler filer(staging);
    filer.writeInt32(m_curve ? std::int32_t(m_curve->type()) : kNoCurve);
    if (m_curve)
        RkGeFileIO::outFields(filer, *m_curve, kStreamVersion);
    bytes = std::move(staging); // replaces what the buffer held, as every reference's byte form does
    return true;
}

} // namespace ZaVF
