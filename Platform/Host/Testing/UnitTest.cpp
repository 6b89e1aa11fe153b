#include "Platform/Host/Testing/UnitTest.h"

#include <algorithm>
#include <exception>
#include <mutex>

namespace Zo {
namespace {

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<UnitTest*>& registry() {
    static std::vector<UnitTest*> tests;
    return tests;
}

/// The failures of the check that runs on this thread, if one does.
thread_local std::vector<UnitTest::Failure>* t_failures = nullptr;

} // namespace

UnitTest::UnitTest(const std::wstring& suite, const char* name, const char* file, double timeout,
                   std::string description, const std::vector<TestOption>& options)
    : m_suite(suite), m_name(name ? name : ""), m_file(file ? file : ""), m_timeout(timeout),
      m_description(std::move(description)), m_options(options) {
    const std::lock_guard lock(registryMutex());
    registry().push_back(this);
}

UnitTest::~UnitTest() {
    const std::lock_guard lock(registryMutex());
    std::erase(registry(), this);
}

bool UnitTest::Assert(bool condition, const char* expression, const char* file, int line) {
    if (!condition && t_failures)
        t_failures->push_back({expression ? expression : "", file ? file : "", line});
    return condition;
}

std::vector<UnitTest*> UnitTest::registered() {
    const std::lock_guard lock(registryMutex());
    return registry();
}

std::vector<UnitTest::Result> UnitTest::runAll(const std::wstring& suite) {
    std::vector<Result> results;
    for (UnitTest* test : registered()) {
        if (!suite.empty() && test->suite() != suite)
            continue;
        Result result{test, {}, {}};
        t_failures = &result.failures;
        try {
            test->run();
        } catch (const std::exception& failure) {
            result.exception = failure.what();
        } catch (...) {
            result.exception = "an exception of unknown type";
        }
        t_failures = nullptr;
        results.push_back(std::move(result));
    }
    return results;
}

} // namespace Zo
