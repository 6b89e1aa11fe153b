/*
 * Writes and reads the fields of six kinds of curve through a filer. outFields and inFields wrap
 * the filer in a Writer or a Reader and pass it to dispatch, which picks the concrete class by
 * type() and calls fields. There each member is named once for both directions, so the order of
 * those lines is the stored format and must not change. The type code is not part of this stream:
 * a caller that reads gets a default curve from make first, then fills it with inFields.
 */
#include "Platform/Geometry/RkGeFileIO.h"

#include "Platform/Geometry/RkGeCircArc3d.h"
#include "Platform/Geometry/RkGeEllipArc3d.h"
#include "Platform/Geometry/RkGeLinearEnt3d.h"
#include "Platform/Geometry/RkGeNurbCurve3d.h"
#include "Platform/Geometry/RkGePolyline3d.h"

#include <cmath>
#include <numbers>

namespace {

/// No curve of ours has more points or knots than this; a larger count comes from damaged bytes.
constexpr std::int32_t largestCount = 1 << 24;

/// The bytes that one element of a list takes in a stream: a boolean is written as four.
template <class T>
constexpr std::size_t streamWidth() {
    return std::is_same_v<T, bool> ? 4 : sizeof(T);
}

/// One description of each kind's fields serves both directions.
struct Writer {
    // A reference, so that dispatch can take the Writer by value and still advance the caller's
    // filer.
    RkGeFiler& filer;
    void field(const bool& value) { filer.writeBool(value); }
    void field(const std::int32_t& value) { filer.writeInt32(value); }
    void field(const double& value) { filer.writeDouble(value); }
    void field(const RkGePoint3d& value) { filer.writePoint3d(value); }
    void field(const RkGeVector3d& value) { filer.writeVector3d(value); }
    template <class T>
    bool list(const std::vector<T>& values) {
        // The count goes first, so that the reader can check it and size its list before any
        // element.
        field(std::int32_t(values.size()));
        for (const T& value : values)
            field(value);
        // Writing reports no failure; the result is there so that fields can chain either kind of
        // list call.
        return true;
    }
};

// Has the same member names as Writer but takes values it can change, which lets one template body
// in fields compile for both.
struct Reader {
    RkGeFiler& filer;
    void field(bool& value) { filer.readBool(value); }
    void field(std::int32_t& value) { filer.readInt32(value); }
    void field(double& value) { filer.readDouble(value); }
    void field(RkGePoint3d& value) { filer.readPoint3d(value); }
    void field(RkGeVector3d& value) { filer.readVector3d(value); }
    template <class T>
    bool list(std::vector<T>& values) {
        // Starts at the present size because a filer that has run out of bytes leaves the value
        // untouched, and the check below still needs a defined number.
        std::int32_t count = std::int32_t(values.size());
        // With 80 bytes left after the count, 10 doubles pass and 11 are refused. A filer that
        // cannot tell what remains leaves largestCount as the only upper bound.
        field(count);
        // A count that the bytes left cannot hold is damage, and must not make a list of that size.
        if (count < 0 || count > largestCount || std::size_t(count) > filer.remaining() / streamWidth<T>())
            return false;
        values.resize(std::size_t(count));
        for (T& value : values)
            field(value);
        return true;
    }
};

/// An arc runs through finite angles, a turn at most: one of a billion turns, read from damaged bytes, would be
/// sampled into a billion pieces.
bool isOneTurnAtMost(double start, double end) {
    // The slack admits a full turn whose difference lands just above 2 pi by rounding, as can
    // happen with a start other than 0. The absolute value also admits arcs whose end lies below
    // their start.
    return std::isfinite(start) && std::isfinite(end) && std::abs(end - start) <= 2 * std::numbers::pi * (1 + 1e-12);
}

} // namespace

