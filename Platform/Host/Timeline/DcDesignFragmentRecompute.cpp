// The engine of the timeline: which features a change touches, and the rolls and computes that follow.
#include "Platform/Host/Base/Status.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/DataModel/MemberSet.h"
#include "Platform/Host/DataModel/MetaType.h"
#include "Platform/Host/Timeline/DcData.h"
#include "Platform/Host/Timeline/DcDependencies.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/DcFeature.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>

namespace Za::DesignCapture {
namespace {

using DcServer::eDcComputeFailed;
using DcServer::eDcComputeNotComputed;

/// Whether a node must compute again: it was edited, or it reads, directly or through data nodes, an edited node
/// or a feature that computed in this run. A node reads its predecessors, and the nodes that name it among their
/// successors, such as the data nodes that a feature owns.
class Marking {
public:
    Marking(const std::vector<Zo::StrongRef<Zo::Managed::ManagedEntity>>& nodes,
            const std::set<const DcFeature*>& computed)
        : m_computed(computed) {
        for (const auto& entity : nodes)
            if (const auto* node = dynamic_cast<const DcNode*>(entity.get())) {
                DcDependencies successors;
                node->getSuccessors(successors);
                for (const auto& [successor, type] : successors.entries())
                    if (successor)
                        m_readBy.emplace(successor.get(), node);
            }
    }

    bool touched(const DcNode& node) {
        std::set<const DcNode*> visiting;
        return touched(node, visiting);
    }

private:
    bool touched(const DcNode& node, std::set<const DcNode*>& visiting) {
        // A cycle adds nothing: each node on it is judged by the rest of its inputs.
        if (node.isEdited() || !visiting.insert(&node).second)
            return node.isEdited();
        DcDependencies predecessors;
        node.getPredecessors(predecessors);
        std::vector<const DcNode*> inputs;
        for (const auto& [predecessor, type] : predecessors.entries())
            inputs.push_back(predecessor.get());
        const auto [begin, end] = m_readBy.equal_range(&node);
        for (auto read = begin; read != end; ++read)
            inputs.push_back(read->second);
        return std::ranges::any_of(
            inputs, [&](const DcNode* input) { return input && input != &node && reads(*input, visiting); });
    }

    /// A feature counts by its compute in this run: one that did not compute left its result as it was.
    bool reads(const DcNode& input, std::set<const DcNode*>& visiting) {
        if (const auto* feature = dynamic_cast<const DcFeature*>(&input))
            return m_computed.contains(feature);
        return touched(input, visiting);
    }

