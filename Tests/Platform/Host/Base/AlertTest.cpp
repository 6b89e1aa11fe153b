/*
 * Checks both fates of an alert: it fails the running test, or a live AlertRecorder collects it.
 */
#include "Platform/Host/Base/Alert.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(Alert, AnAlertThatNoTestExpectsFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(Zo::bugAlertInternal("m_boundaryBodyRef", "getEntityObjectPaths"),
                            "unexpected alert: m_boundaryBodyRef in getEntityObjectPaths");
}

TEST(Alert, ARecorderSeesTheAlertWithItsSourceLine) {
    const Zo::AlertRecorder recorder;
    // Must stay directly above the alert call; a line put between them makes the expected number
    // wrong.
    const unsigned line = __LINE__ + 1;
    Zo::bugAlertInternal("m_volModelRef", "getEntityObjectPaths");
    ASSERT_EQ(recorder.alerts().size(), 1u);
    EXPECT_EQ(recorder.alerts()[0].line, line);
    EXPECT_EQ(recorder.alerts()[0].file, "Tests/Platform/Host/Base/AlertTest.cpp");
}

} // namespace
