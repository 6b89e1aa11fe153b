// "Volumetric.Control" and "Volumetric.Query" on the model of the body that the user has selected.
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Commands/TextCommand.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/Document.h"
#include "Platform/Host/Design/DesignAssetType.h"
#include "Platform/Host/Session/ActiveAssetUtils.h"
#include "Platform/Host/Session/SelectionSet.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/VolField/Selection/ModelKinds.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

using Test::VolFieldModelType;

/// The test assembly as the active document's design, its solid body with a lattice.
class VolumetricCommands : public testing::Test {
protected:
    using View = ::Test::Assembly::View;

    // The design is made in the initialiser list because the body below builds into it, takes a
    // body path from it and hands it to the document, in that order.
    VolumetricCommands() : m_design(Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier())) {
        ::Test::Assembly::build(m_design);
        // The reference is kept so that the tests read the resolution from the very object that a
        // command is meant to change. Its starting resolution is 64, the value that several tests
        // expect to find again.
        m_model = ::Test::giveModel(m_design, view().bodyPath(), VolFieldModelType::Lattice);
        m_document.addAsset(m_design);
        // The active document is shared state outside the fixture and here points at a member. The
        // destructor's body runs before the members are destroyed, so clearing it there leaves no
        // pointer to a dead document for the next test.
        Zu::ActiveAssetUtils::setActiveDocument(&m_document);
    }
    ~VolumetricCommands() override { Zu::ActiveAssetUtils::setActiveDocument(nullptr); }

    Zo::Asset& asset() { return m_design; }
    View view() { return ::Test::Assembly::viewOf(m_design); }
    static Zu::SelectionSet& selection() { return Zu::ActiveAssetUtils::selectionSet(); }
    static Zo::TextCommandResult run(const wchar_t* line) { return Zo::TextCommands::run(line); }

    Zo::Asset m_design;
    Zo::Document m_document;
    Zo::StrongRef<ZaVF::VolFieldModel> m_model;
};

TEST_F(VolumetricCommands, SetResolutionIsStoredInTheModelAndOneUndoTakesItBack) {
    ASSERT_TRUE(selection().select(view().bodyPath()));
    // Counted after the selection is made, so the difference of one checked below belongs to the
    // command alone.
    const auto undoSteps = asset().history().undoCount();

    const Zo::TextCommandResult set = run(L"Volumetric.Control setResolution 32");
    EXPECT_TRUE(set.succeeded());
    EXPECT_EQ(set.text, L"Done.");
    EXPECT_TRUE(set.status.isOk());
    EXPECT_EQ(m_model->getRenderingOptions().volumeRes, 32);
    EXPECT_EQ(run(L"Volumetric.Query getResolution").text, L"32");

    EXPECT_EQ(asset().history().undoCount(), undoSteps + 1);
    ASSERT_TRUE(asset().history().undo());
    EXPECT_EQ(m_model->getRenderingOptions().volumeRes, 64);
    EXPECT_EQ(run(L"Volumetric.Query getResolution").text, L"64");
}

