// Rigid transforms as angles and back, and the grid counts of an element size.
#include "VolField/Model/Utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using namespace ZaVF;
constexpr double halfPi = std::numbers::pi / 2;

// Hands back the matrix that composeTransformMatrix() writes through its out parameter, so that a
// test can compose within an expression.
RkGeMatrix3d composed(const RkGeVector3d& rotation, const RkGeVector3d& translation = {}) {
    RkGeMatrix3d matrix;
    Utils::composeTransformMatrix(rotation, translation, matrix);
    return matrix;
}

// A tolerance of 0 demands equal coordinates, since EXPECT_NEAR accepts a difference up to and
// including the tolerance.
void expectNear(const RkGeVector3d& actual, const RkGeVector3d& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Turns do not commute, so three different nonzero angles make a swapped order or a wrong sign
// show in the product.
TEST(TransformMatrix, IsTheProductOfTheTurnsAboutXThenYThenZ) {
    const RkGeVector3d angles{0.3, -1.2, 2.0};
    const RkGeMatrix3d expected = RkGeMatrix3d::rotation(angles.x, {1, 0, 0}) *
                                  RkGeMatrix3d::rotation(angles.y, {0, 1, 0}) *
                                  RkGeMatrix3d::rotation(angles.z, {0, 0, 1});
    const RkGeMatrix3d matrix = composed(angles, {1, 2, 3});
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(matrix(row, column), expected(row, column), 1e-12) << row << ", " << column;
    expectNear(matrix.translation(), {1, 2, 3}, 0);
}

TEST(TransformMatrix, DecomposesIntoTheAnglesItWasComposedOf) {
    // Each angle about y lies strictly within ±π/2 (1.5 is just below 1.5708). Outside that range
    // (x+π, π−y, z+π) gives the same matrix, and the angles put in could not be told from those.
    const RkGeVector3d cases[] = {{0.3, -1.2, 2.0}, {-3.0, 1.5, 3.1}, {0, 0, 0}, {1.0, -0.2, -2.9}};
    for (const RkGeVector3d& angles : cases) {
        RkGeVector3d rotation, translation;
        Utils::decomposeTransformMatrix(composed(angles, {1, 2, 3}), rotation, translation);
        expectNear(rotation, angles, 1e-12);
        expectNear(translation, {1, 2, 3}, 0);
    }
}

TEST(TransformMatrix, PutsTheWholeTurnAboutTheLockedAxisIntoZ) {
    for (const double y : {halfPi, -halfPi}) {
        RkGeVector3d rotation, translation;
        Utils::decomposeTransformMatrix(composed({0.4, y, 0.5}), rotation, translation);
        // With y at ±π/2 the turns about x and z share one axis, so only their sum or difference
        // is left in the matrix: 0.4 + 0.5 = 0.9 at +π/2, 0.5 − 0.4 = 0.1 at −π/2.
        expectNear(rotation, {0, y, y > 0 ? 0.9 : 0.1}, 1e-9);
    }
}

TEST(TransformMatrix, DecomposesASineRoundedBeyondOneIntoAnAngle) {
    // Nearly locked, with a first row that rounding has left a little longer than 1.
    RkGeMatrix3d matrix = composed({0.2, halfPi - 1e-7, 0.3});
    // In this product the element (0, 2) is the sine of y, and std::asin gives NaN for an argument
    // above 1.
    matrix(0, 2) = 1 + 1e-12;
    RkGeVector3d rotation, translation;
    Utils::decomposeTransformMatrix(matrix, rotation, translation);
    EXPECT_TRUE(std::isfinite(rotation.y));
    EXPECT_NEAR(rotation.y, halfPi, 1e-6);
}

TEST(ElementGrid, CountsWholeElementsPerAxisAtLeastOneAndSaturates) {
    const orusdk::OruBBox<double> box(0, 0, 0, 10, 0.5, 1e12);
    // The extents are 10, 0.5 and 1e12: 0.5 holds no whole element and is raised to 1, while 1e12
    // is beyond int and stops at its maximum.
    EXPECT_EQ(Utils::cellCountsForElementSize(box, 1.0), (std::array<int, 3>{10, 1, 2147483647}));
    EXPECT_EQ(Utils::cellCountsForElementSize(box, 3.0), (std::array<int, 3>{3, 1, 2147483647}));
}

// The minimum of one cell does not apply here: a bad size gives 0 on all three axes. NaN needs its
// own case because every ordered comparison with it is false.
TEST(ElementGrid, GivesNoCellsForASizeThatIsNotPositiveAndFinite) {
    const orusdk::OruBBox<double> box(0, 0, 0, 10, 0, 20);
    for (const double size :
         {0.0, -2.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(Utils::cellCountsForElementSize(box, size), (std::array<int, 3>{0, 0, 0})) << size;
}

TEST(ElementGrid, MeanExtentRatioIsTheEdgeOfEqualCubes) {
    EXPECT_NEAR(Utils::meanExtentRatio(orusdk::OruBBox<double>(0, 0, 0, 8, 8, 8), 2), 4.0, 1e-12);
    // The extents 10, 20 and 40 have the geometric mean ∛8000 = 20, and 20 / 10 = 2; an arithmetic
    // mean would give about 2.33.
    EXPECT_NEAR(Utils::meanExtentRatio(orusdk::OruBBox<double>(1, 2, 3, 11, 22, 43), 10), 2.0, 1e-12);
}

} // namespace
