/*
 * Drives the timeline through requests and checks two records of it: the log of rolls and
 * computes, and the tally's values. Most tests start from three computed steps, then change an
 * amount, the timeline's end, the suppression or the set of features. The expected order is to
 * roll back from the end to the first affected feature, then go forward again, computing what is
 * affected and rolling the rest. Later tests cover failures, previews, saving and undo, where
 * stored state has to come back without a compute. The log keeps growing until it is cleared, so
 * tests clear it before the request they measure.
 */
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"
#include "Platform/Host/DataModel/Request.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/DcUtility.h"
#include "Tests/Platform/Host/Timeline/StepFeature.h"

#include <gmock/gmock.h>

namespace Test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace Za::DesignCapture;
using Za::DcServer::eDcComputeFailed;
using Za::DcServer::eDcComputeOk;

class Timeline : public TimelineTest {
protected:
    /// B adds to A, C stands alone: results 1, 3 and 4.
    Timeline() : steps(makeSteps({{L"A", 1}, {L"B", 2, 0}, {L"C", 4}})) {}

    StepFeature& step(std::size_t index) { return *steps.at(index); }
    // The request runs the timeline before it returns, so the copy holds the full log of `work`
    // and nothing from before.
    std::vector<std::string> logOf(const std::function<void()>& work) {
        timelineLog().clear();
        request(work);
        return timelineLog();
    }

    // Strong references keep a deleted step alive, so a test can still question it after
    // deleteFeature.
    std::vector<Zo::StrongRef<StepFeature>> steps;
};

// Starts with an empty timeline, for tests that make their own features.
class NewTimeline : public TimelineTest {};

TEST_F(NewTimeline, TheRootFragmentIsTheOneLastNamedSo) {
    EXPECT_EQ(DcUtility::getRootFragment(&asset()), &fragment());
    const auto other = DcDesignFragment::make(&root());
    root().addChild(other);
    // Naming a second root takes the mark from the first fragment, so the asset has one root at a
    // time.
    DcUtility::setRootFragment(*other);
    EXPECT_EQ(DcUtility::getRootFragment(&asset()), other.get());
    EXPECT_FALSE(fragment().isRoot());
}

// A new feature is rolled back once before its first compute, with nothing to undo. Each step here
// follows the one before: 1, then 1 + 2 = 3, then 3 + 4 = 7.
TEST_F(NewTimeline, ComputesNewFeaturesInCreationOrderEachAfterAFirstRollBack) {
    request([&] {
        auto a = StepFeature::make(fragment(), tally(), L"A", 1);
        auto b = StepFeature::make(fragment(), tally(), L"B", 2, a.get());
        StepFeature::make(fragment(), tally(), L"C", 4, b.get());
    });
    EXPECT_THAT(timelineLog(), ElementsAre("back A, nothing to undo", "compute A", "back B, nothing to undo",
                                           "compute B", "back C, nothing to undo", "compute C"));
    EXPECT_THAT(tally().values, ElementsAre(1, 3, 7));
    EXPECT_THAT(timelineNames(), ElementsAre(L"A", L"B", L"C"));
    EXPECT_EQ(fragment().timelineEnd(), 3u);
    for (const auto& feature : fragment().creationOrderFeatures().getAll()) {
        EXPECT_EQ(feature->computeStatus(), eDcComputeOk);
        EXPECT_FALSE(feature->isRolledBack());
        EXPECT_FALSE(feature->isEdited());
    }
}

// One edit of a step, by index and new amount, with the log and the tally values it must produce.
struct EditCase {
    std::size_t edited;
    double amount;
    std::vector<std::string> log;
    std::vector<double> tally;
};

