/*
 * Wraps platform curves in a distance reference, writes them to bytes, reads them back and
 * measures the result against distances worked out by hand or by the platform's own curve. Two
 * small helpers carry most tests: one returns the saved bytes, the other evaluates the distance
 * function without a range. Restoring takes the bytes and an identifier, and bytes that cannot be
 * used leave a reference without geometry instead of raising an error. Tolerances are tight where
 * a curve is measured directly and looser where it is sampled.
 */
#include "VolField/OruInterop/OruRefSDFCurve.h"

#include "Platform/Geometry/RkGeCircArc3d.h"
#include "Platform/Geometry/RkGeEllipArc3d.h"
#include "Platform/Geometry/RkGeLinearEnt3d.h"
#include "Platform/Geometry/RkGePolyline3d.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <random>

namespace {

using namespace ZaVF;
using Bytes = std::vector<std::uint8_t>;

const orusdk::OruUuid kUuid = orusdk::OruUuid::from_string("22222222-3333-4444-5555-666666666666");

Bytes bytesOf(OruRefSDFCurve& reference) {
    Bytes bytes;
    reference.persistToBuffer(bytes);
    return bytes;
}

double distance(OruRefSDFCurve& reference, const oru::Vec3d& point) {
    return reference.getSDF(std::nullopt)(point);
}

TEST(OruRefSDFCurve, ACircleComesBackFromItsBytesAndMeasuresAsOne) {
    const RkGeCircArc3d circle({0, 0, 0}, {0, 0, 1}, 2);
    OruRefSDFCurve reference(&circle, kUuid);
    const Bytes bytes = bytesOf(reference);
    ASSERT_GE(bytes.size(), 4u);
    // The buffer opens with a four-byte code for the kind of curve, low byte first. Saved data
    // depends on this value, so it is pinned here.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x0B, 0, 0, 0}));

    OruRefSDFCurve restored(bytes, kUuid);
    // The cast gives null if the bytes were restored as some other kind of curve, hence the
    // assertion before the pointer is used.
    const auto* arc = dynamic_cast<const RkGeCircArc3d*>(restored.geometry());
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->center(), circle.center());
    EXPECT_EQ(arc->radius(), 2);
    EXPECT_EQ(arc->refVec(), circle.refVec());
    EXPECT_NEAR(distance(restored, {5, 0, 0}), 3, 1e-9);
    // The curve is a ring and not a disc: its centre is a full radius away from it.
    EXPECT_NEAR(distance(restored, {0, 0, 0}), 2, 1e-9);

    const orusdk::ParametricCurveEvaluator evaluator = restored.getEvaluator();
    EXPECT_NEAR(evaluator.length, 4 * std::numbers::pi, 1e-6);
    const double t = evaluator.closestParam({0, 7, 0});
    // The point is compared and not the parameter, so the test does not depend on where the
    // parameter starts or how it runs.
    EXPECT_NEAR(oru::length(evaluator.pointAt(t) - oru::Vec3d{0, 2, 0}), 0, 1e-9);
}

TEST(OruRefSDFCurve, ItsBytesReplaceWhatTheBufferHeld) {
    const RkGeCircArc3d circle({0, 0, 0}, {0, 0, 1}, 2);
    OruRefSDFCurve reference(&circle, kUuid);
    // Leftover content: if saving appended instead of replacing, these two bytes would remain in
    // front and the comparison would fail.
    Bytes bytes{0xAB, 0xCD};
    ASSERT_TRUE(reference.persistToBuffer(bytes));
    EXPECT_EQ(bytes, bytesOf(reference));
    OruRefSDFCurve again(bytes, kUuid);
    EXPECT_EQ(bytesOf(again), bytes);
}

TEST(OruRefSDFCurve, WithoutACurveItIsFartherThanAnything) {
    // The cast selects the constructor that takes a curve; a bare null pointer would not name its
    // type.
    OruRefSDFCurve none(static_cast<const RkGeCurve3d*>(nullptr), kUuid);
    EXPECT_EQ(bytesOf(none), (Bytes{0x0F, 0, 0, 0}));
    EXPECT_EQ(distance(none, {1, 2, 3}), std::numeric_limits<double>::max());
    EXPECT_FALSE(none.bounds().isValid());
    EXPECT_TRUE(none.boundingBox().isEmpty());
    // Without a curve the two ways of measuring differ: the distance function gives the largest
    // double, this call gives 0.
    EXPECT_EQ(none.signedDistance({1, 2, 3}), 0);
    // In turn: the code saved for no curve, a code cut short, a code followed by three stray
    // bytes, and an empty buffer.
    for (const Bytes& bytes : {Bytes{0x0F, 0, 0, 0}, Bytes{0x0B, 0}, Bytes{0x63, 0, 0, 0, 1, 2, 3}, Bytes{}})
        EXPECT_FALSE(OruRefSDFCurve(bytes, kUuid).geometry());
}

