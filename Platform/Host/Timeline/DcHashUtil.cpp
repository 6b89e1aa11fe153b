#include "Platform/Host/Timeline/DcHashUtil.h"

#include "Platform/Host/Base/Utility.h"

#include <bit>
#include <cmath>

namespace Za::DesignCapture::DcHashUtil {

// Stored in designs: the seed, the order of the entries, the rounding and the fold may not change.
std::uint64_t hash(const RkGeMatrix3d& matrix, int decimals) {
    const double scale = std::pow(10.0, decimals);
    std::uint64_t running = Zo::Utility::HashUtil::hash("RkGeMatrix3d");
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            // Rounded to an integer count of units in the last kept place; minus zero counts as zero.
            const double units = std::round(matrix(row, column) * scale) + 0.0;
            running = Zo::Utility::HashUtil::combine(running, std::bit_cast<std::uint64_t>(units));
        }
    return running;
}

} // namespace Za::DesignCapture::DcHashUtil
