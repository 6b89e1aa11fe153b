/// Outside geometry as a distance field, negative inside. This is all that the kernel knows of it.
#pragma once

#include "Platform/Kernel/Values/OruBBox.h"
#include "Platform/Kernel/Values/OruInterval.h"

#include <functional>
#include <limits>
#include <optional>
#include <span>

namespace orusdk {

/// What a field promises, which decides how many queries the kernel can spare.
enum class DistanceGuarantee {
    None,      ///< Any function at all. It is asked at every point where it could matter.
    Magnitude, ///< Its magnitude changes no faster than the point moves, but its sign may jump: an open mesh.
    Distance,  ///< It changes no faster than the point moves, so one query bounds it over a box.
};

/// How much of the answer the kernel will use. A field may always give more.
struct DistanceRequest {
    /// A distance beyond the band may be answered as exactly the band, with its sign.
    float band = std::numeric_limits<float>::max();
    bool needsSign = true;
    /// None, or one for each point: where the point's signed distance would not exceed its floor, any value that does
    /// not exceed the floor will do. A floor of minus infinity asks for the distance.
    std::span<const float> floors;
    /// Where the point's signed distance would exceed the ceiling, any value not below the ceiling will do.
    float ceiling = std::numeric_limits<float>::infinity();
};

/// The kernel fetches the functions on the calling thread, and then calls them from many threads at once.
/// It keeps the reference alive for as long as it keeps a function.
class ISDFAccess {
public:
    using PointFunction = std::function<double(const oru::Vec3d&)>;
    /// Writes one distance for each point. Successive points are usually close to one another.
    using BatchFunction =
        std::function<void(std::span<const oru::Vec3f> points, DistanceRequest request, std::span<float> distances)>;

    virtual ~ISDFAccess() = default;

    virtual int dimensions() const = 0;
    virtual OruBBox<double> bounds() = 0;

    /// `range` holds the distances of interest; those outside it may be clamped.
    virtual PointFunction getSDF(std::optional<OruInterval<1>> range) = 0;

    /// What evaluation uses. By default a loop over `getSDF` without a range: override it where a band or a
    /// neighbouring point makes a query cheaper.
    virtual BatchFunction getBatchSDF();

    virtual DistanceGuarantee guarantee() const { return DistanceGuarantee::None; }
};

} // namespace orusdk