    const std::set<const DcFeature*>& m_computed;
    std::multimap<const DcNode*, const DcNode*> m_readBy;
};

// The timeline runs as a transaction ends, where nothing would catch what a feature throws: it becomes the
// feature's error, and the timeline goes on.
template <class Action>
void guarded(Zo::Status& status, Action action) {
    try {
        action();
    } catch (const std::exception& failure) {
        status.addError(L"The feature failed: " + Zo::ToIString(failure.what()));
    }
}

template <class Action>
void forEachMember(const Zo::Entity& entity, Action action) {
    for (Zo::EntityMetaType* type : Zo::metaTypeChain(entity))
        for (const Zo::Member& member : type->memberSet(entity)->members())
            action(member);
}

bool hasNothingToUndo(const DcFeature& feature) {
    return feature.computeStatus() == eDcComputeNotComputed || feature.computeStatus() == eDcComputeFailed;
}

} // namespace

std::vector<DcFeature*> DcDesignFragment::liveFeatures() const {
    std::vector<DcFeature*> features;
    for (const auto& feature : m_features.m_all)
        if (feature)
            features.push_back(feature.get());
    return features;
}

std::size_t DcDesignFragment::indexOf(const DcFeature& feature) const {
    const auto found = std::ranges::find(m_features.m_all, &feature, &Zo::PassiveRef<DcFeature>::get);
    return static_cast<std::size_t>(found - m_features.m_all.begin());
}

void DcDesignFragment::settleTouched() {
    for (const auto& feature : std::exchange(m_touchedNow, {}))
        if (feature)
            settled(*feature);
}

void DcDesignFragment::settled(DcFeature& feature) {
    settledOne(feature);
    for (const auto& node : m_nodes->children())
        if (auto* data = dynamic_cast<DcData*>(node.get()))
            if (std::ranges::find(data->parentFeatures(), Zo::PassiveRef<DcFeature>(&feature)) !=
                data->parentFeatures().end())
                settledOne(*data);
}

void DcDesignFragment::settledOne(DcNode& node) {
    std::vector<Zo::CapturedValue> members;
    forEachMember(node, [&](const Zo::Member& member) { members.push_back(member.type->capture(member.in(node))); });
    const auto found = std::ranges::find(m_settled, &node, [](const Settled& settled) { return settled.node.get(); });
    if (found == m_settled.end())
        m_settled.push_back({&node, std::move(members)});
    else
        found->members = std::move(members);
}

bool DcDesignFragment::isAsSettled(const DcNode& node) const {
    const auto found = std::ranges::find(m_settled, &node, [](const Settled& settled) { return settled.node.get(); });
    if (found == m_settled.end())
        return false;
    std::size_t index = 0;
    bool same = true;
    forEachMember(node, [&](const Zo::Member& member) {
        same =
            same && index < found->members.size() && member.type->equals(member.in(node), found->members[index].get());
        ++index;
    });
    return same && index == found->members.size();
}

void DcDesignFragment::run(std::size_t end) {
    const bool wasRunning = std::exchange(m_running, true);
    // Features gone from the list (their entity destroyed) drop out here.
    std::erase_if(m_features.m_all, [](const Zo::PassiveRef<DcFeature>& feature) { return !feature; });
    const std::vector<DcFeature*> features = liveFeatures();
    end = std::min(end, features.size());
    std::set<const DcFeature*> computed;
    Marking marking(m_nodes->children(), computed);

    // A failed feature in place stays as it is until something touches it.
    std::size_t first = 0;
    while (first < end && !features[first]->isRolledBack() &&
           features[first]->computeStatus() != eDcComputeNotComputed && !marking.touched(*features[first]))
        ++first;
    rollBackFrom(first);

    for (std::size_t index = first; index < end; ++index) {
        DcFeature& feature = *features[index];
        // A failed feature has no result to bring back: it computes again.
        if (marking.touched(feature) || hasNothingToUndo(feature)) {
            compute(feature);
            computed.insert(&feature);
        } else {
            rollForward(feature);
        }
    }
    // Features that the computes made joined before the end.
    m_end = static_cast<unsigned>(m_features.m_all.size() - (features.size() - end));

    // What computed now is new input to the features beyond the end: they compute when they come forward.
    for (std::size_t index = end; index < features.size(); ++index)
        if (marking.touched(*features[index]))
            features[index]->m_edited = true;
    // An edited data node has been read once every feature that owns it computed.
    for (const auto& node : m_nodes->children())
        if (auto* data = dynamic_cast<DcData*>(node.get()); data && !data->parentFeatures().empty())
            if (std::ranges::all_of(data->parentFeatures(),
                                    [&](const auto& owner) { return owner && computed.contains(owner.get()); }))
                static_cast<DcNode*>(data)->m_edited = false;
    settleTouched();
    m_running = wasRunning;
}

void DcDesignFragment::deleteFeature(DcFeature& feature) {
    const std::size_t index = indexOf(feature);
    if (index >= m_features.m_all.size())
        return;
    const Zo::StrongRef<DcFeature> held(&feature);
    // The features shown as part of this one go with it.
    std::vector<Zo::StrongRef<DcFeature>> deleted{held};
    for (DcFeature* represented : feature.getOrderedFeaturesForRepresentedMembers())
        deleted.emplace_back(represented);
    rollBackFrom(firstIndexWithRepresented(feature));

    // Read as if they had computed, the deleted features touch exactly the features that depended on them.
    std::set<const DcFeature*> gone;
    for (const auto& each : deleted)
        gone.insert(each.get());
    Marking marking(m_nodes->children(), gone);
    for (DcFeature* later : liveFeatures())
        if (!gone.contains(later) && indexOf(*later) > index && marking.touched(*later))
            later->m_edited = true;

    for (const auto& each : deleted)
        removeWithOwnedData(*each);
    scheduleRecompute();
}

void DcDesignFragment::removeWithOwnedData(DcFeature& feature) {
    const Zo::StrongRef<DcFeature> held(&feature);
    const std::vector<Zo::StrongRef<Zo::Managed::ManagedEntity>> nodes = m_nodes->children();
    for (const auto& node : nodes)
        if (auto* data = dynamic_cast<DcData*>(node.get())) {
            const bool owned = std::erase(data->m_parentFeatures, Zo::PassiveRef<DcFeature>(&feature)) > 0;
            if (owned && data->m_parentFeatures.empty())
                removeNode(data);
        }
    removeNode(&feature);
}

void DcDesignFragment::rollBackFrom(std::size_t index) {
    const std::vector<DcFeature*> features = liveFeatures();
    for (std::size_t at = features.size(); at-- > index;)
        if (!features[at]->isRolledBack())
            rollBack(*features[at]);
    settleTouched();
}

void DcDesignFragment::rollBack(DcFeature& feature) {
    roll(feature, {.backwards = true, .nothingToUndo = hasNothingToUndo(feature)});
}

void DcDesignFragment::rollForward(DcFeature& feature) {
    roll(feature, {.backwards = false, .nothingToUndo = false});
}

void DcDesignFragment::roll(DcFeature& feature, DcServer::DcRollContext context) {
    Zo::Status status;
    guarded(status, [&] { feature.roll(status, context); });
    feature.m_rolledBack = context.backwards;
    m_touchedNow.emplace_back(&feature);
    // A roll that fails leaves a result that cannot be trusted: the feature computes when it comes forward.
    if (status.isError()) {
        feature.m_computeStatus = eDcComputeFailed;
        feature.m_statusMessage = status.toString();
    }
}

void DcDesignFragment::compute(DcFeature& feature) {
    // A feature that was never computed has had no roll yet: it gets one, so that every compute follows a roll back.
    if (feature.computeStatus() == eDcComputeNotComputed)
        rollBack(feature);
    Zo::Status status;
    DcFeature* const outer = std::exchange(m_computing, &feature);
    guarded(status, [&] { feature.compute(status); });
    m_computing = outer;
    feature.m_computeStatus = status.isError()     ? eDcComputeFailed
                              : status.isWarning() ? DcServer::eDcComputeWarning
                                                   : DcServer::eDcComputeOk;
    feature.m_statusMessage = status.toString();
    feature.m_rolledBack = false;
    feature.m_edited = false;
    m_touchedNow.emplace_back(&feature);
}

} // namespace Za::DesignCapture
