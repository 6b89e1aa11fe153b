/// An axis-aligned box. It is invalid until set, and after being set from a number that is not finite.
#pragma once

#include "Platform/Kernel/Values/Tensor.h"

#include <algorithm>

namespace orusdk {

template <class T>
class OruBBox {
public:
    using Point = oru::Tensor<3, T>;

    OruBBox() = default;
    OruBBox(T x0, T y0, T z0, T x1, T y1, T z1) { set(x0, y0, z0, x1, y1, z1); }
    OruBBox(const Point& a, const Point& b) { set(a, b); }

    void set(const OruBBox& other) { set(other.m_min, other.m_max); }
    void set(T x0, T y0, T z0, T x1, T y1, T z1) { set(Point{x0, y0, z0}, Point{x1, y1, z1}); }

    /// Any two opposite corners will do. If one is not finite, the box keeps its corners and becomes invalid.
    void set(Point a, Point b) {
        m_valid = isFinite(a) && isFinite(b);
        if (!m_valid)
            return;
        for (int axis = 0; axis < 3; ++axis) {
            m_min[axis] = std::min(a[axis], b[axis]);
            m_max[axis] = std::max(a[axis], b[axis]);
            m_reciprocalExtents[axis] = 1 / (m_max[axis] - m_min[axis]);
        }
    }

    /// Grows to hold the point; an invalid box starts anew from it.
    void extend(const Point& point) {
        Point low = point;
        Point high = point;
        for (int axis = 0; m_valid && axis < 3; ++axis) {
            low[axis] = std::min(point[axis], m_min[axis]);
            high[axis] = std::max(point[axis], m_max[axis]);
        }
        set(low, high);
    }

    const Point& minP() const { return m_min; }
    const Point& maxP() const { return m_max; }
    Point extents() const { return m_max - m_min; }
    const Point& reciprocalExtents() const { return m_reciprocalExtents; }
    bool isValid() const { return m_valid; }

    bool operator==(const OruBBox&) const = default;

private:
    static bool isFinite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

    Point m_min;
    Point m_max;
    Point m_reciprocalExtents;
    bool m_valid = false;
};

} // namespace orusdk
