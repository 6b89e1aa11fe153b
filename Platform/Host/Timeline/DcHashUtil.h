// The hashes that timeline references are keyed by.
#pragma once

#include "Platform/Geometry/RkGeMatrix3d.h"

#include <cstdint>

namespace Za::DesignCapture::DcHashUtil {

/// A hash of the matrix's sixteen entries, each rounded to `decimals` places, so that matrices that differ only by
/// rounding noise share it.
///
/// Stored in designs as the key of transform references: changing how it is made orphans those of every saved model.
std::uint64_t hash(const RkGeMatrix3d& matrix, int decimals);

} // namespace Za::DesignCapture::DcHashUtil
