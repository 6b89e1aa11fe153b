/// The base of the geometry library's entities, which name their kind by a code.
#pragma once

#include <memory>

class RkGeEntity3d {
public:
    /// Stored in designs: the codes head the byte forms of curves.
    enum Type : int {
        kCircArc3d = 11,
        kEllipArc3d = 17,
        kLine3d = 19,
        kLineSeg3d = 23,
        kPolyline3d = 40,
        kNurbCurve3d = 42,
    };

    virtual ~RkGeEntity3d() = default;
    virtual Type type() const = 0;
    bool isKindOf(int code) const { return type() == code; }
    virtual std::unique_ptr<RkGeEntity3d> copy() const = 0;
};
