#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Zo {

/// A broken invariant that the program survives.
struct Alert {
    std::string expression;
    std::string function;
    std::string file;
    unsigned line = 0;
};

using AlertHandler = std::function<void(const Alert&)>;

/// Where a call was written. `std::source_location` needs a builtin that the clang of the fuzz build lacks; these two
/// builtins, as default arguments, name the caller's place with every compiler that builds the platform.
struct SourceLocation {
    const char* file = "";
    unsigned line = 0;

    static constexpr SourceLocation current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
        return {file, line};
    }
};

/// Reports a broken invariant and returns: the caller goes on with a safe result.
void bugAlertInternal(std::string_view expression, std::string_view function,
                      SourceLocation where = SourceLocation::current());

/// Replaces the handler, which at first prints to standard error. Returns the previous one.
AlertHandler setAlertHandler(AlertHandler handler);

/// Collects the alerts raised while it lives, in place of the handler before it. For tests that expect one.
class AlertRecorder {
public:
    AlertRecorder();
    AlertRecorder(const AlertRecorder&) = delete;
    ~AlertRecorder();

    const std::vector<Alert>& alerts() const { return m_alerts; }

private:
    std::vector<Alert> m_alerts;
    AlertHandler m_previous;
};

} // namespace Zo
