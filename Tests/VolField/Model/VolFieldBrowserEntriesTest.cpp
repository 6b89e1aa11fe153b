// The rows of models and models roots in the host's browser, as the add-in's start-up makes them appear there: names,
// bulbs, the status of an invalid model, icons and hover, and when a row asks to be drawn again.
#include "VolField/Model/VolFieldBrowserEntries.h"

#include "Platform/Host/Base/AddInMgr.h"
#include "Platform/Host/Base/ResourceMgr.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Browser/PersistBrowserRoot.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Tests/VolField/Model/ModelOnBody.h"
#include "VolField/Model/IVolFieldBrowser.h"
#include "VolField/Model/VolFieldModelsRoot.h"

#include <gmock/gmock.h>

#include <functional>

namespace Test {
namespace {

using namespace Zo::BrowserDM;
using testing::Contains;
using testing::ElementsAre;
using ZaVF::VolFieldModel;

// Rows of a model that starts out valid. m_browser and m_lines are a snapshot taken by browse(),
// so a test browses again when it wants to see a later change in the lines.
class ModelRows : public ModelOnBody {
protected:
    // Runs once for each suite that inherits it. InvalidModelRow is a suite of its own, so when
    // both run in one process the add-in is loaded a second time, and that load has to report
    // success too.
    static void SetUpTestSuite() {
        const Zo::Status status = Zo::AddInMgr::get()->load("VolField", VOLFIELD_LIBRARY);
        ASSERT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
    }

    ModelRows() {
        // The model becomes valid only with a fed graph; the tests of invalid rows rely on this
        // start, so that what they see comes from their own change.
        feedGraph(*m_model, 0.4);
        // Drops the steps that building the fixture recorded, so that one undo() in a test takes
        // back the test's own step.
        asset().history().reset();
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function in a way
        // that a constructor does not allow.
        EXPECT_EQ(m_model->isValid(), "");
    }

    /// A fresh browser of the design, every row expanded.
    void browse() {
        m_browser = PersistBrowserRoot::make(asset());
        m_lines = m_browser->textLines();
    }

    /// The row of a model as the browser draws it, whether or not the tree reaches it.
    Appearance drawn(VolFieldModel& model) {
        // A test may draw a row without browsing first; later calls reuse the same browser, so
        // several rows can be drawn from one.
        if (!m_browser)
            browse();
        // Asks the browser for the entry directly instead of searching the tree, which is what
        // lets a model that was removed from its parent still be drawn.
        const Zo::StrongRef<EntityEntry> entry = m_browser->makeEntry(&model, nullptr);
        Appearance appearance;
        if (entry)
            entry->appearance(appearance, {entry.get()});
        return appearance;
    }

