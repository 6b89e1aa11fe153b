/*
 * Detaches a volumetric model from its parent and keeps it alive through a strong reference until
 * a roll back puts it in again. Computing and rolling forward share one path, which finds the
 * model, holds it and then detaches it. The held reference is also the feature's state: rolling
 * back restores a model only when it is set.
 */
#include "VolField/DesignCapture/DcVolFieldRemoveModel.h"

#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/AddIn/VolFieldUIResources.h"

namespace ZaVF::DesignCapture {

Zo::StrongRef<DcVolFieldRemoveModel>
DcVolFieldRemoveModel::make(const Zo::StrongRef<Za::DesignCapture::DcDesignFragment>& fragment,
                            const Zo::StrongRef<VolFieldModel>& model) {
    if (!fragment || !model)
        return nullptr;
    Zo::StrongRef<DcVolFieldRemoveModel> feature = new DcVolFieldRemoveModel(fragment->nodes());
    feature->setName(localizedString(stringTableName(), "FeatureVolumetricRemoveModel", "Remove Volumetric Model"));
    if (!feature->initVolumetricModelRef(model) || !feature->initBoundaryBodyRef(model->getBoundaryBodyObjectPath())) {
        // Not yet posted, the feature is in no timeline; the references it made leave the fragment with it.
        feature->removeReferences();
        return nullptr;
    }
    feature->postCreation();
    return feature;
}

std::wstring DcVolFieldRemoveModel::timelineIconPath() const {
    return iconSetVolFieldRemove()->localPath(false) + L"/16x16.png";
}

void DcVolFieldRemoveModel::compute(Zo::Status& status) {
    updatePredecessorCache();
    invalidateDownstreamFeaturesForModel();
    invalidateDownstreamFeaturesForBoundaryBody();
    computeOrRollForwards(status);
    if (status.isError())
        status.addError(L"[Remove, Compute]");
}

void DcVolFieldRemoveModel::computeOrRollForwards(Zo::Status& status) {
    const Zo::StrongRef<VolFieldModel> model = getVolFieldModel(status);
    if (!model || status.isError())
        return;
    // The local reference ends with this call, so the member is what keeps the entity alive once
    // its parent has let go of it.
    m_ownedVFModel = model;
    if (!model->removeFromParent())
        return status.addError(L"Failed to remove model.");
    model->induceRedraw();
}

void DcVolFieldRemoveModel::rollBackwards(Zo::Status& status, Za::DcServer::DcRollContext& context) {
    const FailureReport report(status, L"[Remove, Roll Backwards]");
    // With no model held, the roll succeeds only if the context says that there is nothing to
    // undo, as for a feature not yet computed.
    if (!m_ownedVFModel) {
        if (context.nothingToUndo)
            return status.clear();
        return report.fail(L"No model to restore.");
    }
    auto* component = dynamic_cast<Za::BrevantComponent*>(designFragment() ? designFragment()->parent() : nullptr);
    // The hold is given up only after the model is back in place. A failed attempt keeps it, so
    // the model is not lost.
    if (putModelBack(component, m_ownedVFModel, report))
        m_ownedVFModel = nullptr;
}

void DcVolFieldRemoveModel::rollForwards(Zo::Status& status, Za::DcServer::DcRollContext& /*context*/) {
    computeOrRollForwards(status);
    if (!status.isOk())
        status.addError(L"[Remove, Roll Forwards]");
}

void DcVolFieldRemoveModel::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    // A removed model has left its parent, so it is stored through this member while the feature
    // holds it.
    addMember(set, "ownedVFModel", m_ownedVFModel);
}

} // namespace ZaVF::DesignCapture
