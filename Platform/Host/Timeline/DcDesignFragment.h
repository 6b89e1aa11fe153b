// The timeline of one component: its nodes, its features in creation order, and the engine that computes them.
#pragma once

#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"
#include "Platform/Host/DataModel/MemberMetaType.h"
#include "Platform/Host/DataModel/TransactionObserver.h"
#include "Platform/Host/Timeline/DcRollContext.h"

#include <cstddef>
#include <vector>

namespace Za::DesignCapture {

class DcDesignFragment;
class DcFeature;
class DcNode;

namespace DcUtility {
void setRootFragment(DcDesignFragment& fragment);
}

/// The features of a fragment, in the order in which they compute.
class DcFeatureList {
public:
    /// Entries whose feature is gone read as null.
    const std::vector<Zo::PassiveRef<DcFeature>>& getAll() const { return m_all; }

private:
    friend class DcDesignFragment;
    std::vector<Zo::PassiveRef<DcFeature>> m_all;
};

/// A component holds one fragment (`make` with the component as owner, kept by a strong reference); the root
/// component names its fragment with `DcUtility::setRootFragment`, and `DcUtility::getRootFragment` finds it.
///
/// The timeline's rules:
/// - Features compute in creation order, each on the design as the features before it left it. The features
///   before the timeline's end are in the design, those after it are rolled back.
/// - A feature is always rolled back before it is computed. For one that has nothing to undo yet (never
///   computed, or failed part way) the roll context's `nothingToUndo` is set.
/// - A change to a node marks it, and marks every feature that owns it or lists it among its predecessors, and
///   all that depend on those. Before the transaction ends, the timeline rolls back to the first marked feature,
///   computes the marked ones and rolls the others forward; a feature that nothing touched is not computed again.
///   While the asset is migrating nothing computes by itself: the migrator calls `recompute`.
/// - A failed compute keeps the feature and its status; the next compute rolls back what it left first.
/// - Undo and redo restore results and timeline alike, and compute nothing; nor does opening a file.
/// - A feature that a compute makes, such as the base feature of a body that the compute inserted, joins the
///   timeline just before the computing feature, which builds on it, as computed. A feature shown as part of another
///   (`DcFeature::setTimelineRepresentation`) is suppressed and deleted with it.
///
/// The operations below that roll the timeline do so at once, inside the caller's request.
class DcDesignFragment : public Zo::Persisted<DcDesignFragment, Zo::Managed::ManagedEntity> {
public:
    static constexpr TypeInfo kType{.name = "Za::DesignCapture::DcDesignFragment",
                                    .guid = "71D3C0A8-94E2-4B5F-8C16-E0B74A29D5F3"};

    /// A fragment for `owner`, normally a component, which is to hold it by a strong reference.
    static Zo::StrongRef<DcDesignFragment> make(Zo::Entity* owner);
    DcDesignFragment(Zo::Segment* segment, Zo::EntityId id);
    ~DcDesignFragment() override;

    /// The node list: the parent to give a new node.
    Zo::PassiveRef<Zo::Entity> nodes() const { return m_nodes.get(); }
    const DcFeatureList& creationOrderFeatures() const { return m_features; }
    /// Takes the node out of the fragment, and out of the timeline if it is a feature. Data nodes are removed this
    /// way by the features that own them; a feature is deleted with `deleteFeature`.
    void removeNode(DcNode* node);

    /// True for the fragment of the component that roots the design.
    bool isRoot() const { return m_root; }

    /// The number of features before the timeline's end.
    std::size_t timelineEnd() const { return m_end; }
    /// Rolls back the features from `end` on, or brings forward those before it, computing the marked ones.
    void moveTimelineEnd(std::size_t end);
    /// Rolls the feature back and computes it again, suppressed or not, with the features after it.
    void suppress(DcFeature& feature, bool suppressed);
    /// Rolls the feature back and takes it out of the timeline with the data nodes that only it owns. The features
    /// that depended on it compute again; the others roll forward.
    void deleteFeature(DcFeature& feature);
    /// Computes the marked features before the end, as the end of a transaction does; for asset migrators.
    void recompute();

    /// For the conversion of a component that was modelled directly: from here on, the features made in the fragment
    /// wait outside the timeline.
    void holdNewFeatures();
    /// Ends the wait: the waiting features that are given join the timeline in that order, to compute before the
    /// transaction ends, and the others leave the fragment with the data nodes that only they own.
    void admit(const std::vector<Zo::StrongRef<DcFeature>>& features);

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

private:
    friend class DcNode;
    friend class DcFeature;
    friend void DcUtility::setRootFragment(DcDesignFragment& fragment);

    /// Forgets, as each transaction ends, which nodes the timeline itself changed in it.
    class TransactionEnd : public Zo::TransactionObserver {
    public:
        explicit TransactionEnd(DcDesignFragment& fragment) : m_fragment(fragment) {}
        void onTransaction(Zo::TransactionEvent* event) override;

    private:
        DcDesignFragment& m_fragment;
    };

    explicit DcDesignFragment(Zo::Entity* owner);
    void subscribeToTransactions();

    void onPostChange(unsigned transact, unsigned types, Zo::DataChange* details) override;
    /// A transaction changed the node's members: marks it, unless the timeline made the change.
    void noteChanged(DcNode& node);
    /// Has the timeline run before the transaction ends.
    void scheduleRecompute();
    void insertAtEnd(DcFeature& feature);
    /// Takes a feature that is out of the timeline, or being deleted, out of the fragment with its own data nodes.
    void removeWithOwnedData(DcFeature& feature);
    /// The first place of the feature and of those shown as part of it.
    std::size_t firstIndexWithRepresented(const DcFeature& feature) const;

    // The engine, in DcDesignFragmentRecompute.cpp.
    void run(std::size_t end);
    void rollBackFrom(std::size_t index);
    void rollBack(DcFeature& feature);
    void rollForward(DcFeature& feature);
    void roll(DcFeature& feature, DcServer::DcRollContext context);
    void compute(DcFeature& feature);
    /// Records the features rolled or computed since the last call, as the timeline leaves them.
    void settleTouched();
    /// Records the feature and the data nodes it owns.
    void settled(DcFeature& feature);
    void settledOne(DcNode& node);
    /// True when the node is as the timeline left it in this transaction.
    bool isAsSettled(const DcNode& node) const;
    std::size_t indexOf(const DcFeature& feature) const;
    std::vector<DcFeature*> liveFeatures() const;

    Zo::StrongRef<Zo::Managed::ManagedGroupEntity> m_nodes;
    DcFeatureList m_features;
    unsigned m_end = 0;
    bool m_root = false;

    /// A node that the timeline rolled or computed in this transaction, or that such a feature owns, with its
    /// members as the timeline left them. A change that leaves the node so is the timeline's own; any other is an
    /// edit.
    struct Settled {
        Zo::PassiveRef<DcNode> node;
        std::vector<Zo::CapturedValue> members;
    };

    // Not persisted: the state of one transaction.
    TransactionEnd m_transactionEnd{*this};
    bool m_recomputePending = false;
    /// The run waits one round of replies, so that every change of the round before has marked its nodes.
    bool m_deferred = false;
    bool m_running = false;
    std::vector<Settled> m_settled;
    std::vector<Zo::PassiveRef<DcFeature>> m_touchedNow;
    /// The feature that computes at present, before which the features that its compute makes join.
    DcFeature* m_computing = nullptr;
    /// While set, new features wait in `m_waiting` instead of joining the timeline.
    bool m_holding = false;
    std::vector<Zo::StrongRef<DcFeature>> m_waiting;
};

} // namespace Za::DesignCapture
