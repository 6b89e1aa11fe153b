#pragma once

#include "Platform/Geometry/RkGeBoundBlock3d.h"
#include "Platform/Geometry/RkGeMatrix3d.h"

#include <optional>

namespace Zo {

/// An axis-aligned box that starts empty. The corners of an empty box are the origin.
class BBox {
public:
    void set(const RkGePoint3d& min, const RkGePoint3d& max) { m_block.emplace(min, max); }
    void extend(const RkGePoint3d& point) {
        m_block = m_block ? m_block->extend(point) : RkGeBoundBlock3d(point, point);
    }
    /// Makes the box empty.
    void empty() { m_block.reset(); }

    bool isEmpty() const { return !m_block; }
    RkGePoint3d min() const { return m_block ? m_block->minPoint() : RkGePoint3d(); }
    RkGePoint3d max() const { return m_block ? m_block->maxPoint() : RkGePoint3d(); }
    /// The same corners under the names the host's checks use.
    RkGePoint3d minPt() const { return min(); }
    RkGePoint3d maxPt() const { return max(); }
    double diameter() const { return min().distanceTo(max()); }

    /// The box around the transformed corners.
    BBox transformedBy(const RkGeMatrix3d& matrix) const {
        BBox result;
        for (int corner = 0; m_block && corner < 8; ++corner)
            result.extend(matrix * RkGePoint3d{(corner & 1 ? max() : min()).x, (corner & 2 ? max() : min()).y,
                                               (corner & 4 ? max() : min()).z});
        return result;
    }

private:
    std::optional<RkGeBoundBlock3d> m_block;
};

} // namespace Zo
