/// Doubles as the byte forms of references store them: eight bytes each, least significant first.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace ZaVF::LittleEndian {

static_assert(std::endian::native == std::endian::little, "byte forms are written as the machine holds them");

inline void appendDouble(std::vector<std::uint8_t>& bytes, double value) {
    std::uint8_t raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.insert(bytes.end(), raw, raw + sizeof value);
}

/// The double at `offset`; the caller has checked that the bytes reach that far.
inline double readDouble(std::span<const std::uint8_t> bytes, std::size_t offset) {
    double value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

} // namespace ZaVF::LittleEndian
