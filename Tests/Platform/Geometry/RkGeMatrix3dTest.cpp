/*
 * Checks composing, inverting and classifying matrices on cases small enough to follow by hand.
 */
#include "Platform/Geometry/RkGeMatrix3d.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

TEST(RkGeMatrix3d, ComposesAndInvertsRigidMotions) {
    const RkGeMatrix3d turn = RkGeMatrix3d::rotation(std::numbers::pi / 2, {0, 0, 1});
    const RkGeMatrix3d move = RkGeMatrix3d::translation({10, 0, 0});
    const RkGeMatrix3d both = move * turn; // turn first, then move

    // The turn takes (1,0,0) to (0,1,0), and the move then adds 10 in x.
    EXPECT_TRUE((both * RkGePoint3d(1, 0, 0)).isEqualTo({10, 1, 0}));
    EXPECT_TRUE((both.inverse() * RkGePoint3d(10, 1, 0)).isEqualTo({1, 0, 0}));
    EXPECT_TRUE((both * both.inverse()).isEqualTo(RkGeMatrix3d::kIdentity));
    EXPECT_NEAR(both.det(), 1.0, 1e-12);
    EXPECT_TRUE(both.isUniScaledOrtho());
    // Directions do not move.
    EXPECT_TRUE((both * RkGeVector3d(1, 0, 0)).isEqualTo({0, 1, 0}));
}

TEST(RkGeMatrix3d, ScalingChangesVolumeAndASingularMatrixHasNoFiniteInverse) {
    // Volume grows with the cube of the factor: 2³ = 8.
    EXPECT_NEAR(RkGeMatrix3d::scaling(2).det(), 8.0, 1e-12);
    EXPECT_TRUE(RkGeMatrix3d::scaling(2).isUniScaledOrtho());

    RkGeMatrix3d flat;
    flat(2, 2) = 0;
    EXPECT_FALSE(flat.isUniScaledOrtho());
    // Inverting a singular matrix still returns a matrix; callers must look for non-finite
    // elements themselves.
    EXPECT_FALSE(std::isfinite(flat.inverse()(0, 0)));
}

} // namespace
