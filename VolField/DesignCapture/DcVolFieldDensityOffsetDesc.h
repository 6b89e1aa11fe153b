/// A timeline data node that stores one density offset of a lattice: thickness, blend distance and peak solidity as
/// parameters that the user edits, the blend and combination settings as plain members, and the geometry it is
/// measured from as geometry-reference nodes.
#pragma once

#include "Platform/Host/Timeline/DcParameter.h"
#include "VolField/Description/DensityOffsetDesc.h"
#include "VolField/DesignCapture/DcVolFieldGeomRefDesc.h"

#include <memory>
#include <vector>

namespace Za::DesignCapture {
class ParameterSection;
}

namespace ZaVF::DesignCapture {

class DcVolFieldDensityOffsetDesc final : public Persisted<DcVolFieldDensityOffsetDesc, Za::DesignCapture::DcData> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::DesignCapture::DcVolFieldDensityOffsetDesc",
                                    .guid = "62940BF7-1189-4501-80F4-B0938F881DFF",
                                    .version = 1};
    using Persisted::Persisted;
    using Feature = Zo::StrongRef<Za::DesignCapture::DcFeature>;

    static Zo::StrongRef<DcVolFieldDensityOffsetDesc> make(const Feature& feature, const Zo::ObjectPath& contextPath,
                                                           const DensityOffsetDesc& desc);
    static void removeDensityOffsetDesc(Zo::StrongRef<DcVolFieldDensityOffsetDesc>& node);

    void getData(DensityOffsetDesc& desc) const;
    /// The parameters keep their nodes; the geometry references follow the description's, made anew.
    void updateData(const Feature& feature, const Zo::ObjectPath& contextPath, const DensityOffsetDesc& desc);
    void destroyData();

    /// Thickness, blend distance, solidity.
    void getAllParameters(std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>>& out) const;
    void getConfigurableParameters(const std::shared_ptr<Za::DesignCapture::ParameterSection>& section) const;
    void getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const;
    void getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    explicit DcVolFieldDensityOffsetDesc(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}
    void makeGeomRefs(const Feature& feature, const Zo::ObjectPath& contextPath, const DensityOffsetDesc& desc);
    void storePlainMembers(const DensityOffsetDesc& desc);

    Zo::StrongRef<Za::DesignCapture::DcDoubleParameter> m_baseOffset;
    Zo::StrongRef<Za::DesignCapture::DcDoubleParameter> m_blendOffset;
    Zo::StrongRef<Za::DesignCapture::DcDoubleParameter> m_peakDensity;
    std::int32_t m_blendType = 0;
    /// Offsets stored before the operand was kept raise the lattice density.
    std::int32_t m_operand = DensityOffsetDesc::Maximum;
    bool m_hollow = false;
    bool m_clamp = false;
    std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>> m_geomRefs;
};

} // namespace ZaVF::DesignCapture