TEST_F(VolumetricCommands, AFailedCommandSaysWhyAndChangesNothing) {
    struct Case {
        const wchar_t* line;
        const wchar_t* text;
        // False selects the mesh body, which has no model in this test.
        bool selectBody;
    };
    // Names are matched by exact case: "setresolution" is unknown although "setResolution" works.
    // A known name without its value gets a usage text of its own instead of "Unknown param."
    const Case cases[] = {
        {L"Volumetric.Control", L"Needs one or more parameter.", true},
        {L"Volumetric.Query", L"Needs one or more parameter.", true},
        {L"Volumetric.Control setResolution", L"Not enough parameters. Usage: Volumetric.Control setResolution 64",
         true},
        {L"Volumetric.Control setresolution 32", L"Unknown param.", true},
        {L"Volumetric.Query getresolution", L"Unknown param.", true},
        // The model is looked for before the sub-command.
        {L"Volumetric.Control nonsense 32", L"Failed to find model.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.line, c.line + std::wcslen(c.line)));
        // Picks add up and a solid body wins over a mesh body. Without this clearing, the last
        // case would still reach the solid body of the case before it and find its lattice.
        selection().clear();
        ASSERT_TRUE(selection().select(c.selectBody ? view().bodyPath() : view().meshBodyPath()));
        const Zo::TextCommandResult result = run(c.line);
        EXPECT_FALSE(result.succeeded());
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(m_model->getRenderingOptions().volumeRes, 64);
    }
}

TEST_F(VolumetricCommands, ValuesAreStoredAsTheyAre) {
    ASSERT_TRUE(selection().select(view().bodyPath()));
    // No range is checked and no parse error is raised: -5 is stored as it is, the word after the
    // 0 is ignored, and "many" reads as 0. Each still answers "Done."
    for (const auto& [line, stored] : {std::pair{L"Volumetric.Control setResolution -5", -5},
                                       std::pair{L"Volumetric.Control setResolution 0 extra", 0},
                                       std::pair{L"Volumetric.Control setResolution many", 0}}) {
        EXPECT_EQ(run(line).text, L"Done.");
        EXPECT_EQ(m_model->getRenderingOptions().volumeRes, stored);
    }
}

TEST_F(VolumetricCommands, WithNothingSelectedTheRootsFirstSolidBodyIsUsed) {
    // The root component's own bodies: a block with a model, then one without.
    Za::BrevantComponent* root = view().root;
    auto* first = Zo::BREP::Body::make(*root->bodies(), Zo::JVNInterface::createBlock(0, 10));
    // If this later block were taken instead, the command would find no model and fail.
    Zo::BREP::Body::make(*root->bodies(), Zo::JVNInterface::createBlock(20, 30));
    const Zo::ObjectPath firstPath{view().rootOccurrence, root, root->bodies(), first};
    const auto rootModel = ::Test::giveModel(asset(), firstPath, VolFieldModelType::Lattice);
    EXPECT_TRUE(run(L"Volumetric.Control setResolution 48").succeeded());
    EXPECT_EQ(rootModel->getRenderingOptions().volumeRes, 48);
    // The bracket's body lies below an occurrence, so the search through the root's own bodies
    // does not touch its model.
    EXPECT_EQ(m_model->getRenderingOptions().volumeRes, 64);
}

TEST_F(VolumetricCommands, ASelectedOccurrenceLeadsToItsComponentsBody) {
    // The path ends at the occurrence and not at a body, so the command itself has to go on to the
    // component's body.
    ASSERT_TRUE(selection().select(
        {view().rootOccurrence, view().root, view().root->componentBaseInstances(), view().occurrence}));
    EXPECT_EQ(run(L"Volumetric.Control setResolution 40").text, L"Done.");
    EXPECT_EQ(m_model->getRenderingOptions().volumeRes, 40);
}

TEST_F(VolumetricCommands, TheFirstSolidBodyAndTheLastMeshBodyAreUsed) {
    const auto meshModel = ::Test::giveModel(asset(), view().meshBodyPath(), VolFieldModelType::Lattice);
    // Two mesh-body picks: the later one counts.
    auto* second = ZaMesh::MREP::MeshBody::make(*view().bracket->meshBodies(), ::Test::cubeFacets(6), L"Cube 2");
    // This is a copy, so exchanging its mesh body gives a path to the second cube while view()
    // goes on naming the first.
    View parts = view();
    parts.meshBody = second;
    ASSERT_TRUE(selection().select(parts.meshBodyPath()));
    // Picked last, though it was made first. The cube picked before it has no model, so success
    // shows that the order of picking decides.
    ASSERT_TRUE(selection().select(view().meshBodyPath()));
    EXPECT_EQ(run(L"Volumetric.Control setResolution 24").text, L"Done.");
    EXPECT_EQ(meshModel->getRenderingOptions().volumeRes, 24);

    // A solid body among them wins over every mesh body.
    ASSERT_TRUE(selection().select(view().bodyPath()));
    // All three picks are still in the selection here, and the mesh model keeps its 24.
    EXPECT_EQ(run(L"Volumetric.Control setResolution 16").text, L"Done.");
    EXPECT_EQ(m_model->getRenderingOptions().volumeRes, 16);
    EXPECT_EQ(meshModel->getRenderingOptions().volumeRes, 24);
}

TEST_F(VolumetricCommands, WithoutAnActiveDocumentNoBodyIsSelected) {
    Zu::ActiveAssetUtils::setActiveDocument(nullptr);
    const Zo::TextCommandResult result = run(L"Volumetric.Query getResolution");
    EXPECT_FALSE(result.succeeded());
    // The text differs from "Failed to find model.", which is the answer when a body is selected
    // but has no model.
    EXPECT_EQ(result.text, L"No body selected!");
}

} // namespace
