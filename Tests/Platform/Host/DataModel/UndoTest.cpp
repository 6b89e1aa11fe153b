/*
 * Checks how changes to an asset's entities become steps that can be undone and redone. Work runs
 * as a request through runRequest(), or inside a change scope of its own, and the tests then
 * compare the members, the undo count and the events sent out. The Undo fixture supplies one part,
 * an empty history and a recorder that is already subscribed. Previews, failed requests, observers
 * that make changes in reply and deletions are each followed through the same history.
 */
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/DataModel/EntityObserver.h"
#include "Platform/Host/DataModel/Request.h"
#include "Tests/Support/TestPart.h"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

namespace Test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Runs a function as one request.
bool runRequest(Zo::Asset& asset, const std::function<void()>& work, bool preview = false) {
    // The status is dropped here; callers learn of success or failure from the returned bool
    // alone, and false is also the answer when the work throws.
    Zo::Status status;
    return Zo::RequestProcessor::processChange(
        asset, [&](Zo::Status&) { work(); }, status, preview);
}

// The flags pile up over all transactions, one entry for each, while the changed and created lists
// are overwritten and show the latest transaction only.
class Recorder : public Zo::TransactionObserver {
public:
    void onTransaction(Zo::TransactionEvent* event) override {
        flags.push_back(event->flags);
        changed = event->changed;
        created = event->created;
    }
    std::vector<unsigned> flags;
    std::vector<Zo::Entity*> changed;
    std::vector<Zo::Entity*> created;
};

class Undo : public DesignTest {
protected:
    // The order matters: the part is added and titled first, then the history is emptied, so that
    // undo counts start at 0 and undoing goes back to "start". The recorder subscribes last and
    // hears nothing of the set-up.
    Undo() {
        m_part = addPart();
        m_part->title = "start";
        asset().history().reset();
        asset().transactionEvents().subscribe(&recorder);
    }
    Part& part() { return *m_part; }
    Zo::UndoHistory& history() { return asset().history(); }

    Recorder recorder;

private:
    // Keeps the part alive while a test has it deleted from its group, so that part() stays
    // usable.
    Zo::StrongRef<Part> m_part;
};

TEST_F(Undo, RestoresMembersSetOutsideAChangeScope) {
    // The work sets its members directly, without announcing them. A string, a new map entry and a
    // single array element are changed, and all three must be noticed by the request itself.
    ASSERT_TRUE(runRequest(asset(), [&] {
        part().title = "edited";
        part().keys[1] = "one";
        part().scale[2] = 5;
    }));
    EXPECT_EQ(history().undoCount(), 1u);

    ASSERT_TRUE(history().undo());
    EXPECT_EQ(part().title, "start");
    EXPECT_THAT(part().keys, IsEmpty());
    EXPECT_EQ(part().scale[2], 1);
    ASSERT_TRUE(history().redo());
    EXPECT_EQ(part().title, "edited");
    EXPECT_EQ(part().keys.at(1), "one");
    EXPECT_EQ(part().scale[2], 5);
    // The request, the undo and the redo send one event each.
    EXPECT_THAT(recorder.flags,
                ElementsAre(Zo::DataChange::eRecorded, Zo::DataChange::eUndoRedo, Zo::DataChange::eUndoRedo));
    EXPECT_THAT(recorder.changed, ElementsAre(&part()));
}

TEST_F(Undo, BringsBackTheSameObjectsThatWereCreatedOrDeleted) {
    Part* made = nullptr;
    ASSERT_TRUE(runRequest(asset(), [&] {
        auto child = Part::make(&part());
        child->title = "child";
        part().parts.push_back(child);
        // A bare pointer serves to compare identity later: undo and redo must move the same object
        // out and in, not make a copy.
        made = child.get();
    }));
    EXPECT_THAT(recorder.created, ElementsAre(made));
    ASSERT_TRUE(runRequest(asset(), [&] { root().removeChild(&part()); }));
    const Zo::PassiveRef<Part> deleted(&part());
    EXPECT_THAT(root().children(), IsEmpty());

    // Steps are undone from the last: first the deletion, then the creation of the child.
    ASSERT_TRUE(history().undo());
    ASSERT_EQ(root().children().size(), 1u);
    EXPECT_EQ(root().children()[0].get(), deleted.get()) << "the deleted part is the same object";
    EXPECT_EQ(part().parent(), &root());
    ASSERT_TRUE(history().undo());
    EXPECT_THAT(part().parts, IsEmpty());
    ASSERT_TRUE(history().redo());
    ASSERT_EQ(part().parts.size(), 1u);
    EXPECT_EQ(part().parts[0].get(), made) << "the created part is the same object";
    EXPECT_EQ(part().parts[0]->title, "child");
    // One step, the deletion, is left to redo. The first call uses it up, so the second has
    // nothing to do and returns false.
    EXPECT_FALSE(history().redo() && history().redo());
}