TEST_F(Timeline, AnEditRecomputesWhatDependsOnItAndRollsTheRestForward) {
    // Editing A to 10 gives B 10 + 2 = 12. C depends on neither, but sits later in the timeline,
    // so it is rolled back and then forward with its stored 4. Editing B leaves A alone, because A
    // comes earlier.
    const std::vector<EditCase> cases{
        {0, 10, {"back C", "back B", "back A", "compute A", "compute B", "forward C"}, {10, 12, 4}},
        {1, 10, {"back C", "back B", "compute B", "forward C"}, {1, 11, 4}},
        {2, 10, {"back C", "compute C"}, {1, 3, 10}},
    };
    for (const EditCase& edit : cases) {
        SCOPED_TRACE(edit.edited);
        const double before = step(edit.edited).amount().value();
        EXPECT_EQ(logOf([&] { step(edit.edited).amount().update(edit.amount); }), edit.log);
        EXPECT_EQ(tally().values, edit.tally);
        // Puts the old amount back, so that each case starts from the same tally.
        request([&] { step(edit.edited).amount().update(before); });
        EXPECT_THAT(tally().values, ElementsAre(1, 3, 4));
    }
}

// The title belongs to the tally part, which is no node of the timeline, although the steps write
// to that part.
TEST_F(Timeline, ARequestThatTouchesNoNodeComputesNothing) {
    EXPECT_THAT(logOf([&] { tally().title = "renamed"; }), IsEmpty());
}

TEST_F(Timeline, AChangeOfTheGeometryThatAFeatureReferencesRecomputesIt) {
    const auto body = addPart();
    request([&] { StepFeature::make(fragment(), tally(), L"D", 8, &step(2), body.get()); });
    // Geometry and transform changes make D read the weight again; a change of appearance does
    // not.
    const std::vector<std::pair<unsigned, std::vector<std::string>>> cases{
        {Zo::DataChange::eGeometry, {"back D", "compute D"}},
        {Zo::DataChange::eTransform, {"back D", "compute D"}},
        {Zo::DataChange::eAppearance, {}},
    };
    for (const auto& [types, log] : cases) {
        SCOPED_TRACE(types);
        EXPECT_EQ(logOf([&, types = types] {
                      body->weight += 1;
                      const Zo::EntityChange change(body.get(), types);
                  }),
                  log);
    }
    // D is 4 from C, plus its own 8, plus the weight. The 14 takes in the first two increments;
    // the third came with the appearance change, so D did not read it.
    EXPECT_THAT(tally().values, ElementsAre(1, 3, 4, 14));

    // A reference read from a file follows its target too.
    const auto opened = reopen();
    ASSERT_TRUE(opened);
    // Parts come in the order they were added: the tally is at 0 and the body at 1.
    Part& openedBody = *partsOf(*opened).at(1);
    timelineLog().clear();
    request(
        [&] {
            // With no weight, D falls back to 4 + 8 = 12.
            openedBody.weight = 0;
            const Zo::EntityChange change(&openedBody, Zo::DataChange::eGeometry);
        },
        opened.get());
    EXPECT_THAT(timelineLog(), ElementsAre("back D", "compute D"));
    EXPECT_THAT(partsOf(*opened).at(0)->values, ElementsAre(1, 3, 4, 12));
}

TEST_F(Timeline, WhileTheAssetMigratesOnlyTheMigratorComputes) {
    asset().setMigrating(true);
    request([&] { StepFeature::make(fragment(), tally(), L"D", 8); });
    EXPECT_THAT(timelineLog(), IsEmpty());
    // An explicit recompute still runs during migration, and it picks up the feature that the
    // request before left uncomputed.
    EXPECT_THAT(logOf([&] { fragment().recompute(); }), ElementsAre("back D, nothing to undo", "compute D"));
    asset().setMigrating(false);
    // D was already computed, so the first request after the migration finds nothing left to do.
    EXPECT_THAT(logOf([&] { tally().title = "migrated"; }), IsEmpty());
    EXPECT_THAT(tally().values, ElementsAre(1, 3, 4, 8));
}

TEST_F(Timeline, RollsToAnyPointAndBackWithoutComputing) {
    // The end counts the features in front of it: 1 keeps A and rolls back the other two, last
    // first.
    EXPECT_THAT(logOf([&] { fragment().moveTimelineEnd(1); }), ElementsAre("back C", "back B"));
    EXPECT_THAT(tally().values, ElementsAre(1));
    EXPECT_TRUE(step(1).isRolledBack());
    EXPECT_THAT(logOf([&] { fragment().moveTimelineEnd(0); }), ElementsAre("back A"));
    EXPECT_THAT(tally().values, IsEmpty());
    // Going forward reuses the stored results, which is why no compute is logged.
    EXPECT_THAT(logOf([&] { fragment().moveTimelineEnd(3); }), ElementsAre("forward A", "forward B", "forward C"));
    EXPECT_THAT(tally().values, ElementsAre(1, 3, 4));
    EXPECT_EQ(fragment().timelineEnd(), 3u);
}

