// The scene of the bodies of a design: each body's group under the scene's root, realised when the scene is read.
#include "Platform/Host/Scene/Scene.h"

#include "Platform/Host/Scene/INodeSource.h"
#include "Platform/Host/Scene/NodeChange.h"
#include "Tests/Platform/Host/Component/Assembly.h"

#include <gtest/gtest.h>

namespace Test {
namespace {

using Zo::Scene::GroupNode;
using Zo::Scene::Scene;

class BodyScene : public Assembly {
protected:
    BodyScene() : m_body(view().body), m_meshBody(view().meshBody) {}
    // The scene outlives the design; the bodies' groups leave it with the bodies.
    ~BodyScene() override {
        m_body->disconnectScene();
        m_meshBody->disconnectScene();
    }
    static GroupNode& root() { return Scene::get().root(); }

private:
    Zo::StrongRef<Zo::BREP::Body> m_body;
    Zo::StrongRef<ZaMesh::MREP::MeshBody> m_meshBody;
};

TEST_F(BodyScene, ABodysGroupHangsUnderTheRootPlacedAndShownAsTheBodyIs) {
    ZaMesh::MREP::MeshBody& mesh = *view().meshBody;
    mesh.connectScene();
    ASSERT_TRUE(mesh.isConnected());
    GroupNode* group = mesh.groupNode();
    EXPECT_EQ(group->parent(), &root());
    EXPECT_EQ(group->source(), &mesh);
    EXPECT_TRUE(Scene::get().isPending(mesh)) << "realised when the scene is read, not before";
    Scene::get().realize();
    EXPECT_EQ(group->transform(), RkGeMatrix3d::translation({0, 0, 50}));
    EXPECT_TRUE(group->isShown());

    mesh.setTransform(RkGeMatrix3d::translation({1, 2, 3}));
    mesh.visible(false);
    Scene::get().realize();
    EXPECT_EQ(group->transform(), RkGeMatrix3d::translation({1, 2, 3}));
    EXPECT_FALSE(group->isShown());

    mesh.disconnectScene();
    EXPECT_FALSE(mesh.groupNode());
    EXPECT_FALSE(group->parent());
    EXPECT_FALSE(group->source());
}

TEST_F(BodyScene, ABodyDeletedFromItsDesignHasNoSceneUntilUndoBringsItBack) {
    Zo::BREP::Body& body = *view().body;
    body.connectScene();
    undoStep([&] { EXPECT_TRUE(body.deleteFromParent()); });
    EXPECT_FALSE(body.groupNode()) << "it left the scene";
    EXPECT_FALSE(body.parentBodies());
    body.connectScene();
    EXPECT_FALSE(body.groupNode()) << "nothing to hang from";

    ASSERT_TRUE(asset().history().undo());
    body.connectScene();
    EXPECT_TRUE(body.isConnected());
}

TEST(SceneNodes, AnOverrideHoldsAgainstLaterAttributesOfLowerPriorityOnly) {
    GroupNode& root = Scene::get().root();
    const Zo::StrongRef<GroupNode> outer = new GroupNode(nullptr);
    const Zo::StrongRef<GroupNode> inner = new GroupNode(nullptr);
    root.add(outer);
    outer->add(inner);
    Zo::Scene::NodeChange outerChange(*outer), innerChange(*inner);

    EXPECT_TRUE(inner->isShown());
    outerChange.visibility(false, false, 0);
    EXPECT_FALSE(inner->isShown()) << "a hidden group hides what it holds";
    innerChange.visibility(true, false, 0);
    EXPECT_TRUE(inner->isShown()) << "a plain attribute below wins over one above";
    outerChange.visibility(false, true, 20);
    EXPECT_FALSE(inner->isShown()) << "an override holds against one of lower priority";
    innerChange.visibility(true, true, 20);
    EXPECT_TRUE(inner->isShown());
    innerChange.removeAttribute(Zo::Scene::AttributeType::Visibility);
    EXPECT_FALSE(inner->isShown());

    root.remove(outer.get());
    outerChange.removeAttribute(Zo::Scene::AttributeType::Visibility);
    EXPECT_FALSE(inner->isShown()) << "outside the scene nothing is shown";
}

TEST(SceneNodes, ACustomClientTypeIsTheSameForTheSameNameAndApartForAnother) {
    const std::uint32_t first = Zo::Scene::RegisterCustomClientType("Test::Gadget");
    EXPECT_EQ(Zo::Scene::RegisterCustomClientType("Test::Gadget"), first);
    EXPECT_NE(Zo::Scene::RegisterCustomClientType("Test::Widget"), first);
}

} // namespace
} // namespace Test
