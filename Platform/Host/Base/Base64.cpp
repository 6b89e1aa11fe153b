/*
 * Converts between bytes and Base64 text in groups of 24 bits: three bytes on one side, four
 * characters of six bits on the other. Both directions collect a group in an integer and shift the
 * parts out from the top, with special handling for a short last group.
 */
#include "Platform/Host/Base/Base64.h"

#include <array>

namespace Zo::Base64 {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> decodingTable() {
    std::array<std::int8_t, 256> table{};
    // Marks characters outside the alphabet, "=" among them, which is how padding ends decoding.
    table.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

std::string encodeBase64(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = std::uint32_t(bytes[i]) << 16;
        if (count > 1)
            group |= std::uint32_t(bytes[i + 1]) << 8;
        if (count > 2)
            group |= bytes[i + 2];
        // A group of n bytes needs n + 1 characters and the rest is padding. The single byte 77
        // gives indices 19 and 16, hence "TQ==".
        for (std::size_t j = 0; j < 4; ++j)
            text += j <= count ? kAlphabet[(group >> (18 - 6 * j)) & 63] : '=';
    }
    return text;
}

std::vector<std::uint8_t> decodeBase64(std::string_view text) {
    static constexpr std::array<std::int8_t, 256> table = decodingTable();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int filled = 0;
    for (const char c : text) {
        if (isSpace(c))
            continue;
        // The cast matters where char is signed: a negative value would index outside the table.
        const std::int8_t value = table[static_cast<unsigned char>(c)];
        if (value < 0)
            break;
        group = (group << 6) | std::uint32_t(value);
        if (++filled == 4) {
            bytes.push_back(std::uint8_t(group >> 16));
            bytes.push_back(std::uint8_t(group >> 8));
            bytes.push_back(std::uint8_t(group));
            group = 0;
            filled = 0;
        }
    }
    // Two characters hold 12 bits, so the shift is 4: "TQ" collects 1232, and 1232 >> 4 is 77.
    // Three hold 18 bits and yield a second byte below.
    if (filled >= 2)
        bytes.push_back(std::uint8_t(group >> (6 * filled - 8)));
    if (filled == 3)
        bytes.push_back(std::uint8_t(group >> 2));
    return bytes;
}

} // namespace Zo::Base64
