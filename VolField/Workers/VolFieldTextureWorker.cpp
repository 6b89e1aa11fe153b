#include "VolField/Workers/VolFieldTextureWorker.h"

#include "VolField/DesignCapture/DcVolFieldTexture.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Workers/ModelToBuildOn.h"

#include <algorithm>

namespace ZaVF {
namespace {

/// A lattice-only model takes a texture in; any other model on the body already has one, or is a custom graph.
constexpr ModelRefusals textureRefusals{
    .bodyHasModel = L"Failed to create, boundary body already has a Volumetric Texture Model.",
    .componentHasModel = L"Failed to create, boundary body already has a Volumetric Texture Model.",
    .existingModel = L"Failed to create: this body has an existing Volumetric Texture Model."};

} // namespace

void VolFieldTextureWorker::execute(bool isPreview, Zo::Status& status) {
    const FailureReport report(status, L"[Create Compute]");
    const Zo::ObjectPath bodyPath = m_textureDesc.getBoundaryBodyDesc().getObjectPath();
    if (bodyPath.empty())
        return report.fail(L"");
    if (!isPreview && !refuseOtherModels(report, bodyPath, VolFieldModelType::Lattice, textureRefusals))
        return;
    m_createdVFModel = modelToBuildOn(report, m_createdVFModel, bodyPath, VolFieldModelType::Lattice, textureRefusals);
    if (!m_createdVFModel)
        return;

    OruModelContext context = m_createdVFModel->oruModelContext();
    if (!GraphMutators::createTexture(context, m_textureDesc))
        return report.fail(L"Failed graph mutator createTexture.", ErrorCode::FailedToCreateTexture);
    // A clearance whose values are out of range is left out: the range check, run before on the feature's road,
    // reports it. Its operand says how it joins the texture.
    for (DensityOffsetDesc& clearance : m_densityOffsetDescs)
        if (clearance.isDataValid() && !GraphMutators::addDensityOffset(context, clearance))
            return report.fail(L"Failed graph mutator addDensityOffset for texture.",
                               ErrorCode::FailedAddingClearances);
    m_createdVFModel->onGraphChanged(false, isPreview);
}

Zo::StrongRef<Za::DesignCapture::DcFeature> VolFieldTextureWorker::makeDcFeature() {
    return DesignCapture::DcVolFieldTexture::makeFromWorker(*this);
}

bool VolFieldTextureWorker::checkParameterRange() {
    if (m_textureDesc.isDataValid() && std::ranges::all_of(m_densityOffsetDescs, &DensityOffsetDesc::isDataValid))
        return true;
    m_rangeCheckErrorCode = ErrorCode::GeneralRangeCheckError;
    return false;
}

} // namespace ZaVF
