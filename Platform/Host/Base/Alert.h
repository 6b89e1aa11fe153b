#pragma once

#include <functional>
#include <source_location>
#include <string>
#include <string_view>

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

} // namespace Zo
