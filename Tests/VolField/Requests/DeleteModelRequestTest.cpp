// Deleting a model as the user does, through the host: outright where the design keeps no timeline, the model that is
// last in its root taking the root along; through the feature that made it where the design has a timeline; undone,
// the same model back.
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/DataModel/IDeletable.h"
#include "Platform/Host/DataModel/UndoHistory.h"
#include "Platform/Host/Scene/Scene.h"
#include "Tests/VolField/DesignCapture/DirectModelFixture.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/Requests/VolFieldDeleteModelRequest.h"
#include "VolField/Requests/VolFieldWorkerRequest.h"

#include <gmock/gmock.h>

namespace Test {
namespace {

using namespace ZaVF;

/// Deletes the model as the host does for the user.
bool deleteModel(const VolFieldModel& model, Zo::Status& status) {
    return Zo::DataModel::deleteEntity(model.getModelObjectPath(), status);
}

// Calls realize() on the scene before looking at the node, so the answer belongs to the state
// after the latest change. A model without a geometry node counts as not shown.
bool isShown(const VolFieldModel& model) {
    Zo::Scene::Scene::get().realize();
    return model.geometryNode() && model.geometryNode()->isShown();
}

// Starts each test with two models under the one root of the same component, so deleting one
// leaves the root in use and deleting the other empties it.
class DeleteModel : public DirectModel {
protected:
    DeleteModel() : m_solid(latticeNow(view().bodyPath(), 0.4)), m_mesh(latticeNow(view().meshBodyPath(), 0.3)) {}

    /// Runs the request for the models; its status.
    Zo::Status deleteAtOnce(const std::vector<VolFieldModel*>& models) {
        // The status is a local of this function, so it outlives the request that filled it and
        // can still be read after destroy().
        Zo::Status status;
        auto* request = VolFieldDeleteModelRequest::make(&asset(), models);
        Zo::RequestProcessor::processChangeRequest(request, false, status);
        request->destroy();
        return status;
    }

