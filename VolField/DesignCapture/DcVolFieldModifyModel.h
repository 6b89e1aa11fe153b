/// The timeline feature "Modify Volumetric Lattice": one density offset added to a model that an earlier feature
/// made, such as a skin near a face, a boss or a void. The offset is a data node whose numbers the user edits; each
/// compute adds it through a fresh modify-model worker. The model is not the feature's own: the feature keeps the
/// model's kernel state from before its compute, and with the offset applied, and rolls the model between the two.
#pragma once

#include "VolField/DesignCapture/DcVolFieldDensityOffsetDesc.h"
#include "VolField/DesignCapture/DcVolFieldWorkerBase.h"
#include "VolField/Workers/VolFieldModifyModelWorker.h"

namespace ZaVF::DesignCapture {

class DcVolFieldModifyModel final : public Persisted<DcVolFieldModifyModel, DcVolFieldWorkerBase> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::DesignCapture::DcVolFieldModifyModel",
                                    .guid = "503AFF80-72CB-4015-A199-97D3B7DA7AFA"};
    using Persisted::Persisted;

    /// A feature in the fragment of the model's component, filled from the worker; null, leaving nothing behind, when
    /// the worker has no model, its offset is out of range, or the model has no boundary body.
    static Zo::StrongRef<DcVolFieldModifyModel> makeFromWorker(const VolFieldModifyModelWorker& worker);

    /// Its offsets raise or lower the lattice density.
    VolFieldModelType modifiesModelType() const override { return VolFieldModelType::Lattice; }
    const Zo::StrongRef<DcVolFieldDensityOffsetDesc>& densityOffsetDesc() const { return m_dcDensityOffsetDesc; }
    const ModelStates& modelStates() const { return m_modelStates; }

    std::wstring timelineIconPath() const override;

    void compute(Zo::Status& status) override;
    /// A worker for the model that the feature finds; one without a model reports it when executed.
    void featureToWorker(VolFieldWorkerBase* worker) const override;
    /// Also the edit of the feature. A worker without a model leaves the feature's references as they are.
    void workerToFeature(const VolFieldWorkerBase* worker) override;

    /// "Density Offset" with the offset's parameters.
    void getConfigurableParameters(
        std::vector<std::shared_ptr<Za::DesignCapture::ParameterSection>>& sections) const override;
    void getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const override;
    /// The base's predecessors, then the offset's node and what it reads.
    void getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    explicit DcVolFieldModifyModel(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes) {}

    void rollBackwards(Zo::Status& status, Za::DcServer::DcRollContext& context) override;
    void rollForwards(Zo::Status& status, Za::DcServer::DcRollContext& context) override;

    Zo::StrongRef<DcVolFieldDensityOffsetDesc> m_dcDensityOffsetDesc;
    ModelStates m_modelStates;
};

} // namespace ZaVF::DesignCapture