TEST_F(Timeline, AFeatureBeyondTheEndThatAnEditTouchedComputesWhenTheEndComesForward) {
    request([&] { fragment().moveTimelineEnd(1); });
    // B depends on A but lies beyond the end, so it is not computed yet; the change has to be
    // remembered for it.
    EXPECT_THAT(logOf([&] { step(0).amount().update(5); }), ElementsAre("back A", "compute A"));
    EXPECT_THAT(tally().values, ElementsAre(5));
    // B now takes in the new A, 5 + 2 = 7, while the untouched C just rolls forward with 4.
    EXPECT_THAT(logOf([&] { fragment().moveTimelineEnd(3); }), ElementsAre("compute B", "forward C"));
    EXPECT_THAT(tally().values, ElementsAre(5, 7, 4));
}

TEST_F(Timeline, AnEditAfterARollInTheSameRequestStillCounts) {
    // The move rolls back C and B at once, and the edit then adds A. B and C stay beyond the end,
    // so the tally holds 5 alone.
    EXPECT_THAT(logOf([&] {
                    fragment().moveTimelineEnd(1);
                    step(0).amount().update(5);
                }),
                ElementsAre("back C", "back B", "back A", "compute A"));
    EXPECT_THAT(tally().values, ElementsAre(5));
}

TEST_F(Timeline, TheChangesOfOneRequestComputeInOneRun) {
    // D is made before the edit, yet it is computed last: the order follows the timeline and not
    // the calls in the request. C was computed before, so it only rolls forward.
    EXPECT_THAT(logOf([&] {
                    StepFeature::make(fragment(), tally(), L"D", 8);
                    step(0).amount().update(5);
                }),
                ElementsAre("back C", "back B", "back A", "compute A", "compute B", "forward C",
                            "back D, nothing to undo", "compute D"));
    EXPECT_THAT(tally().values, ElementsAre(5, 7, 4, 8));
}

TEST_F(Timeline, ANewFeatureGoesToTheEndOfTheTimeline) {
    request([&] { fragment().moveTimelineEnd(1); });
    request([&] { StepFeature::make(fragment(), tally(), L"D", 8); });
    // With the end at 1, D is inserted at index 1 and the end moves to 2. B and C stay rolled back
    // behind it.
    EXPECT_THAT(timelineNames(), ElementsAre(L"A", L"D", L"B", L"C"));
    EXPECT_EQ(fragment().timelineEnd(), 2u);
    EXPECT_THAT(tally().values, ElementsAre(1, 8));
}

TEST_F(Timeline, ASuppressedFeatureLeavesTheDesignAsItFoundIt) {
    // The step logs its compute before it checks for suppression, so "compute B" appears although
    // B adds nothing to the tally.
    EXPECT_THAT(logOf([&] { fragment().suppress(step(1), true); }),
                ElementsAre("back C", "back B", "compute B", "forward C"));
    EXPECT_THAT(tally().values, ElementsAre(1, 4));
    EXPECT_TRUE(step(1).suppressed());
    // Lifting the suppression takes the same path, and this time B puts its 3 back between 1 and
    // 4.
    EXPECT_THAT(logOf([&] { fragment().suppress(step(1), false); }),
                ElementsAre("back C", "back B", "compute B", "forward C"));
    EXPECT_THAT(tally().values, ElementsAre(1, 3, 4));
}

