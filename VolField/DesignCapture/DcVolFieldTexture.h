/// The timeline feature "Volumetric Texture": one texture on a boundary body as parametric history. The texture and
/// its clearances are data nodes whose numbers the user edits; each compute rebuilds the texture through a fresh
/// texture worker. On a body that had no model the feature makes the model and holds it; on a body whose model held a
/// lattice it adds the texture to that model, and the base restores the model's kernel states when it rolls.
#pragma once

#include "VolField/DesignCapture/DcVolFieldCreateModelBase.h"
#include "VolField/DesignCapture/DcVolFieldDensityOffsetDesc.h"
#include "VolField/DesignCapture/DcVolFieldTextureDesc.h"
#include "VolField/Workers/VolFieldTextureWorker.h"

namespace ZaVF::DesignCapture {

class DcVolFieldTexture final : public Persisted<DcVolFieldTexture, DcVolFieldCreateModelBase> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::DesignCapture::DcVolFieldTexture",
                                    .guid = "EA2B47FB-783B-4CC7-B968-030D2E7D55CA"};
    using Persisted::Persisted;

    /// A feature in the fragment of the body's component, filled from the worker; the timeline computes it before
    /// the request ends. Null, leaving nothing behind, when the body has no component or cannot be referenced.
    static Zo::StrongRef<DcVolFieldTexture> makeFromWorker(const VolFieldTextureWorker& worker);

    VolFieldModelType createsModelType() const override { return VolFieldModelType::Texture; }
    const Zo::StrongRef<DcVolFieldTextureDesc>& textureDesc() const { return m_dcTextureDesc; }
    const std::vector<Zo::StrongRef<DcVolFieldDensityOffsetDesc>>& densityOffsetDescs() const {
        return m_dcDensityOffsetDescs;
    }

    std::wstring timelineIconPath() const override;

    void compute(Zo::Status& status) override;
    void featureToWorker(VolFieldWorkerBase* worker) const override;
    void workerToFeature(const VolFieldWorkerBase* worker) override;
    void postExecuteUpdateFeature(const VolFieldWorkerBase* worker) override;

    /// The texture's depth and cell sizes, then each clearance's.
    void getAllParameters(std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>>& out) const;
    /// "Texture Setup", then "Clearances" with every clearance's parameters; a section without parameters is left
    /// out.
    void getConfigurableParameters(
        std::vector<std::shared_ptr<Za::DesignCapture::ParameterSection>>& sections) const override;
    /// The clearances' geometry, then the textured faces.
    void getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const override;
    /// The base's predecessors, then each description node and what it reads.
    void getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    DcVolFieldTexture(Zo::PassiveRef<Zo::Entity> nodes, bool createsVolFieldModel)
        : Persisted(nodes, createsVolFieldModel) {}

    Zo::StrongRef<DcVolFieldTextureDesc> m_dcTextureDesc;
    /// In the order of the clearances.
    std::vector<Zo::StrongRef<DcVolFieldDensityOffsetDesc>> m_dcDensityOffsetDescs;
};

} // namespace ZaVF::DesignCapture
