/// Inside the kernel, deep work gives up by throwing; `attempt` turns that into an outcome at the surface.
#pragma once

#include "Platform/Kernel/Values/Outcome.h"

#include <new>
#include <stdexcept>

namespace orusdk {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void require(const Outcome& outcome) {
    if (!outcome.ok())
        throw Failure(outcome.reason());
}

/// Also catches what a client's callback throws.
template <class Work>
auto attempt(Work&& work) -> Result<decltype(work())> {
    try {
        return {Outcome(), work()};
    } catch (const std::bad_alloc&) {
        return {Outcome::failure("There is not enough memory.")};
    } catch (const std::exception& error) {
        return {Outcome::failure(error.what())};
    }
}

} // namespace orusdk
