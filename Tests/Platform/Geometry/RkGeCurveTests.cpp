/*
 * Pins the numeric behaviour of the 3D curve classes: closest points and distances, bounds and
 * lengths, interpolation, and the round trip through a filer. Most expected values are worked out
 * by hand; for the last spline, dense sampling with evalPoint is the reference. The filer tests
 * use an in-memory byte vector with a separate read position, so outFields appends and inFields
 * consumes from the front in the same order. The same vector also takes shortened or hand-made
 * bytes, to show what reading does with damaged data.
 */
#include "Platform/Geometry/RkGeCircArc3d.h"
#include "Platform/Geometry/RkGeEllipArc3d.h"
#include "Platform/Geometry/RkGeFileIO.h"
#include "Platform/Geometry/RkGeLinearEnt3d.h"
#include "Platform/Geometry/RkGeNurbCurve3d.h"
#include "Platform/Geometry/RkGePolyline3d.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <numbers>

namespace {

using std::numbers::pi;

// The result is dereferenced at once, so interpolation has to succeed for these points. The
// closest-point cases rely on the ends (0,0,0) and (8,0,0).
RkGeNurbCurve3d spline() {
    return *RkGeNurbCurve3d::interpolate({{0, 0, 0}, {2, 1, 0}, {4, 0, 1}, {6, -1, 1}, {8, 0, 0}});
}

// The expected distance is not stored: it follows from query and expected point.
struct ClosestCase {
    const char* name;
    std::shared_ptr<RkGeCurve3d> curve;
    RkGePoint3d query;
    RkGePoint3d expected;
};

// From the centre or the axis of a circle every point is equally far; the cases fix the answer to
// evalPoint(0).
TEST(RkGeCurve3d, FindsTheClosestPointAtTheEndsAtTheCentreAndBetween) {
    const auto circle = std::make_shared<RkGeCircArc3d>(RkGePoint3d(1, 2, 3), RkGeVector3d::kZAxis, 2.0);
    // A quarter circle from (1,0,0) to (0,1,0). A query past the sweep must go to the nearer end:
    // (-1,-0.1,0) is about 1.49 from (0,1,0) but 2.0 from (1,0,0).
    const auto arc = std::make_shared<RkGeCircArc3d>(RkGePoint3d(0, 0, 0), RkGeVector3d::kZAxis, RkGeVector3d::kXAxis,
                                                     1.0, 0.0, pi / 2);
    const auto nurbs = std::make_shared<RkGeNurbCurve3d>(spline());
    const ClosestCase cases[] = {
        {"segment beyond its end",
         std::make_shared<RkGeLineSeg3d>(RkGePoint3d(0, 0, 0), RkGePoint3d(1, 0, 0)),
         {3, 1, 0},
         {1, 0, 0}},
        {"line beyond any end",
         std::make_shared<RkGeLine3d>(RkGePoint3d(0, 0, 0), RkGeVector3d(1, 0, 0)),
         {-7, 1, 0},
         {-7, 0, 0}},
        {"circle from its centre", circle, {1, 2, 3}, circle->evalPoint(0)},
        {"circle from its axis", circle, {1, 2, 10}, circle->evalPoint(0)},
        {"circle from outside", circle, {1, 7, 3}, {1, 4, 3}},
        {"arc beyond its end", arc, {-1, -0.1, 0}, {0, 1, 0}},
        {"arc beyond its other end", arc, {-0.1, -1, 0}, {1, 0, 0}},
        {"arc before its start", arc, {-1, 0.5, 0}, {0, 1, 0}},
        {"ellipse across its axis",
         std::make_shared<RkGeEllipArc3d>(RkGePoint3d(1, 2, 3), RkGeVector3d::kXAxis, RkGeVector3d::kYAxis, 2.0, 1.0),
         {1, 5, 3},
         {1, 3, 3}},
        {"polyline at a corner",
         std::make_shared<RkGePolyline3d>(std::vector<RkGePoint3d>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}),
         {2, -1, 0},
         {1, 0, 0}},
        {"spline beyond its start", nurbs, {-3, -2, 0}, {0, 0, 0}},
        {"spline beyond its end", nurbs, {11, 1, -1}, {8, 0, 0}},
        {"spline on itself", nurbs, nurbs->evalPoint(0.37), nurbs->evalPoint(0.37)},
    };
    for (const ClosestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RkGePoint3d found = c.curve->closestPointTo(c.query);
        // Comparing the points is the stricter check: for a query at a circle's centre, a wrong
        // choice of point would still have the right distance.
        EXPECT_LT(found.distanceTo(c.expected), 1e-9) << found.x << " " << found.y << " " << found.z;
        EXPECT_NEAR(c.curve->distanceTo(c.query), c.expected.distanceTo(c.query), 1e-9);
    }
}

