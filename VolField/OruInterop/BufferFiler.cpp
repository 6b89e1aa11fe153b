/*
 * Moves curve fields to and from a flat byte sequence with no tags or padding, so reads must
 * repeat the types and order of the writes. The public overrides all end in two templates, which
 * take their byte count from the argument's type.
 */
#include "VolField/OruInterop/BufferFiler.h"

#include <bit>
#include <cstring>

namespace tuqo {

static_assert(std::endian::native == std::endian::little, "the byte forms are written as the machine holds them");

template <class T>
void BufferFiler::read(T& value) {
    if (m_position + sizeof(T) > m_input.size()) {
        // Jumping to the end stops a smaller read from succeeding later: with 6 bytes left, a
        // failed double would otherwise let an int32 take 4 of them.
        m_position = m_input.size();
        return;
    }
    // Copied because the position need not be aligned for T.
    std::memcpy(&value, m_input.data() + m_position, sizeof(T));
    m_position += sizeof(T);
}

template <class T>
void BufferFiler::write(const T& value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    // Needs the vector constructor; a reading filer's m_output is null.
    m_output->insert(m_output->end(), bytes, bytes + sizeof(T));
}

void BufferFiler::readBool(bool& value) {
    std::uint32_t stored = 0;
    read(stored);
    value = stored != 0;
}

void BufferFiler::writeBool(bool value) {
    // The cast fixes the width at four bytes.
    write(std::uint32_t(value ? 1 : 0));
}

void BufferFiler::readInt32(std::int32_t& value) {
    read(value);
}

void BufferFiler::writeInt32(std::int32_t value) {
    write(value);
}

void BufferFiler::readDouble(double& value) {
    read(value);
}

void BufferFiler::writeDouble(double value) {
    write(value);
}

// Coordinate by coordinate: a point cut short keeps the coordinates that were not reached.
void BufferFiler::readPoint3d(RkGePoint3d& value) {
    read(value.x);
    read(value.y);
    read(value.z);
}

void BufferFiler::writePoint3d(const RkGePoint3d& value) {
    write(value.x);
    write(value.y);
    write(value.z);
}

void BufferFiler::readVector3d(RkGeVector3d& value) {
    read(value.x);
    read(value.y);
    read(value.z);
}

void BufferFiler::writeVector3d(const RkGeVector3d& value) {
    write(value.x);
    write(value.y);
    write(value.z);
}

} // namespace tuqo
