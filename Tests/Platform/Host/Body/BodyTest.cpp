/*
 * Checks solid bodies inside a design: what survives saving and opening, what undo and redo
 * restore, and how a tampered file is refused. The Assembly fixture supplies the design, its view
 * and the helpers for undo steps and reopening. Solids are compared through their facts or their
 * pointers, and faces and vertices are looked up by qualifier, the number that references store.
 */
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/Support/Assembly.h"

#include <gmock/gmock.h>

namespace Test {
namespace {

/// What a body must keep across saving and opening, measured in the world.
struct SolidFacts {
    std::size_t faces = 0, edges = 0, vertices = 0;
    std::uint64_t hash = 0;
    double volume = 0;
    std::vector<double> faceAreas;
    std::vector<RkGePoint3d> worldVertices;
};

// Faces and vertices make a round trip from entity to qualifier and back, so the facts cover the
// lookup as well as the solid.
SolidFacts factsOf(const Assembly::View& view) {
    SolidFacts facts;
    const BODY* solid = view.body->getEntityPtr();
    facts.faces = solid->faces().size();
    facts.edges = solid->edges().size();
    facts.vertices = solid->vertices().size();
    facts.hash = view.body->contentHash();
    facts.volume = solid->volume();
    // Through qualifiers, as references name them.
    for (const FACE* face : solid->faces()) {
        const auto* named = dynamic_cast<const FACE*>(view.body->getEntityPtr(Zo::BREP::Body::qualifierOf(face)));
        // A failed lookup leaves -1, which no face has as its area.
        facts.faceAreas.push_back(named ? named->area() : -1);
    }
    for (const VERTEX* vertex : solid->vertices()) {
        const auto* named = dynamic_cast<const VERTEX*>(view.body->getEntityPtr(Zo::BREP::Body::qualifierOf(vertex)));
        // A failed lookup gives NaN, and a NaN distance fails every EXPECT_NEAR later on.
        facts.worldVertices.push_back(view.world(named ? named->position() : RkGePoint3d{NAN, NAN, NAN}));
    }
    return facts;
}

TEST_F(Assembly, ASolidBodyInAMovedAndTurnedOccurrenceKeepsItsFacesEdgesHashAndPlaceAcrossSaveAndOpen) {
    const SolidFacts before = factsOf(view());
    // Six faces of the block plus the peg's side and its top make eight.
    ASSERT_EQ(before.faces, 8u) << "a block with a peg on top, whose foot merged into the top";
    EXPECT_NE(before.hash, 0u);

    auto opened = reopen();
    const View reopened = viewOf(*opened);
    // The facts below dereference both pointers, so the test has to stop here if either is null.
    ASSERT_TRUE(reopened.body && reopened.body->getEntityPtr());
    const SolidFacts after = factsOf(reopened);
    EXPECT_EQ(after.faces, before.faces);
    EXPECT_EQ(after.edges, before.edges);
    EXPECT_EQ(after.vertices, before.vertices);
    EXPECT_EQ(after.hash, before.hash);
    // The block holds 1000 and the peg π * 9 * 10, about 1282.7 together. The figure is worked out
    // apart from the solid saved, so a volume wrong both before and after is caught too.
    EXPECT_NEAR(after.volume, 1000 + std::numbers::pi * 9 * 10, 1e-6);
    // The sizes must match before the loop, which indexes both lists by the old count.
    ASSERT_EQ(after.faceAreas.size(), before.faceAreas.size());
    for (std::size_t face = 0; face < before.faces; ++face)
        EXPECT_NEAR(after.faceAreas[face], before.faceAreas[face], 1e-9) << "face " << face;
    ASSERT_EQ(after.worldVertices.size(), before.worldVertices.size());
    for (std::size_t vertex = 0; vertex < before.vertices; ++vertex)
        EXPECT_NEAR(after.worldVertices[vertex].distanceTo(before.worldVertices[vertex]), 0, 1e-9);
    // The block's corners are moved and turned: its corner at the origin is where the occurrence puts it.
    EXPECT_THAT(after.worldVertices, testing::Contains(testing::Truly([](const RkGePoint3d& p) {
                    return p.distanceTo({10, 20, 30}) < 1e-9;
                })));
    EXPECT_EQ(reopened.body->userName(), L"Block with a peg");
    EXPECT_EQ(reopened.body->parentBodies(), reopened.bracket->bodies());
}

TEST_F(Assembly, AQualifierThatNamesNothingOnTheSolidGivesNoEntity) {
    const View design = view();
    const BODY* solid = design.body->getEntityPtr();
    // Qualifier 0 names the solid as a whole.
    EXPECT_EQ(design.body->getEntityPtr(0), solid);
    // The solid has only eight faces, so 100 past the first one's number names nothing.
    EXPECT_FALSE(design.body->getEntityPtr(Zo::BREP::Body::qualifierOf(solid->faces()[0]) + 100));
    // The low 32 bits are all zero here: a lookup that cut the number to 32 bits would wrongly
    // return the whole solid.
    EXPECT_FALSE(design.body->getEntityPtr(std::uint64_t(7) << 32));
    EXPECT_EQ(Zo::BREP::Body::qualifierOf(solid), 0u);
    // The first face and the first edge must not share a number, or a reference could not tell
    // them apart.
    EXPECT_NE(Zo::BREP::Body::qualifierOf(solid->faces()[0]), Zo::BREP::Body::qualifierOf(solid->edges()[0]));
}

TEST_F(Assembly, UndoAndRedoOfANewSolidBringBackTheSolidsThemselves) {
    const View design = view();
    // The pointer is kept to compare identity later: undo must bring back this very solid, not an
    // equal copy.
    const BODY* block = design.body->getEntityPtr();
    const std::uint64_t blockHash = design.body->contentHash();

    undoStep([&] { design.body->setSolid(Zo::JVNInterface::createSphere({0, 0, 0}, 5)); });
    const BODY* sphere = design.body->getEntityPtr();
    // A sphere of radius 5 has 4/3 * π * 125, about 523.6.
    EXPECT_NEAR(sphere->volume(), 4.0 / 3 * std::numbers::pi * 125, 1e-6);
    EXPECT_NE(design.body->contentHash(), blockHash);

    ASSERT_TRUE(asset().history().undo());
    EXPECT_EQ(design.body->getEntityPtr(), block);
    EXPECT_EQ(design.body->contentHash(), blockHash);
    ASSERT_TRUE(asset().history().redo());
    EXPECT_EQ(design.body->getEntityPtr(), sphere);

    // What is saved is the solid of the moment.
    auto opened = reopen();
    // The history stands after the redo, so the saved solid must be the sphere and not the block.
    EXPECT_NEAR(viewOf(*opened).body->getEntityPtr()->volume(), sphere->volume(), 1e-9);
}

TEST_F(Assembly, VisibilityAndMaterialAreUndoneAndSaved) {
    const View design = view();
    EXPECT_TRUE(design.body->isVisible(nullptr));
    // All three changes form one undo step, so the single undo further down reverts the visibility
    // and both materials together.
    undoStep([&] {
        design.body->visible(false);
        design.body->setPhysicalMaterial(L"Aluminum 6061");
        // A mesh made from the body takes its material, as the conversion to a mesh does.
        design.meshBody->setPhysicalMaterial(design.body->physicalMaterial(nullptr));
    });
    EXPECT_FALSE(design.body->isVisibleForObjectPath(design.bodyPath()));
    // Saved before the undo, so the reopened design shows the changed state while the undo acts on
    // the original one.
    auto opened = reopen();
    const View reopened = viewOf(*opened);
    EXPECT_FALSE(reopened.body->isVisible(nullptr));
    EXPECT_EQ(reopened.body->physicalMaterial(nullptr), L"Aluminum 6061");
    EXPECT_EQ(Zo::query<Zo::IPhysicalMaterialProvider>(reopened.meshBody)->physicalMaterial(nullptr), L"Aluminum 6061");
    ASSERT_TRUE(asset().history().undo());
    EXPECT_TRUE(design.body->isVisible(nullptr));
    EXPECT_EQ(design.body->physicalMaterial(nullptr), L"");
    EXPECT_EQ(design.meshBody->physicalMaterial(nullptr), L"");
}

TEST_F(Assembly, ADesignWhoseSolidHashWasAlteredIsRefused) {
    ASSERT_TRUE(Zo::DesignFile::save(asset(), path("good.vfd")).isOk());
    std::string document = readDocument(path("good.vfd"));
    // The hash stands in the document as decimal text, which lets a plain text search find it.
    const std::string hash = std::to_string(view().body->contentHash());
    const auto at = document.find(hash);
    ASSERT_NE(at, std::string::npos);
    document.replace(at, hash.size(), "12345");
    // The byte entries are taken over unchanged, so the altered hash is the only difference from
    // the good file.
    writeDesign(path("altered.vfd"), document, byteEntriesOf(path("good.vfd")));

    Zo::Status status;
    EXPECT_FALSE(Zo::DesignFile::open(path("altered.vfd"), status));
    // The refusal has to name its cause; failing to open for another reason would not pass.
    EXPECT_THAT(Zo::toUtf8(status.toString()), testing::HasSubstr("content hash"));
}

} // namespace
} // namespace Test