TEST(RkGeCurve3d, BoundsAndMeasuresCurvesExactly) {
    const RkGeEllipArc3d ellipse({1, 2, 3}, RkGeVector3d::kXAxis, RkGeVector3d::kYAxis, 2.0, 1.0);
    // The centre (1,2,3) with radii 2 along X and 1 along Y gives x from -1 to 3, y from 1 to 3,
    // and no extent in z.
    EXPECT_TRUE(ellipse.boundBlock().minPoint().isEqualTo({-1, 1, 3}));
    EXPECT_TRUE(ellipse.boundBlock().maxPoint().isEqualTo({3, 3, 3}));
    EXPECT_TRUE(ellipse.isClosed());
    // The normal is not of unit length. A circle reaches r * sqrt(1 - n²) along an axis, n being
    // the unit normal's component there: 2 in z, where n is 0, and 2 * sqrt(1/2) = sqrt(2) in x.
    const RkGeCircArc3d circle({0, 0, 0}, {1, 1, 0}, 2.0);
    RkGeInterval interval;
    circle.getInterval(interval);
    EXPECT_NEAR(circle.length(interval.lowerBound(), interval.upperBound()), 4 * pi, 1e-9);
    EXPECT_NEAR(circle.boundBlock().maxPoint().z, 2.0, 1e-12);
    EXPECT_NEAR(circle.boundBlock().maxPoint().x, std::sqrt(2.0), 1e-12);

    const RkGeNurbCurve3d curve = spline();
    const RkGeBoundBlock3d box = curve.boundBlock();
    // Tests containment only; a box larger than the curve needs would pass as well.
    for (double t = 0; t <= 1; t += 0.01) {
        const RkGePoint3d p = curve.evalPoint(t);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(p[axis], box.minPoint()[axis] - 1e-9);
            EXPECT_LE(p[axis], box.maxPoint()[axis] + 1e-9);
        }
    }
}

