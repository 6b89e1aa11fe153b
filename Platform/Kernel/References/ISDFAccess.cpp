/*
 * Turns a field's point function into a batch function: it is fetched once, then called for each
 * point, and with a band of 2 a distance of -5 becomes -2.
 */
#include "Platform/Kernel/References/ISDFAccess.h"

namespace orusdk {

ISDFAccess::BatchFunction ISDFAccess::getBatchSDF() {
    return [distanceAt = getSDF(std::nullopt)](std::span<const oru::Vec3f> points, DistanceRequest request,
                                               std::span<float> distances) {
        const double band = request.band;
        for (std::size_t i = 0; i < points.size(); ++i)
            distances[i] = static_cast<float>(std::clamp(distanceAt(points[i].as<double>()), -band, band));
    };
}

} // namespace orusdk
