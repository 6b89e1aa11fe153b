/*
 * Turns the removal of a model into a timeline feature, made in the design fragment of the
 * component that holds the model's root. The way there runs from model to models root to component
 * to fragment, and the request stops at the first link that is missing. The model itself is not
 * changed here; it is only handed to the new feature.
 */
#include "VolField/Requests/VolFieldRemoveModelRequest.h"

#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "VolField/DesignCapture/DcVolFieldRemoveModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/Workers/FailureReport.h"

namespace ZaVF {

VolFieldRemoveModelRequest* VolFieldRemoveModelRequest::make(Zo::Asset* asset,
                                                             const Zo::StrongRef<VolFieldModel>& model) {
    auto* request = new VolFieldRemoveModelRequest(asset);
    request->m_model = model;
    return request;
}

void VolFieldRemoveModelRequest::onExecute(Zo::Status& status) {
    Request::onExecute(status);
    const FailureReport report(status, L"[Remove]");
    // A null model yields a null root, so both cases end in the same failure below.
    const Zo::StrongRef<VolFieldModelsRoot> root = m_model ? m_model->getParentModelsRoot() : nullptr;
    if (!root || status.isError())
        return report.fail(L"Failed to remove model.");
    Za::BrevantComponent* component = root->getParentComponent();
    if (!component)
        return Zo::bugAlertInternal("pComp", "ZaVF::VolFieldRemoveModelRequest::onExecute");
    if (!DesignCapture::DcVolFieldRemoveModel::make(component->fragment(), m_model))
        report.fail(L"Failed to remove model.");
}

} // namespace ZaVF
