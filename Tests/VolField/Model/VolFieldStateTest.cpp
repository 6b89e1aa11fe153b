// The display state that other modules set, and the state events that reach every model.
#include "VolField/Model/VolFieldSceneState.h"
#include "VolField/Model/VolFieldStateEvents.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace ZaVF;

TEST(SceneState, StartsWithEveryFlagOffAndKeepsTheSectionPlaneAndColourWhenTheViewIsOff) {
    const VolFieldSceneState fresh;
    EXPECT_FALSE(fresh.isHiddenInCurrentWorkspace() || fresh.hasForceDisplayAsMesh() || fresh.isEditingWorkingModel() ||
                 fresh.areVolModelsSelectable() || fresh.isSectionViewActive());
    // Four unequal components make a write by the refusing getter visible: a default or a partly
    // filled colour would not compare equal.
    const Zo::Color untouched{0.1f, 0.2f, 0.3f, 0.4f};
    Zo::Color color = untouched;
    EXPECT_FALSE(fresh.getSectionCustomColor(color));
    EXPECT_EQ(color, untouched);

    VolFieldSceneState state;
    const RkGePlane plane({0, 0, 5}, {0, 0, 2});
    const Zo::Color red{1, 0, 0, 1};
    state.updateSectionPlane(plane, false, red);
    EXPECT_TRUE(state.isSectionViewActive());
    // The section is active but its colour flag is false, so the red passed along with it is not
    // handed out.
    EXPECT_FALSE(state.getSectionCustomColor(color));
    state.updateSectionPlane(plane, true, red);
    EXPECT_TRUE(state.getSectionCustomColor(color));
    EXPECT_EQ(color, red);
    // Switching off clears the active state alone. The plane and colour set before must still be
    // readable, as the last two checks require.
    state.disableSectionView();
    EXPECT_FALSE(state.isSectionViewActive());
    EXPECT_EQ(state.getSectionPlane(), plane);
    EXPECT_TRUE(state.getSectionCustomColor(color));
}

/// Counts the events it is given; may unsubscribe another site when told.
class Site final : public VolFieldStateEventSite {
public:
    // Sites subscribe as they are constructed, and the test that unsubscribes during a delivery
    // needs the first one constructed to be called first.
    Site() { VolFieldStateEventSource::get()->subscribe(this); }
    void visibilityUpdate(VolFieldStateEvent* event) override {
        ++updates;
        // Only the address is kept, to be compared later. The event belongs to whoever fired it,
        // or to the queue, so it must not be dereferenced after the delivery.
        lastEvent = event;
        if (silence)
            VolFieldStateEventSource::get()->unsubscribe(silence);
    }
    void editingDerive(VolFieldStateEvent* /*event*/) override { ++derives; }

    int updates = 0;
    int derives = 0;
    VolFieldStateEvent* lastEvent = nullptr;
    Site* silence = nullptr;
};

TEST(StateEvents, OnTheInterfaceThreadReachEverySiteAtOnce) {
    Site first, second;
    VolFieldStateEvent event;
    VolFieldStateEventSource::get()->fireVisibilityUpdate(&event);
    VolFieldStateEventSource::get()->fireEditingDerive(&event);
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 1);
    EXPECT_EQ(second.lastEvent, &event);
    EXPECT_EQ(first.derives, 1);
}

TEST(StateEvents, ASiteUnsubscribedDuringADeliveryIsNotCalledInIt) {
    Site first, second;
    // The first site removes the second from inside its own callback. A delivery that walked a
    // snapshot of the subscribers without checking it again would still call the second.
    first.silence = &second;
    VolFieldStateEvent event;
    VolFieldStateEventSource::get()->fireVisibilityUpdate(&event);
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 0);
}

TEST(StateEvents, FromAnotherThreadAreQueuedWithACopyAndDeliveredOnTheInterfaceThread) {
    Site site;
    std::thread worker([] {
        VolFieldStateEvent event;
        VolFieldStateEventSource::get()->fireVisibilityUpdate(&event);
    });
    // Joining first means the worker's event is already destroyed and the counter can be read
    // without a race.
    worker.join();
    EXPECT_EQ(site.updates, 0) << "nothing ran on the worker";
    // The test's own thread plays the interface thread here: draining the queue by hand takes the
    // place of an event loop.
    Zo::DelayedEventMgr::fireAll();
    EXPECT_EQ(site.updates, 1);
    EXPECT_NE(site.lastEvent, nullptr) << "the queued copy, the worker's own event being gone";
    Zo::DelayedEventMgr::fireAll();
    EXPECT_EQ(site.updates, 1) << "delivered once";
}

} // namespace