TEST(RkGeCurve3d, AnArcThatStartsFarAwayInTurnsIsBoundedAndMeasuredAtOnce) {
    // Such arcs come from files; turning their angles one turn at a time took hours.
    const double start = 2e12 * std::numbers::pi;
    // The start lies 10^12 turns out, where neighbouring doubles are about 0.001 apart. The angles
    // are therefore coarse, and the diagonal is held between two limits instead of being compared
    // with exact corners.
    const RkGeCircArc3d far({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, start, start + std::numbers::pi);
    const double diagonal = far.boundBlock().maxPoint().distanceTo(far.boundBlock().minPoint());
    EXPECT_GE(diagonal, 4.0 - 1e-9); // the half circle's ends are a diameter apart
    // The upper limit is the diagonal of the whole circle's box, 4 by 4.
    EXPECT_LE(diagonal, 4 * std::sqrt(2.0) + 1e-9);
    // Holds for any sweep, since each point of the arc is one radius from its centre.
    EXPECT_NEAR(far.distanceTo({0, 0, 0}), 2.0, 1e-9);
    for (const double end : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        // Nothing is asserted about the results: with an infinite or NaN end angle the calls only
        // have to return.
        const RkGeEllipArc3d endless({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 1, 0, end);
        static_cast<void>(endless.boundBlock());
        static_cast<void>(endless.closestPointTo({5, 5, 0}));
    }
}

TEST(RkGeNurbCurve3d, InterpolatesThroughItsPointsWithTheGivenEndTangents) {
    const std::vector<RkGePoint3d> points{{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {5, 1, 2}};
    // The tangents are whole derivative vectors, not just directions: their lengths, 10 and 4,
    // must come back from evalPoint too.
    const RkGeVector3d start(10, 0, 0), end(0, 0, 4);
    const auto curve = RkGeNurbCurve3d::interpolate(points, start, end);
    ASSERT_TRUE(curve);
    for (const auto& p : points)
        EXPECT_LT(curve->distanceTo(p), 1e-9);
    RkGeInterval interval;
    curve->getInterval(interval);
    std::vector<RkGeVector3d> d;
    curve->evalPoint(interval.lowerBound(), 1, d);
    EXPECT_TRUE(d[0].isEqualTo(start, RkGeTol()));
    // d[0] is the first derivative however many are asked for, so asking for two here must not
    // shift it.
    curve->evalPoint(interval.upperBound(), 2, d);
    EXPECT_TRUE(d[0].isEqualTo(end, RkGeTol()));
    // One point spans no curve, and the answer is an empty optional.
    EXPECT_EQ(RkGeNurbCurve3d::interpolate({{1, 1, 1}}), std::nullopt);
}

/// Little-endian bytes, as the add-in stores them; reading past the end leaves the value.
class BytesFiler final : public RkGeFiler {
public:
    // Writing appends here while reading advances only the position below, so one filer can be
    // written and then read back without a rewind.
    std::vector<unsigned char> bytes;
    std::size_t at = 0;

    // A bool takes four bytes in the stream. The temporary starts from the old value, so a read
    // past the end keeps v as it was.
    void readBool(bool& v) override {
        std::uint32_t raw = v;
        get(raw);
        v = raw != 0;
    }
    void writeBool(bool v) override { put(std::uint32_t(v)); }
    void readInt32(std::int32_t& v) override { get(v); }
    void writeInt32(std::int32_t v) override { put(v); }
    void readDouble(double& v) override { get(v); }
    void writeDouble(double v) override { put(v); }
    // The comma operator runs left to right, which fixes the order x, y, z; a point takes 24
    // bytes.
    void readPoint3d(RkGePoint3d& v) override { get(v.x), get(v.y), get(v.z); }
    void writePoint3d(const RkGePoint3d& v) override { put(v.x), put(v.y), put(v.z); }
    void readVector3d(RkGeVector3d& v) override { get(v.x), get(v.y), get(v.z); }
    void writeVector3d(const RkGeVector3d& v) override { put(v.x), put(v.y), put(v.z); }

private:
    template <class T>
    void put(T value) {
        // Copies the value as it lies in memory, so the little-endian order comes from the machine
        // that runs the test.
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof value);
    }
    template <class T>
    void get(T& value) {
        // A value that does not fit moves the position to the end, so later reads fail too, even
        // smaller ones. With six bytes left, a double is refused and an int32 after it gets
        // nothing either.
        if (at + sizeof value <= bytes.size())
            std::memcpy(&value, bytes.data() + at, sizeof value), at += sizeof value;
        else
            at = bytes.size();
    }
};

TEST(RkGeFileIO, WritesEveryCurveKindAndReadsTheSameCurveBack) {
    const std::shared_ptr<RkGeCurve3d> curves[] = {
        std::make_shared<RkGeLineSeg3d>(RkGePoint3d(1, 2, 3), RkGePoint3d(4, 5, 6)),
        std::make_shared<RkGeLine3d>(RkGePoint3d(1, 2, 3), RkGeVector3d(0, 1, 0)),
        std::make_shared<RkGeCircArc3d>(RkGePoint3d(0, 0, 0), RkGeVector3d::kZAxis, RkGeVector3d::kXAxis, 2.0, 0.5,
                                        2.5),
        std::make_shared<RkGeEllipArc3d>(RkGePoint3d(1, 2, 3), RkGeVector3d::kXAxis, RkGeVector3d::kYAxis, 2.0, 1.0),
        std::make_shared<RkGePolyline3d>(std::vector<RkGePoint3d>{{0, 0, 0}, {1, 0, 0}, {1, 1, 1}}),
        std::make_shared<RkGeNurbCurve3d>(spline()),
    };
    for (const auto& curve : curves) {
        SCOPED_TRACE(curve->type());
        BytesFiler filer;
        ASSERT_TRUE(RkGeFileIO::outFields(filer, *curve, RkGeLibVersion::kRelease0_95));
        // The stored type alone chooses the class; inFields then fills the new curve from the
        // stream.
        auto back = RkGeFileIO::make(curve->type());
        ASSERT_TRUE(back);
        ASSERT_TRUE(RkGeFileIO::inFields(filer, *back, RkGeLibVersion::kRelease0_95));
        // Bytes left over would mean that the reader took fewer fields than the writer put out.
        EXPECT_EQ(filer.at, filer.bytes.size());
        RkGeInterval a, b;
        curve->getInterval(a);
        back->getInterval(b);
        // Doubles pass through the filer bit for bit, so intervals and points are compared without
        // a tolerance.
        EXPECT_EQ(a.lowerBound(), b.lowerBound());
        EXPECT_EQ(a.upperBound(), b.upperBound());
        for (const double t : {0.0, 0.25, 0.5, 1.0})
            EXPECT_EQ(back->evalPoint(t), curve->evalPoint(t));
    }
    // A type number that make has no curve for gives null.
    EXPECT_EQ(RkGeFileIO::make(15), nullptr);
}

TEST(RkGeFileIO, RefusesACountThatCannotBeAndKeepsFieldsACutStreamDidNotReach) {
    BytesFiler damaged;
    damaged.bytes = {0xff, 0xff, 0xff, 0x7f}; // a polyline of two thousand million points
    RkGePolyline3d polyline;
    // The bytes read as the count 2147483647, with no point data behind them.
    EXPECT_FALSE(RkGeFileIO::inFields(damaged, polyline, RkGeLibVersion::kRelease0_95));

    BytesFiler cut;
    const RkGeCircArc3d circle({7, 8, 9}, RkGeVector3d::kZAxis, 3.0);
    RkGeFileIO::outFields(cut, circle, RkGeLibVersion::kRelease0_95);
    // Three doubles of eight bytes; the cut falls just before the next field.
    cut.bytes.resize(24); // the centre only
    RkGeCircArc3d read;
    RkGeFileIO::inFields(cut, read, RkGeLibVersion::kRelease0_95);
    EXPECT_EQ(read.center(), RkGePoint3d(7, 8, 9));
    // The radius keeps the default curve's 1.0 instead of the 3.0 that was written.
    EXPECT_EQ(read.radius(), 1.0);

    // Arcs of a billion turns, or of an endless one, would be sampled into as many pieces.
    for (const double end : {2e9 * std::numbers::pi, std::numeric_limits<double>::infinity()}) {
        BytesFiler endless;
        // Thirteen doubles in the order of the constructor's arguments: centre, two axes, radii 2
        // and 1, start angle 0, and the end angle under test.
        for (const double value : {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 2.0, 1.0, 0.0, end}) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
            endless.bytes.insert(endless.bytes.end(), bytes, bytes + sizeof value);
        }
        RkGeEllipArc3d arc;
        EXPECT_FALSE(RkGeFileIO::inFields(endless, arc, RkGeLibVersion::kRelease0_95)) << end;
    }
}

} // namespace

