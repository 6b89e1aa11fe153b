/// Where the geometry library writes the fields of its entities, and reads them back. A filer that runs out of bytes
/// leaves the value it was to read as it was.
#pragma once

#include "Platform/Geometry/RkGePoint3d.h"

#include <cstddef>
#include <cstdint>
#include <limits>

class RkGeFiler {
public:
    virtual ~RkGeFiler() = default;

    virtual void readBool(bool& value) = 0;
    virtual void writeBool(bool value) = 0;
    virtual void readInt32(std::int32_t& value) = 0;
    virtual void writeInt32(std::int32_t value) = 0;
    virtual void readDouble(double& value) = 0;
    virtual void writeDouble(double value) = 0;
    virtual void readPoint3d(RkGePoint3d& value) = 0;
    virtual void writePoint3d(const RkGePoint3d& value) = 0;
    virtual void readVector3d(RkGeVector3d& value) = 0;
    virtual void writeVector3d(const RkGeVector3d& value) = 0;

    /// How many more bytes a reader holds, against which counts are checked; the largest size where it cannot tell.
    virtual std::size_t remaining() const { return std::numeric_limits<std::size_t>::max(); }
};
