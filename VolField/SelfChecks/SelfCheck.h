/// How the add-in's self-checks are written: each is a class registered with the host under the suite "VolField"
/// by its one static object, and asserts through the host with the condition's text as written, its file and line.
#pragma once

#include "Platform/Host/Testing/UnitTest.h"

/// Declares and registers the check `Test<name>` and opens its body:
///
/// ```cpp
/// VF_SELF_CHECK(testBaseModelDesc) {
///     VF_ASSERT(paramDesc.getDensity() == density);
/// }
/// ```
#define VF_SELF_CHECK(checkName)                                                                                       \
    namespace {                                                                                                        \
    class Test##checkName final : public Zo::UnitTest {                                                                \
    public:                                                                                                            \
        Test##checkName() : Zo::UnitTest(L"VolField", #checkName, __FILE__, 0.0, std::string(), {}) {}                 \
        void run() override;                                                                                           \
    };                                                                                                                 \
    const Test##checkName s_##checkName;                                                                               \
    }                                                                                                                  \
    void Test##checkName::run()

/// Asserts, and ends the check when the condition fails; what the check built is released on the way out.
#define VF_ASSERT(condition)                                                                                           \
    do {                                                                                                               \
        const bool vfHolds = static_cast<bool>(condition);                                                             \
        Zo::UnitTest::Assert(vfHolds, #condition, __FILE__, __LINE__);                                                 \
        if (!vfHolds)                                                                                                  \
            return;                                                                                                    \
    } while (false)

/// Asserts, and goes on whatever the outcome.
#define VF_ASSERT_AND_GO_ON(condition)                                                                                 \
    Zo::UnitTest::Assert(static_cast<bool>(condition), #condition, __FILE__, __LINE__)
