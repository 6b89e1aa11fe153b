/*
 * Builds a lattice graph in the model of a body from the descriptions the worker holds. A run
 * settles on the model, then applies the base lattice, the density along the curve and the offsets
 * in that order, and tells the model at the end. A failing step reports itself and ends the run.
 * The range check is a separate call, which a run does not make itself.
 */
#include "VolField/Workers/VolFieldCreateLatticeWorker.h"

#include "VolField/DesignCapture/DcVolFieldCreateLattice.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Workers/ModelToBuildOn.h"

#include <algorithm>

namespace ZaVF {
namespace {

/// A texture-only model takes a lattice in; any other model on the body already has one.
constexpr ModelRefusals latticeRefusals{
    .bodyHasModel = L"Failed to create, boundary body already has a Volumetric Lattice Model.",
    .componentHasModel = L"Failed to create, boundary body already has a VolumetricLattice Model.",
    .existingModel = L"Failed to create: this body has an existing Volumetric Lattice Model."};

} // namespace

void VolFieldCreateLatticeWorker::execute(bool isPreview, Zo::Status& status) {
    const FailureReport report(status, L"[Create Compute]");
    const Zo::ObjectPath bodyPath = m_baseModelDesc.getBoundaryBodyDesc().getObjectPath();
    // With an empty message and no code, the tag is the only error added, which is enough to make
    // the status an error.
    if (bodyPath.empty())
        return report.fail(L"");
    if (!isPreview && !refuseOtherModels(report, bodyPath, VolFieldModelType::Texture, latticeRefusals))
        return;
    // The member is overwritten before any graph work, so a failure here leaves it null, even if a
    // model was set before.
    m_createdVFModel = modelToBuildOn(report, m_createdVFModel, bodyPath, VolFieldModelType::Texture, latticeRefusals);
    if (!m_createdVFModel)
        return;
    // Added before the graph is built, because the descriptions used below name their geometry by
    // these uuids.
    if (!m_migratedCachedRefs.empty())
        m_createdVFModel->getOruRefStore()->addCachedRefs(m_migratedCachedRefs);

    OruModelContext context = m_createdVFModel->oruModelContext();
    if (!GraphMutators::createBaseLattice(context, m_baseModelDesc))
        return report.fail(L"Failed graph mutator createBaseLattice.", ErrorCode::FailedToCreateLattice);
    // A curve that is absent or whose data is out of range is passed over without an error; only a
    // failing mutator stops the run.
    if (m_densityAlongCurveDesc.isValid() && m_densityAlongCurveDesc.isDataValid() &&
        !GraphMutators::addDensityAlongCurve(context, m_densityAlongCurveDesc))
        return report.fail(L"Failed graph mutator addDensityAlongCurve.", ErrorCode::FailedToAddGradientDensity);
    // An offset whose values are out of range is left out: the range check, run before on the feature's road,
    // reports it.
    for (DensityOffsetDesc& offset : m_densityOffsetDescs)
        if (offset.isDataValid() && !GraphMutators::addDensityOffset(context, offset))
            return report.fail(L"Failed graph mutator addDensityOffset.", ErrorCode::FailedAddingOffsets);
    // Reached only when every step has succeeded, so a run that fails midway does not announce its
    // partial graph here.
    m_createdVFModel->onGraphChanged(false, isPreview);
}

Zo::StrongRef<Za::DesignCapture::DcFeature> VolFieldCreateLatticeWorker::makeDcFeature() {
    return DesignCapture::DcVolFieldCreateLattice::makeFromWorker(*this);
}

bool VolFieldCreateLatticeWorker::checkParameterRange() {
    // The curve is optional, so an absent one passes; only a curve that is present can fail on its
    // data.
    const bool curveValid = !m_densityAlongCurveDesc.isValid() || m_densityAlongCurveDesc.isDataValid();
    // An empty list of offsets passes as well, so a valid base model is enough on its own.
    if (m_baseModelDesc.isDataValid() && curveValid &&
        std::ranges::all_of(m_densityOffsetDescs, &DensityOffsetDesc::isDataValid))
        return true;
    // Set only on refusal; a passing check leaves an earlier code in place.
    m_rangeCheckErrorCode = ErrorCode::GeneralRangeCheckError;
    return false;
}

} // namespace ZaVF
