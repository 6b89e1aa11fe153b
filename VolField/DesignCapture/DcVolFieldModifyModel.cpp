/*
 * Turns one density offset, set up in a worker, into a timeline step that can be edited, computed
 * again and rolled. Creating and editing read the worker into two references, to the model and to
 * its boundary body, and into one data node; a compute goes the other way and fills a new worker
 * from them. The model belongs to an earlier feature, so a roll exchanges the model's state and
 * leaves the entity where it is. This works only if the model is found and its earlier state is
 * kept before the worker runs.
 */
#include "VolField/DesignCapture/DcVolFieldModifyModel.h"

#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Timeline/DcDependencies.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/ParameterSection.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/AddIn/VolFieldUIResources.h"
#include "VolField/DesignCapture/DcHelpers.h"
#include "VolField/Model/VolFieldModelsRoot.h"

namespace ZaVF::DesignCapture {

// Whatever can be refused without a feature is tested first, so those exits have nothing to undo.
// The offset's node is made last, once both references hold, which leaves only references to
// remove when one of them fails.
Zo::StrongRef<DcVolFieldModifyModel> DcVolFieldModifyModel::makeFromWorker(const VolFieldModifyModelWorker& worker) {
    const Zo::StrongRef<VolFieldModel> model = worker.getVolFieldModel();
    if (!model || !worker.getDensityOffsetDesc().isDataValid())
        return nullptr;
    // A model that is held out of the design has no models root, so it leads to no component and
    // no fragment, and gets no feature.
    const Zo::StrongRef<VolFieldModelsRoot> root = model->getParentModelsRoot();
    Za::BrevantComponent* component = root ? root->getParentComponent() : nullptr;
    Za::DesignCapture::DcDesignFragment* fragment = component ? component->fragment() : nullptr;
    if (!fragment)
        return nullptr;
    Zo::StrongRef<DcVolFieldModifyModel> feature = new DcVolFieldModifyModel(fragment->nodes());
    feature->setName(localizedString(stringTableName(), "FeatureVolumetricModifyModel", "Modify Volumetric Lattice"));
    const Zo::ObjectPath bodyPath = model->getBoundaryBodyObjectPath();
    // The model's reference is made before the body path is tested, so even an empty path leaves
    // one reference behind to take away.
    if (!feature->initVolumetricModelRef(model) || bodyPath.empty() || !feature->initBoundaryBodyRef(bodyPath)) {
        // Not yet posted, the feature is in no timeline; the references it made leave the fragment with it.
        feature->removeReferences();
        return nullptr;
    }
    feature->m_dcDensityOffsetDesc =
        DcVolFieldDensityOffsetDesc::make(feature, DcHelpers::contextPathOf(bodyPath), worker.getDensityOffsetDesc());
    // Posting comes last, when the references and the offset's node are in place, so the timeline
    // receives a complete feature.
    feature->postCreation();
    return feature;
}

std::wstring DcVolFieldModifyModel::timelineIconPath() const {
    return iconSetVolFieldModify()->localPath(false) + L"/16x16.png";
}

void DcVolFieldModifyModel::compute(Zo::Status& status) {
    followModelOfBody();
    updatePredecessorCache();
    const FailureReport report(status, L"[Modify, Compute]");
    const Zo::StrongRef<VolFieldModel> model = getVolFieldModel(status);
    if (!model || status.isError())
        return report.fail(L"", ErrorCode::VolumetricModelNotFound);
    // A model that an earlier feature holds out of the design is no model to add to.
    if (!model->getParentModelsRoot())
        return report.fail(L"Failed to find volumetric model.", ErrorCode::VolumetricModelNotFound);
    // This must come before the worker runs. Taken afterwards, the state would already contain the
    // offset, and rollBackwards would restore a model that still has it.
    m_modelStates.keepBefore(*model);
    computeThroughWorker<VolFieldModifyModelWorker>(status);
}

void DcVolFieldModifyModel::featureToWorker(VolFieldWorkerBase* base) const {
    auto* worker = Zo::query<VolFieldModifyModelWorker>(base);
    // The lookup needs a status, but this method has none from its caller to fill. An error here
    // just ends the transfer and leaves the worker without a model.
    Zo::Status scratch;
    const Zo::StrongRef<VolFieldModel> model = worker ? getVolFieldModel(scratch) : nullptr;
    if (!model || !scratch.isOk() || model->getModelObjectPath().empty())
        return;
    // Without a data node the worker still gets the model, together with a default-constructed
    // offset.
    DensityOffsetDesc desc;
    if (m_dcDensityOffsetDesc)
        m_dcDensityOffsetDesc->getData(desc);
    worker->set(model->getModelObjectPath(), desc);
}

void DcVolFieldModifyModel::workerToFeature(const VolFieldWorkerBase* base) {
    const auto* worker = Zo::query<VolFieldModifyModelWorker>(base);
    // A worker that found no model keeps the feature's references: they find the model again once it is back, and
    // the feature recovers.
    const Zo::StrongRef<VolFieldModel> model = worker ? worker->getVolFieldModel() : nullptr;
    if (!model || !initVolumetricModelRef(model))
        return;
    // The references are set before the offset is tested. An offset that is out of range therefore
    // ends the edit with the node still holding its previous numbers.
    const Zo::ObjectPath bodyPath = model->getBoundaryBodyObjectPath();
    if (bodyPath.empty() || !initBoundaryBodyRef(bodyPath) || !worker->getDensityOffsetDesc().isDataValid())
        return;
    const Zo::ObjectPath context = DcHelpers::contextPathOf(bodyPath);
    // An edit writes into the node that is already there, so the feature keeps the same node; a
    // new one is made only when the feature has none.
    if (m_dcDensityOffsetDesc)
        m_dcDensityOffsetDesc->updateData(this, context, worker->getDensityOffsetDesc());
    else
        m_dcDensityOffsetDesc = DcVolFieldDensityOffsetDesc::make(this, context, worker->getDensityOffsetDesc());
}

void DcVolFieldModifyModel::rollBackwards(Zo::Status& status, Za::DcServer::DcRollContext& context) {
    const FailureReport report(status, L"[Modify, Roll Back]");
    const Zo::StrongRef<VolFieldModel> model = getVolFieldModel(status);
    if (!model || status.isError())
        return report.fail(L"");
    // A feature that was added but not yet computed has an empty earlier state. With nothingToUndo
    // set, rolling it back succeeds with a cleared status; without that flag, the empty state goes
    // on to restoreBefore, whose result decides.
    if (m_modelStates.before.empty() && context.nothingToUndo)
        return status.clear();
    if (!m_modelStates.restoreBefore(*model))
        report.fail(L"Roll Failed.");
}

// Puts the stored result back without running a worker. The offset's node is not read here, so a
// changed number shows in the model only after a compute.
void DcVolFieldModifyModel::rollForwards(Zo::Status& status, Za::DcServer::DcRollContext& /*context*/) {
    const FailureReport report(status, L"[Modify, Roll Forwards]");
    const Zo::StrongRef<VolFieldModel> model = getVolFieldModel(status);
    if (!model || status.isError())
        return report.fail(L"");
    if (!m_modelStates.restoreAfter(*model))
        report.fail(L"Roll Failed.");
}

void DcVolFieldModifyModel::getConfigurableParameters(
    std::vector<std::shared_ptr<Za::DesignCapture::ParameterSection>>& sections) const {
    if (!m_dcDensityOffsetDesc)
        return;
    auto section = std::make_shared<Za::DesignCapture::ParameterSection>(
        localizedString(stringTableName(), "VolumetricModifyLatticeDensityOffsetConfigSectionTitle", "Density Offset"));
    m_dcDensityOffsetDesc->getConfigurableParameters(section);
    // A section without parameters is dropped, so that no bare heading is handed over.
    if (!section->parameters().empty())
        sections.push_back(std::move(section));
}

void DcVolFieldModifyModel::getDcGeomRefDescs(std::vector<Zo::StrongRef<DcVolFieldGeomRefDesc>>& out) const {
    if (m_dcDensityOffsetDesc)
        m_dcDensityOffsetDesc->getDcGeomRefDescs(out);
}

void DcVolFieldModifyModel::getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const {
    DcVolFieldWorkerBase::getPredecessors(dependencies);
    dependencies.add(m_dcDensityOffsetDesc.get(), Za::DesignCapture::eDcDependencyInput);
    // What the node itself reads is added beside the node, so the feature depends on those inputs
    // directly too.
    if (m_dcDensityOffsetDesc)
        m_dcDensityOffsetDesc->getPredecessors(dependencies);
}

void DcVolFieldModifyModel::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "dcDensityOffsetDesc", m_dcDensityOffsetDesc);
    // Both states are stored with the feature, so that a roll in a reopened design does not need a
    // compute first.
    addMember(set, "rollBeforeModelState", m_modelStates.before);
    addMember(set, "rollAfterModelState", m_modelStates.after);
}

} // namespace ZaVF::DesignCapture
