// Finding and making the models root of a component, and numbering its models.
#include "VolField/Model/VolFieldModelsRoot.h"

#include "Platform/Host/Body/Bodies.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/Support/Assembly.h"
#include "VolField/Model/VolFieldModel.h"

#include <gtest/gtest.h>

namespace {

using namespace ZaVF;

using ModelsRoot = Test::Assembly;

// `get` only looks up, while `ensure` makes the root when there is none. Both give null for a null
// component.
TEST_F(ModelsRoot, IsFoundUnderItsKeyAndMadeOnlyOnce) {
    Za::BrevantComponent* bracket = view().bracket;
    EXPECT_FALSE(VolFieldModelsRoot::get(bracket));
    EXPECT_FALSE(VolFieldModelsRoot::get(nullptr));
    EXPECT_FALSE(VolFieldModelsRoot::ensure(nullptr));

    // The strong reference keeps the root alive after its removal, so `remove` can be called on it
    // once more at the end.
    const Zo::StrongRef<VolFieldModelsRoot> root = VolFieldModelsRoot::ensure(bracket);
    ASSERT_TRUE(root);
    EXPECT_EQ(bracket->getClientContainer("volfield.models"), root.get());
    EXPECT_EQ(root->getParentComponent(), bracket);
    EXPECT_EQ(VolFieldModelsRoot::ensure(bracket), root);
    EXPECT_EQ(VolFieldModelsRoot::get(bracket), root);
    EXPECT_FALSE(VolFieldModelsRoot::get(view().root)) << "each component has its own";

    EXPECT_TRUE(root->remove());
    EXPECT_FALSE(VolFieldModelsRoot::get(bracket));
    EXPECT_FALSE(VolFieldModelsRoot::remove(bracket)) << "nothing left to remove";
    EXPECT_FALSE(root->remove()) << "a root that no component holds";
}

TEST_F(ModelsRoot, SurvivesSaveAndOpenWithItsModels) {
    // Making a model also makes the component's root, which the next line relies on when it uses
    // the result of `get` unchecked.
    ASSERT_TRUE(VolFieldModel::ensureVolFieldModelForBodyPath(view().bodyPath()));
    VolFieldModelsRoot::get(view().bracket)->visible(false);

    auto opened = reopen();
    const Zo::StrongRef<VolFieldModelsRoot> root = VolFieldModelsRoot::get(viewOf(*opened).bracket);
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->isVisible(nullptr));
    ASSERT_EQ(root->getVolFieldModelCount(), 1u);
    // The expected body is the one in the opened design, so the model must have found its body
    // anew after loading.
    EXPECT_EQ(root->getAllVolFieldModels()[0]->getBoundaryEntity(), viewOf(*opened).body);
}

TEST_F(ModelsRoot, NumbersANewModelOneAboveTheLargestIndexLeft) {
    Za::BrevantComponent* bracket = view().bracket;
    std::vector<Zo::ObjectPath> bodies;
    for (int i = 0; i < 3; ++i) {
        // Blocks span 20..30, 40..50 and 60..70 on each axis, so they do not touch one another.
        Zo::BREP::Body::make(*bracket->bodies(), Zo::JVNInterface::createBlock(20 * i + 20, 20 * i + 30));
        // A copy of the view with only the body exchanged, so that `bodyPath` builds the path to
        // the block just added.
        View parts = view();
        parts.body = bracket->bodies()->allBodies().back();
        bodies.push_back(parts.bodyPath());
    }
    auto modelOf = [&](int body) { return VolFieldModel::ensureVolFieldModelForBodyPath(bodies[body]); };
    // The declarations run from left to right, which gives the models the indices 1, 2 and 3.
    const auto first = modelOf(0), second = modelOf(1), third = modelOf(2);
    EXPECT_EQ(first->creationIndex(), 1u);
    EXPECT_EQ(third->creationIndex(), 3u);
    EXPECT_EQ(third->userName(), L"Volumetric Model 3");

    // Leaves the indices 1 and 3. The gap at 2 is not filled: the next model gets 3 + 1 = 4.
    ASSERT_TRUE(VolFieldModel::removeVolFieldModelForBody(bodies[1].leaf()));
    EXPECT_FALSE(VolFieldModel::getVolFieldModelForBody(bodies[1].leaf()));
    EXPECT_EQ(second->userName(), L"Volumetric Model") << "a model outside a root shows no number";
    EXPECT_EQ(modelOf(1)->creationIndex(), 4u) << "the largest index left is 3";

    ASSERT_TRUE(VolFieldModel::removeVolFieldModelForBody(bodies[1].leaf()));
    // With 4 and 3 both gone only index 1 is left, so the next model gets 2. A second removal of
    // the same model returns false.
    ASSERT_TRUE(third->removeFromParent());
    EXPECT_FALSE(third->removeFromParent());
    EXPECT_EQ(modelOf(2)->creationIndex(), 2u) << "removing the newest frees its index";
}

TEST_F(ModelsRoot, ANameIsUniqueUnlessAnotherModelShowsIt) {
    const auto onBody = VolFieldModel::ensureVolFieldModelForBodyPath(view().bodyPath());
    // The second model in this component, so its default name ends in 2.
    const auto onMesh = VolFieldModel::ensureVolFieldModelForBodyPath(view().meshBodyPath());
    // Asking again for the same body returns the model it already has.
    EXPECT_EQ(VolFieldModel::ensureVolFieldModelForBodyPath(view().bodyPath()), onBody);
    EXPECT_FALSE(onMesh->isUniqueName(L"Volumetric Model 1")) << "the first model's default name";
    // A model's own name does not count against it, so confirming it unchanged is accepted.
    EXPECT_TRUE(onMesh->isUniqueName(L"Volumetric Model 2")) << "its own name";
    EXPECT_TRUE(onMesh->isUniqueName(L"volumetric model 1")) << "names compare case by case";
}

} // namespace
