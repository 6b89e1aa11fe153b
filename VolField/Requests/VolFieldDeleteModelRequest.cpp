#include "VolField/Requests/VolFieldDeleteModelRequest.h"

#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/Workers/FailureReport.h"

namespace ZaVF {

VolFieldDeleteModelRequest* VolFieldDeleteModelRequest::make(Zo::Asset* asset,
                                                             const std::vector<VolFieldModel*>& models) {
    return new VolFieldDeleteModelRequest(asset, models);
}

VolFieldDeleteModelRequest* VolFieldDeleteModelRequest::make(Zo::Asset* asset, VolFieldModel* model) {
    return new VolFieldDeleteModelRequest(asset, {model});
}

VolFieldDeleteModelRequest::~VolFieldDeleteModelRequest() = default;

void VolFieldDeleteModelRequest::onExecute(Zo::Status& status) {
    Request::onExecute(status);
    const FailureReport report(status, L"[Delete Model Request]");
    for (VolFieldModel* model : m_models) {
        if (!model)
            continue;
        // Held while it leaves, so that the root letting go of it does not end it under our feet.
        const Zo::StrongRef<VolFieldModel> held(model);
        const Zo::StrongRef<VolFieldModelsRoot> root = model->getParentModelsRoot();
        if (!root)
            return report.fail(L"Failed to delete model.");
        if (root->getVolFieldModelCount() == 1) {
            if (!root->remove())
                return report.fail(L"Failed to delete parent models.");
            // The root out of its component still holds the model, which would read as in the design and stay
            // drawn: it leaves the root too.
            model->removeFromParent();
        } else if (!model->removeFromParent()) {
            return report.fail(L"Failed to delete model.");
        }
        model->induceRedraw();
    }
}

} // namespace ZaVF
