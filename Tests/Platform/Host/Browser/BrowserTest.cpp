// The host's browser of a design: its rows as text, the object paths that its rows stand for, and the bulb.
#include "Platform/Host/Base/UniqueString.h"
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Browser/PersistBrowserRoot.h"
#include "Tests/Support/Assembly.h"

#include <gmock/gmock.h>

namespace Test {
namespace {

using namespace Zo::BrowserDM;
using testing::ElementsAre;

class Browser : public Assembly {
protected:
    // The rows are listed once here, so that tests which go straight to findEntry or pathOf start
    // from a browser that has already shown them.
    Browser() : m_browser(PersistBrowserRoot::make(asset())) { m_browser->textLines(); }

    // The item tells what was hit in the row: null for the row itself, visibilityBulbId() for its
    // bulb. A path holds const entries, hence the cast.
    static Action click(const BrowserPath& row, const Zo::UniqueString* item) {
        return const_cast<EntityEntry*>(row.back())->leftClick(Input(item, row));
    }

    Zo::StrongRef<PersistBrowserRoot> m_browser;
};

TEST_F(Browser, ShowsTheDesignAsIndentedRowsWithTheBulbsOfTheBodies) {
    EXPECT_THAT(m_browser->textLines(), ElementsAre("Root", "  Bracket", "    Bodies", "      Block with a peg (shown)",
                                                    "    Mesh Bodies", "      Cube (shown)"));
    view().meshBody->visible(false);
    // A group without members is not shown.
    view().bracket->bodies()->removeChild(view().body);
    // The body was the only member of its group, so the heading goes with it.
    EXPECT_THAT(browserTextLines(asset()), ElementsAre("Root", "  Bracket", "    Mesh Bodies", "      Cube (hidden)"));
}

TEST_F(Browser, ARowStandsForThePathThroughItsOccurrences) {
    const BrowserPath body = m_browser->pathOf(view().body), mesh = m_browser->pathOf(view().meshBody);
    ASSERT_FALSE(body.empty());
    ASSERT_FALSE(mesh.empty());
    EXPECT_EQ(body.back()->getObjectPath(body), view().bodyPath());
    EXPECT_EQ(mesh.back()->getObjectPath(mesh), view().meshBodyPath());
    // The same entity is shown by the same entry as long as it lives.
    EXPECT_EQ(m_browser->findEntry(view().body).get(), body.back());
    // Asking to make an entry for an entity that has one gives back the existing entry.
    EXPECT_EQ(m_browser->makeEntry(view().body, nullptr).get(), body.back());
}

TEST_F(Browser, TheBulbTogglesTheBodyAsOneUndoStepAndTheRowOnlySelects) {
    const BrowserPath body = m_browser->pathOf(view().body);
    ASSERT_FALSE(body.empty());
    EXPECT_FALSE(click(body, nullptr).handled());

    // A click only describes what is to be done; the body changes when perform is called.
    const Action toggle = click(body, visibilityBulbId());
    EXPECT_EQ(toggle.operation(), Action::Operation::ToggleVisibility);
    EXPECT_EQ(toggle.target(), view().bodyPath());
    toggle.perform();
    EXPECT_FALSE(view().body->isVisible(nullptr));
    EXPECT_THAT(m_browser->textLines(), testing::Contains("      Block with a peg (hidden)"));
    // A single undo has to bring the body back, or the toggle was more than one step.
    ASSERT_TRUE(asset().history().undo());
    EXPECT_TRUE(view().body->isVisible(nullptr));
}

TEST_F(Browser, AnEntryThatOutlivesItsBrowserKnowsItIsGone) {
    const Zo::StrongRef<EntityEntry> entry = m_browser->findEntry(view().body);
    ASSERT_TRUE(entry);
    // This drops the fixture's hold on the browser while the entry is held on its own. Its root()
    // must then answer null and not point to a browser that is gone.
    m_browser = nullptr;
    EXPECT_EQ(entry->root(), nullptr);
}

} // namespace
} // namespace Test
