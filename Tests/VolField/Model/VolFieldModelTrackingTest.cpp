// A model judges itself and follows its boundary body: changes, moves, previews and deletion of the body, and the end
// of a load.
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Component/BodyMove.h"
#include "Platform/Host/DataModel/Request.h"
#include "Platform/Host/Scene/SceneNode.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/VolField/Model/ModelOnBody.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/Mesh/IndexedMesh.h"
#include "VolField/Mesh/VolFieldModelToMeshConverter.h"
#include "VolField/Model/VolFieldModelsRoot.h"

#include <gtest/gtest.h>

#include <functional>

namespace Test {
namespace {

using ZaVF::VolFieldModel;
namespace ErrorCode = ZaVF::ErrorCode;

/// The volume's bounds, lower corner then upper.
std::array<double, 6> boundsOf(const VolFieldModel& model) {
    // The six coordinates are copied out of the box, so bounds taken earlier stay as they were
    // when the volume is updated later.
    const auto& box = model.getOruVolume()->get_bounds();
    return {box.minP()[0], box.minP()[1], box.minP()[2], box.maxP()[0], box.maxP()[1], box.maxP()[2]};
}

void expectBounds(const VolFieldModel& model, const std::array<double, 6>& expected) {
    const std::array<double, 6> bounds = boundsOf(model);
    // EXPECT rather than ASSERT lets one failing call report each coordinate that is off, not just
    // the first.
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(bounds[k], expected[k], 1e-9) << "coordinate " << k;
}

/// A mesh body that is not closed: the cube without one triangle.
ZaMesh::MREP::DataModel::MeshFacetDataContainer openCube() {
    auto facets = cubeFacets(4);
    // `triangles` is a flat list with three vertex indices per triangle, so cutting three entries
    // drops the last triangle. `faceGroups` has one entry per triangle and must shrink by one with
    // it.
    facets.triangles.resize(facets.triangles.size() - 3);
    facets.faceGroups.pop_back();
    return facets;
}

// Starts each test with a model whose live graph and stored state both reflect the body, and with
// an empty undo history, so that tests can compare with `kBodyBounds` and count undo steps from
// zero.
class ModelFollowsBody : public ModelOnBody {
public:
    ModelFollowsBody() {
        // The graph reads the body, and the bounds are the body's.
        feedGraph(*m_model, 0.4);
        // The identity matrix means no move: the body is read where it stands. The change is
        // recorded, not previewed, so the result reaches the stored state that tests compare with.
        // EXPECT is used because gtest's ASSERT macros do not compile in a constructor.
        EXPECT_TRUE(m_model->updateBoundaryBodyOruRef(RkGeMatrix3d(), Zo::DataChange::eRecorded));
        // Drops the steps that the set-up recorded, which would otherwise be included in
        // `undoCount`.
        asset().history().reset();
    }

protected:
    // Lower corner then upper, in the body's own coordinates: the point (5, 0, 5) used below lies
    // on the face y = 0.
    static constexpr std::array<double, 6> kBodyBounds{0, 0, 0, 10, 10, 20};
};

/// A way to spoil a model, and the code that `isValid` then reports.
struct Spoiler {
    // Becomes the suffix of the test's name, so gtest needs it unique and free of spaces and
    // punctuation.
    const char* name;
    // True runs the case on a model made for the mesh body, false on the fixture's `m_model`.
    bool onMeshBody;
    // Gets the fixture as well as the model, since several cases change the body or its lists and
    // leave the model alone.
    std::function<void(ModelFollowsBody&, VolFieldModel&)> spoil;
    // Empty when the model is expected to stay valid.
    std::string code;
};

// `WithParamInterface` adds only the parameter. `TestWithParam` would bring in `testing::Test` a
// second time, next to the one that the fixture already derives from.
class ModelValidity : public ModelFollowsBody, public testing::WithParamInterface<Spoiler> {};

TEST_P(ModelValidity, ReportsTheFirstProblemOfTheModel) {
    const Spoiler& spoiler = GetParam();
    const Zo::StrongRef<VolFieldModel> model =
        spoiler.onMeshBody ? VolFieldModel::ensureVolFieldModelForBodyPath(view().meshBodyPath()) : m_model;
    ASSERT_TRUE(model);
    // Without this check a model that was invalid from the start could pass for one that the
    // spoiler broke.
    ASSERT_EQ(model->isValid(), "") << "as it was made";
    spoiler.spoil(*this, *model);
    EXPECT_EQ(model->isValid(), spoiler.code);
}

// The first two cases change nothing and expect no error. The rest each expect one code, and those
// with more than one problem also pin down which check comes first.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelValidity,
    testing::Values(
        Spoiler{"SolidBody", false, [](auto&, auto&) {}, ""}, Spoiler{"MeshBody", true, [](auto&, auto&) {}, ""},
        Spoiler{"StateThatTheKernelRefuses", false,
                [](auto&, VolFieldModel& model) { model.createORUContextFromPersistedState("{ not json", false); },
                ErrorCode::ModelBadInternalState},
        Spoiler{"ReleasedScene", false, [](auto&, VolFieldModel& model) { model.disconnectScene(); },
                ErrorCode::ModelNoSceneNode},
        Spoiler{"ReleasedSceneAndNoRoot", false,
                [](auto&, VolFieldModel& model) {
                    // Two problems at once: the missing scene node is reported ahead of the
                    // missing root, which the case `NoRoot` shows on its own.
                    model.disconnectScene();
                    model.removeFromParent();
                },
                ErrorCode::ModelNoSceneNode},
        Spoiler{"NoRoot", false, [](auto&, VolFieldModel& model) { model.removeFromParent(); },
                ErrorCode::ModelNoRootParent},
        Spoiler{"PathThatEndsInNoBodyAndSoNoBodysGroup", false,
                [](ModelFollowsBody& test, VolFieldModel& model) {
                    // Cut back to the bracket, the path ends in a component. The expected code is
                    // the missing scene node and not `BoundaryBodyNotFound`, so the scene is
                    // checked before the body is looked up.
                    Zo::ObjectPath path = test.view().bodyPath();
                    path.pop_to(test.view().bracket);
                    model.setBoundaryBodyObjectPath(path);
                },
                ErrorCode::ModelNoSceneNode},
        Spoiler{"BodyGone", false,
                [](ModelFollowsBody& test, auto&) {
                    // Removal alone gives another code: `SolidBodyTakenOutOfItsList` does just
                    // this and expects `ModelBadBoundaryBody`. The body counts as not found only
                    // once the history is forgotten too.
                    test.view().bracket->bodies()->removeChild(test.view().body);
                    test.forgetHistory();
                },
                ErrorCode::BoundaryBodyNotFound},
        Spoiler{"BodyOfAnotherComponent", false,
                [](ModelFollowsBody& test, VolFieldModel& model) {
                    // The model stays under the root of its own component while its path leads to
                    // a body elsewhere; `isValid` requires both to be in one component.
                    model.setBoundaryBodyObjectPath(test.bodyOfAnotherComponent());
                },
                ErrorCode::ModelBadComponent},
        Spoiler{"SolidBodyWithoutItsSolid", false,
                [](ModelFollowsBody& test, auto&) { test.view().body->setSolid(nullptr); },
                ErrorCode::ModelBadBoundaryBody},
        Spoiler{"SolidBodyTakenOutOfItsList", false,
                [](ModelFollowsBody& test, auto&) { test.view().bracket->bodies()->removeChild(test.view().body); },
                ErrorCode::ModelBadBoundaryBody},
        Spoiler{"OpenMeshBody", true,
                [](ModelFollowsBody& test, auto&) { test.view().meshBody->setFacets(openCube()); },
                ErrorCode::ModelBadBoundaryBody},
        Spoiler{
            "MeshBodyTakenOutOfItsGroup", true,
            [](ModelFollowsBody& test, auto&) { test.view().bracket->meshBodies()->removeChild(test.view().meshBody); },
            ErrorCode::BoundaryBodyNotFound}),
    [](const testing::TestParamInfo<Spoiler>& info) { return std::string(info.param.name); });

// Compares two forms of the state: `persistedState` is the stored one,
// `getORUContextPersistedState` is taken from the live graph. A preview may make them differ, and
// cancelling must make them equal again.
TEST_F(ModelFollowsBody, APreviewOfAMoveMovesOnlyTheLiveGraphUntilItIsTakenBack) {
    const std::string stored = m_model->persistedState();
    expectBounds(*m_model, kBodyBounds);
    EXPECT_NEAR(boundaryAt(*m_model, {5, 0, 5}), 0, 1e-4) << "on the body's face";

    // Dragged by 5 along the world's x, which the quarter turn of the occurrence makes the body's -y.
    Za::reportBodyMove(view().bodyPath(), RkGeMatrix3d::translation({5, 0, 0}), Zo::DataChange::ePreview);
    // Only y changes, from 0..10 to -5..5.
    expectBounds(*m_model, {0, -5, 0, 10, 5, 20});
    // Values are negative inside the body. The point was on the face y = 0 and is now 5 away from
    // both x faces, both y faces and the bottom z = 0, hence -5.
    EXPECT_NEAR(boundaryAt(*m_model, {5, 0, 5}), -5, 1e-4) << "the body is read where it is dragged to";
    EXPECT_EQ(m_model->persistedState(), stored);
    EXPECT_EQ(asset().history().undoCount(), 0u);

    Zo::RequestProcessor::cancelPreview(asset());
    expectBounds(*m_model, kBodyBounds);
    EXPECT_NEAR(boundaryAt(*m_model, {5, 0, 5}), 0, 1e-4);
    EXPECT_EQ(m_model->getORUContextPersistedState(), stored) << "the live graph is the stored one again";
}

TEST_F(ModelFollowsBody, AMovePlacedInARecordedTransactionIsStoredAndUndone) {
    const std::string stored = m_model->persistedState();
    Za::reportBodyMove(view().bodyPath(), RkGeMatrix3d::translation({5, 0, 0}), Zo::DataChange::eRecorded);
    expectBounds(*m_model, {0, -5, 0, 10, 5, 20});
    const std::string moved = m_model->persistedState();
    EXPECT_NE(moved, stored);
    // After a recorded move the stored state has caught up with the live graph, unlike in a
    // preview.
    EXPECT_EQ(moved, m_model->getORUContextPersistedState());

    ASSERT_TRUE(asset().history().undo());
    EXPECT_EQ(m_model->persistedState(), stored);
    // Undo must bring back the live volume as well as the stored string.
    expectBounds(*m_model, kBodyBounds);
    ASSERT_TRUE(asset().history().redo());
    EXPECT_EQ(m_model->persistedState(), moved);
    EXPECT_NEAR(boundaryAt(*m_model, {5, 0, 5}), -5, 1e-4);
}

TEST_F(ModelFollowsBody, AReplacedSolidIsReadAfreshAndTheStateFollowsAsOneStep) {
    undoStep([&] { view().body->setSolid(Zo::JVNInterface::createBlock(0, 20)); });
    expectBounds(*m_model, {0, 0, 0, 20, 20, 20});
    // The new block is a cube from 0 to 20, so its centre is 10 from each face.
    EXPECT_NEAR(boundaryAt(*m_model, {10, 10, 10}), -10, 1e-4);
    EXPECT_EQ(m_model->persistedState(), m_model->getORUContextPersistedState());
    // The new solid and the model's updated state share one step; a second step would let undo
    // restore one without the other.
    EXPECT_EQ(asset().history().undoCount(), 1u);

    ASSERT_TRUE(asset().history().undo());
    expectBounds(*m_model, kBodyBounds);
    EXPECT_NEAR(boundaryAt(*m_model, {5, 5, 5}), -5, 1e-4);
}

TEST_F(ModelFollowsBody, AMeshBodyMovedByItsTransformIsFollowed) {
    const auto model = VolFieldModel::ensureVolFieldModelForBodyPath(view().meshBodyPath());
    ASSERT_TRUE(model);
    feedGraph(*model, 0.4);
    // The model is new, so its graph must be fed and the body read once before there are bounds to
    // follow.
    ASSERT_TRUE(model->updateBoundaryBodyOruRef(RkGeMatrix3d(), Zo::DataChange::eRecorded));
    expectBounds(*model, {0, 0, 50, 4, 4, 54});

    // The transform replaces the earlier placement and is not added to it: z goes from 50..54 to
    // 60..64.
    view().meshBody->setTransform(RkGeMatrix3d::translation({0, 0, 60}));
    expectBounds(*model, {0, 0, 60, 4, 4, 64});
    EXPECT_NEAR(boundaryAt(*model, {2, 2, 62}), -2, 1e-4);
    EXPECT_EQ(model->persistedState(), model->getORUContextPersistedState());
}

TEST_F(ModelFollowsBody, ItsOwnChangeReadsTheBodyAgainOnlyForAnotherOrAChangedBody) {
    // Bounds that no reading of a body gives, to see whether the body is read.
    m_model->getOruVolume()->set_bounds({-1, -1, -1, 1, 1, 1});
    // A change of the model itself that does not concern the body, so the false bounds must
    // survive it.
    m_model->visible(false);
    expectBounds(*m_model, {-1, -1, -1, 1, 1, 1});

    // Now the path names another body, so it is read and the false bounds give way to those of the
    // mesh cube.
    m_model->setBoundaryBodyObjectPath(view().meshBodyPath());
    expectBounds(*m_model, {0, 0, 50, 4, 4, 54});
    ASSERT_TRUE(m_model->groupNode());
    EXPECT_EQ(m_model->groupNode()->parent(), view().meshBody->groupNode()) << "and hangs under it";
}

TEST_F(ModelFollowsBody, ADeletedBodyTakesTheModelOutOfTheSceneAndUndoBringsItBack) {
    undoStep([&] { EXPECT_TRUE(view().body->deleteFromParent()); });
    // The fixture still holds the model, so it can be questioned after it has left the scene.
    EXPECT_FALSE(m_model->groupNode());
    EXPECT_EQ(m_model->isValid(), ErrorCode::ModelNoSceneNode);

    ASSERT_TRUE(asset().history().undo());
    EXPECT_TRUE(m_model->groupNode());
    EXPECT_EQ(m_model->isValid(), "");
}

TEST_F(ModelFollowsBody, OpenedOrUndoneItHasTheSameStateAndGivesTheSameMesh) {
    // Returns the raw vertices and triangles for exact comparison. The check inside matters
    // because two failed conversions would both give empty lists and compare equal.
    const auto meshOf = [](VolFieldModel& model) {
        ZaVF::VolFieldModelToMeshConverter converter(model);
        const auto mesh = converter.indexedMeshFromModelBasic(0.5);
        EXPECT_TRUE(mesh && mesh->triangleCount() > 0);
        return mesh ? std::pair{mesh->verticesData(), mesh->trianglesData()}
                    : std::pair<std::vector<float>, std::vector<std::uint32_t>>{};
    };
    const std::string stored = m_model->persistedState();
    const auto mesh = meshOf(*m_model);

    auto opened = reopen();
    const Zo::StrongRef<VolFieldModel> model = modelOf(*opened);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->persistedState(), stored);
    EXPECT_EQ(model->isValid(), "") << "the open design's events completed the load, scene and all";
    EXPECT_EQ(meshOf(*model), mesh);
    // The path comes from the opened design, not from the fixture's view, so the move reaches the
    // opened model's own body.
    Za::reportBodyMove(viewOf(*opened).bodyPath(), RkGeMatrix3d::translation({5, 0, 0}), Zo::DataChange::eRecorded);
    expectBounds(*model, {0, -5, 0, 10, 5, 20}); // and it follows its body

    // Back in the first design, a smaller block must change the mesh; otherwise the equality after
    // undo would prove nothing.
    undoStep([&] { view().body->setSolid(Zo::JVNInterface::createBlock(0, 8)); });
    EXPECT_NE(meshOf(*m_model), mesh);
    ASSERT_TRUE(asset().history().undo());
    EXPECT_EQ(m_model->persistedState(), stored);
    EXPECT_EQ(meshOf(*m_model), mesh);
}

} // namespace
} // namespace Test
