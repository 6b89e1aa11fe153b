/// Inflating the zlib streams that legacy designs carry their geometry in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ZaVF::Legacy {

/// No honest geometry of a design inflates to more than this.
inline constexpr std::size_t maxInflatedBytes = std::size_t(1) << 30;

/// The inflated bytes of a whole zlib stream; empty for a stream that is damaged, cut short or larger than `limit`.
std::vector<std::uint8_t> inflateZlib(std::span<const std::uint8_t> stream, std::size_t limit = maxInflatedBytes);

} // namespace ZaVF::Legacy