namespace {

// The add-in's self-check measures from the origin to this spline; dense sampling, which knows nothing of the
// closest-point search, must give what that search gives. (The self-check pins the kernel's distance function,
// which may lie up to 0.01 above this.)
TEST(RkGeNurbCurve3d, TheSelfChecksSplineIsAsFarFromTheOriginAsDenseSamplingSays) {
    const std::vector<RkGePoint3d> points{{2, 0, 0}, {1, 0, 0}, {1, -1, 0}, {-1, -1, 0}, {-1, 0, 0}, {-2, 0, 0}};
    const auto curve = RkGeNurbCurve3d::interpolate(points, RkGeVector3d{-1, 0, 0}, RkGeVector3d{-1, 0, 0});
    ASSERT_TRUE(curve);
    RkGeInterval interval;
    curve->getInterval(interval);
    double nearest = std::numeric_limits<double>::infinity();
    double nearestAt = 0;
    constexpr int samples = 2'000'000;
    // Runs to samples inclusive, so both ends of the interval are tried.
    for (int i = 0; i <= samples; ++i) {
        const double t = interval.lowerBound() + (interval.upperBound() - interval.lowerBound()) * i / samples;
        // The query is the origin, so the length of the point's vector is its distance.
        const double distance = curve->evalPoint(t).asVector().length();
        // The strict comparison keeps the first of equally near samples, which matters only for
        // the parameter shown on failure.
        if (distance < nearest) {
            nearest = distance;
            nearestAt = t;
        }
    }
    // Near the minimum the distance is flat, so the samples find it far more closely than their spacing.
    EXPECT_NEAR(nearest, 0.96429379317162445, 1e-9) << "at " << nearestAt;
    EXPECT_NEAR(curve->closestPointTo({0, 0, 0}).asVector().length(), nearest, 1e-9);
}

} // namespace
