/// A point of the design, as the kernel sees it: the unsigned distance from it.
#pragma once

#include "Platform/Geometry/RkGePoint3d.h"
#include "Platform/Kernel/References/ISDFAccess.h"
#include "Platform/Kernel/References/ObservableReference.h"
#include "VolField/OruInterop/IPersistedOruRef.h"

namespace ZaVF {

class OruRefSDFPoint final : public orusdk::ObservableReferenceSDF, public orusdk::ISDFAccess, public IPersistedOruRef {
public:
    /// Stored in designs: x, y and z as little-endian doubles.
    static constexpr std::size_t kByteCount = 24;

    OruRefSDFPoint(const RkGePoint3d& point, orusdk::OruUuid uuid) : m_uuid(uuid), m_point(point) {}
    /// At the origin when the bytes are too few.
    OruRefSDFPoint(const std::vector<std::uint8_t>& bytes, orusdk::OruUuid uuid) : m_uuid(uuid) {
        initFromBuffer(bytes);
    }

    const orusdk::OruUuid& ref_uuid() const override { return m_uuid; }
    orusdk::ISDFAccess* geom() override { return this; }

    int dimensions() const override { return 0; }
    orusdk::OruBBox<double> bounds() override;
    PointFunction getSDF(std::optional<orusdk::OruInterval<1>> range) override;
    orusdk::DistanceGuarantee guarantee() const override { return orusdk::DistanceGuarantee::Distance; }
    double signedDistance(const RkGePoint3d& point) const { return m_point.distanceTo(point); }

    /// False, and the point unchanged, when the bytes are too few.
    bool initFromBuffer(const std::vector<std::uint8_t>& bytes) override;
    bool persistToBuffer(std::vector<std::uint8_t>& bytes) override;

    const RkGePoint3d& point() const { return m_point; }

private:
    orusdk::OruUuid m_uuid;
    RkGePoint3d m_point;
};

} // namespace ZaVF
