/*
 * Adds the stored density offset to the graph of the model found at the stored path. The offset's
 * validity is tested both in checkParameterRange and in execute, so a caller that runs execute
 * directly is refused too, with another error code.
 */
#include "VolField/Workers/VolFieldModifyModelWorker.h"

#include "VolField/DesignCapture/DcVolFieldModifyModel.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Workers/FailureReport.h"

namespace ZaVF {

void VolFieldModifyModelWorker::execute(bool isPreview, Zo::Status& status) {
    const FailureReport report(status, L"[Modify, Compute]");
    const Zo::StrongRef<VolFieldModel> model = getVolFieldModel();
    if (!model)
        return report.fail(L"Model not found.", ErrorCode::VolumetricModelNotFound);
    // An offset out of range is refused before anything of the model changes, with the message of a failed graph.
    if (!m_densityOffsetDesc.isDataValid())
        return report.fail(L"Failed graph mutator addDensityOffset.", ErrorCode::FailedAddingOffsets);
    // The body is shown before the graph is touched, so it stays visible even when the mutator
    // then fails.
    model->setBoundaryBodyVisibility(true);
    OruModelContext context = model->oruModelContext();
    if (!GraphMutators::addDensityOffset(context, m_densityOffsetDesc))
        return report.fail(L"Failed graph mutator addDensityOffset.", ErrorCode::FailedAddingOffsets);
    // Reached only when the offset went in; a refused offset is not announced as a graph change.
    model->onGraphChanged(false, isPreview);
}

Zo::StrongRef<Za::DesignCapture::DcFeature> VolFieldModifyModelWorker::makeDcFeature() {
    return DesignCapture::DcVolFieldModifyModel::makeFromWorker(*this);
}

bool VolFieldModifyModelWorker::checkParameterRange() {
    if (m_densityOffsetDesc.isDataValid())
        return true;
    m_rangeCheckErrorCode = ErrorCode::GeneralRangeCheckError;
    return false;
}

} // namespace ZaVF