    Zo::StrongRef<PersistBrowserRoot> m_browser;
    std::vector<std::string> m_lines;
};

TEST_F(ModelRows, AComponentsModelsShowUnderVolumetricModelsWithTheirNamesAndBulbs) {
    browse();
    EXPECT_THAT(m_lines,
                ElementsAre("Root", "  Bracket", "    Bodies", "      Block with a peg (shown)", "    Mesh Bodies",
                            "      Cube (shown)", "    Volumetric Models (shown)", "      Volumetric Model 1 (shown)"));
    m_model->visible(false);
    m_model->getParentModelsRoot()->visible(false);
    // The lines are a copy from the first browse(), so the hidden bulbs can only show in a new
    // one. The group and the model each have a bulb of their own, and both were switched off.
    browse();
    EXPECT_THAT(m_lines, Contains("    Volumetric Models (hidden)"));
    EXPECT_THAT(m_lines, Contains("      Volumetric Model 1 (hidden)"));

    const Appearance row = drawn(*m_model);
    EXPECT_EQ(row.renameText, L"Volumetric Model 1");
    EXPECT_FALSE(row.hasChildren);
    // The status item is there for a valid model too; its visible flag decides whether it shows.
    // The tests of invalid models therefore expect one item as well.
    ASSERT_EQ(row.items().size(), 1u);
    EXPECT_FALSE(row.items()[0].visible) << "a valid model shows no status";
    EXPECT_EQ(row.items()[0].tooltip, L"");
}

TEST_F(ModelRows, AModelsRootWithoutModelsIsNotShown) {
    // Taken before the removal, since the model is the way to its root and no longer has one
    // afterwards.
    const Zo::StrongRef<ZaVF::VolFieldModelsRoot> root = m_model->getParentModelsRoot();
    ASSERT_TRUE(m_model->removeFromParent());
    browse();
    EXPECT_THAT(m_lines, ElementsAre("Root", "  Bracket", "    Bodies", "      Block with a peg (shown)",
                                     "    Mesh Bodies", "      Cube (shown)"));
    // Although the text lines leave the group out, findEntry() still returns its entry.
    const Zo::StrongRef<EntityEntry> group = m_browser->findEntry(root.get());
    ASSERT_TRUE(group) << "the group has a row, which is not displayed";
    EXPECT_TRUE(group->children().empty());
}

/// A way to spoil a model, and the message that its row then shows.
struct Spoiler {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // Gets the fixture for changes to the design around the model, and the model for changes to
    // the model itself.
    std::function<void(ModelRows&, VolFieldModel&)> spoil;
    std::wstring message;
};

// Each parameter gets a fresh fixture, so every spoiler meets a valid model and none sees the
// damage of another.
class InvalidModelRow : public ModelRows, public testing::WithParamInterface<Spoiler> {};

TEST_P(InvalidModelRow, ShowsTheMessageOfItsValidityCodeInItsStatus) {
    GetParam().spoil(*this, *m_model);
    // Makes sure that the spoiler worked; otherwise a missing message would be blamed on the row.
    ASSERT_NE(m_model->isValid(), "");
    const Appearance row = drawn(*m_model);
    ASSERT_EQ(row.items().size(), 1u);
    EXPECT_TRUE(row.items()[0].visible);
    EXPECT_EQ(row.items()[0].tooltip, GetParam().message);
}

// Every spoiler breaks one condition of validity by a different route: the stored state, the scene
// node, the parent, the boundary body's presence, its component or its solid.
INSTANTIATE_TEST_SUITE_P(
    Codes, InvalidModelRow,
    testing::Values(
        Spoiler{"BadInternalState",
                [](auto&, VolFieldModel& model) { model.createORUContextFromPersistedState("{ not json", false); },
                L"The Volumetric Model is in an invalid internal state."},
        Spoiler{"NoSceneNode", [](auto&, VolFieldModel& model) { model.disconnectScene(); },
                L"The scene node for the Volumetric Model is not created. Toggling the visibility may solve this "
                L"issue."},
        Spoiler{"NoRootParent", [](auto&, VolFieldModel& model) { model.removeFromParent(); },
                L"Failed to find the path to the root Volumetric Models."},
        Spoiler{"BoundaryBodyNotFound",
                [](ModelRows& test, auto&) {
                    test.view().bracket->bodies()->removeChild(test.view().body);
                    test.forgetHistory();
                },
                L"The boundary body of this Volumetric Model was not found."},
        Spoiler{"BadComponent",
                [](ModelRows& test, VolFieldModel& model) {
                    // The model stays under its own component while its path now leads to a body
                    // of a different one, so the two no longer agree.
                    model.setBoundaryBodyObjectPath(test.bodyOfAnotherComponent());
                },
                L"Error in determining the component holding the Volumetric Model."},
        Spoiler{"BadBoundaryBody", [](ModelRows& test, auto&) { test.view().body->setSolid(nullptr); },
                L"Inconsistency in the boundary body of the Volumetric Model."}),
    [](const testing::TestParamInfo<Spoiler>& info) { return std::string(info.param.name); });

// The order matters: the invalid row is drawn first and the valid one second, both from the same
// browser, so a message kept from the first would turn up in the second.
TEST_F(ModelRows, AValidModelDrawnAfterAnInvalidOneCarriesNoMessage) {
    const auto valid = VolFieldModel::ensureVolFieldModelForBodyPath(view().meshBodyPath());
    feedGraph(*valid, 0.4);
    ASSERT_EQ(valid->isValid(), "");
    m_model->disconnectScene();
    ASSERT_TRUE(drawn(*m_model).items().at(0).visible);
    const Appearance row = drawn(*valid);
    ASSERT_EQ(row.items().size(), 1u);
    EXPECT_FALSE(row.items()[0].visible);
    EXPECT_EQ(row.items()[0].tooltip, L"");
}

TEST_F(ModelRows, TheBulbOfAModelTogglesItAsOneUndoStep) {
    browse();
    const BrowserPath row = m_browser->pathOf(m_model.get());
    ASSERT_FALSE(row.empty());
    // A browser path holds its entries as const, whereas leftClick() is called on a mutable entry.
    auto* entry = const_cast<EntityEntry*>(row.back());
    // A click on the row outside any of its widgets has a null id and is left for others to
    // handle; the same click with the bulb's id yields the action.
    EXPECT_FALSE(entry->leftClick(Input(nullptr, row)).handled());

    const Action toggle = entry->leftClick(Input(visibilityBulbId(), row));
    const View design = view();
    // The whole path is compared, from the root occurrence through the bracket's occurrence down
    // to the model, so the action is tied to this occurrence and not just to the model.
    EXPECT_EQ(toggle.target(),
              Zo::ObjectPath({design.rootOccurrence, design.root, design.root->componentBaseInstances(),
                              design.occurrence, design.bracket, m_model->getParentModelsRoot().get(), m_model.get()}));
    toggle.perform();
    EXPECT_FALSE(m_model->isVisible(nullptr));
    // The history was emptied in the constructor, so a single undo that brings the model back
    // shows that the toggle was recorded as one step.
    ASSERT_TRUE(asset().history().undo());
    EXPECT_TRUE(m_model->isVisible(nullptr));
}

TEST_F(ModelRows, AGeometryChangeOfTheModelRedrawsItsRowButUndoAndOtherChangesDoNot) {
    browse();
    const Zo::StrongRef<EntityEntry> entry = m_browser->findEntry(m_model.get());
    ASSERT_TRUE(entry);
    // What the row hears of a transaction of that kind that changed the model so.
    const auto change = [&](unsigned types, unsigned transact) {
        // Clears the stale mark left by an earlier call, so that each result speaks for its own
        // transaction alone.
        entry->markDrawn();
        Zo::Transaction step(asset().history(), transact);
        { const Zo::EntityChange scope(m_model.get(), types, transact); }
        step.commit();
        return entry->isStale();
    };
    // Both kinds are combined in one mask, so neither of them may redraw the row.
    EXPECT_FALSE(change(Zo::DataChange::eAppearance | Zo::DataChange::eProperties, Zo::DataChange::eRecorded));
    EXPECT_TRUE(change(Zo::DataChange::eGeometry, Zo::DataChange::eRecorded));
    // The same geometry change that redraws the row when recorded is ignored when it comes from
    // undo or redo.
    EXPECT_FALSE(change(Zo::DataChange::eGeometry, Zo::DataChange::eUndoRedo));
}

/// The module that shows models to the user, as far as the browser reaches it.
class ShowingModule final : public ZaVF::IVolFieldBrowser {
public:
    // Constructing the object installs it and destroying it uninstalls it, so it is in place just
    // as long as a test holds it. Only one may live at a time, since a second would take over the
    // pointer and clear it on its way out.
    ShowingModule() { m_pInstance = this; }
    ~ShowingModule() override { m_pInstance = nullptr; }

