/// A distance field that a client computes: the kernel calls back into it by an identifier that the client chose.
/// The callback lives only as long as the session; designs store the identifier alone.
#pragma once

#include "Platform/Geometry/RkGePoint3d.h"
#include "Platform/Kernel/References/ISDFAccess.h"
#include "Platform/Kernel/References/ObservableReference.h"
#include "VolField/OruInterop/IPersistedOruRef.h"

#include <functional>
#include <memory>
#include <string>

namespace ZaVF {

struct SDFBBox {
    double minX = 0, minY = 0, minZ = 0;
    double maxX = 0, maxY = 0, maxZ = 0;
};

struct CustomCallbackSDF {
    CustomCallbackSDF(std::function<SDFBBox()> bbox, std::function<double(double, double, double)> sdf)
        : bbox(std::move(bbox)), sdf(std::move(sdf)) {}

    std::function<SDFBBox()> bbox;
    std::function<double(double, double, double)> sdf;
};

class OruRefSDFCustom final : public orusdk::ObservableReferenceSDF,
                              public orusdk::ISDFAccess,
                              public IPersistedOruRef {
public:
    /// Without a callback until a client installs one: the distance reads 0 everywhere.
    OruRefSDFCustom(const std::string& id, orusdk::OruUuid uuid) : m_uuid(uuid), m_id(id) {}
    /// Stored in designs: the identifier's bytes, nothing else. Starts with a blank callback: 0 over the unit cube.
    OruRefSDFCustom(const std::vector<std::uint8_t>& bytes, orusdk::OruUuid uuid);

    const orusdk::OruUuid& ref_uuid() const override { return m_uuid; }
    orusdk::ISDFAccess* geom() override { return this; }

    int dimensions() const override { return 0; }
    /// The callback's box, invalid when a corner is not finite; the unit cube without a callback.
    orusdk::OruBBox<double> bounds() override;
    /// Asks whatever callback the reference holds at the time of each call. A function fetched while there was no
    /// callback reads 0 for good.
    PointFunction getSDF(std::optional<orusdk::OruInterval<1>> range) override;
    double signedDistance(const RkGePoint3d& point) const;

    /// Replace the callback only while no evaluation of the model runs: the kernel's threads read it unlocked.
    bool setCustomCallbackSDF(std::shared_ptr<CustomCallbackSDF> callback);
    std::shared_ptr<CustomCallbackSDF> getCustomCallbackSDF() const { return m_callback; }
    bool id(const std::string& text);
    std::string id() const { return m_id; }

    bool initFromBuffer(const std::vector<std::uint8_t>& bytes) override;
    bool persistToBuffer(std::vector<std::uint8_t>& bytes) override;

private:
    void setBlankSDF();

    orusdk::OruUuid m_uuid;
    std::string m_id;
    std::shared_ptr<CustomCallbackSDF> m_callback;
};

} // namespace ZaVF
