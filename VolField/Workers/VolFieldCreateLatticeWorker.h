/// Creates a lattice model on a boundary body, or rebuilds the lattice of the model it is given. The worker of the
/// create-lattice feature: a client fills it and hands it to a request, which asks it for its feature; the feature
/// then recomputes through a fresh worker of this class.
#pragma once

#include "VolField/Description/BaseModelDesc.h"
#include "VolField/Description/CachedRef.h"
#include "VolField/Description/DensityAlongCurveDesc.h"
#include "VolField/Description/DensityOffsetDesc.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Workers/FailureReport.h"
#include "VolField/Workers/VolFieldWorkerBase.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace ZaVF {

class VolFieldCreateLatticeWorker : public Zo::Implements<VolFieldCreateLatticeWorker, VolFieldWorkerBase> {
public:
    /// The caller owns the worker.
    static VolFieldCreateLatticeWorker* make() { return new VolFieldCreateLatticeWorker(); }

    /// Set before `execute`, the worker rebuilds this model; after a run, the model that carries the lattice, also
    /// when a later step failed.
    const Zo::StrongRef<VolFieldModel>& getCreatedVFModel() const { return m_createdVFModel; }
    void setCreatedVFModel(const Zo::StrongRef<VolFieldModel>& model) { m_createdVFModel = model; }
    BaseModelDesc& getBaseModelDesc() { return m_baseModelDesc; }
    const BaseModelDesc& getBaseModelDesc() const { return m_baseModelDesc; }
    /// Applied only when valid; empty by default.
    DensityAlongCurveDesc& getDensityAlongCurveDesc() { return m_densityAlongCurveDesc; }
    const DensityAlongCurveDesc& getDensityAlongCurveDesc() const { return m_densityAlongCurveDesc; }
    /// Those that are not valid are left out.
    std::vector<DensityOffsetDesc>& getDensityOffsetDescs() { return m_densityOffsetDescs; }
    const std::vector<DensityOffsetDesc>& getDensityOffsetDescs() const { return m_densityOffsetDescs; }
    /// Geometry references of an earlier document format, by the kernel uuid that the descriptions name them by.
    std::unordered_map<std::string, CachedRef>& migratedCachedRefs() { return m_migratedCachedRefs; }
    const std::unordered_map<std::string, CachedRef>& migratedCachedRefs() const { return m_migratedCachedRefs; }

    /// A preview skips the check for a lattice already on the body, and leaves the stored kernel state as it was.
    void execute(bool isPreview, Zo::Status& status) override;
    Zo::StrongRef<Za::DesignCapture::DcFeature> makeDcFeature() override;
    /// The base model is valid, and so are the density along the curve, where there is one, and every offset.
    bool checkParameterRange() override;

protected:
    /// For `make`, and for the self-check's worker that refuses its range.
    VolFieldCreateLatticeWorker() = default;

private:
    Zo::StrongRef<VolFieldModel> m_createdVFModel;
    BaseModelDesc m_baseModelDesc;
    DensityAlongCurveDesc m_densityAlongCurveDesc;
    std::vector<DensityOffsetDesc> m_densityOffsetDescs;
    std::unordered_map<std::string, CachedRef> m_migratedCachedRefs;
};

} // namespace ZaVF
