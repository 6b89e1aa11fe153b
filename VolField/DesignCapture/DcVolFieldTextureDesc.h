/// A timeline data node that stores a texture: its depth and cell sizes as parameters that the user edits in the
/// timeline, its pattern and noise cell as parameters that only a new description changes, the boundary body and the
/// textured faces as geometry-reference nodes, and the placement of its cells as plain members.
#pragma once

#include "Platform/Host/Timeline/DcParameter.h"
#include "VolField/Description/TextureDesc.h"
#include "VolField/DesignCapture/DcVolFieldGeomRefDesc.h"

#include <array>
#include <memory>
#include <vector>

namespace Za::DesignCapture {
class ParameterSection;
}

namespace ZaVF::DesignCapture {

class DcVolFieldTextureDesc final : public Persisted<DcVolFieldTextureDesc, Za::DesignCapture::DcData> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::DesignCapture::DcVolFieldTextureDesc",
                                    .guid = "3E9D8DCE-5D67-429F-AF4C-A457D1A92D61"};
    using Persisted::Persisted;
    using Feature = Zo::StrongRef<Za::DesignCapture::DcFeature>;

    static Zo::StrongRef<DcVolFieldTextureDesc> make(const Feature& feature, const Zo::ObjectPath& contextPath,
                                                     const TextureDesc& desc);
    /// Takes the node and its children out of the fragment; the reference is null afterwards.
    static void removeTextureDesc(Zo::StrongRef<DcVolFieldTextureDesc>& node);

    void getData(TextureDesc& desc) const;
    /// The parameters keep their nodes and take the new values; the body and the faces are made anew.
    void updateData(const Feature& feature, const Zo::ObjectPath& contextPath, const TextureDesc& desc);
    /// Removes the reference nodes and every parameter of the node.
    void destroyData();

    /// Depth, then the cell sizes along x, y and z: the parameters that the user edits.
    void getAllParameters(std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>>& out) const;
    void getConfigurableParameters(const std::shared_ptr<Za::DesignCapture::ParameterSection>& section) const;
    /// The textured faces; the boundary body is the feature's own.
    void getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const;
    /// The edited parameters, the body and the faces with what they read; a new pattern or cell comes only with a new
    /// description, which marks the feature itself.
    void getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    using DoubleParameter = Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>;
    using IntParameter = Zo::StrongRef<Za::DesignCapture::DcIntParameter>;

    explicit DcVolFieldTextureDesc(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}

    /// The parts of the description that are made anew on every update.
    void makeChildren(const Feature& feature, const Zo::ObjectPath& contextPath, const TextureDesc& desc);
    void removeChildren();
    void storePlainMembers(const TextureDesc& desc);

    Zo::StrongRef<DcVolFieldGeomRefDesc> m_boundaryBody;
    std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>> m_faces;
    IntParameter m_pattern;
    DoubleParameter m_cellAmplitudeScalar;
    IntParameter m_cellFractalDepth;
    std::array<IntParameter, 3> m_cellCountXYZ;
    IntParameter m_cellSeed;
    IntParameter m_cellFNumber;
    bool m_cellIsManhattan = false;
    DoubleParameter m_cellPersistence;
    DoubleParameter m_depth;
    std::array<DoubleParameter, 3> m_scale;
    /// Bare values: an expression or unit that the description carried is not kept.
    std::array<double, 3> m_rotation{};
    std::array<double, 3> m_translation{};
};

} // namespace ZaVF::DesignCapture