    // Strong references keep both models alive after they leave the design. That is why the tests
    // may dereference a deleted model, and why an equal pointer after undo proves that the same
    // object came back and not a new one.
    Zo::StrongRef<VolFieldModel> m_solid;
    Zo::StrongRef<VolFieldModel> m_mesh;
};

// Two separate deletions make two undo steps, taken back in reverse: the first undo restores the
// mesh body's model together with the root, the second the solid body's model.
TEST_F(DeleteModel, InADesignModelledDirectlyTheModelGoesOutrightAndTheLastTakesItsRootAlong) {
    // Held strongly so that the root can be compared with the one found after undo, even though
    // the component lets go of it in between.
    const Zo::StrongRef<VolFieldModelsRoot> root = VolFieldModelsRoot::get(view().bracket);
    ASSERT_TRUE(root && m_solid && m_mesh);
    ASSERT_TRUE(isShown(*m_solid));
    ASSERT_TRUE(isShown(*m_mesh));

    Zo::Status status;
    EXPECT_TRUE(deleteModel(*m_solid, status)) << Zo::toUtf8(status.toString());
    EXPECT_FALSE(modelOf(view().body));
    EXPECT_EQ(VolFieldModelsRoot::get(view().bracket), root) << "the other model keeps the root";
    EXPECT_EQ(root->getVolFieldModelCount(), 1u);
    EXPECT_FALSE(isShown(*m_solid));

    EXPECT_TRUE(deleteModel(*m_mesh, status)) << Zo::toUtf8(status.toString());
    EXPECT_FALSE(modelOf(view().meshBody));
    EXPECT_FALSE(VolFieldModelsRoot::get(view().bracket)) << "the only model took its root along";
    EXPECT_FALSE(isShown(*m_mesh)) << "a deleted model is not drawn";
    // A null fragment means that the component still has no timeline: neither creating nor
    // deleting the models started one.
    EXPECT_FALSE(view().bracket->fragment()) << "nothing recorded";

    ASSERT_TRUE(asset().history().undo());
    EXPECT_EQ(VolFieldModelsRoot::get(view().bracket), root);
    EXPECT_EQ(modelOf(view().meshBody), m_mesh);
    ASSERT_TRUE(asset().history().undo());
    EXPECT_EQ(modelOf(view().body), m_solid) << "the same model back";
    EXPECT_TRUE(isShown(*m_solid));
    EXPECT_TRUE(isShown(*m_mesh));
}

// One request takes both models. The root holds two when it starts and one after the first
// deletion, so the second model is the last and the root must go with it. A count taken once at
// the start would still say two and leave an empty root behind.
TEST_F(DeleteModel, TheRequestSkipsNullsAndCountsEachRootAnew) {
    const Zo::Status status = deleteAtOnce({nullptr, m_solid.get(), m_mesh.get()});
    EXPECT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
    EXPECT_FALSE(modelOf(view().body));
    EXPECT_FALSE(modelOf(view().meshBody));
    EXPECT_FALSE(VolFieldModelsRoot::get(view().bracket)) << "the last one took the root along";
}

TEST_F(DeleteModel, TheRequestStopsAtTheFirstModelThatCannotGo) {
    // Detaches the model from its root while m_solid keeps the object alive, so the request gets a
    // valid pointer to a model that has no parent to be deleted from.
    request([&] { m_solid->removeFromParent(); });
    Zo::Status status = deleteAtOnce({m_solid.get(), m_mesh.get()});
    // A failure leaves two entries, the reason first and the request's own label second. The size
    // is asserted because the next lines index both.
    ASSERT_EQ(status.entries().size(), 2u) << Zo::toUtf8(status.toString());
    EXPECT_EQ(status.entries()[0].text, L"Failed to delete model.") << "a model outside any root";
    EXPECT_EQ(status.entries()[1].text, L"[Delete Model Request]");
    // Unlike a null, which is skipped, a failing model ends the request, so the mesh body's model
    // behind it in the list is never reached.
    EXPECT_EQ(modelOf(view().meshBody), m_mesh) << "the models after it stay";

    // The last model of a root that its component no longer holds.
    request([&] { VolFieldModelsRoot::remove(view().bracket); });
    // With the other model detached above, this is the only one left in its root, so the request
    // has to remove the root as well, and that is the step that fails.
    status = deleteAtOnce({m_mesh.get()});
    ASSERT_EQ(status.entries().size(), 2u) << Zo::toUtf8(status.toString());
    EXPECT_EQ(status.entries()[0].text, L"Failed to delete parent models.");
    EXPECT_EQ(status.entries()[1].text, L"[Delete Model Request]");
    EXPECT_TRUE(m_mesh->getParentModelsRoot()) << "left as it was";
}

// A fixture of its own because these tests need a component with a timeline, whereas the one above
// expects none.
class DeleteTimelineModel : public LatticeFeature {};

TEST_F(DeleteTimelineModel, DeletesTheFeatureThatMadeTheModelAndUndoBringsBothBack) {
    const Zo::StrongRef<DesignCapture::DcVolFieldCreateLattice> lattice = createLattice(gyroid(view().bodyPath(), 0.4));
    ASSERT_TRUE(lattice);
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    ASSERT_TRUE(model);
    // Dereferenced unchecked, as the lattice feature just created has to be recorded in a
    // timeline. The same reference is read again after the deletion and after the undo.
    Za::DesignCapture::DcDesignFragment& timeline = *view().bracket->fragment();

    Zo::Status status;
    // The path passed on is the model's, not the feature's, yet the feature has to leave the
    // timeline too.
    EXPECT_TRUE(deleteModel(*model, status)) << Zo::toUtf8(status.toString());
    EXPECT_TRUE(timeline.creationOrderFeatures().getAll().empty());
    EXPECT_FALSE(modelOf(view().body));

    ASSERT_TRUE(asset().history().undo());
    ASSERT_EQ(timeline.creationOrderFeatures().getAll().size(), 1u);
    EXPECT_EQ(timeline.creationOrderFeatures().getAll()[0].get(), lattice.get());
    EXPECT_EQ(modelOf(view().body), model);

    // A model that no feature made offers no deletion where the design has a timeline.
    VolFieldCreateLatticeWorker* worker = VolFieldCreateLatticeWorker::make();
    // Running the worker through a plain request makes the model without recording a feature. It
    // goes on the mesh body because the undo has put the first model back on the other one.
    worker->getBaseModelDesc() = gyroid(view().meshBodyPath(), 0.3);
    VolFieldWorkerRequest* request = VolFieldWorkerRequest::make(&asset(), false, worker);
    ASSERT_TRUE(Zo::RequestProcessor::processChangeRequest(request, false, status));
    request->destroy();
    const Zo::StrongRef<VolFieldModel> unrecorded = modelOf(view().meshBody);
    ASSERT_TRUE(unrecorded);
    // A fresh status, so that the error found in it can only come from the refused deletion.
    Zo::Status refused;
    EXPECT_FALSE(deleteModel(*unrecorded, refused));
    EXPECT_TRUE(refused.isError());
    EXPECT_EQ(modelOf(view().meshBody), unrecorded);
}

} // namespace
} // namespace Test
