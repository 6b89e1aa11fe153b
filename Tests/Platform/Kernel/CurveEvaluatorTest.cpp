#include "Platform/Kernel/References/ConcreteBeamNetworkSDF.h"
#include "Platform/Kernel/References/VolCurveEval.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using oru::Vec3d;
using orusdk::VolCurveEval;
constexpr double kPi = std::numbers::pi;

TEST(VolCurveEval, ProjectsMeasuresAndFramesLinesCirclesEllipsesAndPolylines) {
    const auto bounded = VolCurveEval::make_line({0, 0, 0}, {2, 0, 0}, orusdk::LineCap::Bounded);
    const auto unbounded = VolCurveEval::make_line({0, 0, 0}, {2, 0, 0}, orusdk::LineCap::Unbounded);
    EXPECT_DOUBLE_EQ(bounded->project({3, 1, 0}), 1);
    EXPECT_DOUBLE_EQ(unbounded->project({3, 1, 0}), 1.5);
    EXPECT_DOUBLE_EQ(bounded->distance_to({1, 1, 0}), 1);
    EXPECT_DOUBLE_EQ(bounded->length(), 2);

    const auto arc = VolCurveEval::make_circle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 0, kPi / 2, false);
    EXPECT_NEAR(arc->project({1, 1, 5}), kPi / 4, 1e-12);
    EXPECT_NEAR(arc->project({-1, -0.1, 0}), kPi / 2, 1e-12) << "beyond the arc, its nearer end";
    EXPECT_NEAR(arc->length(), kPi, 1e-12);
    Vec3d tangent, normal, binormal;
    const Vec3d at = arc->eval(kPi / 2, tangent, normal, binormal);
    EXPECT_NEAR(at.y, 2, 1e-12);
    EXPECT_NEAR(normal.y, -1, 1e-12) << "the normal points into the bend";
    EXPECT_NEAR(dot(cross(tangent, normal), binormal), 1, 1e-12);

    const auto ellipse = VolCurveEval::make_ellipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3, 1);
    EXPECT_NEAR(ellipse->distance_to({0, 0, 0}), 1, 1e-9) << "from the centre, the minor radius";
    EXPECT_NEAR(ellipse->distance_to({5, 0, 0}), 2, 1e-9);
    EXPECT_NEAR(ellipse->length(), 13.3649, 1e-3);

    const auto polyline = VolCurveEval::make_polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 1, 3},
                                                      {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{}, {}, {}});
    ASSERT_TRUE(polyline);
    EXPECT_NEAR(polyline->project({1.5, 0.5, 0}), 2, 1e-12);
    EXPECT_NEAR(polyline->arc_length(2), 1.5, 1e-12);
    EXPECT_FALSE(VolCurveEval::make_polyline({{0, 0, 0}}, {0}, {{}}, {{}})) << "a single sample";
}

TEST(ConcreteBeamNetworkSDF, RefusesBadNetworksAndKeepsWhatItHad) {
    orusdk::ConcreteBeamNetworkSDF network(nullptr);
    ASSERT_TRUE(network.set({0, 0, 0, 1, 0, 0}, {0, 1}, {0.1, 0.1}).ok());
    EXPECT_FALSE(network.set({0, 0, 0, 1, 0, 0}, {0, 2}, {0.1, 0.1}).ok()) << "a node index out of range";
    EXPECT_FALSE(network.set({0, 0, 0, 1, 0}, {0, 1}, {0.1, 0.1}).ok()) << "a coordinate short";
    EXPECT_FALSE(network.set({0, 0, 0, 1, 0, 0}, {0, 1}, {0.1}).ok()) << "a radius short";
    EXPECT_FALSE(network.set({0, 0, 0, 1, 0, 0}, {0, 1}, {-0.1, 0.1}).ok()) << "a negative radius";
    EXPECT_FALSE(network.set_scaling({1, 0, 1}).ok());
    EXPECT_EQ(network.segments(), (std::vector<int>{0, 1}));
    EXPECT_EQ(network.scaling(), (Vec3d{1, 1, 1}));
}

} // namespace
