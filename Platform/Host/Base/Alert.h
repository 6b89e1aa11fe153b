#pragma once

#include <functional>
#include <source_location>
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

/// Reports a broken invariant and returns: the caller goes on with a safe result.
void bugAlertInternal(std::string_view expression, std::string_view function,
                      std::source_location where = std::source_location::current());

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
