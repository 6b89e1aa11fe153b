/*
 * Converts 128-bit identifiers between dashed text and two 64-bit halves, and draws random ones.
 * Parsing and printing walk the same pattern and share one digit-to-shift mapping, so text that
 * parses prints back with the same digits, in lower case.
 */
#include "Platform/Kernel/Values/OruUuid.h"

#include <charconv>
#include <random>

namespace orusdk {
namespace {

constexpr std::string_view kPattern = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
constexpr int kDigitsPerHalf = 16;

// The first digit of a half is its highest: digit 0 shifts by 60, digit 15 by 0, and digit 16
// starts the second half at 60 again.
int shiftOf(int digit) {
    return 4 * (kDigitsPerHalf - 1 - digit % kDigitsPerHalf);
}

} // namespace

OruUuid OruUuid::from_string(std::string_view text) {
    if (text.size() != kPattern.size())
        return {};
    OruUuid uuid;
    int digit = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (kPattern[i] == '-') {
            if (text[i] != '-')
                return {};
            continue;
        }
        std::uint64_t value = 0;
        // The range is a single character, so a sign, a space or an x fails here.
        if (std::from_chars(&text[i], &text[i] + 1, value, 16).ec != std::errc())
            return {};
        uuid.m_halves[digit / kDigitsPerHalf] |= value << shiftOf(digit);
        ++digit;
    }
    return uuid;
}

OruUuid OruUuid::generate() {
    thread_local std::random_device device;
    std::uniform_int_distribution<std::uint64_t> bits;
    // Version 4 and variant 1 of RFC 4122.
    OruUuid uuid;
    uuid.m_halves[0] = (bits(device) & ~0xf000ull) | 0x4000ull;
    // The shift clears the top two bits and the top one is then set, so digit 16 is 8, 9, a or b.
    uuid.m_halves[1] = (bits(device) >> 2) | (1ull << 63);
    return uuid;
}

std::uint64_t OruUuid::hash(const OruUuid& uuid) {
    return uuid.m_halves[0] ^ (uuid.m_halves[1] * 0x9e3779b97f4a7c15ull);
}

std::string OruUuid::to_string() const {
    std::string text(kPattern);
    int digit = 0;
    for (char& character : text) {
        if (character == '-')
            continue;
        character = "0123456789abcdef"[(m_halves[digit / kDigitsPerHalf] >> shiftOf(digit)) & 15];
        ++digit;
    }
    return text;
}

} // namespace orusdk
