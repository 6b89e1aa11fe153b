/// A timeline data node that stores a lattice's base model: the density and cell sizes as parameters that the user
/// edits in the timeline, the boundary body and a custom cell's geometry as geometry-reference nodes, and the rest of
/// the description as plain members. Its owner rebuilds the description from it before every compute.
#pragma once

#include "Platform/Host/Timeline/DcParameter.h"
#include "VolField/Description/BaseModelDesc.h"
#include "VolField/DesignCapture/DcVolFieldGeomRefDesc.h"

#include <array>
#include <memory>
#include <vector>

namespace Za::DesignCapture {
class ParameterSection;
}

namespace ZaVF::DesignCapture {

class DcVolFieldBaseModelDesc final : public Persisted<DcVolFieldBaseModelDesc, Za::DesignCapture::DcData> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::DesignCapture::DcVolFieldBaseModelDesc",
                                    .guid = "94CCC892-2B7A-4E20-9A22-4D11D8E0A365",
                                    .version = 2};
    using Persisted::Persisted;
    using Feature = Zo::StrongRef<Za::DesignCapture::DcFeature>;

    static Zo::StrongRef<DcVolFieldBaseModelDesc> make(const Feature& feature, const Zo::ObjectPath& contextPath,
                                                       const BaseModelDesc& desc);
    /// Takes the node and its children out of the fragment; the reference is null afterwards.
    static void removeBaseModelDesc(Zo::StrongRef<DcVolFieldBaseModelDesc>& node);

    /// Fills a default-made description with what the node stores.
    void getData(BaseModelDesc& desc) const;
    /// The parameters keep their nodes and take the new values; the geometry references are made anew.
    void updateData(const Feature& feature, const Zo::ObjectPath& contextPath, const BaseModelDesc& desc);
    void destroyData();

    /// Density, then the cell sizes along x, y and z.
    void getAllParameters(std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>>& out) const;
    void getConfigurableParameters(const std::shared_ptr<Za::DesignCapture::ParameterSection>& section) const;
    /// The custom cell's geometry; the boundary body is the feature's own.
    void getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const;
    void getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    explicit DcVolFieldBaseModelDesc(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}

    /// The parts of the description that are made anew on every update.
    void makeChildren(const Feature& feature, const Zo::ObjectPath& contextPath, const BaseModelDesc& desc);
    void storePlainMembers(const BaseModelDesc& desc);

    Zo::StrongRef<DcVolFieldGeomRefDesc> m_boundaryBody;
    std::string m_cellShapeFormula;
    std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>> m_cellShapeCustomGeometry;
    std::uint32_t m_cellShapeFeatures = 0;
    std::string m_beamNetworkName;
    std::vector<double> m_beamNetworkPoints;
    std::vector<std::int32_t> m_beamNetworkSegments;
    std::vector<double> m_beamNetworkRadii;
    Zo::StrongRef<Za::DesignCapture::DcDoubleParameter> m_density;
    std::array<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>, 3> m_scale;
    /// Bare values: an expression or unit that the description carried is not kept.
    std::array<double, 3> m_rotation{};
    std::array<double, 3> m_translation{};
    BaseModelDesc::ScalingMode m_scalingMode = BaseModelDesc::CellDimensions;
};

} // namespace ZaVF::DesignCapture
