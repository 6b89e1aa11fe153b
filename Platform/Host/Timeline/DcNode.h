// A node of a design's timeline: a feature, or a data node that features read.
#pragma once

#include "Platform/Host/DataModel/Managed/ManagedEntity.h"
#include "Platform/Host/Timeline/IDcSortable.h"

namespace Za {
class BrevantComponent;
}

namespace Za::DesignCapture {

class DcDesignFragment;

/// Every node hangs in the node list of one design fragment (`DcDesignFragment::nodes`), which owns it.
///
/// A node marks itself edited when a transaction changes its persisted members, and the fragment recomputes what
/// the edit touches before the transaction ends. Undo and redo mark nothing: they restore the results too.
class DcNode : public Zo::Persisted<DcNode, Zo::Managed::ManagedEntity, DcServer::IDcSortable> {
public:
    static constexpr TypeInfo kType{
        .name = "Za::DesignCapture::DcNode", .guid = "9B4E21C7-5A0D-4F63-8E1B-3C7D90A2F615", .isAbstract = true};
    using Persisted::Persisted;

    /// The fragment whose node list holds this node; null before `postCreation` and after deletion.
    DcDesignFragment* designFragment() const;
    /// The component whose timeline holds the node; null outside a fragment.
    BrevantComponent* brevantComponent() const;

    /// Asks for this node and all that depend on it to be computed again.
    void markEdited();
    bool isEdited() const { return m_edited; }

    /// Nothing by default.
    void getPredecessors(DcDependencies& dependencies) const override;
    /// Adds the nodes that read this one without naming it among their predecessors; a change of this node marks
    /// them too. Nothing by default.
    virtual void getSuccessors(DcDependencies& dependencies) const;

    void initializeMemberSet(unsigned version, Zo::MemberSet* set);

protected:
    /// `nodes` is the node list of the fragment that is to hold the node (`DcDesignFragment::nodes`).
    explicit DcNode(Zo::PassiveRef<Zo::Entity> nodes);

    /// Puts the new node into its fragment's node list. Overrides call it first.
    void onPostCreation() override;
    void onPostChange(unsigned transact, unsigned types, Zo::DataChange* details) override;
    /// Marks the node for a change that the timeline did not make itself; a transaction's change of its members
    /// does so by itself.
    void noteChange();

private:
    friend class DcDesignFragment;
    bool m_edited = false;
};

} // namespace Za::DesignCapture
