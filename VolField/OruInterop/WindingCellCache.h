/// What the signed distance of a mesh has learnt about the cells of a 32 x 32 x 32 grid over the mesh's box: which
/// lie wholly inside, which wholly outside, and which the surface may pass near. A query in a decided cell needs no
/// winding number.
#pragma once

#include "Platform/Kernel/Values/OruBBox.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace oru {

class WindingCellCache {
public:
    enum class State : std::uint8_t { Undecided = 0, Inside = 1, Outside = 2, Near = 3 };

    static constexpr std::uint32_t kCellsPerAxis = 32;

    explicit WindingCellCache(const orusdk::OruBBox<double>& box);

    /// The cell that holds the point, bounds included; none outside the box.
    std::optional<std::uint32_t> cellOf(const Vec3d& point) const;

    State state(std::uint32_t cell) const { return State(m_cells[cell].load(std::memory_order_relaxed)); }
    /// Whether the point is inside, where its cell is decided; none elsewhere.
    std::optional<bool> knownSide(const Vec3d& point) const;
    /// Inside and outside are final: once the nearest surface lies farther than a cell's diagonal, no triangle meets
    /// the cell.
    void decide(std::uint32_t cell, State inOrOut) { m_cells[cell].store(std::uint8_t(inOrOut)); }
    /// Only an undecided cell becomes near.
    void markNear(std::uint32_t cell);

    double cellDiagonal() const { return m_cellDiagonal; }
    const orusdk::OruBBox<double>& box() const { return m_box; }

private:
    static_assert((kCellsPerAxis & (kCellsPerAxis - 1)) == 0, "cells are indexed by interleaving their bits");
    static constexpr std::uint32_t kCellCount = kCellsPerAxis * kCellsPerAxis * kCellsPerAxis;

    orusdk::OruBBox<double> m_box;
    double m_cellDiagonal = 0;
    std::unique_ptr<std::atomic<std::uint8_t>[]> m_cells;
};

} // namespace oru
