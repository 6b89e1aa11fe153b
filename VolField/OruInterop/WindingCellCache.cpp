/*
 * Maps points to grid cells and keeps one atomic state per cell. `cellOf` turns a point into an
 * interleaved index, `knownSide` reads the state there, and `markNear` records doubt without
 * undoing a decision.
 */
#include "VolField/OruInterop/WindingCellCache.h"

#include <algorithm>
#include <cmath>

namespace oru {
namespace {

/// Spreads the 5 low bits of `value` to every third bit.
std::uint32_t spreadBits(std::uint32_t value) {
    std::uint32_t spread = 0;
    // Bit n moves to bit 3n: 5 (binary 101) becomes 1 + 64 = 65.
    for (int bit = 0; bit < 5; ++bit)
        spread |= ((value >> bit) & 1u) << (3 * bit);
    return spread;
}

} // namespace

WindingCellCache::WindingCellCache(const orusdk::OruBBox<double>& box)
    : m_box(box), m_cells(new std::atomic<std::uint8_t>[kCellCount]) {
    for (std::uint32_t cell = 0; cell < kCellCount; ++cell)
        m_cells[cell].store(std::uint8_t(State::Undecided), std::memory_order_relaxed);
    double squared = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const double size = box.extents()[axis] / kCellsPerAxis;
        squared += size * size;
    }
    m_cellDiagonal = std::sqrt(squared);
}

std::optional<std::uint32_t> WindingCellCache::cellOf(const Vec3d& point) const {
    std::uint32_t index = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const double low = m_box.minP()[axis];
        const double high = m_box.maxP()[axis];
        // Written as a negation so that a NaN coordinate also counts as outside.
        if (!(point[axis] >= low && point[axis] <= high))
            return std::nullopt;
        std::uint32_t coordinate = 0;
        // A point on the upper bound computes to 32 and is held to 31; a flat axis keeps 0,
        // avoiding a division by zero.
        if (high > low)
            coordinate = std::min(kCellsPerAxis - 1, std::uint32_t((point[axis] - low) / (high - low) * kCellsPerAxis));
        // Coordinates (1, 2, 3) give 1 + 16 + 36 = 53.
        index |= spreadBits(coordinate) << axis;
    }
    return index;
}

std::optional<bool> WindingCellCache::knownSide(const Vec3d& point) const {
    const std::optional<std::uint32_t> cell = cellOf(point);
    const State known = cell ? state(*cell) : State::Near;
    if (known == State::Inside || known == State::Outside)
        return known == State::Inside;
    return std::nullopt;
}

void WindingCellCache::markNear(std::uint32_t cell) {
    std::uint8_t expected = std::uint8_t(State::Undecided);
    // The exchange fails if another thread has decided the cell meanwhile.
    m_cells[cell].compare_exchange_strong(expected, std::uint8_t(State::Near));
}

} // namespace oru
