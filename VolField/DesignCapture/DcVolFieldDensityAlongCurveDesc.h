/// A timeline data node that stores a lattice's density along a curve: for each curve point its position along the
/// curve and its density as parameters that the user edits, its interpolation and parameter kind as plain values,
/// and the curve as one geometry-reference node.
#pragma once

#include "Platform/Host/Timeline/DcParameter.h"
#include "VolField/Description/DensityAlongCurveDesc.h"
#include "VolField/DesignCapture/DcVolFieldGeomRefDesc.h"

#include <memory>
#include <vector>

namespace Za::DesignCapture {
class ParameterSection;
}

namespace ZaVF::DesignCapture {

class DcVolFieldDensityAlongCurveDesc final
    : public Persisted<DcVolFieldDensityAlongCurveDesc, Za::DesignCapture::DcData> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::DesignCapture::DcVolFieldDensityAlongCurveDesc",
                                    .guid = "2BFDF62B-EE3F-4779-A4BB-DF11F935691D"};
    using Persisted::Persisted;
    using Feature = Zo::StrongRef<Za::DesignCapture::DcFeature>;

    /// Stores the first curve of the description; the field graph follows only that one.
    static Zo::StrongRef<DcVolFieldDensityAlongCurveDesc>
    make(const Feature& feature, const Zo::ObjectPath& contextPath, const DensityAlongCurveDesc& desc);
    static void removeDensityAlongCurveDesc(Zo::StrongRef<DcVolFieldDensityAlongCurveDesc>& node);

    void getData(DensityAlongCurveDesc& desc) const;
    /// The points follow the description's, however many: kept points keep their parameter nodes and take the new
    /// values, surplus ones are removed, missing ones made. The curve is referenced anew.
    void updateData(const Feature& feature, const Zo::ObjectPath& contextPath, const DensityAlongCurveDesc& desc);
    void destroyData();

    /// Every position, then every density.
    void getAllParameters(std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>>& out) const;
    /// The first point as the start, the last as the end; none without points.
    void getConfigurableParameters(const std::shared_ptr<Za::DesignCapture::ParameterSection>& section) const;
    void getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const;
    void getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    explicit DcVolFieldDensityAlongCurveDesc(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}
    void makeCurve(const Feature& feature, const Zo::ObjectPath& contextPath, const DensityAlongCurveDesc& desc);
    /// Writes the points, making the parameters of points that the node does not have yet.
    void storePoints(const Za::DesignCapture::DcFeature& feature, const std::vector<CurvePoint>& points);

    std::vector<std::int32_t> m_interpolationMethods;
    std::vector<std::int32_t> m_curveParameterTypes;
    std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>> m_positions;
    std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>> m_values;
    std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>> m_geomRefs;
};

} // namespace ZaVF::DesignCapture