template <class Io, class Curve>
bool RkGeFileIO::fields(Io& io, Curve& curve) {
    using Plain = std::remove_const_t<Curve>;
    // The line and the segment share these two fields and have none of their own; only the type
    // code tells them apart.
    if constexpr (std::is_base_of_v<RkGeLinearEnt3d, Plain>) {
        io.field(curve.m_origin);
        io.field(curve.m_direction);
    } else if constexpr (std::is_same_v<Plain, RkGeCircArc3d>) {
        io.field(curve.m_centre);
        io.field(curve.m_normal);
        io.field(curve.m_reference);
        io.field(curve.m_radius);
        io.field(curve.m_start);
        io.field(curve.m_end);
        // This check runs in both directions: outFields also returns false for such an arc, but
        // only after its fields have gone to the filer.
        return isOneTurnAtMost(curve.m_start, curve.m_end);
    } else if constexpr (std::is_same_v<Plain, RkGeEllipArc3d>) {
        io.field(curve.m_centre);
        io.field(curve.m_major);
        io.field(curve.m_minor);
        io.field(curve.m_majorRadius);
        io.field(curve.m_minorRadius);
        io.field(curve.m_start);
        io.field(curve.m_end);
        return isOneTurnAtMost(curve.m_start, curve.m_end);
    } else if constexpr (std::is_same_v<Plain, RkGePolyline3d>) {
        return io.list(curve.m_points);
    } else if constexpr (std::is_same_v<Plain, RkGeNurbCurve3d>) {
        std::int32_t degree = curve.m_degree;
        io.field(degree);
        io.field(curve.m_periodic);
        // Stops at the first list that is refused, since the position in the stream would then
        // mean nothing to the next one. The lists after it keep what they had.
        const bool listed = io.list(curve.m_knots) && io.list(curve.m_points) && io.list(curve.m_weights);
        if constexpr (!std::is_const_v<Curve>)
            curve.m_degree = degree;
        // Whether the numbers of knots, points and weights fit together is not decided here but by
        // RkGeNurbCurve3d::isValid, which evaluation consults.
        return listed && degree >= 1 && degree <= 32;
    }
    return true;
}

template <class Io, class Curve>
bool RkGeFileIO::dispatch(Io io, Curve& curve) {
    using Const = std::is_const<Curve>;
    // The null pointer is never followed: it only carries the type for the lambda to deduce Kind.
    // A const curve gives a const target, which the cast and the Writer need.
    const auto as = [&]<class Kind>(Kind*) -> bool {
        using Target = std::conditional_t<Const::value, const Kind, Kind>;
        return fields(io, static_cast<Target&>(curve));
    };
    switch (curve.type()) {
    case RkGeEntity3d::kLine3d: return as((RkGeLine3d*)nullptr);
    case RkGeEntity3d::kLineSeg3d: return as((RkGeLineSeg3d*)nullptr);
    case RkGeEntity3d::kCircArc3d: return as((RkGeCircArc3d*)nullptr);
    case RkGeEntity3d::kEllipArc3d: return as((RkGeEllipArc3d*)nullptr);
    case RkGeEntity3d::kPolyline3d: return as((RkGePolyline3d*)nullptr);
    case RkGeEntity3d::kNurbCurve3d: return as((RkGeNurbCurve3d*)nullptr);
    }
    // Reached for a type without a case above, before anything is written or read.
    return false;
}

bool RkGeFileIO::outFields(RkGeFiler& filer, const RkGeCurve3d& curve, RkGeLibVersion) {
    return dispatch(Writer{filer}, curve);
}

bool RkGeFileIO::inFields(RkGeFiler& filer, RkGeCurve3d& curve, RkGeLibVersion) {
    return dispatch(Reader{filer}, curve);
}

// The kinds here must match the cases in dispatch, or a curve could be made that inFields then
// refuses.
std::unique_ptr<RkGeCurve3d> RkGeFileIO::make(int typeCode) {
    switch (typeCode) {
    case RkGeEntity3d::kLine3d: return std::make_unique<RkGeLine3d>();
    case RkGeEntity3d::kLineSeg3d: return std::make_unique<RkGeLineSeg3d>();
    case RkGeEntity3d::kCircArc3d: return std::make_unique<RkGeCircArc3d>();
    case RkGeEntity3d::kEllipArc3d: return std::make_unique<RkGeEllipArc3d>();
    case RkGeEntity3d::kPolyline3d: return std::make_unique<RkGePolyline3d>();
    case RkGeEntity3d::kNurbCurve3d: return std::make_unique<RkGeNurbCurve3d>();
    }
    return nullptr;
}
