/// The field streams of the curves: what each kind writes to a filer, and reads back.
#pragma once

#include "Platform/Geometry/RkGeCurve3d.h"
#include "Platform/Geometry/RkGeFiler.h"

enum class RkGeLibVersion { kRelease0_95 };

struct RkGeFileIO {
    /// Stored in designs, after the curve's type code. False for a kind without a stream.
    static bool outFields(RkGeFiler& filer, const RkGeCurve3d& curve, RkGeLibVersion version);
    /// Into a curve of the kind that the stream was written from. False for a kind without a stream, and for counts
    /// that cannot be: a stream cut short otherwise leaves the fields that it did not reach as they were.
    static bool inFields(RkGeFiler& filer, RkGeCurve3d& curve, RkGeLibVersion version);
    /// A default curve of the kind, or null for a code without a stream.
    static std::unique_ptr<RkGeCurve3d> make(int typeCode);

private:
    /// The fields of one kind, for a writer or a reader.
    template <class Io, class Curve>
    static bool fields(Io& io, Curve& curve);
    template <class Io, class Curve>
    static bool dispatch(Io io, Curve& curve);
};
