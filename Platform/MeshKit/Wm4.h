/// The small value types that cross the mesh kit's interfaces.
#pragma once

namespace Wm4 {

template <class Real>
struct Vector3 {
    Real x = 0, y = 0, z = 0;
    Real operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
};

/// An axis-aligned box; `Min` above `Max` on an axis means empty.
template <class Real>
struct AxisAlignedBox3 {
    Real Min[3] = {1, 1, 1};
    Real Max[3] = {0, 0, 0};
    bool isEmpty() const { return Min[0] > Max[0]; }
};

} // namespace Wm4
