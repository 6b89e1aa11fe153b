/// The standard Base64 alphabet, with "=" padding.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Zo::Base64 {

std::string encodeBase64(std::span<const std::uint8_t> bytes);

/// The bytes of the text up to its first character outside the alphabet; white space is skipped and padding ends
/// the text. A last group of a single character carries no byte and is dropped.
std::vector<std::uint8_t> decodeBase64(std::string_view text);

} // namespace Zo::Base64
