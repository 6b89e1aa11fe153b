/// A regular grid of points that spans a box, from face to face. Its order is x fastest, then y, then z.
#pragma once

#include "Platform/Kernel/Values/OruBBox.h"

#include <array>

namespace orusdk {

class BoxWithGrid {
public:
    BoxWithGrid(const OruBBox<double>& box, const std::array<int, 3>& counts) : m_box(box), m_counts(counts) {}

    const OruBBox<double>& box() const { return m_box; }
    const std::array<int, 3>& counts() const { return m_counts; }

    /// An axis with a single point has it in the middle.
    oru::Vec3d point(const std::array<int, 3>& index) const {
        oru::Vec3d shares;
        for (int axis = 0; axis < 3; ++axis)
            shares[axis] = m_counts[axis] > 1 ? double(index[axis]) / (m_counts[axis] - 1) : 0.5;
        return m_box.minP() + scaled(m_box.extents(), shares);
    }

    /// The same counts, at the centres of as many equal cells of the box.
    BoxWithGrid half_voxel_shrunk_grid() const {
        if (!m_box.isValid())
            return *this;
        const oru::Vec3d inset = scaled(m_box.extents(), {0.5 / m_counts[0], 0.5 / m_counts[1], 0.5 / m_counts[2]});
        return {{m_box.minP() + inset, m_box.maxP() - inset}, m_counts};
    }

    bool operator==(const BoxWithGrid&) const = default;

private:
    OruBBox<double> m_box;
    std::array<int, 3> m_counts;
};

} // namespace orusdk
