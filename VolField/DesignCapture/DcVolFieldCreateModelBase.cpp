/*
 * Moves a volumetric model in and out of the design as the timeline rolls, and settles whether a
 * feature owns its model or works in one that was already there. `m_createsVolFieldModel` picks
 * the branch in the compute and in both rolls: an owned model is detached and attached whole, a
 * shared one gets a saved state restored. `m_ownedVFModel` links the two directions, since a roll
 * back fills it and a roll forward fails without it. `buildOnOrMake` may flip the flag, so it has
 * to run before `compute` reads it.
 */
#include "VolField/DesignCapture/DcVolFieldCreateModelBase.h"

#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "VolField/DesignCapture/DcHelpers.h"
#include "VolField/Model/VolFieldModelsRoot.h"

#include <algorithm>

namespace ZaVF::DesignCapture {

void DcVolFieldCreateModelBase::compute(Zo::Status& status) {
    updatePredecessorCache();
    invalidateDownstreamFeaturesForBoundaryBody();
    if (m_createsVolFieldModel)
        return;
    // The state has to be saved before the feature's graph goes into the model; saved later, it
    // would contain that graph and a roll back would not take it out.
    if (const Zo::StrongRef<VolFieldModel> model = getVolFieldModel(status))
        m_modelStates.keepBefore(*model);
}

void DcVolFieldCreateModelBase::buildOnOrMake(VolFieldModelType other) {
    // The error for a missing body is dropped here: the choice made earlier then stands, and a
    // later step that needs the path reports it.
    Zo::Status scratch;
    const Zo::ObjectPath bodyPath = getBoundaryBodyPath(scratch);
    if (bodyPath.empty())
        return;
    const Zo::StrongRef<VolFieldModel> existing = VolFieldModel::getVolFieldModelForBodyPath(bodyPath);
    // Rolled back, a feature that made its model holds it out of the design; one that builds on another's holds that.
    const bool buildOn =
        existing && existing->getModelType() == other && (!m_createsVolFieldModel || existing != m_ownedVFModel);
    // True when the choice is the same as before. With no model on the body `buildOn` is false, so
    // a feature that already makes its own returns here, while one that built on another's goes on
    // and turns into a maker.
    if (buildOn == !m_createsVolFieldModel) {
        if (buildOn && targetOf(volModelRef()).leaf() != existing.get())
            initVolumetricModelRef(existing);
        return;
    }
    // The model held so far, this feature's own or the one it built on, is out of the design: let it go.
    m_createsVolFieldModel = !buildOn;
    // The saved states belong to the model being let go, so they are dropped with it; restoring
    // them into a different model would bring back the wrong graph.
    m_ownedVFModel = nullptr;
    m_modelStates = {};
    if (buildOn)
        initVolumetricModelRef(existing);
}

void DcVolFieldCreateModelBase::rollBackwards(Zo::Status& status, Za::DcServer::DcRollContext& context) {
    const FailureReport report(status, L"[Create, Roll Back]");
    const Zo::StrongRef<VolFieldModel> model = getVolFieldModel(status);
    if (!model || status.isError()) {
        // With nothing to undo, a missing model is no failure, and the error left by the lookup is
        // cleared so that the roll goes on.
        if (context.nothingToUndo)
            return status.clear();
        return report.fail(L"");
    }
    // Held before it is detached, so that this reference keeps the model alive outside the design.
    // An adding feature needs it too, because `rollForwards` restores the later state into this
    // member.
    m_ownedVFModel = model;
    if (m_createsVolFieldModel) {
        // A compute that failed before the model joined its root left nothing in the design.
        if (context.nothingToUndo && !model->getParentModelsRoot())
            return;
        if (!model->removeFromParent())
            return report.fail(L"Failed to remove model.");
        return;
    }
    // No saved state means that the compute never got as far as `keepBefore`, so the model has
    // nothing of this feature to take out.
    if (m_modelStates.before.empty() && context.nothingToUndo)
        return status.clear();
    if (!m_modelStates.restoreBefore(*model))
        FailureReport(status, L"[Modify, Roll Back]").fail(L"Roll Failed.");
}

void DcVolFieldCreateModelBase::rollForwards(Zo::Status& status, Za::DcServer::DcRollContext& /*context*/) {
    const Zo::ObjectPath bodyPath = getBoundaryBodyPath(status);
    if (bodyPath.empty())
        return FailureReport(status, L"[Create Roll Forwards]").fail(L"");
    const FailureReport report(status, L"[Create, Roll Forwards]");
    if (!m_ownedVFModel)
        return report.fail(L"No model to restore.");
    if (!m_createsVolFieldModel) {
        if (!m_modelStates.restoreAfter(*m_ownedVFModel))
            FailureReport(status, L"[Modify, Roll Forwards]").fail(L"Roll Failed.");
        return;
    }
    restoreModel(report, bodyPath);
}

void DcVolFieldCreateModelBase::restoreModel(const FailureReport& report, const Zo::ObjectPath& bodyPath) {
    if (!putModelBack(bodyPath.nearest<Za::BrevantComponent>(), m_ownedVFModel, report))
        return;
    // The reference still names the model unless the model moved while it was out.
    if (targetOf(volModelRef()).leaf() != m_ownedVFModel.get())
        initVolumetricModelRef(m_ownedVFModel);
}

Zo::ObjectPath DcVolFieldCreateModelBase::getBoundaryBodyPath(Zo::Status& status) const {
    Zo::ObjectPath path = targetOf(boundaryBodyRef());
    // A body taken out of the design is not filled again, though the reference still reaches it.
    if (DcHelpers::isOutOfItsGroup(path))
        path = {};
    if (path.empty())
        status.addError(L"Failed to find boundary body path.");
    return path;
}

void DcVolFieldCreateModelBase::takeCreatedModel(const Zo::StrongRef<VolFieldModel>& model) {
    if (!model)
        return;
    m_ownedVFModel = model;
    initVolumetricModelRef(model);
}

void DcVolFieldCreateModelBase::matchDensityOffsets(const Zo::ObjectPath& contextPath,
                                                    const std::vector<DensityOffsetDesc>& offsets,
                                                    std::vector<Zo::StrongRef<DcVolFieldDensityOffsetDesc>>& nodes) {
    // Works on a copy, so `nodes` stays as it was until the new order is complete. With nodes A,
    // B, C on geometry g1, g2, g1 and offsets on g1, g3, g1, the first offset takes A, the second
    // gets a new node, the third takes C, and B is removed.
    std::vector<Zo::StrongRef<DcVolFieldDensityOffsetDesc>> unmatched = nodes;
    std::vector<Zo::StrongRef<DcVolFieldDensityOffsetDesc>> matched;
    for (const DensityOffsetDesc& offset : offsets) {
        // An invalid offset claims no node, so a node that stored its geometry is removed below
        // unless a valid offset takes it.
        if (!offset.isDataValid())
            continue;
        const auto same = std::ranges::find_if(unmatched, [&](const Zo::StrongRef<DcVolFieldDensityOffsetDesc>& node) {
            DensityOffsetDesc stored;
            node->getData(stored);
            return stored.getGeomRefs() == offset.getGeomRefs();
        });
        if (same == unmatched.end()) {
            matched.push_back(DcVolFieldDensityOffsetDesc::make(this, contextPath, offset));
            continue;
        }
        (*same)->updateData(this, contextPath, offset);
        // The node is copied out before the erase, which invalidates `same`.
        matched.push_back(*same);
        unmatched.erase(same);
    }
    for (auto& node : unmatched)
        DcVolFieldDensityOffsetDesc::removeDensityOffsetDesc(node);
    nodes = std::move(matched);
}

void DcVolFieldCreateModelBase::getEntityObjectPaths(const Zo::ObjectPath& path, std::vector<Zo::ObjectPath>& out) {
    if (m_ownedVFModel && m_ownedVFModel->getParentModelsRoot())
        DcVolFieldBase::getEntityObjectPaths(path, out);
}

DcVolFieldCreateModelBase* DcVolFieldCreateModelBase::findCreateFeatureForModel(const VolFieldModel* model) {
    if (!model)
        return nullptr;
    auto* component = dynamic_cast<Za::BrevantComponent*>(model->getParentComponentObjectPath().leaf());
    Za::DesignCapture::DcDesignFragment* fragment = component ? component->fragment() : nullptr;
    if (!fragment)
        return nullptr;
    const auto& features = fragment->creationOrderFeatures().getAll();
    // Runs from the newest feature to the oldest, so the first match is the most recent one.
    for (auto at = features.rbegin(); at != features.rend(); ++at) {
        auto* feature = dynamic_cast<DcVolFieldCreateModelBase*>(at->get());
        // A fresh status for each feature, so that one whose model cannot be found does not spoil
        // the test of the older ones.
        Zo::Status status;
        if (feature && feature->getVolFieldModel(status).get() == model && status.isOk())
            return feature;
    }
    return nullptr;
}

void DcVolFieldCreateModelBase::initializeMemberSet(unsigned version, Zo::MemberSet* set) {
    addMember(set, "ownedVFModel", m_ownedVFModel);
    // Data of version 0 holds the model alone: the flag keeps its default of true and both states
    // stay empty.
    if (version < 1)
        return;
    addMember(set, "createsVolFieldModel", m_createsVolFieldModel);
    addMember(set, "rollBeforeModelState", m_modelStates.before);
    addMember(set, "rollAfterModelState", m_modelStates.after);
}

} // namespace ZaVF::DesignCapture