TEST_F(Timeline, DeletingAFeatureTakesItsDataNodesAndRecomputesWhatDependedOnIt) {
    const Zo::PassiveRef<DcDoubleParameter> amount(&step(0).amount());
    // A is rolled back but never computed again. B no longer has a step to follow, so its result
    // falls from 3 to its own amount, 2.
    EXPECT_THAT(logOf([&] { fragment().deleteFeature(step(0)); }),
                ElementsAre("back C", "back B", "back A", "compute B", "forward C"));
    EXPECT_THAT(timelineNames(), ElementsAre(L"B", L"C"));
    EXPECT_EQ(fragment().timelineEnd(), 2u);
    EXPECT_THAT(tally().values, ElementsAre(2, 4));
    const auto& nodes = dynamic_cast<Zo::Managed::ManagedGroupEntity&>(*fragment().nodes()).children();
    // Both the feature and its amount must have left the node group; the projection compares the
    // raw pointers held there.
    for (const Zo::Entity* gone : {static_cast<Zo::Entity*>(&step(0)), static_cast<Zo::Entity*>(amount.get())})
        EXPECT_EQ(std::ranges::count(nodes, gone, &Zo::StrongRef<Zo::Managed::ManagedEntity>::get), 0);
    EXPECT_FALSE(step(0).designFragment());
}

TEST_F(Timeline, AFailedComputeKeepsItsStatusAndRecoversOnceItsInputIsMended) {
    // A negative amount fails after the key is written, so the tally keeps the entry "half"
    // without a value.
    request([&] { step(0).amount().update(-1); });
    EXPECT_EQ(step(0).computeStatus(), eDcComputeFailed);
    EXPECT_EQ(step(0).statusMessage(), L"A step cannot be negative.");
    EXPECT_EQ(tally().keys.at(step(0).id()), "half");

    // A change elsewhere does not retry the failed step: A comes before C and none of its inputs
    // changed.
    EXPECT_THAT(logOf([&] { step(2).amount().update(6); }), ElementsAre("back C", "compute C"));
    EXPECT_EQ(step(0).computeStatus(), eDcComputeFailed);
    EXPECT_THAT(timelineNames(), ElementsAre(L"A", L"B", L"C"));

    // A's failed compute counts as nothing to undo, but the roll back still clears its "half" key.
    // Without that, the new compute would find the key and fail again. The results are then 3, 3 +
    // 2 = 5 and 6.
    EXPECT_THAT(logOf([&] { step(0).amount().update(3); }),
                ElementsAre("back C", "back B", "back A, nothing to undo", "compute A", "compute B", "forward C"));
    EXPECT_EQ(step(0).computeStatus(), eDcComputeOk);
    EXPECT_EQ(tally().keys.at(step(0).id()), "done");
    EXPECT_THAT(tally().values, ElementsAre(3, 5, 6));
}

TEST_F(Timeline, AFeatureThatThrowsFailsAndTheRequestStands) {
    // The exception ends up in the feature's status message and does not leave the request, so the
    // new amount stays in place.
    request([&] { step(0).amount().update(INFINITY); });
    EXPECT_EQ(step(0).computeStatus(), eDcComputeFailed);
    EXPECT_EQ(step(0).statusMessage(), L"The feature failed: an endless step");
    EXPECT_EQ(step(0).amount().value(), INFINITY);
    request([&] { step(0).amount().update(1); });
    EXPECT_EQ(step(0).computeStatus(), eDcComputeOk);
    EXPECT_THAT(tally().values, ElementsAre(1, 3, 4));
}

TEST_F(Timeline, APreviewComputesAndItsCancellationComputesNothing) {
    // Taken before the preview, to show that a cancelled preview leaves no undo step behind.
    const std::size_t steps = asset().history().undoCount();
    request([&] { step(2).amount().update(6); }, nullptr, true);
    EXPECT_THAT(timelineLog(), ElementsAre("back C", "compute C"));
    EXPECT_THAT(tally().values, ElementsAre(1, 3, 6));
    timelineLog().clear();
    // Cancelling restores the tally and the stored result of C without a roll, hence the empty
    // log.
    Zo::RequestProcessor::cancelPreview(asset());
    EXPECT_THAT(timelineLog(), IsEmpty());
    EXPECT_THAT(tally().values, ElementsAre(1, 3, 4));
    EXPECT_EQ(step(2).result(), 4);
    EXPECT_EQ(asset().history().undoCount(), steps);
}

