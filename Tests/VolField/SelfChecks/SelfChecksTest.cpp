/*
 * Runs the self checks that the add-in registers with the host, and tests the assertion macros
 * with a check that this program registers itself. Both kinds end up in the same VolField group,
 * so the first test skips testThatFails and the second looks for nothing else. The failing check
 * leaves its progress in s_reached, which shows where it stopped.
 */
#include "Platform/Host/Base/AddInMgr.h"
#include "Platform/Host/Testing/UnitTest.h"
#include "VolField/SelfChecks/SelfCheck.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Puts a result on one line: the check's name, each failed expression with its file and line, and
// the exception if one was thrown.
std::string report(const Zo::UnitTest::Result& result) {
    std::string text = result.test->name() + ":";
    for (const auto& failure : result.failures)
        text += " " + failure.expression + " (" + failure.file + ":" + std::to_string(failure.line) + ")";
    return text + (result.exception.empty() ? "" : " threw " + result.exception);
}

TEST(SelfChecks, TheAddInsChecksAreRegisteredInOrderAndPass) {
    ASSERT_TRUE(Zo::AddInMgr::get()->load("VolField", VOLFIELD_LIBRARY).isOk());
    std::vector<std::string> names;
    for (const Zo::UnitTest::Result& result : Zo::UnitTest::runAll(L"VolField")) {
        if (result.test->name() == "testThatFails")
            continue;
        names.push_back(result.test->name());
        EXPECT_TRUE(result.passed()) << report(result);
    }
    // ElementsAre compares the order as well, so a new check in the add-in has to be entered here
    // at the place where it is registered.
    EXPECT_THAT(names, ElementsAre("testVolFieldIndexedMesh", "testVolFieldSDFCurve", "testBaseModelDesc",
                                   "testDensityAlongCurveDesc", "testDensityOffsetDesc", "testTextureDesc",
                                   "testVolFieldCreateLatticeWorker"));
}

int s_reached = 0;

} // namespace

// A check of this program's own: its failed assertion is recorded with its text and place, and ends it.
VF_SELF_CHECK(testThatFails) {
    // Set at the start, since both tests run the whole group and the value from the earlier run
    // would otherwise remain.
    s_reached = 1;
    // This form records the failure and continues, so the next line is reached; the plain
    // VF_ASSERT below leaves the check, and 3 is never stored.
    VF_ASSERT_AND_GO_ON(1 + 1 == 3);
    s_reached = 2;
    VF_ASSERT(2 + 2 == 5);
    s_reached = 3;
}

namespace {

TEST(SelfChecks, AFailedAssertionRecordsItsTextAndPlaceAndEndsTheCheck) {
    for (const Zo::UnitTest::Result& result : Zo::UnitTest::runAll(L"VolField")) {
        if (result.test->name() != "testThatFails")
            continue;
        ASSERT_EQ(result.failures.size(), 2u);
        EXPECT_EQ(result.failures[0].expression, "1 + 1 == 3");
        EXPECT_EQ(result.failures[1].expression, "2 + 2 == 5");
        EXPECT_THAT(result.failures[1].file, HasSubstr("SelfChecksTest.cpp"));
        EXPECT_GT(result.failures[1].line, result.failures[0].line);
        EXPECT_EQ(s_reached, 2) << "the second assertion ends the check";
        // Leaving here keeps the failure after the loop for the case that the check was not found.
        return;
    }
    ADD_FAILURE() << "the check is not registered";
}

} // namespace
