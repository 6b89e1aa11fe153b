/// Whether a test holds at every index of a range, found on many threads: for the checks of large arrays.
#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>

#include <cstddef>
#include <functional>

namespace Zo {

/// Whether `holds(i)` holds for every `i` below `count`. A chunk stops at the first index where it fails, but other
/// chunks may go on: `holds` must be cheap and free of effects.
template <class Test>
bool parallelAllOf(std::size_t count, Test holds) {
    return tbb::parallel_reduce(
        tbb::blocked_range<std::size_t>(0, count, 1 << 14), true,
        [&](const tbb::blocked_range<std::size_t>& range, bool all) {
            for (std::size_t i = range.begin(); all && i < range.end(); ++i)
                all = holds(i);
            return all;
        },
        std::logical_and<>());
}

} // namespace Zo