TEST_F(Timeline, SavingAndOpeningKeepTheTimelineAndComputeNothing) {
    // Saves with C beyond the end, so that its rolled back state has to survive the file as well.
    request([&] { fragment().moveTimelineEnd(2); });
    timelineLog().clear();
    const auto opened = reopen();
    ASSERT_TRUE(opened);
    EXPECT_THAT(timelineLog(), IsEmpty());
    DcDesignFragment* fragment = DcUtility::getRootFragment(opened.get());
    ASSERT_TRUE(fragment);
    EXPECT_EQ(fragment->timelineEnd(), 2u);
    const auto& features = fragment->creationOrderFeatures().getAll();
    ASSERT_EQ(features.size(), 3u);
    EXPECT_EQ(features[1]->name(), L"B");
    EXPECT_FALSE(features[1]->isRolledBack());
    EXPECT_TRUE(features[2]->isRolledBack());
    Part& tally = *partsOf(*opened).at(0);
    EXPECT_THAT(tally.values, ElementsAre(1, 3));

    auto& a = dynamic_cast<StepFeature&>(*features[0]);
    // The reopened timeline still knows that B depends on A: 2, then 2 + 2 = 4. C is beyond the
    // end and stays out of the log.
    request([&] { a.amount().update(2); }, opened.get());
    EXPECT_THAT(timelineLog(), ElementsAre("back B", "back A", "compute A", "compute B"));
    EXPECT_THAT(tally.values, ElementsAre(2, 4));
}

TEST_F(Timeline, UndoAndRedoOfACreationComputeNothing) {
    // D follows C, so it results in 4 + 8 = 12.
    request([&] { StepFeature::make(fragment(), tally(), L"D", 8, &step(2)); });
    EXPECT_THAT(tally().values, ElementsAre(1, 3, 4, 12));
    timelineLog().clear();
    // Undo and redo bring back the stored timeline and tally as they were, so neither rolls nor
    // computes are logged.
    ASSERT_TRUE(asset().history().undo());
    EXPECT_THAT(timelineNames(), ElementsAre(L"A", L"B", L"C"));
    EXPECT_THAT(tally().values, ElementsAre(1, 3, 4));
    ASSERT_TRUE(asset().history().redo());
    EXPECT_THAT(timelineNames(), ElementsAre(L"A", L"B", L"C", L"D"));
    EXPECT_THAT(tally().values, ElementsAre(1, 3, 4, 12));
    EXPECT_THAT(timelineLog(), IsEmpty());
}

TEST_F(Timeline, UndoAndRedoOfAnEditRestoreParameterAndResults) {
    request([&] { step(0).amount().update(10); });
    timelineLog().clear();
    ASSERT_TRUE(asset().history().undo());
    // Parameter, results and tally must go back together; otherwise a later roll back would not
    // find its result at the end of the tally.
    EXPECT_EQ(step(0).amount().value(), 1);
    EXPECT_EQ(step(1).result(), 3);
    EXPECT_THAT(tally().values, ElementsAre(1, 3, 4));
    ASSERT_TRUE(asset().history().redo());
    EXPECT_EQ(step(1).result(), 12);
    EXPECT_THAT(tally().values, ElementsAre(10, 12, 4));
    EXPECT_THAT(timelineLog(), IsEmpty());
    // The timeline goes on from the restored state.
    EXPECT_THAT(logOf([&] { step(1).amount().update(1); }), ElementsAre("back C", "back B", "compute B", "forward C"));
    EXPECT_THAT(tally().values, ElementsAre(10, 11, 4));
}

TEST_F(Timeline, UndoOfADeletionBringsBackTheFeatureWithItsDataNodes) {
    request([&] { fragment().deleteFeature(step(0)); });
    timelineLog().clear();
    ASSERT_TRUE(asset().history().undo());
    EXPECT_THAT(timelineNames(), ElementsAre(L"A", L"B", L"C"));
    // The same objects belong to the fragment again, both the feature and its amount.
    EXPECT_EQ(step(0).designFragment(), &fragment());
    EXPECT_EQ(step(0).amount().designFragment(), &fragment());
    EXPECT_THAT(tally().values, ElementsAre(1, 3, 4));
    EXPECT_THAT(timelineLog(), IsEmpty());
    // Editing A computes B too, so the dependency between them is back as well.
    EXPECT_THAT(logOf([&] { step(0).amount().update(2); }),
                ElementsAre("back C", "back B", "back A", "compute A", "compute B", "forward C"));
}

} // namespace
} // namespace Test
