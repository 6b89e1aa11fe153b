/*
 * Holds a feature's input as two stored stacks of passive references and keeps one subscription on
 * the observed entity of the target. Creation, loading and data changes all lead to observeTarget,
 * which moves the subscription when the observed entity differs. A geometry or transform change of
 * that entity comes back through the nested observer, which notes a change on the reference.
 * Readers get paths rebuilt from the stacks at each call.
 */
#include "Platform/Host/Timeline/ModelDataRef.h"

#include "Platform/Host/DataModel/DataModelCallback.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/DcFeature.h"
#include "Platform/Host/Timeline/OccurrenceDataRef.h"

#include <algorithm>

namespace Za::ET {
namespace {

/// References read from a file follow their targets once every entity has its members.
class FollowTargetsOnLoad : public Zo::DataModelCallback {
public:
    // The subscription is not stored, so it has to be made again after a load.
    void onPostSegmentLoad(Zo::Entity* entity) override {
        if (auto* reference = dynamic_cast<ModelDataRef*>(entity))
            reference->observeTarget();
    }
};

FollowTargetsOnLoad followTargetsOnLoad;
// The comma expression runs both registrations as this constant is initialised and then yields
// true. The callback object stands above it because objects in one file are constructed from top
// to bottom.
const bool installed = (ModelDataRef::s_metaType()->dataModelCallback(&followTargetsOnLoad),
                        OccurrenceDataRef::s_metaType()->dataModelCallback(&followTargetsOnLoad), true);

} // namespace

Zo::StrongRef<ModelDataRef> ModelDataRef::make(DesignCapture::DcFeature* owner, const Zo::ObjectPath& contextPath,
                                               const Zo::ObjectPath& targetPath) {
    DesignCapture::DcDesignFragment* fragment = owner ? owner->designFragment() : nullptr;
    if (!fragment || !targetPath.leaf())
        return nullptr;
    Zo::StrongRef<ModelDataRef> reference = new ModelDataRef(fragment->nodes());
    reference->attach(owner, contextPath, targetPath);
    return reference;
}

// The paths have to be in the members before observeTarget runs, since observedEntity reads them.
void ModelDataRef::attach(DesignCapture::DcFeature* owner, const Zo::ObjectPath& contextPath,
                          const Zo::ObjectPath& targetPath) {
    m_context = contextPath.stack();
    m_target = targetPath.stack();
    m_targetClientType = targetPath.leafClientType();
    m_targetQualified = targetPath.isQualifiedAndPoppable();
    m_targetQualifier = targetPath.leafQualifier();
    postCreation();
    addParentFeature(owner);
    observeTarget();
}

Zo::Entity* ModelDataRef::observedEntity() const {
    return m_target.empty() ? nullptr : m_target.back().get();
}

bool ModelDataRef::getTargetObjectPath(Zo::ObjectPath& out) const {
    // One lost entity makes the whole path unusable: without this test a stack of three with a
    // dead middle would be loaded with a null in it. An empty stack passes the test, but its
    // loaded path is empty and the result is false.
    const bool whole = std::ranges::all_of(m_target, [](const auto& entity) { return entity.isNotNull(); });
    out = whole ? load(m_target) : Zo::ObjectPath();
    if (whole && !out.empty()) {
        out.setLeafClientType(m_targetClientType);
        // The qualifier is applied only if the original leaf was qualified; otherwise the stored
        // number has no use.
        if (m_targetQualified)
            out.setLeafQualifier(m_targetQualifier);
    }
    return !out.empty();
}

Zo::ObjectPath ModelDataRef::contextObjectPath() const {
    return load(m_context);
}

void ModelDataRef::observeTarget() {
    Zo::Entity* target = observedEntity();
    // Makes repeated calls harmless: without it the same observer would be subscribed again at
    // each data change.
    if (target == m_observed.get())
        return;
    if (m_observed)
        m_observed->unsubscribe(&m_observer);
    // Remembered so that a later call can unsubscribe from the right entity, even when the stack
    // already names another.
    m_observed = target;
    if (target)
        target->subscribe(&m_observer);
}

void ModelDataRef::onPostChange(unsigned transact, unsigned types, Zo::DataChange* details) {
    // A change may have replaced the stored target, so the subscription is brought up to date
    // before the base class handles the change.
    observeTarget();
    DcData::onPostChange(transact, types, details);
}

void ModelDataRef::TargetObserver::onObservedEntityPostChange(Zo::StrongRef<Zo::Entity> /*entity*/, unsigned transact,
                                                              unsigned types, Zo::DataChange* /*details*/) {
    using Zo::DataChange;
    // Changes made by undo or redo do not mark the reference, nor do those that touch neither
    // geometry nor transform.
    if (DataChange::test(transact, DataChange::eUndoRedo) ||
        !DataChange::test(types, DataChange::eGeometry | DataChange::eTransform))
        return;
    m_reference.noteChange();
}

Zo::ObjectPath ModelDataRef::load(const std::vector<Zo::PassiveRef<Zo::Entity>>& stack) {
    Zo::ObjectPath path;
    for (const auto& entity : stack)
        path.push(entity.get());
    return path;
}

void ModelDataRef::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "context", m_context);
    addMember(set, "target", m_target);
    addMember(set, "targetClientType", m_targetClientType);
    addMember(set, "targetQualified", m_targetQualified);
    addMember(set, "targetQualifier", m_targetQualifier);
}

} // namespace Za::ET
