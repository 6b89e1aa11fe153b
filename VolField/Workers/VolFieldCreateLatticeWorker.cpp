#include "VolField/Workers/VolFieldCreateLatticeWorker.h"

#include "Platform/Host/Component/BrevantComponent.h"
#include "VolField/DesignCapture/DcVolFieldCreateLattice.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Model/VolFieldModelsRoot.h"

#include <algorithm>

namespace ZaVF {
namespace {

using ErrorCode::BoundaryBodyAlreadyHasModel;

/// A texture-only model takes a lattice in; any other model on the body already has one.
bool acceptsLattice(const VolFieldModel& model) {
    return model.getModelType() == VolFieldModelType::Texture;
}

/// Whether a model of the body's component, other than one the body lookup finds, already fills the body.
bool componentHasLatticeOn(const Zo::ObjectPath& bodyPath) {
    const Zo::StrongRef<VolFieldModelsRoot> root = VolFieldModelsRoot::get(bodyPath.nearest<Za::BrevantComponent>());
    if (!root)
        return false;
    const auto models = root->getAllVolFieldModels();
    return std::ranges::any_of(models, [&](const Zo::StrongRef<VolFieldModel>& model) {
        return model->getBoundaryEntity() == bodyPath.leaf() && !acceptsLattice(*model);
    });
}

} // namespace

void VolFieldCreateLatticeWorker::execute(bool isPreview, Zo::Status& status) {
    const FailureReport report(status, L"[Create Compute]");
    const Zo::ObjectPath bodyPath = m_baseModelDesc.getBoundaryBodyDesc().getObjectPath();
    if (bodyPath.empty())
        return report.fail(L"");
    const Zo::Entity* body = bodyPath.leaf();
    if (!isPreview && body) {
        const Zo::StrongRef<VolFieldModel> existing = VolFieldModel::getVolFieldModelForBody(body);
        if (existing && !acceptsLattice(*existing))
            return report.fail(L"Failed to create, boundary body already has a Volumetric Lattice Model.",
                               BoundaryBodyAlreadyHasModel);
        if (componentHasLatticeOn(bodyPath))
            return report.fail(L"Failed to create, boundary body already has a VolumetricLattice Model.",
                               BoundaryBodyAlreadyHasModel);
    }
    m_createdVFModel = modelToBuildOn(report, bodyPath);
    if (!m_createdVFModel)
        return;
    if (!m_migratedCachedRefs.empty())
        m_createdVFModel->getOruRefStore()->addCachedRefs(m_migratedCachedRefs);

    OruModelContext context = m_createdVFModel->oruModelContext();
    if (!GraphMutators::createBaseLattice(context, m_baseModelDesc))
        return report.fail(L"Failed graph mutator createBaseLattice.", ErrorCode::FailedToCreateLattice);
    if (m_densityAlongCurveDesc.isValid() && m_densityAlongCurveDesc.isDataValid() &&
        !GraphMutators::addDensityAlongCurve(context, m_densityAlongCurveDesc))
        return report.fail(L"Failed graph mutator addDensityAlongCurve.", ErrorCode::FailedToAddGradientDensity);
    // An offset whose values are out of range is left out: the range check, run before on the feature's road,
    // reports it.
    for (DensityOffsetDesc& offset : m_densityOffsetDescs)
        if (offset.isDataValid() && !GraphMutators::addDensityOffset(context, offset))
            return report.fail(L"Failed graph mutator addDensityOffset.", ErrorCode::FailedAddingOffsets);
    m_createdVFModel->onGraphChanged(false, isPreview);
}

Zo::StrongRef<VolFieldModel> VolFieldCreateLatticeWorker::modelToBuildOn(const FailureReport& report,
                                                                         const Zo::ObjectPath& bodyPath) {
    if (m_createdVFModel) {
        // A texture-only model keeps its graph and takes the lattice in; any other starts again from nothing.
        if (!m_createdVFModel->reinitialize(bodyPath, !acceptsLattice(*m_createdVFModel))) {
            report.fail(L"Failed to reinitialize model.", ErrorCode::FailedToReinitializeModel);
            return nullptr;
        }
        return m_createdVFModel;
    }
    if (const Zo::Entity* body = bodyPath.leaf()) {
        const Zo::StrongRef<VolFieldModel> existing = VolFieldModel::getVolFieldModelForBody(body);
        if (existing && !acceptsLattice(*existing)) {
            report.fail(L"Failed to create: this body has an existing Volumetric Lattice Model.",
                        BoundaryBodyAlreadyHasModel);
            return nullptr;
        }
    }
    Zo::StrongRef<VolFieldModel> model = VolFieldModel::ensureVolFieldModelForBodyPath(bodyPath);
    if (!model)
        report.fail(L"Failed to create model.", ErrorCode::FailedToCreateModel);
    return model;
}

Zo::StrongRef<Za::DesignCapture::DcFeature> VolFieldCreateLatticeWorker::makeDcFeature() {
    return DesignCapture::DcVolFieldCreateLattice::makeFromWorker(*this);
}

bool VolFieldCreateLatticeWorker::checkParameterRange() {
    const bool curveValid = !m_densityAlongCurveDesc.isValid() || m_densityAlongCurveDesc.isDataValid();
    if (m_baseModelDesc.isDataValid() && curveValid &&
        std::ranges::all_of(m_densityOffsetDescs, &DensityOffsetDesc::isDataValid))
        return true;
    m_rangeCheckErrorCode = ErrorCode::GeneralRangeCheckError;
    return false;
}

} // namespace ZaVF
