/*
 * Ties a timeline feature to a boundary body and the volumetric model on it, and works out from
 * them which earlier features it depends on and which later ones it invalidates. Two persistent
 * references give the body and the model as paths; two caches keep the objects last resolved from
 * them. Invalidation and the search for solid-body predecessors go by the caches, so these are
 * refreshed after loading and at the start of every roll, and set whenever a reference is made
 * anew. Rolling wraps the derived feature's own work around that of the host's base class.
 */
#include "VolField/DesignCapture/DcVolFieldBase.h"

#include "Platform/Geometry/RkGeMatrix3d.h"
#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/DataModel/DataModelCallback.h"
#include "Platform/Host/Timeline/DcDependencies.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "VolField/DesignCapture/DcHelpers.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/Selection/VolFieldLogicalSelections.h"

#include <algorithm>

namespace ZaVF::DesignCapture {
namespace {

using Za::DesignCapture::DcDependencies;
using Za::DesignCapture::DcFeature;
using Za::DesignCapture::eDcDependencyInput;
using Za::DesignCapture::eDcDependencySequence;
using Za::DesignCapture::eDcDependencySequenceOnObjectLife;

/// Features read from a file resolve their references only once every entity of the design is there.
class RefreshCachesOnLoad final : public Zo::DataModelCallback {
public:
    void onPostSegmentLoad(Zo::Entity* entity) override {
        // Only subscribes; the caches are filled later, in `assetFullyInitialized`.
        if (auto* feature = dynamic_cast<DcVolFieldBase*>(entity))
            Zo::AssetEventSource::get()->subscribe(feature);
    }
};

RefreshCachesOnLoad refreshCachesOnLoad;
// Runs at load for its side effect. The callback is registered by address, so it must be a static
// object and stand above this line to be constructed first.
const bool installed = (DcVolFieldBase::s_metaType()->dataModelCallback(&refreshCachesOnLoad), true);

/// The features of the fragment in creation order, as volumetric features; null for the others and the gone.
std::vector<DcVolFieldBase*> volumetricFeatures(const Za::DesignCapture::DcDesignFragment* fragment) {
    std::vector<DcVolFieldBase*> features;
    if (fragment)
        for (const auto& feature : fragment->creationOrderFeatures().getAll())
            features.push_back(dynamic_cast<DcVolFieldBase*>(feature.get()));
    // Nulls stay in the list, so every walk over it must test an entry before using it. Without a
    // fragment the list is empty and the walks find nothing.
    return features;
}

} // namespace

void ModelStates::keepBefore(VolFieldModel& model) {
    // The body may have moved or changed since the model last read it.
    model.updateBoundaryBodyOruRef(RkGeMatrix3d::kIdentity, Zo::DataChange::eRecorded);
    // Taken after the refresh, so that the state belongs to the body as it is now. An older
    // `after` would no longer follow from it and is dropped.
    before = model.getORUContextPersistedState();
    after.clear();
}

bool ModelStates::restoreBefore(VolFieldModel& model) {
    // Saved first, because the next call replaces the context it is read from. It is kept even if
    // that call fails.
    after = model.getORUContextPersistedState();
    return model.createORUContextFromPersistedState(before, true);
}

Zo::ObjectPath DcVolFieldBase::targetOf(const Zo::StrongRef<Za::ET::ModelDataRef>& reference) {
    Zo::ObjectPath path;
    if (reference)
        reference->getTargetObjectPath(path);
    return path;
}

bool DcVolFieldBase::putModelBack(Za::BrevantComponent* component, const Zo::StrongRef<VolFieldModel>& model,
                                  const FailureReport& report) {
    if (!component) {
        report.fail(L"Failed to find component.");
        return false;
    }
    const Zo::StrongRef<VolFieldModelsRoot> root = VolFieldModelsRoot::ensure(component);
    if (!root) {
        report.fail(L"Failed to create parent models.");
        return false;
    }
    // The count is the test of whether `addChild` worked: with 2 models before, anything but 3
    // afterwards is reported as a failure.
    const unsigned count = root->getVolFieldModelCount();
    root->addChild(model);
    if (root->getVolFieldModelCount() == count + 1) {
        // Back in the design, the model reads its body afresh and is drawn again.
        model->updateBoundaryBodyOruRef(RkGeMatrix3d::kIdentity, Zo::DataChange::eRecorded);
        model->induceRedraw();
        return true;
    }
    report.fail(L"Failed to restore model.");
    return false;
}

Zo::ObjectPath DcVolFieldBase::getVolFieldModelPath(Zo::Status& status) const {
    if (!m_volModelRef) {
        status.addError(L"Lost volumetric model reference.");
        return {};
    }
    Zo::ObjectPath path = targetOf(m_volModelRef);
    if (path.empty())
        status.addError(L"Failed to find volumetric model path.");
    return path;
}

// A model the feature owns is returned without a look at the reference or the status. Otherwise a
// status that already carries an error yields null even if the path resolves, so a status used for
// an earlier lookup must be cleared first.
Zo::StrongRef<VolFieldModel> DcVolFieldBase::getVolFieldModel(Zo::Status& status) const {
    if (Zo::StrongRef<VolFieldModel> owned = getOwnedVolFieldModel())
        return owned;
    const Zo::ObjectPath path = getVolFieldModelPath(status);
    if (path.empty() || status.isError())
        return nullptr;
    if (auto* model = dynamic_cast<VolFieldModel*>(path.leaf()))
        return model;
    status.addError(L"Failed to find volumetric model.");
    return nullptr;
}

// A leaf that is not a managed entity gives null with no error added, so callers have to test the
// pointer and not just the status.
Zo::Managed::ManagedEntity* DcVolFieldBase::getBoundaryBody(Zo::Status& status) const {
    if (!m_boundaryBodyRef) {
        status.addError(L"Cannot find boundary body reference");
        return nullptr;
    }
    const Zo::ObjectPath path = targetOf(m_boundaryBodyRef);
    if (path.empty()) {
        status.addError(L"Cannot get boundary body path");
        return nullptr;
    }
    return dynamic_cast<Zo::Managed::ManagedEntity*>(path.leaf());
}

// The cache is asked only when the model cannot be resolved, for instance while it is out of the
// design. A null `model` matches in neither case.
bool DcVolFieldBase::hasSameVolFieldModel(const Zo::StrongRef<VolFieldModel>& model) const {
    Zo::Status scratch;
    if (const Zo::StrongRef<VolFieldModel> own = getVolFieldModel(scratch))
        return own == model;
    return m_modelCache && m_modelCache.get() == model.get();
}

// An empty path clears the cache but leaves the old reference in place; otherwise the old
// reference is removed before the new one is made.
bool DcVolFieldBase::initBoundaryBodyRef(const Zo::ObjectPath& bodyPath) {
    m_bodyCache = nullptr;
    if (bodyPath.empty())
        return false;
    removeModelDataRef(m_boundaryBodyRef);
    Zo::ObjectPath context = bodyPath;
    context.pop_to(bodyPath.nearest<Za::BrevantComponent>());
    m_boundaryBodyRef = Za::ET::ModelDataRef::make(this, context, bodyPath);
    m_bodyCache = dynamic_cast<Zo::Managed::ManagedEntity*>(bodyPath.leaf());
    return bool(m_boundaryBodyRef);
}

// Unlike `initBoundaryBodyRef`, this drops the old reference before it looks at the argument: a
// null model leaves the feature with no model reference.
bool DcVolFieldBase::initVolumetricModelRef(const Zo::StrongRef<VolFieldModel>& model) {
    removeModelDataRef(m_volModelRef);
    m_modelCache = nullptr;
    if (!model)
        return false;
    m_volModelRef =
        Za::ET::ModelDataRef::make(this, model->getParentComponentObjectPath(), model->getModelObjectPath());
    m_modelCache = model.get();
    return bool(m_volModelRef);
}

void DcVolFieldBase::removeModelDataRef(Zo::StrongRef<Za::ET::ModelDataRef>& reference) const {
    DcHelpers::removeNode(reference, "ZaVF::DesignCapture::DcVolFieldBase::removeModelDataRef");
}

void DcVolFieldBase::updatePredecessorCache() {
    Zo::Status scratch;
    m_bodyCache = getBoundaryBody(scratch);
    // An error left by the body lookup would make `getVolFieldModel` return null.
    scratch.clear();
    m_modelCache = getVolFieldModel(scratch).get();
}

// Moves the reference to the model now on the body if the old one no longer resolves or its group
// has let it go. If the body has no model either, the old reference stays.
void DcVolFieldBase::followModelOfBody() {
    Zo::Status scratch;
    const Zo::ObjectPath path = getVolFieldModelPath(scratch);
    if (!path.empty() && !DcHelpers::isOutOfItsGroup(path))
        return;
    scratch.clear();
    const Zo::Managed::ManagedEntity* body = getBoundaryBody(scratch);
    if (const Zo::StrongRef<VolFieldModel> model = body ? VolFieldModel::getVolFieldModelForBody(body) : nullptr)
        initVolumetricModelRef(model);
}

template <class Matches>
void DcVolFieldBase::invalidateLaterFeatures(Matches matches) {
    // The list is in creation order, so what comes after this feature's own entry is later in the
    // timeline.
    bool after = false;
    for (DcVolFieldBase* feature : volumetricFeatures(designFragment())) {
        if (feature == this)
            after = true;
        else if (after && feature && matches(*feature))
            feature->invalidate();
    }
}

void DcVolFieldBase::invalidateDownstreamFeaturesForModel() {
    // Without this test two empty caches would compare equal, and later features that have no
    // model would be invalidated as well.
    if (m_modelCache)
        invalidateLaterFeatures([&](const DcVolFieldBase& other) { return other.m_modelCache == m_modelCache; });
}

void DcVolFieldBase::invalidateDownstreamFeaturesForBoundaryBody() {
    // Guards against two empty caches, as for the model.
    if (m_bodyCache)
        invalidateLaterFeatures([&](const DcVolFieldBase& other) { return other.m_bodyCache == m_bodyCache; });
}

void DcVolFieldBase::getPredecessors(DcDependencies& dependencies) const {
    // A creator's model is its result; as an input it would make the feature depend on itself.
    if (!createsVolFieldModel())
        dependencies.add(m_volModelRef.get(), eDcDependencyInput);
    dependencies.add(m_boundaryBodyRef.get(), eDcDependencyInput);
    addVolFieldPredecessors(dependencies);
    addNonVolumetricPredecessorsForBoundaryBody(dependencies);
}

void DcVolFieldBase::addNonVolumetricPredecessorsForBoundaryBody(DcDependencies& dependencies) const {
    const Za::DesignCapture::DcDesignFragment* fragment = designFragment();
    if (!fragment)
        return;
    const auto& features = fragment->creationOrderFeatures().getAll();
    // Nearest first, as the other walks go.
    auto self = std::ranges::find(features, this, &Zo::PassiveRef<DcFeature>::get);
    // The step back comes before the read, so the feature never meets itself. If the list lacks
    // it, the walk starts at the end and takes all features as earlier.
    while (self != features.begin())
        if (DcFeature* feature = (--self)->get(); feature && isABrepSuccessor(*feature))
            dependencies.add(feature, Za::DesignCapture::eDcDependencyBrepSequence);
}

bool DcVolFieldBase::isABrepSuccessor(DcFeature& feature) const {
    // An empty cache means no such predecessors at all, so the cache must be current before
    // dependencies are collected.
    if (!m_bodyCache || !feature.needJVNModelTransaction())
        return false;
    std::vector<Zo::ObjectPath> paths;
    feature.getEntityObjectPaths({}, paths);
    return std::ranges::any_of(paths, [&](const Zo::ObjectPath& path) { return path.leaf() == m_bodyCache.get(); });
}

void DcVolFieldBase::addVolFieldPredecessors(DcDependencies& dependencies) const {
    if (createsVolFieldModel()) {
        // It starts over on the body from whatever the nearest creator or remover left.
        predecessorHelper(dependencies, {.stopAtFirst = true,
                                         .bySameBody = true,
                                         .acceptCreators = true,
                                         .acceptRemovers = true,
                                         .type = eDcDependencySequenceOnObjectLife});
    } else if (removesVolFieldModel()) {
        // A remover needs the nearest creator on its body as input. It also comes after all
        // earlier removers on that body and after every earlier feature on its model, whatever
        // that one does.
        predecessorHelper(
            dependencies,
            {.stopAtFirst = true, .bySameBody = true, .acceptCreators = true, .type = eDcDependencyInput});
        predecessorHelper(dependencies, {.bySameBody = true, .acceptRemovers = true, .type = eDcDependencySequence});
        predecessorHelper(dependencies, {.bySameModel = true, .type = eDcDependencySequenceOnObjectLife});
    } else {
        // Any other feature follows all earlier ones on its model or body. The nearest creator
        // among them is added again, as an input, and so is each creator of the model type that
        // this feature modifies.
        predecessorHelper(dependencies, {.bySameModel = true, .bySameBody = true, .type = eDcDependencySequence});
        predecessorHelper(dependencies, {.stopAtFirst = true,
                                         .bySameModel = true,
                                         .bySameBody = true,
                                         .acceptCreators = true,
                                         .type = eDcDependencyInput});
        predecessorHelper(dependencies, {.byModifiedType = true, .type = eDcDependencyInput});
    }
}

// Goes from the newest feature to the oldest and starts taking entries once it has passed itself.
// Take creators A and B, an edit C and this feature, in that order on one body: a walk for
// creators that stops at the first skips C, adds B and never reaches A.
void DcVolFieldBase::predecessorHelper(DcDependencies& dependencies, const Walk& walk) const {
    const std::vector<DcVolFieldBase*> features = volumetricFeatures(designFragment());
    bool before = false;
    for (auto at = features.rbegin(); at != features.rend(); ++at) {
        const DcVolFieldBase* other = *at;
        if (other == this) {
            before = true;
            continue;
        }
        if (!before || !other)
            continue;
        // With neither kind asked for, features of every kind pass.
        const bool anyKind = !walk.acceptCreators && !walk.acceptRemovers;
        const bool kind = anyKind || (walk.acceptCreators && other->createsVolFieldModel()) ||
                          (walk.acceptRemovers && other->removesVolFieldModel());
        // The relations are alternatives: one that holds is enough. The test for `None` keeps a
        // feature that modifies no type from matching others that report `None` as the type they
        // create.
        const bool related =
            (walk.bySameModel && isOnSameModel(*other)) || (walk.bySameBody && isOnSameBody(*other)) ||
            (walk.byModifiedType && isOnSameModel(*other) && modifiesModelType() != VolFieldModelType::None &&
             modifiesModelType() == other->createsModelType());
        if (!kind || !related)
            continue;
        dependencies.add(const_cast<DcVolFieldBase*>(other), walk.type);
        if (walk.stopAtFirst)
            return;
    }
}

void DcVolFieldBase::getEntityObjectPaths(const Zo::ObjectPath& path, std::vector<Zo::ObjectPath>& out) {
    DcFeature::getEntityObjectPaths(path, out);
    for (const auto& [reference, name] :
         {std::pair{&m_boundaryBodyRef, "m_boundaryBodyRef"}, std::pair{&m_volModelRef, "m_volModelRef"}}) {
        // A missing reference is reported under its member name, and the loop goes on so that the
        // other path is still delivered. A reference that merely does not resolve is left out
        // without a report.
        if (!*reference) {
            Zo::bugAlertInternal(name, "ZaVF::DesignCapture::DcVolFieldBase::getEntityObjectPaths");
            continue;
        }
        if (Zo::ObjectPath target = targetOf(*reference); !target.empty())
            out.push_back(std::move(target));
    }
}

void DcVolFieldBase::roll(Zo::Status& status, Za::DcServer::DcRollContext& context) {
    updatePredecessorCache();
    // Such a feature has no work of its own to undo or redo, so only the base class rolls. The
    // caches are refreshed even then, because other features compare theirs with them.
    if (suppressed() || computeStatus() == Za::DcServer::eDcComputeNotComputed)
        return DcFeature::roll(status, context);
    // The two directions mirror each other: going back, the feature's own work is undone before
    // the base class rolls; going forward, it is redone after it.
    if (context.backwards) {
        rollBackwards(status, context);
        DcFeature::roll(status, context);
    } else {
        DcFeature::roll(status, context);
        rollForwards(status, context);
    }
}

void DcVolFieldBase::assetFullyInitialized(Zo::AssetEvent* /*event*/) {
    updatePredecessorCache();
}

Zo::StrongRef<Zo::LogicalSelection> DcVolFieldBase::onCreateLogicalSelection(const Zo::ObjectPath& path) {
    return VolFieldDcFeatureSelection::make(path);
}

// The caches are not registered as members, so they have to be resolved again from these two
// references after a load.
void DcVolFieldBase::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "volModelRef", m_volModelRef);
    addMember(set, "boundaryBodyRef", m_boundaryBodyRef);
}

} // namespace ZaVF::DesignCapture
