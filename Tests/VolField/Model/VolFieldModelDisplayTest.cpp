// A model in the host's scene: under its body's group, on the body's triangulation, shown as the model, the workspace
// and its validity say.
#include "Platform/Host/Scene/IBodyBaseNodeSource.h"
#include "Platform/Host/Scene/Scene.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/VolField/Model/ModelOnBody.h"
#include "VolField/Mesh/IndexedMesh.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/Model/VolFieldSceneState.h"

#include <gtest/gtest.h>

namespace Test {
namespace {

using ZaVF::VolFieldModel;
using Zo::Scene::Scene;

// Compares by distance, so the tolerance bounds the error of the whole point and not of each
// coordinate.
void expectNear(const RkGePoint3d& actual, const RkGePoint3d& expected, double tolerance) {
    EXPECT_LT(actual.distanceTo(expected), tolerance) << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class ModelScene : public ModelOnBody {
protected:
    // The workspace flag is shared by the whole process. Resetting it here keeps a test that stops
    // halfway from leaving the models of later tests hidden.
    ~ModelScene() override { ZaVF::VolFieldSceneState::get()->setHiddenInCurrentWorkspace(false); }

    /// The model's geometry node as the scene has realised it.
    static const Zo::Scene::Devices::SimpleMesh& shownMesh(const VolFieldModel& model) {
        // Changes to a model wait until the scene is realised, so this comes before the node is
        // read. A model without a node or geometry gives an empty mesh, which lets a test fail on
        // its counts instead of crashing on a null pointer.
        Scene::get().realize();
        static const Zo::Scene::Devices::SimpleMesh none;
        const auto* node = model.geometryNode();
        return node && node->geometry() ? *node->geometry() : none;
    }

    // Realises the scene first for the same reason: without it the answer could be that of an
    // earlier state.
    static bool isShown(const VolFieldModel& model) {
        Scene::get().realize();
        return model.geometryNode() && model.geometryNode()->isShown();
    }
};

TEST_F(ModelScene, HangsUnderItsBodysGroupOnTheBodysTriangulation) {
    const Zo::Scene::GroupNode* group = m_model->groupNode();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->parent(), view().body->groupNode()) << "the body's scene was connected for it";
    EXPECT_EQ(group->source(), m_model.get());
    EXPECT_EQ(group->clientType(), VolFieldModel::sceneClientType());
    EXPECT_EQ(m_model->geometryNode()->parent(), group);

    const auto& mesh = shownMesh(*m_model);
    const auto faceted = m_model->makeIndexedMeshFromBoundaryBody(true);
    ASSERT_TRUE(faceted);
    // A plain block has 6 faces of 2 triangles each, 12 in all, so more than that shows the peg is
    // part of what is drawn.
    EXPECT_GT(mesh.triangleCount(), 12u) << "a block with a round peg";
    EXPECT_EQ(mesh.triangleCount(), faceted->triangleCount());
    EXPECT_EQ(mesh.positions.size(), mesh.normals.size());
    expectNear(mesh.box().min(), {0, 0, 0}, 1e-6);
    expectNear(mesh.box().max(), {10, 10, 20}, 1e-6);
    EXPECT_TRUE(group->worldTransform().isEqualTo(RkGeMatrix3d())) << "a solid is placed by its geometry";
}

TEST_F(ModelScene, OnAMeshBodyItsTransformCancelsTheBodysWhoseTriangulationIsPlacedAlready) {
    const auto model = VolFieldModel::ensureVolFieldModelForBodyPath(view().meshBodyPath());
    ASSERT_TRUE(model && model->groupNode());
    EXPECT_EQ(model->groupNode()->parent(), view().meshBody->groupNode());
    const auto& mesh = shownMesh(*model);
    EXPECT_EQ(mesh.triangleCount(), 12u);
    // The vertices already lie where the body is placed, at z 50 to 54. The body's group moves its
    // children up by 50, so the model's group has to undo that; otherwise the box would appear at
    // z 100.
    expectNear(mesh.box().min(), {0, 0, 50}, 1e-6);
    expectNear(mesh.box().max(), {4, 4, 54}, 1e-6);
    EXPECT_TRUE(view().meshBody->groupNode()->transform().isEqualTo(RkGeMatrix3d::translation({0, 0, 50})));
    EXPECT_TRUE(model->groupNode()->worldTransform().isEqualTo(RkGeMatrix3d()));

    // Moving the body changes both the placed triangles and the group's transform, so the
    // cancelling transform has to be renewed with it: a stale one of -50 under a body at 60 would
    // leave the model 10 too high.
    view().meshBody->setTransform(RkGeMatrix3d::translation({0, 0, 60}));
    expectNear(shownMesh(*model).box().min(), {0, 0, 60}, 1e-6);
    EXPECT_TRUE(model->groupNode()->worldTransform().isEqualTo(RkGeMatrix3d())) << "after the body moved too";
}

TEST_F(ModelScene, IsHiddenByItsFlagByTheWorkspaceAndWhileInvalid) {
    EXPECT_TRUE(isShown(*m_model));
    m_model->visible(false);
    EXPECT_FALSE(isShown(*m_model));
    m_model->visible(true);
    EXPECT_TRUE(isShown(*m_model));
    m_model->getParentModelsRoot()->visible(false);
    EXPECT_FALSE(isShown(*m_model)) << "the root hides all its models";
    m_model->getParentModelsRoot()->visible(true);
    EXPECT_TRUE(isShown(*m_model));

    // Other modules set the state, then tell the models.
    ZaVF::VolFieldSceneState::get()->setHiddenInCurrentWorkspace(true);
    ZaVF::VolFieldStateEvent event;
    // Sent after the flag is set, since the models learn of the new state through this event and
    // then read the flag.
    ZaVF::VolFieldStateEventSource::get()->fireVisibilityUpdate(&event);
    EXPECT_FALSE(isShown(*m_model));
    ZaVF::VolFieldSceneState::get()->setHiddenInCurrentWorkspace(false);
    ZaVF::VolFieldStateEventSource::get()->fireVisibilityUpdate(&event);
    EXPECT_TRUE(isShown(*m_model));

    // Taken out of its root and put back, as a feature that is rolled back and forward does.
    const auto root = m_model->getParentModelsRoot();
    undoStep([&] { m_model->removeFromParent(); });
    EXPECT_FALSE(isShown(*m_model));
    undoStep([&] { root->addChild(m_model); });
    EXPECT_TRUE(isShown(*m_model));

    // Without a solid the body bounds nothing, which makes the model invalid although its own flag
    // still says visible.
    view().body->setSolid(nullptr);
    EXPECT_FALSE(isShown(*m_model)) << "an invalid model shows nothing";
    EXPECT_TRUE(m_model->groupNode()->visibility()->isOverride) << "whatever is shown above it";
}

TEST_F(ModelScene, ARedrawRequestReachesTheSceneWhichRealisesTheModelWhenRead) {
    // Clears whatever making the fixture left pending, so that the pending state seen below comes
    // from `induceRedraw()`.
    Scene::get().realize();
    EXPECT_FALSE(Scene::get().isPending(*m_model));
    const auto requests = Scene::get().redrawRequests();
    m_model->induceRedraw();
    EXPECT_TRUE(Scene::get().isPending(*m_model));
    // Asks for more requests than before and not for exactly one more, so a redraw may reach the
    // scene in several requests.
    EXPECT_GT(Scene::get().redrawRequests(), requests);
    Scene::get().realize();
    EXPECT_FALSE(Scene::get().isPending(*m_model));

    // A replaced body is shown on its new triangles.
    view().body->setSolid(Zo::JVNInterface::createBlock(0, 20));
    // Replacing the solid marks the model as pending without a call to `induceRedraw()`; reading
    // the mesh then realises it as a cube of side 20 with 12 triangles and no trace of the peg.
    EXPECT_TRUE(Scene::get().isPending(*m_model));
    expectNear(shownMesh(*m_model).box().max(), {20, 20, 20}, 1e-6);
    EXPECT_EQ(shownMesh(*m_model).triangleCount(), 12u);
}

TEST_F(ModelScene, ALoadedModelIsInTheSceneOnceTheDesignIsOpen) {
    auto opened = reopen();
    const auto model = modelOf(*opened);
    ASSERT_TRUE(model && model->groupNode());
    EXPECT_EQ(model->groupNode()->parent(), viewOf(*opened).body->groupNode());
    // The loaded model's triangles are counted against those of the model that was saved, which is
    // still in the scene beside it.
    EXPECT_EQ(shownMesh(*model).triangleCount(), shownMesh(*m_model).triangleCount());

    // Opening another design completes that design's models, not this one's again.
    const Zo::Scene::GroupNode* group = model->groupNode();
    auto other = reopen("other.vfd");
    ASSERT_TRUE(modelOf(*other) && modelOf(*other)->groupNode());
    EXPECT_EQ(model->groupNode(), group);
}

} // namespace
} // namespace Test
