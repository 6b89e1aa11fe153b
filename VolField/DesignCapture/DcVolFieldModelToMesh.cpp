/*
 * Runs the conversion of a volumetric model to a mesh body as a timeline feature. Settings and
 * references pass to a worker through featureToWorker and come back through workerToFeature and
 * postExecuteUpdateFeature, while compute runs the worker and then hides or removes the source
 * model. A removed model is kept alive in m_ownedVFModel, which rollBackwards needs to put it
 * back, so that member and the model's place in the design must change together. The last part
 * brings stored features of versions 0 and 1 up to an element size in place of a resolution.
 */
#include "VolField/DesignCapture/DcVolFieldModelToMesh.h"

#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetMigrator.h"
#include "Platform/Host/Timeline/DcDependencies.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/AddIn/VolFieldUIResources.h"
#include "VolField/DesignCapture/DcHelpers.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/Workers/FailureReport.h"

#include <cmath>
#include <limits>

namespace ZaVF::DesignCapture {
namespace {

using Za::DesignCapture::eDcDependencyInput;
using Za::DesignCapture::eDcUnitLength;
using Za::DesignCapture::eDcUnitless;

/// Sets the parameter's value, making the parameter when the feature has none yet.
void setParameter(Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>& parameter,
                  const Za::DesignCapture::DcFeature& feature, double value, const wchar_t* name,
                  Za::DesignCapture::EDcUnitType unit) {
    // Used for creation and for edits: an existing parameter keeps its node and only takes the
    // value, and name and unit matter only the first time.
    if (parameter)
        parameter->update(value);
    else
        parameter = DcHelpers::makeParameter(feature, value, name, unit);
}

} // namespace

Zo::StrongRef<DcVolFieldModelToMesh> DcVolFieldModelToMesh::makeFromWorker(const VolFieldModelToMeshWorker& worker) {
    const Zo::StrongRef<VolFieldModel> model = worker.getVolFieldModel();
    // Model, root, component and fragment are followed one at a time, each step passing null on,
    // so a single check of the fragment covers a break anywhere in the chain.
    const Zo::StrongRef<VolFieldModelsRoot> root = model ? model->getParentModelsRoot() : nullptr;
    Za::BrevantComponent* component = root ? root->getParentComponent() : nullptr;
    Za::DesignCapture::DcDesignFragment* fragment = component ? component->fragment() : nullptr;
    if (!fragment)
        return nullptr;
    Zo::StrongRef<DcVolFieldModelToMesh> feature = new DcVolFieldModelToMesh(fragment->nodes());
    feature->setName(localizedString(stringTableName(), "FeatureVolumetricModelToMesh", "Volumetric Model To Mesh"));
    const Zo::ObjectPath bodyPath = model->getBoundaryBodyObjectPath();
    // The feature needs both references. The order also matters: the first one may already exist
    // when the second fails, hence the clean-up in this branch.
    if (!feature->initVolumetricModelRef(model) || bodyPath.empty() || !feature->initBoundaryBodyRef(bodyPath)) {
        // Not yet posted, the feature is in no timeline; the references it made leave the fragment with it.
        feature->removeReferences();
        return nullptr;
    }
    // Parameters are made inside takeSettings, so it runs before postCreation and only once the
    // references hold.
    feature->takeSettings(worker);
    feature->postCreation();
    return feature;
}

// Shared by makeFromWorker and workerToFeature, so a setting added to the worker has to be copied
// here to survive both creation and editing.
void DcVolFieldModelToMesh::takeSettings(const VolFieldModelToMeshWorker& worker) {
    setParameter(m_paramElementSize, *this, worker.getElementSize().value(), L"Element Size", eDcUnitLength);
    m_bRemoveModel = worker.getRemoveModel();
    m_bAdvancedMethod = worker.getAdvancedMeshingMethod();
    m_bDeferCompute = worker.getDeferCompute();
    m_bRemoveSmallMeshes = worker.getRemoveSmallMeshes();
    setParameter(m_paramSmallMeshThreshold, *this, worker.getSmallMeshThreshold().value(), L"Small Mesh Threshold",
                 eDcUnitless);
    // A creation or an edit computes once even when the feature defers its computes.
    m_computeNextTime = true;
    // Held only until the next compute, which can pass it to the worker and then drops it.
    m_cachedLastPreviewMesh = worker.getCachedLastPreviewMesh();
}

std::wstring DcVolFieldModelToMesh::timelineIconPath() const {
    return iconSetVolFieldToMesh()->localPath(false) + L"/16x16.png";
}

void DcVolFieldModelToMesh::compute(Zo::Status& status) {
    followModelOfBody();
    updatePredecessorCache();
    computeThroughWorker<VolFieldModelToMeshWorker>(status);
    // Reset whether or not the compute succeeded. The flag and the preview mesh serve one compute
    // only; if kept, a later one would skip the deferral or be given a preview of earlier
    // settings.
    m_computeNextTime = false;
    // Dropping the reference also stops the feature from keeping the preview mesh alive.
    m_cachedLastPreviewMesh = nullptr;
    // A suppressed feature leaves the design as it found it: the body stays shown and the model in place.
    if (!status.isError() && !suppressed())
        computeOrRollForwards(status);
    // Like every feature rolled back before its compute, one whose compute fails leaves no result of an earlier one:
    // its body stays, empty, for the next compute that succeeds to fill.
    if (status.isError() && !suppressed())
        emptyCreatedMesh(status);
    // Added last, so that the context also covers errors from hiding or removing the model and
    // from emptying the mesh. An error takes precedence over a warning.
    if (status.isError())
        status.addError(L"[ToMesh, Compute]");
    else if (status.isWarning())
        status.addWarning(L"[ToMesh, Compute]");
}

void DcVolFieldModelToMesh::emptyCreatedMesh(Zo::Status& status) {
    const Zo::ObjectPath bodyPath = targetOf(m_createdMeshBodyRef);
    // No body is normal when the compute failed before one was ever made; there is then nothing to
    // empty.
    auto* body = bodyPath.empty() ? nullptr : dynamic_cast<Zo::Managed::ManagedEntity*>(bodyPath.leaf());
    if (!body)
        return;
    // A status of its own: the action's requests judge their success by it.
    Zo::Status emptied;
    VolFieldModelToMeshWorker::emptyMeshBody(body, FailureReport(emptied, L"[ToMesh, Empty Mesh]"));
    status.append(emptied);
}

// The part of a compute that changes the source model, shared with rollForwards, which repeats it
// without running the worker again.
void DcVolFieldModelToMesh::computeOrRollForwards(Zo::Status& status) {
    const Zo::StrongRef<VolFieldModel> model = getVolFieldModel(status);
    // Without a model nothing is hidden or removed, and any error found by the lookup is left in
    // the status for the caller.
    if (!model || status.isError())
        return;
    model->setBoundaryBodyVisibility(false);
    if (!m_bRemoveModel) {
        // The model stays in the design in this mode, so a reference from an earlier run that
        // removed it is let go.
        m_ownedVFModel = nullptr;
        return;
    }
    // The strong reference must be taken before the removal: it keeps the model alive outside the
    // design until rollBackwards returns it.
    m_ownedVFModel = model;
    // A model without a root is already out of the design, so rolling forwards again does not
    // count as a failed removal.
    if (model->getParentModelsRoot() && !model->removeFromParent())
        status.addError(L"Failed to remove model.");
}

void DcVolFieldModelToMesh::rollBackwards(Zo::Status& status, Za::DcServer::DcRollContext& context) {
    // The lookup may fail here without that being an error of the roll, so its messages go into a
    // status that is thrown away.
    Zo::Status scratch;
    // The owned model is preferred, because a removed model may not be reachable through the
    // reference. The boundary body is shown again in both modes.
    if (const Zo::StrongRef<VolFieldModel> model = m_ownedVFModel ? m_ownedVFModel : getVolFieldModel(scratch))
        model->setBoundaryBodyVisibility(true);
    if (!m_bRemoveModel)
        return;
    // Nothing was taken out, so nothing is put back. If the context says there is nothing to undo,
    // messages gathered so far are cleared as well.
    if (!m_ownedVFModel) {
        if (context.nothingToUndo)
            status.clear();
        return;
    }
    const FailureReport report(status, L"[ToMesh, Roll Backwards]");
    auto* component = dynamic_cast<Za::BrevantComponent*>(designFragment() ? designFragment()->parent() : nullptr);
    // The owned reference is released only after the model is back. If that fails, the feature
    // still holds the model, and a later roll can try again.
    if (putModelBack(component, m_ownedVFModel, report))
        m_ownedVFModel = nullptr;
}

void DcVolFieldModelToMesh::rollForwards(Zo::Status& status, Za::DcServer::DcRollContext& /*context*/) {
    computeOrRollForwards(status);
    if (!status.isOk())
        status.addError(L"[ToMesh, Roll Forwards]");
}

void DcVolFieldModelToMesh::featureToWorker(VolFieldWorkerBase* base) const {
    // Does nothing for a worker of another kind, as the query then gives null.
    auto* worker = Zo::query<VolFieldModelToMeshWorker>(base);
    if (!worker)
        return;
    Zo::Status scratch;
    const Zo::ObjectPath modelPath = getVolFieldModelPath(scratch);
    // Taken as a pair with m_createdMeshBodyRef below: no reference means the first compute, while
    // a reference with an empty path means a lost body.
    const Zo::ObjectPath bodyPath = targetOf(m_createdMeshBodyRef);
    // A body that the feature made and that cannot be found is not replaced by a new one: the worker reports.
    if (modelPath.empty() || (m_createdMeshBodyRef && bodyPath.empty()))
        return;
    // Missing parameters are passed as 0.0. The body path is empty on the first compute and
    // afterwards names the body to fill again.
    worker->set(modelPath, m_paramElementSize ? m_paramElementSize->value() : 0.0, m_bAdvancedMethod, m_bRemoveModel,
                m_bDeferCompute, m_bRemoveSmallMeshes,
                m_paramSmallMeshThreshold ? m_paramSmallMeshThreshold->value() : 0.0, bodyPath);
    worker->setCachedLastPreviewMesh(m_cachedLastPreviewMesh);
    worker->setComputeNextTime(m_computeNextTime);
}

void DcVolFieldModelToMesh::workerToFeature(const VolFieldWorkerBase* base) {
    const auto* worker = Zo::query<VolFieldModelToMeshWorker>(base);
    // A worker that found no model, or a model out of the design, keeps the feature's references: they find the
    // model again once it is back, and the feature recovers.
    const Zo::StrongRef<VolFieldModel> model = worker ? worker->getVolFieldModel() : nullptr;
    if (!model)
        return;
    // A model that this feature removed has no root, so its references are left alone and only the
    // settings are taken over.
    if (model->getParentModelsRoot()) {
        const Zo::ObjectPath bodyPath = model->getBoundaryBodyObjectPath();
        // If either reference cannot be renewed, the method stops before takeSettings, and the
        // feature keeps its earlier settings.
        if (!initVolumetricModelRef(model) || bodyPath.empty() || !initBoundaryBodyRef(bodyPath))
            return;
    }
    takeSettings(*worker);
}

void DcVolFieldModelToMesh::postExecuteUpdateFeature(const VolFieldWorkerBase* base) {
    const auto* worker = Zo::query<VolFieldModelToMeshWorker>(base);
    if (!worker)
        return;
    // The base feature that carries the mesh is represented by this feature in the timeline, so
    // the two appear as one step.
    if (const auto& baseFeature = worker->getCreatedMeshBaseFeature())
        baseFeature->setTimelineRepresentation(this, false);
    const Zo::StrongRef<Zo::Managed::ManagedEntity> body = worker->getCreatedMeshBody();
    Zo::Status scratch;
    // Without a created body there is nothing to refer to, so the model is not even looked up and
    // an existing body reference stays.
    const Zo::StrongRef<VolFieldModel> model = body ? getVolFieldModel(scratch) : nullptr;
    if (!model || scratch.isError())
        return;
    // The model's path is cut back to its nearest component, which serves as the context. Pushing
    // the body's parent and then the body gives a path to the new body in the same occurrence as
    // the model.
    Zo::ObjectPath context = model->getModelObjectPath();
    context.pop_to(context.nearest<Za::BrevantComponent>());
    Zo::ObjectPath bodyPath = context;
    bodyPath.push(body->parent());
    bodyPath.push(body.get());
    bodyPath.setLeafClientType(meshBodyClientType);
    // The old reference is removed only now that the new path is ready, so each early return above
    // leaves it in place.
    removeModelDataRef(m_createdMeshBodyRef);
    m_createdMeshBodyRef = Za::ET::ModelDataRef::make(this, context, bodyPath);
}

// The two messages separate a feature that holds no body reference from one whose reference no
// longer leads to a body.
Zo::ObjectPath DcVolFieldModelToMesh::getCreatedMeshBodyPath(Zo::Status& status) const {
    if (!m_createdMeshBodyRef) {
        status.addError(L"Lost created mesh body reference.");
        return {};
    }
    Zo::ObjectPath path = targetOf(m_createdMeshBodyRef);
    if (path.empty())
        status.addError(L"Failed to find created mesh body path.");
    return path;
}

void DcVolFieldModelToMesh::getPredecessors(Za::DesignCapture::DcDependencies& dependencies) const {
    DcVolFieldWorkerBase::getPredecessors(dependencies);
    dependencies.add(m_paramElementSize.get(), eDcDependencyInput);
}

void DcVolFieldModelToMesh::getSuccessors(Za::DesignCapture::DcDependencies& dependencies) const {
    DcVolFieldWorkerBase::getSuccessors(dependencies);
    // The represented features can include this one, which is skipped so that the feature does not
    // become its own successor.
    for (Za::DesignCapture::DcFeature* represented : getOrderedFeaturesForRepresentedMembers())
        if (represented != this)
            dependencies.add(represented, eDcDependencyInput);
}

// The set depends on the version asked for. Version 0 has the resolution alone, version 1 adds the
// two small-mesh members, and version 2 drops the resolution for the element size. A version above
// the current one gets no members.
void DcVolFieldModelToMesh::initializeMemberSet(unsigned version, Zo::MemberSet* set) {
    if (version > kType.version)
        return;
    addMember(set, "ownedVFModel", m_ownedVFModel);
    addMember(set, "createdMeshBodyRef", m_createdMeshBodyRef);
    addMember(set, "bAdvancedMethod", m_bAdvancedMethod);
    addMember(set, "bRemoveModel", m_bRemoveModel);
    addMember(set, "bDeferCompute", m_bDeferCompute);
    // Versions 0 and 1 stored cells along an edge where the element size is now; version 0 had no small meshes.
    if (version < 2)
        addMember(set, "paramResolution", m_paramResolution);
    if (version >= 1) {
        addMember(set, "bRemoveSmallMeshes", m_bRemoveSmallMeshes);
        addMember(set, "paramSmallMeshThreshold", m_paramSmallMeshThreshold);
    }
    if (version >= 2)
        addMember(set, "paramElementSize", m_paramElementSize);
}

void DcVolFieldModelToMesh::onPostMigrate() {
    // Read before the base call, so that the steps below are chosen by the version the feature had
    // on entry.
    const unsigned from = version();
    Persisted::onPostMigrate();
    if (from >= kType.version)
        return;
    Zo::Asset* asset = this->asset();
    if (!asset)
        return;
    // A version 0 feature is queued for both steps, a version 1 feature only for the second.
    if (from == 0)
        asset->queueForMigrator(toVersion1Migrator, this);
    asset->queueForMigrator(toVersion2Migrator, this);
}

void DcVolFieldModelToMesh::MigrateToVersion1() {
    // A threshold that is already there is kept, so running the step twice changes nothing.
    if (!m_paramSmallMeshThreshold)
        m_paramSmallMeshThreshold = DcHelpers::makeParameter(*this, 0.02, L"Small Mesh Threshold", eDcUnitless);
}

// Works out an element size that gives about the same grid as the old resolution, from the model's
// bounds. An existing element size is left as it is.
void DcVolFieldModelToMesh::MigrateToVersion2(Zo::Parameters::ParameterValue<int> resolution) {
    if (m_paramElementSize)
        return;
    // Without a resolution there is no size to recover: 0, which the worker replaces by its smallest with a warning.
    if (resolution.value() <= 0) {
        m_paramElementSize = DcHelpers::makeParameter(*this, 0.0, L"Element Size", eDcUnitLength);
        return;
    }
    Zo::Status scratch;
    const Zo::StrongRef<VolFieldModel> model = getVolFieldModel(scratch);
    // Stands in for the bounds, as a cube of side 20, when the model or its volume cannot be
    // reached.
    orusdk::OruBBox<double> box{0, 0, 0, 20, 20, 20};
    if (scratch.isOk() && model && model->getOruVolume())
        box = model->getOruVolume()->get_bounds();
    if (m_bAdvancedMethod) {
        // The advanced method's box is larger by a hundredth of its diagonal on each side. For the
        // cube of side 20, the diagonal is about 34.64, so each side moves by about 0.346 and the
        // extent becomes about 20.69. The factor goes through float, which makes it slightly
        // different from the double 0.01.
        const double grow = double(0.01f) * oru::length(box.extents());
        box = {box.minP() - oru::Vec3d{grow, grow, grow}, box.maxP() + oru::Vec3d{grow, grow, grow}};
    }
    const oru::Vec3d extents = box.extents();
    // A flat axis counts as 1, so that the volume is not zero and the division below stays finite.
    // A box of 10 by 10 by 0 gives a volume of 100.
    const auto counted = [](double extent) { return extent > 0 ? extent : 1.0; };
    const float volume = float(counted(extents[1]) * counted(extents[0]) * counted(extents[2]));
    // Cells per unit of length: the resolution divided by the side of a cube of equal volume. A
    // box of 10 by 20 by 40 has volume 8000, so a resolution of 100 gives 100 / 20 = 5.
    const double scale = std::pow(1.0 / volume, 0.3333333333333333) * resolution.value();
    double lower = 0, upper = std::numeric_limits<double>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // With scale 5, that box gets 50, 100 and 200 cells. A thin axis is raised to two cells,
        // which also keeps the division below from being by zero.
        const int cells = std::max(2, int(std::round(scale * extents[axis])));
        // The bounds close in over the three axes. In the example, lower ends at 40 / 201, about
        // 0.1990, and upper at 0.2, so the stored size is about 0.1995.
        lower = std::max(lower, extents[axis] / (cells + 1));
        upper = std::min(upper, extents[axis] / cells);
    }
    // Every size between the bounds gives each axis its old number of cells; the middle one is kept.
    m_paramElementSize = DcHelpers::makeParameter(*this, (lower + upper) / 2, L"Element Size", eDcUnitLength);
}

} // namespace ZaVF::DesignCapture

