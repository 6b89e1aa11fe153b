// Linked into every test: an alert is a broken invariant, so a test fails on any that it does not catch with a
// `Zo::AlertRecorder`.
#include "Platform/Host/Base/Alert.h"

#include <gtest/gtest.h>

namespace {

class UnexpectedAlertsFail : public testing::Environment {
public:
    void SetUp() override {
        Zo::setAlertHandler([](const Zo::Alert& alert) {
            ADD_FAILURE_AT(alert.file.c_str(), static_cast<int>(alert.line))
                << "unexpected alert: " << alert.expression << " in " << alert.function;
        });
    }
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new UnexpectedAlertsFail);

} // namespace
