/// The host's registry of self-checks: an add-in registers a check by constructing it, and the host's runner calls
/// it on request. A check reports only through `Assert`.
#pragma once

#include <string>
#include <vector>

namespace Zo {

struct TestOption {
    std::string name;
    std::string value;
};

class UnitTest {
public:
    /// Registers the check for as long as it lives. `file` is where it is written; the number, the text and the
    /// options are kept for the runner and not interpreted.
    UnitTest(const std::wstring& suite, const char* name, const char* file, double timeout, std::string description,
             const std::vector<TestOption>& options);
    UnitTest(const UnitTest&) = delete;
    virtual ~UnitTest();

    virtual void run() = 0;

    const std::wstring& suite() const { return m_suite; }
    const std::string& name() const { return m_name; }
    const std::string& file() const { return m_file; }

    /// Records, for the check that is running, a condition that failed. Gives the condition.
    static bool Assert(bool condition, const char* expression, const char* file, int line);

    struct Failure {
        std::string expression;
        std::string file;
        int line = 0;
    };
    struct Result {
        const UnitTest* test = nullptr;
        std::vector<Failure> failures;
        /// What an exception that left the check said; empty when none did.
        std::string exception;
        bool passed() const { return failures.empty() && exception.empty(); }
    };

    /// The registered checks, in the order they were registered.
    static std::vector<UnitTest*> registered();
    /// Runs each registered check of the suite, every suite for an empty one, and catches what leaves it.
    static std::vector<Result> runAll(const std::wstring& suite = L"");

private:
    std::wstring m_suite;
    std::string m_name;
    std::string m_file;
    double m_timeout;
    std::string m_description;
    std::vector<TestOption> m_options;
};

} // namespace Zo