namespace ZaVF::DesignCapture {
namespace {

/// Brings the queued features of an older design up by one step of the feature's versions.
template <void (*upgrade)(DcVolFieldModelToMesh&)>
class ModelToMeshMigrator final : public Zo::AssetMigrator {
public:
    // Entities of another type in the queue are passed over without an error.
    void migrate(Zo::Asset&, std::vector<Zo::StrongRef<Zo::Entity>> queued, Zo::Status&) override {
        for (const Zo::StrongRef<Zo::Entity>& entity : queued)
            if (auto* feature = dynamic_cast<DcVolFieldModelToMesh*>(entity.get()))
                upgrade(*feature);
    }
};

// A free function with this signature is needed as the template argument of the migrator; it only
// forwards to the member.
void toVersion1(DcVolFieldModelToMesh& feature) {
    feature.MigrateToVersion1();
}
// The stored resolution is read here and passed by value, which lets the upgrade work from the
// number alone.
void toVersion2(DcVolFieldModelToMesh& feature) {
    feature.MigrateToVersion2(feature.storedResolution());
}

// These objects register their factories while static initialization runs. The names must be the
// same ones that onPostMigrate queues features under, or the queued features would find no
// migrator.
const Zo::AssetMigratorRegister version1(DcVolFieldModelToMesh::toVersion1Migrator,
                                         [] { return std::make_unique<ModelToMeshMigrator<toVersion1>>(); });
const Zo::AssetMigratorRegister version2(DcVolFieldModelToMesh::toVersion2Migrator,
                                         [] { return std::make_unique<ModelToMeshMigrator<toVersion2>>(); });

} // namespace
} // namespace ZaVF::DesignCapture