TEST_F(Undo, AChangeScopeOutsideARequestIsAStepOfItsOwn) {
    {
        // The inner block ends the scope, and with it the step, before the history is looked at.
        Zo::EntityChange change(&part());
        part().count = 3;
    }
    { Zo::EntityChange change(&part(), Zo::DataChange::eAppearance, Zo::DataChange::eNotifyOnly); }
    EXPECT_EQ(history().undoCount(), 1u) << "a notification changes nothing";
    EXPECT_THAT(recorder.flags, ElementsAre(Zo::DataChange::eRecorded, Zo::DataChange::eNotifyOnly));
    ASSERT_TRUE(history().undo());
    EXPECT_EQ(part().count, 0);
}

TEST_F(Undo, NestedRequestsAreOneStep) {
    ASSERT_TRUE(runRequest(asset(), [&] {
        part().count = 1;
        // The inner request joins the one that is running, so the single undo below takes back
        // both the count and the title.
        runRequest(asset(), [&] { part().title = "inner"; });
    }));
    EXPECT_EQ(history().undoCount(), 1u);
    ASSERT_TRUE(history().undo());
    EXPECT_EQ(part().count, 0);
    EXPECT_EQ(part().title, "start");
}

TEST_F(Undo, APreviewLeavesNoStepAndIsTakenBackByTheNextRequest) {
    ASSERT_TRUE(runRequest(
        asset(), [&] { part().title = "preview"; }, true));
    EXPECT_EQ(part().title, "preview");
    EXPECT_EQ(history().undoCount(), 0u);
    EXPECT_EQ(recorder.flags.back(), Zo::DataChange::ePreview);

    // The preview is taken back before the new work runs. The title is "start" again, and the step
    // that is recorded holds only the count.
    ASSERT_TRUE(runRequest(asset(), [&] { part().count = 2; }));
    EXPECT_EQ(part().title, "start");
    EXPECT_EQ(part().count, 2);

    ASSERT_TRUE(runRequest(
        asset(), [&] { part().title = "again"; }, true));
    Zo::RequestProcessor::cancelPreview(asset());
    EXPECT_EQ(part().title, "start");
    // The one step is the request that set the count to 2; neither preview added any.
    EXPECT_EQ(history().undoCount(), 1u);
}

TEST_F(Undo, ARequestThatThrowsIsTakenBack) {
    EXPECT_FALSE(runRequest(asset(), [&] {
        part().title = "half";
        // The work fails after it has changed a member and added a child, so both must be taken
        // back; the one child left is the fixture's part.
        root().addChild(Part::make(&root()));
        throw std::runtime_error("kernel failure");
    }));
    EXPECT_EQ(part().title, "start");
    EXPECT_EQ(root().children().size(), 1u);
    EXPECT_EQ(history().undoCount(), 0u);
}

/// Keeps a follower's count at twice its leader's, as a model follows its body.
class Doubler : public Zo::IEntityObserver {
public:
    explicit Doubler(Part& follower) : m_follower(follower) {}
    // Writes to the follower without a scope or request of its own, and relies on the transaction
    // in progress to pick that change up. The cast to a reference throws if the observed entity is
    // not a Part.
    void onObservedEntityPostChange(Zo::StrongRef<Zo::Entity> entity, unsigned transact, unsigned types,
                                    Zo::DataChange*) override {
        told.push_back({transact, types});
        m_follower.count = 2 * dynamic_cast<Part&>(*entity).count;
    }
    std::vector<std::pair<unsigned, unsigned>> told;

private:
    Part& m_follower;
};

TEST_F(Undo, ObserversAreToldOfAChangeAndWhatTheyChangeInReplyIsPartOfItsStep) {
    auto follower = addPart();
    // The fixture emptied the history before the follower was added, so it is emptied again to
    // count from here.
    asset().history().reset();
    Doubler doubler(*follower);
    part().subscribe(&doubler);

    ASSERT_TRUE(runRequest(asset(), [&] {
        Zo::EntityChange change(&part(), Zo::DataChange::eGeometry);
        part().count = 3;
    }));
    EXPECT_EQ(follower->count, 6);
    using Zo::DataChange;
    // The scope announced geometry, and the changed count adds properties to it. The unary plus
    // turns the enumerator into a plain integer, so that the pair can be compared with the
    // recorded one.
    EXPECT_THAT(doubler.told,
                ElementsAre(std::pair{+DataChange::eRecorded, DataChange::eGeometry | DataChange::eProperties}));
    EXPECT_EQ(part().lastChange, doubler.told.back()) << "the entity's own hook is told the same";
    EXPECT_EQ(follower->lastChange.second, +DataChange::eProperties) << "a reply is a change too";
    EXPECT_EQ(history().undoCount(), 1u);

    // The observer is called on undo as well: the leader is back at 0 and it writes 2 * 0 to the
    // follower, the value undo gives it anyway. Were that write recorded as a new step, there
    // would be nothing left to redo.
    ASSERT_TRUE(history().undo());
    EXPECT_EQ(part().count, 0);
    EXPECT_EQ(follower->count, 0);
    EXPECT_EQ(doubler.told.back().first, +DataChange::eUndoRedo);
    ASSERT_TRUE(history().redo()) << "the reply to undo made no step of its own";
    EXPECT_EQ(follower->count, 6);

    part().unsubscribe(&doubler);
    ASSERT_TRUE(runRequest(asset(), [&] { part().count = 5; }));
    // The follower keeps the 6 from the redo; a reply to the new count of 5 would have made it 10.
    EXPECT_EQ(follower->count, 6);
}

