/// How a kernel call ended: well, or with a reason. A call that fails changes nothing.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace orusdk {

class Outcome {
public:
    /// Success.
    Outcome() = default;

    static Outcome failure(std::string reason) {
        Outcome outcome;
        outcome.m_reason = std::move(reason);
        return outcome;
    }

    bool ok() const { return !m_reason; }
    std::string reason() const { return m_reason.value_or(""); }

private:
    std::optional<std::string> m_reason;
};

/// An outcome with the call's value, which is empty after a failure: `auto [outcome, nodes] = …`.
template <class T>
struct Result {
    Outcome outcome;
    T value{};

    bool ok() const { return outcome.ok(); }
};

} // namespace orusdk
