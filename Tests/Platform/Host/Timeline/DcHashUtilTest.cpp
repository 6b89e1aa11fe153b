/*
 * Checks that the matrix hash depends on the entries as rounded to the given number of decimals
 * and on their places, and pins two hash values as literals.
 */
#include "Platform/Host/Timeline/DcHashUtil.h"

#include <gtest/gtest.h>

namespace Test {
namespace {

using Za::DesignCapture::DcHashUtil::hash;

RkGeMatrix3d moved(double x) {
    return RkGeMatrix3d::translation({x, 2, 3});
}

TEST(DcHashUtil, MatricesThatRoundAlikeShareTheirHash) {
    EXPECT_EQ(hash(moved(1), 6), hash(moved(1 + 4e-7), 6));
    // At six decimals -1e-9 rounds to minus zero, whose bits differ from those of zero.
    EXPECT_EQ(hash(moved(0), 6), hash(moved(-1e-9), 6)) << "minus zero is zero";
    EXPECT_NE(hash(moved(1), 6), hash(moved(1 + 2e-6), 6));
    EXPECT_EQ(hash(moved(1), 3), hash(moved(1 + 2e-6), 3));
    EXPECT_NE(hash(moved(1), 6), hash(RkGeMatrix3d::translation({2, 1, 3}), 6)) << "entries are hashed in place";
}

// Saved designs hold these keys: a change here orphans their transform references.
TEST(DcHashUtil, KeepsTheValuesThatSavedDesignsHold) {
    EXPECT_EQ(hash(RkGeMatrix3d::kIdentity, 6), 7024801869837220340u);
    EXPECT_EQ(hash(moved(1), 6), 5673989587393711781u);
}

} // namespace
} // namespace Test
