// The scene of the bodies of a design: each body's group under the scene's root, realised when the scene is read.
#include "Platform/Host/Scene/Scene.h"

#include "Platform/Host/Scene/INodeSource.h"
#include "Platform/Host/Scene/NodeChange.h"
#include "Platform/Host/Scene/VolumetricVisualMaterial.h"
#include "Platform/Host/Types/VisualMaterial.h"
#include "Tests/Support/Assembly.h"

#include <gtest/gtest.h>

namespace Test {
namespace {

using Zo::Scene::GroupNode;
using Zo::Scene::Scene;

// Supplies a design with a solid body and a mesh body, and takes both out of the scene at the end.
// The scene is one object shared by the tests, so a group left in it would still be there for the
// next one.
class BodyScene : public Assembly {
protected:
    BodyScene() : m_body(view().body), m_meshBody(view().meshBody) {}
    // The scene outlives the design; the bodies' groups leave it with the bodies.
    ~BodyScene() override {
        // Runs before the base class takes the design down and before the references below are
        // released, so both bodies still exist here.
        m_body->disconnectScene();
        m_meshBody->disconnectScene();
    }
    static GroupNode& root() { return Scene::get().root(); }

private:
    // Strong references, because a test may delete a body from its design and the destructor still
    // has to reach it.
    Zo::StrongRef<Zo::BREP::Body> m_body;
    Zo::StrongRef<ZaMesh::MREP::MeshBody> m_meshBody;
};

TEST_F(BodyScene, ABodysGroupHangsUnderTheRootPlacedAndShownAsTheBodyIs) {
    ZaMesh::MREP::MeshBody& mesh = *view().meshBody;
    mesh.connectScene();
    ASSERT_TRUE(mesh.isConnected());
    // Held here, so that the node outlives the scene's letting go of it below.
    const Zo::StrongRef<GroupNode> group = mesh.groupNode();
    EXPECT_EQ(group->parent(), &root());
    EXPECT_EQ(group->source(), &mesh);
    EXPECT_TRUE(Scene::get().isPending(mesh)) << "realised when the scene is read, not before";
    // Connecting only hangs up the group and marks the body as pending; its placement and
    // visibility reach the node here.
    Scene::get().realize();
    EXPECT_EQ(group->transform(), RkGeMatrix3d::translation({0, 0, 50}));
    EXPECT_TRUE(group->isShown());

    mesh.setTransform(RkGeMatrix3d::translation({1, 2, 3}));
    mesh.visible(false);
    // Later changes to the body take the same way: the node is compared again only after the scene
    // has been realised.
    Scene::get().realize();
    EXPECT_EQ(group->transform(), RkGeMatrix3d::translation({1, 2, 3}));
    EXPECT_FALSE(group->isShown());

    mesh.disconnectScene();
    // Disconnecting cuts the tie on both sides: the body lets go of its group, and the group
    // forgets its parent and its source.
    EXPECT_FALSE(mesh.groupNode());
    EXPECT_FALSE(group->parent());
    EXPECT_FALSE(group->source());
}

/// The appearance that the node is painted with; empty for none.
std::wstring appearanceOf(const Zo::Scene::Node& node) {
    // Kept in a local variable because `visual` points into it. A material of another kind, such
    // as a volumetric one, gives a null pointer there and so an empty name.
    const Zo::Scene::Material material = node.shownMaterial();
    const auto* visual = std::get_if<std::shared_ptr<const Zo::VisualMaterial>>(&material);
    return visual ? (*visual)->appearance : L"";
}

TEST_F(BodyScene, ABodyShowsItsOwnTrianglesInTheAppearanceOfItsMaterial) {
    // The casts give both bodies one common type, which the list in braces needs. Both must then
    // pass the same checks through that interface.
    for (Zo::Scene::IBodyBaseNodeSource* body : {static_cast<Zo::Scene::IBodyBaseNodeSource*>(view().body),
                                                 static_cast<Zo::Scene::IBodyBaseNodeSource*>(view().meshBody)}) {
        body->connectScene();
        Scene::get().realize();
        const Zo::Scene::GeometryNode* display = body->secondaryDisplayNode();
        ASSERT_TRUE(display && display->geometry());
        EXPECT_EQ(display->parent(), body->groupNode());
        EXPECT_TRUE(display->isShown());
        EXPECT_EQ(appearanceOf(*display), L"Default");
    }
    const Zo::Scene::Devices::SimpleMesh& solid = *view().body->secondaryDisplayNode()->geometry();
    // Six flat faces of two triangles each would make exactly 12, so a larger number shows that
    // the peg has been turned into triangles too.
    EXPECT_GT(solid.triangleCount(), 12u) << "a block with a round peg";
    EXPECT_EQ(solid.normals.size(), solid.positions.size());
    EXPECT_LT(solid.box().min().distanceTo({0, 0, 0}), 1e-6);
    EXPECT_LT(solid.box().max().distanceTo({10, 10, 20}), 1e-6);
    EXPECT_EQ(view().meshBody->secondaryDisplayNode()->geometry()->triangleCount(), 12u);

    view().body->setPhysicalMaterial(L"Steel");
    Scene::get().realize();
    // The new material shows up on the display node once the scene is realised again.
    EXPECT_EQ(appearanceOf(*view().body->secondaryDisplayNode()), L"Steel");
    view().body->setPhysicalMaterial(L"Unobtainium");
    Scene::get().realize();
    EXPECT_EQ(appearanceOf(*view().body->secondaryDisplayNode()), L"Default") << "a material the library lacks";
    Zo::Color color;
    // The library itself reports the missing material by returning false; the body covers for it
    // by showing "Default".
    EXPECT_FALSE(Zo::FenwelManager::get()->GetAssetInstanceColor({L"Unobtainium"}, color));
}

TEST_F(BodyScene, ABodyDeletedFromItsDesignHasNoSceneUntilUndoBringsItBack) {
    Zo::BREP::Body& body = *view().body;
    body.connectScene();
    // The body leaves its design and the scene in one step. The reference to it stays good because
    // the fixture holds the body.
    undoStep([&] { EXPECT_TRUE(body.deleteFromParent()); });
    EXPECT_FALSE(body.groupNode()) << "it left the scene";
    EXPECT_FALSE(body.parentBodies());
    // A body with no parent bodies has no place to connect to, so this call leaves it without a
    // group.
    body.connectScene();
    EXPECT_FALSE(body.groupNode()) << "nothing to hang from";

    ASSERT_TRUE(asset().history().undo());
    // Undo returns the body to its design, after which connecting it works again.
    body.connectScene();
    EXPECT_TRUE(body.isConnected());
}

// Visibility is set with a value, an override flag and a priority. The test changes an outer and
// an inner group in turn and watches what that means for the inner one.
TEST(SceneNodes, AnOverrideHoldsAgainstLaterAttributesOfLowerPriorityOnly) {
    GroupNode& root = Scene::get().root();
    // These groups stand for no body, hence the null source.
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
    // The inner group still has its plain attribute of priority 0, which won a moment ago; the
    // override of priority 20 from above now beats it.
    outerChange.visibility(false, true, 20);
    EXPECT_FALSE(inner->isShown()) << "an override holds against one of lower priority";
    // Both are now overrides of priority 20. With equal priority the outer one no longer holds,
    // and the nearer attribute decides.
    innerChange.visibility(true, true, 20);
    EXPECT_TRUE(inner->isShown());
    // With no attribute of its own left, the inner group falls back on the outer override, which
    // hides it.
    innerChange.removeAttribute(Zo::Scene::AttributeType::Visibility);
    EXPECT_FALSE(inner->isShown());

    root.remove(outer.get());
    // With the last attribute gone nothing hides the inner group any more, so being outside the
    // scene is the one reason left for it not to be shown.
    outerChange.removeAttribute(Zo::Scene::AttributeType::Visibility);
    EXPECT_FALSE(inner->isShown()) << "outside the scene nothing is shown";
}

TEST(SceneNodes, OpacityIsInheritedAsVisibilityIsAndSectionAndMaterialFromTheNearestNodeThatHasOne) {
    GroupNode& root = Scene::get().root();
    const Zo::StrongRef<GroupNode> outer = new GroupNode(nullptr);
    const Zo::StrongRef<GroupNode> inner = new GroupNode(nullptr);
    root.add(outer);
    outer->add(inner);
    Zo::Scene::NodeChange outerChange(*outer), innerChange(*inner);

    // Without any opacity attribute a node is fully opaque.
    EXPECT_EQ(inner->shownOpacity(), 1.f);
    outerChange.opacity(0.1f, true, Zo::Scene::eFadedBodyPriority);
    EXPECT_EQ(inner->shownOpacity(), 0.1f);
    innerChange.opacity(1.f, false, Zo::Scene::eUserPriority);
    EXPECT_EQ(inner->shownOpacity(), 0.1f) << "a lower priority gives way to the override";
    // This override ranks high enough to stand against the one above. It applies from the inner
    // group downwards, so the outer group keeps its 0.1.
    innerChange.opacity(1.f, true, Zo::Scene::eAddInOverridePriority);
    EXPECT_EQ(inner->shownOpacity(), 1.f);
    EXPECT_EQ(outer->shownOpacity(), 0.1f);

    EXPECT_FALSE(inner->shownSliceCap());
    outerChange.sliceCap({{0, 0, 1, -5}});
    // Asserted, not merely expected, because the next line reads through the result.
    ASSERT_TRUE(inner->shownSliceCap());
    EXPECT_EQ(inner->shownSliceCap()->plane, (std::array<float, 4>{0, 0, 1, -5}));
    outerChange.removeAttribute(Zo::Scene::AttributeType::SliceCap);
    EXPECT_FALSE(inner->shownSliceCap());

    outerChange.fenwelEffect(std::make_shared<const Zo::VisualMaterial>(Zo::VisualMaterial{L"Steel"}));
    EXPECT_EQ(appearanceOf(*inner), L"Steel");
    auto volume = Zo::Scene::VolumetricVisualMaterial::makeDynamicVolume();
    // The volume is set on the inner group alone. It hides the inherited steel there, while the
    // outer group goes on showing steel.
    volume->apply(innerChange);
    EXPECT_TRUE(
        std::holds_alternative<std::shared_ptr<const Zo::Scene::VolumetricVisualMaterial>>(inner->shownMaterial()));
    EXPECT_EQ(appearanceOf(*outer), L"Steel");
    // The root is shared with other tests, so the groups are taken out of it again.
    root.remove(outer.get());
}

TEST(VolumetricMaterial, IsOkOnlyWithAShaderThatDeclaresEachOfItsUniforms) {
    const auto material = Zo::Scene::VolumetricVisualMaterial::makeDynamicVolume();
    EXPECT_FALSE(material->ensureShaderOk()) << "no shader yet";
    // The uneven spacing in the second declaration is deliberate input: the name must be
    // recognised with extra blanks before it and a blank before the semicolon.
    material->update_dynamic_shader(
        std::make_shared<const std::string>("uniform int oru_steps;\nuniform vec4  uSliceCol ;"));
    material->update_dynamic_uniforms({{L"oru_steps", 256}, {L"uSliceCol", std::array<float, 4>{1, 0, 0, 1}}});
    EXPECT_TRUE(material->ensureShaderOk());
    // "oru_step" is the beginning of the declared "oru_steps", so a plain text search would find
    // it. The names have to match as a whole.
    material->update_dynamic_uniforms({{L"oru_steps", 256}, {L"oru_step", 1}});
    EXPECT_FALSE(material->ensureShaderOk()) << "a uniform the shader would never read";
    // Gives the outcome of the failed check again, in place of the success before it.
    EXPECT_FALSE(material->isShaderOk());
}

// A name can be registered from several places: the first call settles its number and later calls
// with the same name get that number back.
TEST(SceneNodes, ACustomClientTypeIsTheSameForTheSameNameAndApartForAnother) {
    const std::uint32_t first = Zo::Scene::RegisterCustomClientType("Test::Gadget");
    EXPECT_EQ(Zo::Scene::RegisterCustomClientType("Test::Gadget"), first);
    EXPECT_NE(Zo::Scene::RegisterCustomClientType("Test::Widget"), first);
}

} // namespace
} // namespace Test
