/// The timeline feature "Create Volumetric Lattice": one lattice on a boundary body as parametric history. Its base
/// model, its density along a curve and its density offsets are data nodes whose numbers the user edits; each compute
/// rebuilds the lattice through a fresh lattice worker, and the base rolls the model out of the design and back.
#pragma once

#include "VolField/DesignCapture/DcVolFieldBaseModelDesc.h"
#include "VolField/DesignCapture/DcVolFieldCreateModelBase.h"
#include "VolField/DesignCapture/DcVolFieldDensityAlongCurveDesc.h"
#include "VolField/DesignCapture/DcVolFieldDensityOffsetDesc.h"
#include "VolField/Workers/VolFieldCreateLatticeWorker.h"

#include <string>
#include <unordered_map>

namespace ZaVF::DesignCapture {

class DcVolFieldCreateLattice final : public Persisted<DcVolFieldCreateLattice, DcVolFieldCreateModelBase> {
public:
    static constexpr TypeInfo kType{.name = "ZaVF::DesignCapture::DcVolFieldCreateLattice",
                                    .guid = "CDCADC2D-D01E-4C75-B6C6-6380A2B208A9"};
    using Persisted::Persisted;

    /// A feature in the fragment of the body's component, filled from the worker; the timeline computes it before
    /// the request ends. Null, leaving nothing behind, when the body has no component or cannot be referenced.
    static Zo::StrongRef<DcVolFieldCreateLattice> makeFromWorker(const VolFieldCreateLatticeWorker& worker);

    VolFieldModelType createsModelType() const override { return VolFieldModelType::Lattice; }
    const Zo::StrongRef<DcVolFieldBaseModelDesc>& baseModelDesc() const { return m_dcBaseModelDesc; }
    const Zo::StrongRef<DcVolFieldDensityAlongCurveDesc>& densityAlongCurveDesc() const {
        return m_dcDensityAlongCurveDesc;
    }
    const std::vector<Zo::StrongRef<DcVolFieldDensityOffsetDesc>>& densityOffsetDescs() const {
        return m_dcDensityOffsetDescs;
    }

    std::wstring timelineIconPath() const override;

    void compute(Zo::Status& status) override;
    void featureToWorker(VolFieldWorkerBase* worker) const override;
    void workerToFeature(const VolFieldWorkerBase* worker) override;
    void postExecuteUpdateFeature(const VolFieldWorkerBase* worker) override;

    void getAllParameters(std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>>& out) const;
    /// "Setup" with the base model's parameters, then the density along the curve, then a section for each offset,
    /// numbered from 1; a section without parameters is left out, and keeps its number.
    void getConfigurableParameters(
        std::vector<std::shared_ptr<Za::DesignCapture::ParameterSection>>& sections) const override;
    void getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const override;
    /// The base's predecessors, then each description node and what it reads.
    void getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const override;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    DcVolFieldCreateLattice(Zo::PassiveRef<Zo::Entity> nodes, bool createsVolFieldModel)
        : Persisted(nodes, createsVolFieldModel) {}

    Zo::StrongRef<DcVolFieldBaseModelDesc> m_dcBaseModelDesc;
    /// Null when the lattice has none.
    Zo::StrongRef<DcVolFieldDensityAlongCurveDesc> m_dcDensityAlongCurveDesc;
    std::vector<Zo::StrongRef<DcVolFieldDensityOffsetDesc>> m_dcDensityOffsetDescs;
    /// Not persisted: the worker's references of an earlier document format, carried to every worker while the
    /// feature stays in memory.
    std::unordered_map<std::string, CachedRef> m_migratedCachedRefs;
};

} // namespace ZaVF::DesignCapture