TEST_F(Undo, APreviewTakenBackTellsAgainWhatItTouchedWithoutChangingIt) {
    // The scope only announces a change of appearance and no member is touched, so there is no
    // value to restore when the preview is cancelled.
    ASSERT_TRUE(runRequest(
        asset(), [&] { const Zo::EntityChange redraw(&part(), Zo::DataChange::eAppearance); }, true));
    EXPECT_EQ(part().lastChange.first, +Zo::DataChange::ePreview);
    // Cleared before each cancel, so that what is read afterwards can only come from that cancel.
    // The second cancel finds no preview and leaves it empty.
    part().lastChange = {};
    Zo::RequestProcessor::cancelPreview(asset());
    EXPECT_EQ(part().lastChange.first, Zo::DataChange::ePreview | Zo::DataChange::eUndoRedo)
        << "so that it drops what it showed of the preview";
    part().lastChange = {};
    Zo::RequestProcessor::cancelPreview(asset());
    EXPECT_EQ(part().lastChange.first, 0u) << "once";
}

/// Records the deletions it is told of.
class DeletionRecorder : public Zo::IEntityObserver {
public:
    void onObservedEntityPostChange(Zo::StrongRef<Zo::Entity>, unsigned, unsigned, Zo::DataChange*) override {}
    void onObservedEntityPreDeletion(Zo::StrongRef<Zo::Entity> entity, unsigned transact) override {
        deleted.emplace_back(entity.get(), transact);
        // Read during the call, because the parent is gone once the deletion is complete.
        stillHeld = dynamic_cast<Zo::Managed::ManagedEntity&>(*entity).parent() != nullptr;
    }
    std::vector<std::pair<Zo::Entity*, unsigned>> deleted;
    bool stillHeld = false;
};

TEST_F(Undo, DeletingAnEntityTellsItsObserversWhileItIsStillHeldAndUndoBringsItBack) {
    DeletionRecorder recorder;
    part().subscribe(&recorder);
    ASSERT_TRUE(runRequest(asset(), [&] { EXPECT_TRUE(part().deleteFromParent()); }));
    EXPECT_THAT(recorder.deleted, ElementsAre(std::pair<Zo::Entity*, unsigned>{&part(), +Zo::DataChange::eRecorded}));
    EXPECT_TRUE(recorder.stillHeld);
    EXPECT_FALSE(root().contains(&part()));
    EXPECT_FALSE(part().parent());

    ASSERT_TRUE(history().undo());
    EXPECT_TRUE(root().contains(&part()));
    EXPECT_EQ(part().parent(), &root());
    // Undo has put the part back, so the first call can delete it once more; the second finds no
    // parent and returns false.
    EXPECT_FALSE(part().deleteFromParent() && part().deleteFromParent()) << "a deleted entity is in no group";
}

/// Records a change to itself while it is being made, before any reference owns it.
class EagerPart final : public Zo::Persisted<EagerPart, Zo::Managed::ManagedEntity> {
public:
    static constexpr TypeInfo kType{.name = "Test::EagerPart", .guid = "4B6D8F0A-2C4E-4A6B-8D0F-1A3C5E7B9D2F"};
    using Persisted::Persisted;
    explicit EagerPart(Zo::Entity* parent) : Persisted(parent) {
        // The scope opens and closes within the constructor, when no StrongRef holds the object
        // yet.
        Zo::EntityChange change(this);
        value = 1;
    }
    void initializeMemberSet(unsigned, Zo::MemberSet* set) { addMember(set, "value", value); }
    int value = 0;
};

TEST_F(Undo, AnEntityThatRecordsAChangeWhileBeingMadeIsRecordedOnceWhole) {
    const Zo::StrongRef<EagerPart> eager = new EagerPart(&root());
    // Although the scope was outside a request, it leaves no step, since the part was not yet in
    // the design. The part counts as created in the request that adds it.
    EXPECT_EQ(history().undoCount(), 0u) << "nothing whole changed yet";
    ASSERT_TRUE(runRequest(asset(), [&] { root().addChild(eager); }));
    EXPECT_EQ(recorder.created.size(), 1u);
    ASSERT_TRUE(history().undo());
    EXPECT_EQ(root().children().size(), 1u);
    // Undo takes the part out of the root but does not roll back the value set by its constructor.
    // The remaining child is the fixture's own part.
    EXPECT_EQ(eager->value, 1);
}

} // namespace
} // namespace Test