    void hoverChanged(ZaVF::VolFieldModelBrowserEntry* entry, const Input&, bool entered) override {
        // The entry's address is kept for comparison only and holds no reference to it.
        hovers.emplace_back(entry, entered);
    }
    Zo::ImageSetResource* entryIcon() override { return &rowIcon; }
    Zo::ImageSetResource* statusIcon() override { return &problemIcon; }

    Zo::ImageSetResource rowIcon{"Icons/VolumetricModel"};
    Zo::ImageSetResource problemIcon{"Icons/VolumetricModelProblem"};
    std::vector<std::pair<const EntityEntry*, bool>> hovers;
};

TEST_F(ModelRows, AnInstalledModuleGivesTheIconsAndHearsThePointer) {
    browse();
    const Zo::StrongRef<EntityEntry> row = m_browser->findEntry(m_model.get());
    const Zo::StrongRef<EntityEntry> group = m_browser->findEntry(m_model->getParentModelsRoot().get());
    ASSERT_TRUE(row && group);
    const Input pointer(nullptr, {row.get()});
    // Without a module the call must simply pass. It also must not reach the module made below,
    // whose list starts with the later hover.
    row->hoverStart(pointer);

    ShowingModule module;
    Appearance drawnRow, drawnGroup;
    row->appearance(drawnRow, {row.get()});
    group->appearance(drawnGroup, {group.get()});
    EXPECT_EQ(drawnRow.icon, &module.rowIcon);
    EXPECT_EQ(drawnGroup.icon, &module.rowIcon);
    // The icon is set on the status item even though this model is valid and the item does not
    // show.
    EXPECT_EQ(drawnRow.items().at(0).icon, &module.problemIcon);

    row->hoverStart(pointer);
    row->hoverEnd(pointer);
    // The group accepts the hover but does not pass it on: the list below holds the two events of
    // the model's row and no third.
    EXPECT_TRUE(group->hoverStart(Input(nullptr, {group.get()})).handled());
    EXPECT_THAT(module.hovers, ElementsAre(std::pair{row.get(), true}, std::pair{row.get(), false}));
}

TEST_F(ModelRows, EachFactoryMakesOneEntryForItsOwnKindAlone) {
    browse();
    const Zo::StrongRef<PersistBrowserRoot> root = m_browser;
    using Model = ZaVF::VolFieldModelBrowserEntry;
    using Group = ZaVF::VolFieldModelsRootBrowserEntry;
    // Each factory answers null for an entity of another kind, and the model's does so for a null
    // pointer as well.
    EXPECT_FALSE(Model::makeEntryFromVFModel(root, view().body));
    EXPECT_FALSE(Model::makeEntryFromVFModel(root, nullptr));
    EXPECT_FALSE(Group::makeEntryFromVFModelsRoot(root, m_model.get()));
    const auto entry = Model::makeEntryFromVFModel(root, m_model.get());
    ASSERT_TRUE(entry);
    // A second request for the same model in the same browser returns the existing entry instead
    // of a new one.
    EXPECT_EQ(Model::makeEntryFromVFModel(root, m_model.get()), entry);
    // A cast to a reference throws std::bad_cast when the entry is of another type, which would
    // fail the test.
    EXPECT_EQ(dynamic_cast<Model&>(*entry).getModel().get(), m_model.get());
}

} // namespace
} // namespace Test
