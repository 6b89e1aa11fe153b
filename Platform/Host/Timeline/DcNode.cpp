/*
 * Ties a node to its fragment through the parent chain and passes its changes on for recompute.
 * The chain runs from node to node list, fragment and component, and a lookup gives null where a
 * link is absent or of another type.
 */
#include "Platform/Host/Timeline/DcNode.h"

#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"
#include "Platform/Host/Timeline/DcDependencies.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"

namespace Za::DesignCapture {

DcNode::DcNode(Zo::PassiveRef<Zo::Entity> nodes) : Persisted(nodes.get()) {}

DcDesignFragment* DcNode::designFragment() const {
    const auto* nodes = dynamic_cast<const Zo::Managed::ManagedEntity*>(parent());
    return nodes ? dynamic_cast<DcDesignFragment*>(nodes->parent()) : nullptr;
}

BrevantComponent* DcNode::brevantComponent() const {
    const DcDesignFragment* fragment = designFragment();
    return fragment ? dynamic_cast<BrevantComponent*>(fragment->parent()) : nullptr;
}

// The flag is set even without a fragment; only the scheduling needs one.
void DcNode::markEdited() {
    m_edited = true;
    if (DcDesignFragment* fragment = designFragment())
        fragment->scheduleRecompute();
}

void DcNode::getPredecessors(DcDependencies& /*dependencies*/) const {}

void DcNode::getSuccessors(DcDependencies& /*dependencies*/) const {}

void DcNode::onPostCreation() {
    if (auto* nodes = dynamic_cast<Zo::Managed::ManagedGroupEntity*>(parent()))
        nodes->addChild(Zo::StrongRef<Zo::Managed::ManagedEntity>(this));
}

void DcNode::onPostChange(unsigned transact, unsigned /*types*/, Zo::DataChange* /*details*/) {
    // Undo and redo changes stop here, so they never reach the fragment's noteChanged.
    if (!Zo::DataChange::test(transact, Zo::DataChange::eUndoRedo))
        noteChange();
}

void DcNode::noteChange() {
    if (DcDesignFragment* fragment = designFragment())
        fragment->noteChanged(*this);
}

void DcNode::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    // Persisted because features beyond the timeline's end can stay marked after a run, until they
    // come forward and compute.
    addMember(set, "edited", m_edited);
}

} // namespace Za::DesignCapture