TEST(OruRefSDFCurve, ASegmentFollowsTheKernelsLine) {
    const RkGeLineSeg3d segment({0, 0, 0}, {3, 4, 0});
    OruRefSDFCurve reference(&segment, kUuid);
    // This point lies on the segment's line, extended backwards. An unbounded line would give 0,
    // whereas the segment gives the 5 to its start.
    EXPECT_NEAR(distance(reference, {-3, -4, 0}), 5, 1e-9);
    EXPECT_NEAR(distance(reference, {4, -3, 0}), 5, 1e-9);
    const auto evaluator = reference.getEvaluator();
    const auto line = orusdk::VolCurveEval::make_line({0, 0, 0}, {3, 4, 0}, orusdk::LineCap::Bounded);
    EXPECT_EQ(evaluator.domain.lower, line->domain().lower);
    EXPECT_EQ(evaluator.domain.upper, line->domain().upper);
    EXPECT_EQ(evaluator.length, line->length());
    EXPECT_NEAR(evaluator.length, 5, 1e-9);
}

TEST(OruRefSDFCurve, ASplineIsMeasuredSpanBySpanAsAWhole) {
    const RkGeNurbCurve3d spline(3, {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4},
                                 {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 3, 0}, {4, 0, -1}, {5, 2, 2}, {6, 0, 0}});
    ASSERT_TRUE(spline.isValid());
    OruRefSDFCurve reference(&spline, kUuid);
    // The knots 0, 1, 2, 3 and 4 bound four spans, the repeated end knots adding none.
    EXPECT_EQ(reference.pieceCount(), 4u);

    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-2, 8);
    const auto sampled = reference.getSDF(std::nullopt);
    for (int i = 0; i < 200; ++i) {
        const oru::Vec3d p{coordinate(random), coordinate(random) / 2, coordinate(random) / 3};
        EXPECT_NEAR(reference.signedDistance(p), spline.distanceTo({p.x, p.y, p.z}), 1e-9);
        // The kernel's sampled spline strays by at most a thousandth of the box's diagonal.
        EXPECT_NEAR(sampled(p), spline.distanceTo({p.x, p.y, p.z}), 0.02);
    }

    OruRefSDFCurve restored(bytesOf(reference), kUuid);
    EXPECT_EQ(restored.pieceCount(), 4u);
    EXPECT_EQ(bytesOf(restored), bytesOf(reference));
}

TEST(OruRefSDFCurve, RefusesACountThatItsBytesCannotHold) {
    const RkGePolyline3d polyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
    OruRefSDFCurve reference(&polyline, kUuid);
    Bytes bytes = bytesOf(reference);
    ASSERT_EQ(bytes.size(), 4u + 4u + 3 * 24u) << "the code, the count, then the points";
    EXPECT_TRUE(OruRefSDFCurve(bytes, kUuid).geometry());

    // Four points need 96 bytes and 72 are left.
    bytes[4] = 4; // one point more than the bytes hold
    EXPECT_FALSE(OruRefSDFCurve(bytes, kUuid).geometry());
    // The largest signed 32-bit count. Multiplied by 24 bytes it no longer fits 32 bits, so a
    // check done in that width could wrap round and let it through.
    bytes[4] = 0xFF, bytes[5] = 0xFF, bytes[6] = 0xFF, bytes[7] = 0x7F;
    EXPECT_FALSE(OruRefSDFCurve(bytes, kUuid).geometry());
}

TEST(OruRefSDFCurve, AnOpenEllipticalArcAndAPolylineAreMeasuredAsThemselves) {
    // The upper half of an ellipse: a point below it is nearest to the arc's ends, not to the missing half.
    const RkGeEllipArc3d arc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 1, 0, std::numbers::pi);
    OruRefSDFCurve halfEllipse(&arc, kUuid);
    // The ends at x = 2 and x = -2 are sqrt(4 + 2.25) = 2.5 away. A full ellipse would have given
    // 0.5, to its lowest point.
    EXPECT_NEAR(distance(halfEllipse, {0, -1.5, 0}), 2.5, 0.01);
    EXPECT_NEAR(distance(halfEllipse, {0, 3, 0}), 2, 0.01);

    const RkGePolyline3d polyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
    OruRefSDFCurve corner(&polyline, kUuid);
    // The first leg is 1 away and the second 2, so the nearer leg decides.
    EXPECT_NEAR(distance(corner, {2, 1, 0}), 1, 1e-6);
    EXPECT_NEAR(distance(corner, {5, 2, 0}), 1, 1e-6);
    EXPECT_NEAR(corner.getEvaluator().length, 8, 1e-6);
}

} // namespace
