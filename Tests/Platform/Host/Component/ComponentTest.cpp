/*
 * Builds small trees of components and occurrences on the Assembly fixture's design, in which the
 * root places a bracket. The tests add a pin or a client container, then check placement along an
 * occurrence path, the walk over child components, the links from bodies to their component, and
 * each component's timeline. Most of them check again on a design that was saved and opened, where
 * the pointers are new ones, so they are taken from a second View.
 */
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/DcUtility.h"
#include "Tests/Support/Assembly.h"

#include <gmock/gmock.h>

namespace Test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Compares by distance, since a quarter turn leaves rounding errors that an exact comparison would
// not forgive.
void expectNear(const RkGePoint3d& actual, const RkGePoint3d& expected) {
    EXPECT_NEAR(actual.distanceTo(expected), 0, 1e-12) << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST_F(Assembly, APointOfAMovedAndTurnedOccurrenceIsPlacedInTheWorldThroughEveryOccurrenceOnItsPath) {
    View design = view();
    // A second level: the bracket places a pin, moved up by 5.
    auto pin = Za::BrevantComponent::make(asset().segment(), L"Pin");
    auto* pinOccurrence =
        design.bracket->componentBaseInstances()->add(pin.get(), RkGeMatrix3d::translation({0, 0, 5}));
    ASSERT_TRUE(pinOccurrence);

    // (10, 0, 0) in the bracket, turned a quarter about z, is (0, 10, 0), then moved by (10, 20, 30).
    expectNear(design.world({10, 0, 0}), {10, 30, 30});
    // The path goes from the root's occurrence down to the pin, through each occurrence, its
    // component and the group that holds the next occurrence.
    const Zo::Comp::OccurrencePath pinPath({design.rootOccurrence, design.root, design.root->componentBaseInstances(),
                                            design.occurrence, design.bracket, design.bracket->componentBaseInstances(),
                                            pinOccurrence, pin.get()});
    // The innermost placement acts first: (10, 0, 0) moves up to (10, 0, 5), turns to (0, 10, 5),
    // and is then moved by (10, 20, 30) to (10, 30, 35).
    expectNear(pinPath.transform() * RkGePoint3d{10, 0, 0}, {10, 30, 35});
    EXPECT_EQ(pinPath.component(), pin.get());

    auto opened = reopen();
    const View reopened = viewOf(*opened);
    expectNear(reopened.world({10, 0, 0}), {10, 30, 30});
}

TEST_F(Assembly, ComponentsAreWalkedFromTheRootEachOnceHoweverOftenTheyArePlaced) {
    View design = view();
    auto pin = Za::BrevantComponent::make(asset().segment(), L"Pin");
    design.bracket->componentBaseInstances()->add(pin.get(), RkGeMatrix3d::kIdentity);
    design.bracket->componentBaseInstances()->add(pin.get(), RkGeMatrix3d::translation({1, 0, 0}));
    design.root->componentBaseInstances()->add(pin.get(), RkGeMatrix3d::translation({2, 0, 0}));

    // The pin is placed three times, twice in the bracket and once in the root, and must still be
    // listed once, after the bracket.
    EXPECT_THAT(design.root->getAllChildComponents(), ElementsAre(design.bracket, pin.get()));
    EXPECT_THAT(pin->getAllChildComponents(), IsEmpty());

    // Placing a component inside itself, directly or through another, would make the walk endless.
    EXPECT_FALSE(pin->componentBaseInstances()->add(design.root, RkGeMatrix3d::kIdentity));
    // A refused placement returns null, so callers have to check what add gives back.
    EXPECT_FALSE(design.bracket->componentBaseInstances()->add(design.bracket, RkGeMatrix3d::kIdentity));

    auto opened = reopen();
    const View reopened = viewOf(*opened);
    ASSERT_TRUE(reopened.bracket);
    const auto children = reopened.root->getAllChildComponents();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], reopened.bracket);
    EXPECT_EQ(children[1]->userName(), L"Pin");
    EXPECT_EQ(children[1]->segment()->asset(), opened.get());
    // The pin is the bracket's instance 0 but the root's instance 1, because the root placed the
    // bracket first. Both must point to the same object and not to two equal copies.
    EXPECT_EQ(reopened.bracket->componentInstance(0)->targetComponent(),
              reopened.root->componentInstance(1)->targetComponent())
        << "a component placed twice is one component after opening";
}

TEST_F(Assembly, BodiesAndMeshBodiesKnowTheirComponent) {
    const View design = view();
    EXPECT_EQ(design.body->component(), design.bracket);
    EXPECT_EQ(design.meshBody->component(), design.bracket);
    EXPECT_EQ(design.body->parentBodies(), design.bracket->bodies());
    EXPECT_TRUE(design.body->parentBodies()->contains(design.body));
    EXPECT_EQ(design.bodyPath().nearest<Za::BrevantComponent>(), design.bracket);
}

TEST_F(Assembly, AClientContainerIsMadeOnDemandKeptByKeyAndSavedWithItsComponent) {
    const View design = view();
    const std::string key = "volfield.models";
    ASSERT_FALSE(design.bracket->getClientContainer(key));

    // The container has the bracket as its parent from the start, but is found by its key only
    // after addClientContainer.
    auto container = Zo::CommonData::CommonBaseGroupEntity::make(design.bracket);
    undoStep([&] { EXPECT_TRUE(design.bracket->addClientContainer(key, container)); });
    EXPECT_FALSE(design.bracket->addClientContainer(key, Zo::CommonData::CommonBaseGroupEntity::make(design.bracket)))
        << "a key holds one container";
    // The refused second container must not have replaced the first.
    EXPECT_EQ(design.bracket->getClientContainer(key), container.get());
    EXPECT_EQ(container->parent(), design.bracket);
    EXPECT_EQ(container->component(), design.bracket);

    auto opened = reopen();
    const View reopened = viewOf(*opened);
    Zo::CommonData::CommonBaseGroupEntity* stored = reopened.bracket->getClientContainer(key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->parent(), reopened.bracket);
    EXPECT_FALSE(reopened.root->getClientContainer(key));

    // This goes on with the design that was not closed, so its undo history is still there to take
    // the removal back.
    undoStep([&] { EXPECT_TRUE(design.bracket->removeClientContainer(key)); });
    EXPECT_FALSE(design.bracket->getClientContainer(key));
    // Removing a key that holds nothing is answered with false.
    EXPECT_FALSE(design.bracket->removeClientContainer(key));
    ASSERT_TRUE(asset().history().undo());
    // Undo brings back the same container object, not an equal one.
    EXPECT_EQ(design.bracket->getClientContainer(key), container.get());
}

TEST_F(Assembly, EachComponentHasItsTimelineAndTheRootOnesIsTheDesigns) {
    const View design = view();
    // Both must exist before they are compared: if one were null, the inequality below would pass
    // without showing anything.
    ASSERT_TRUE(design.root->fragment() && design.bracket->fragment());
    EXPECT_NE(design.root->fragment(), design.bracket->fragment());
    EXPECT_EQ(Za::DesignCapture::DcUtility::getRootFragment(&asset()), design.root->fragment());

    auto opened = reopen();
    const View reopened = viewOf(*opened);
    ASSERT_TRUE(reopened.root->fragment());
    EXPECT_EQ(Za::DesignCapture::DcUtility::getRootFragment(opened.get()), reopened.root->fragment());
    EXPECT_NE(reopened.bracket->fragment(), reopened.root->fragment());
}

} // namespace
} // namespace Test
