/*
 * Keeps the ordered feature list and the position of its end, and decides when the timeline runs.
 * Edits mark nodes and set a pending flag; the reply to a change notice then runs the timeline up
 * to the end, one round later. New features take one of three ways: into the waiting list, before
 * the feature that is computing, or at the end. Code here relies on `indexOf` giving the list's
 * size for a feature that is not in it.
 */
#include "Platform/Host/Timeline/DcDesignFragment.h"

#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/Timeline/DcData.h"
#include "Platform/Host/Timeline/DcFeature.h"

#include <algorithm>
#include <utility>

namespace Za::DesignCapture {

Zo::StrongRef<DcDesignFragment> DcDesignFragment::make(Zo::Entity* owner) {
    Zo::StrongRef<DcDesignFragment> fragment = new DcDesignFragment(owner);
    fragment->m_nodes = Zo::Managed::ManagedGroupEntity::make(fragment->segment());
    fragment->m_nodes->setParent(fragment.get());
    return fragment;
}

DcDesignFragment::DcDesignFragment(Zo::Entity* owner) : Persisted(owner) {
    subscribeToTransactions();
}

DcDesignFragment::DcDesignFragment(Zo::Segment* segment, Zo::EntityId id) : Persisted(segment, id) {
    subscribeToTransactions();
}

DcDesignFragment::~DcDesignFragment() = default;

void DcDesignFragment::subscribeToTransactions() {
    if (segment() && segment()->asset())
        segment()->asset()->transactionEvents().subscribe(&m_transactionEnd);
}

// What was settled counts for one transaction: in the next, a change to the same node is judged
// anew.
void DcDesignFragment::TransactionEnd::onTransaction(Zo::TransactionEvent* /*event*/) {
    m_fragment.m_settled.clear();
    m_fragment.m_deferred = false;
}

void DcDesignFragment::removeNode(DcNode* node) {
    if (!node)
        return;
    // Keeps the node alive until it has left both the timeline and the node list.
    const Zo::StrongRef<DcNode> held(node);
    if (auto* feature = dynamic_cast<DcFeature*>(node)) {
        const std::size_t index = indexOf(*feature);
        if (index < m_features.m_all.size()) {
            m_features.m_all.erase(m_features.m_all.begin() + static_cast<std::ptrdiff_t>(index));
            // Keeps the end between the same features. With the end at 3, removing place 1 moves
            // it to 2, while removing place 4 leaves it.
            if (index < m_end)
                --m_end;
        }
    }
    m_nodes->removeChild(node);
}

// Changes made during a run are the timeline's own, and marking them would ask for another run.
void DcDesignFragment::noteChanged(DcNode& node) {
    if (!m_running && !isAsSettled(node))
        node.markEdited();
}

void DcDesignFragment::scheduleRecompute() {
    m_recomputePending = true;
    if (!m_running) {
        // Told of this change before the transaction ends, the fragment runs then (`onPostChange`).
        const Zo::EntityChange change(this);
    }
}

void DcDesignFragment::onPostChange(unsigned transact, unsigned /*types*/, Zo::DataChange* /*details*/) {
    if (Zo::DataChange::test(transact, Zo::DataChange::eUndoRedo) || !m_recomputePending)
        return;
    // The migrator computes its own features, in the order that it makes them; opening a design computes none.
    const Zo::Asset* asset = segment() ? segment()->asset() : nullptr;
    if (asset && (asset->isMigrating() || asset->isOpening()))
        return;
    // The first reply finds the flag false, sets it and announces another change; the second finds
    // it true and goes on to compute.
    if (!std::exchange(m_deferred, true)) {
        const Zo::EntityChange change(this);
        return;
    }
    m_deferred = false;
    recompute();
}

// Does nothing for a feature already listed, so a repeated call is harmless. Holding is tested
// before computing, so a held feature waits even when a compute makes it.
void DcDesignFragment::insertAtEnd(DcFeature& feature) {
    if (indexOf(feature) < m_features.m_all.size())
        return;
    if (m_holding) {
        m_waiting.emplace_back(&feature);
        return;
    }
    if (m_computing) {
        // What the compute made is in the design already: the feature stands as computed.
        m_features.m_all.insert(m_features.m_all.begin() + static_cast<std::ptrdiff_t>(indexOf(*m_computing)),
                                &feature);
        feature.m_rolledBack = false;
        feature.m_computeStatus = DcServer::eDcComputeOk;
        m_touchedNow.emplace_back(&feature);
        return;
    }
    // With A, B, C and the end at 2, a new X gives A, B, X, C and the end at 3: C stays rolled
    // back, and X falls within the range that the next run computes.
    m_features.m_all.insert(m_features.m_all.begin() + m_end, &feature);
    ++m_end;
    feature.markEdited();
}

void DcDesignFragment::moveTimelineEnd(std::size_t end) {
    run(std::min(end, m_features.m_all.size()));
}

void DcDesignFragment::suppress(DcFeature& feature, bool suppressed) {
    if (feature.m_suppressed == suppressed)
        return;
    // Rolled back with the flag it was rolled forward with, so that it takes away what it built.
    rollBackFrom(firstIndexWithRepresented(feature));
    feature.m_suppressed = suppressed;
    feature.markEdited();
}

// A feature shown as part of another can stand before it: with a base feature at 3 and its owner
// at 4, rolling back has to start at 3. One that is not in the timeline counts as the list's size
// and does not lower the result.
std::size_t DcDesignFragment::firstIndexWithRepresented(const DcFeature& feature) const {
    std::size_t first = indexOf(feature);
    for (const DcFeature* represented : feature.getOrderedFeaturesForRepresentedMembers())
        first = std::min(first, indexOf(*represented));
    return first;
}

void DcDesignFragment::recompute() {
    // Cleared before the run, so that a request raised during it is not wiped out.
    m_recomputePending = false;
    run(m_end);
}

void DcDesignFragment::holdNewFeatures() {
    m_holding = true;
}

void DcDesignFragment::admit(const std::vector<Zo::StrongRef<DcFeature>>& features) {
    // Holding must end first, or `insertAtEnd` would put the features back into the waiting list.
    m_holding = false;
    const std::vector<Zo::StrongRef<DcFeature>> waiting = std::exchange(m_waiting, {});
    const auto isWaiting = [&](const DcFeature* feature) {
        return std::ranges::any_of(waiting, [&](const auto& each) { return each.get() == feature; });
    };
    for (const auto& feature : features)
        if (feature && isWaiting(feature.get()))
            insertAtEnd(*feature);
    // Membership in the timeline is the test, so this has to follow the insertions. The local list
    // still owns the features while they are removed.
    for (const auto& feature : waiting)
        if (indexOf(*feature) == m_features.m_all.size())
            removeWithOwnedData(*feature);
}

void DcDesignFragment::initializeMemberSet(unsigned /*version*/, Zo::MemberSet* set) {
    addMember(set, "nodes", m_nodes);
    addMember(set, "features", m_features.m_all);
    addMember(set, "end", m_end);
    addMember(set, "root", m_root);
}

} // namespace Za::DesignCapture
