/*
 * Swaps a body's model for a custom one and records the feature that owns the change. The old
 * model is taken out first, a new one is made and filled by `buildModel`, and the feature is then
 * created around it. Each failure after the old model has left goes through
 * `reparentModelToBoundaryBody`, which puts it back.
 */
#include "VolField/Requests/VolFieldDirectCreateCustomModelRequest.h"

#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/OruInterop/ComponentOfPath.h"
#include "VolField/Workers/FailureReport.h"

namespace ZaVF {

VolFieldDirectCreateCustomModelRequest* VolFieldDirectCreateCustomModelRequest::make(Zo::Asset* asset,
                                                                                     const Inputs& inputs) {
    auto* request = new VolFieldDirectCreateCustomModelRequest(asset);
    request->m_inputs = inputs;
    return request;
}

void VolFieldDirectCreateCustomModelRequest::onExecute(Zo::Status& status) {
    Request::onExecute(status);
    // Cleared first, so that a failed run does not return the feature of an earlier one.
    m_customModel = nullptr;
    const Zo::ObjectPath& bodyPath = m_inputs.boundaryBody;
    // This strong reference keeps the old model available after it leaves its parent, both as the
    // source of the copy and for putting it back.
    const Zo::StrongRef<VolFieldModel> old = VolFieldModel::getVolFieldModelForBodyPath(bodyPath);
    if (old) {
        if (!old->removeFromParent())
            return status.addError(L"Failed to remove existing model.");
        old->induceRedraw();
    }
    const Zo::StrongRef<VolFieldModel> model = VolFieldModel::ensureVolFieldModelForBodyPath(bodyPath);
    if (!model) {
        status.addError(L"Failed to create model.");
        reparentModelToBoundaryBody(old, status);
        return;
    }
    if (buildModel(model, old, status)) {
        m_customModel =
            DesignCapture::DcVolFieldCustomModel::make(lastBrevantComponentInPath(bodyPath)->fragment(), model);
        if (m_customModel) {
            // Null when the body had no model before.
            m_customModel->setSourceModel(old);
            m_customModel->fetchExistingGeomRefs();
            return;
        }
        status.addError(L"Failed to create custom model.");
    }
    // The body keeps the model it had, and no other.
    if (model->removeFromParent())
        model->induceRedraw();
    // Runs after the new model has been taken out, and does nothing when there was no old one.
    reparentModelToBoundaryBody(old, status);
}

bool VolFieldDirectCreateCustomModelRequest::buildModel(const Zo::StrongRef<VolFieldModel>& model,
                                                        const Zo::StrongRef<VolFieldModel>& old,
                                                        Zo::Status& status) const {
    if (!old) {
        OruModelContext context = model->oruModelContext();
        if (!GraphMutators::createCustomBase(context, m_inputs.boundaryBody)) {
            status.addError(L"Failed to create graph.");
            return false;
        }
        // Stored at once, so that a model that the client never edits is saved with its graph.
        model->onGraphChanged(false, isPreview());
    } else {
        // A field graph names its references by uuid, so the new model takes over the old one's
        // reference store before the graph is rebuilt from the persisted state.
        model->setOruRefStore(old->getOruRefStore());
        if (!model->createORUContextFromPersistedState(old->getORUContextPersistedState(), true)) {
            status.addError(L"Failed to create custom model from source.");
            return false;
        }
    }
    // `onExecute` dereferences this component without a test of its own to make the feature, so
    // its absence must end the build here.
    if (!lastBrevantComponentInPath(m_inputs.boundaryBody)) {
        status.addError(L"Failed to get parent component.");
        return false;
    }
    return true;
}

bool VolFieldDirectCreateCustomModelRequest::reparentModelToBoundaryBody(const Zo::StrongRef<VolFieldModel>& model,
                                                                         Zo::Status& status) const {
    // No old model means nothing to put back: false, but without an error message.
    if (!model)
        return false;
    const Za::BrevantComponent* found = lastBrevantComponentInPath(m_inputs.boundaryBody);
    if (!found) {
        status.addError(L"Failed to get parent component.");
        return false;
    }
    const FailureReport report(status, L"[Custom, Request]");
    // The path yields a const component; the one to modify is reached as its fragment's parent,
    // and is null if there is no fragment or the parent is of another type.
    auto* component = dynamic_cast<Za::BrevantComponent*>(found->fragment() ? found->fragment()->parent() : nullptr);
    return DesignCapture::DcVolFieldBase::putModelBack(component, model, report);
}

} // namespace ZaVF
