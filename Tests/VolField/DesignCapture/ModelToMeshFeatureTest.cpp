// The model-to-mesh feature through the real timeline and requests, as a client drives it: a lattice meshed into a
// body of its component, which the feature replaces on every recompute and rolls, suppresses and deletes with the
// timeline; a preview that leaves nothing and whose mesh the commit takes; a deferred compute; a failure mended.
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/DataModel/UndoHistory.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/DcMeshBodyBaseFeature.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/Support/LegacyDesign.h"
#include "Tests/Support/MeshCheck.h"
#include "Tests/VolField/DesignCapture/LatticeFeatureFixture.h"
#include "VolField/DesignCapture/DcVolFieldModelToMesh.h"
#include "VolField/Mesh/VolFieldModelToMeshConverter.h"
#include "VolField/Requests/VolFieldWorkerRequest.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace Test {
namespace {

using namespace ZaVF;
using DesignCapture::DcVolFieldCreateLattice;
using DesignCapture::DcVolFieldModelToMesh;
using testing::HasSubstr;
using Za::DcServer::eDcComputeFailed;
using Za::DcServer::eDcComputeOk;
using Za::DcServer::eDcComputeWarning;
using ZaMesh::MREP::MeshBody;

/// The corners of the triangles, in an order of their positions.
std::vector<std::array<float, 3>> cornersOf(const ZaMesh::MREP::DataModel::MeshFacetDataContainer& facets) {
    // Each index names a vertex whose coordinates lie at three consecutive places, so index 2
    // reads positions 6, 7 and 8. Sorting makes the result independent of the order of triangles
    // and vertices, but it also forgets which three corners form a triangle; two meshes with equal
    // corners could still be joined up differently.
    std::vector<std::array<float, 3>> corners;
    for (const std::uint32_t index : facets.triangles)
        corners.push_back(
            {facets.positions[3 * index], facets.positions[3 * index + 1], facets.positions[3 * index + 2]});
    std::ranges::sort(corners);
    return corners;
}

// A test names just the settings that it changes: mesh({.defer = true}) keeps a side of 40 and a
// threshold of 0.02. The side is a resolution, which worker() turns into an element size for the
// model at hand.
struct MeshSettings {
    double side = 40;
    bool advanced = true;
    bool defer = false;
    bool removeSmall = false;
    double threshold = 0.02;
    bool removeModel = false;
};

class ModelToMesh : public LatticeFeature {
protected:
    // The lattice comes first, so that worker() finds a model on the body.
    ModelToMesh() : m_lattice(createLattice(gyroid(view().bodyPath(), 0.4))) {}

    Za::DesignCapture::DcDesignFragment& timeline() { return *view().bracket->fragment(); }
    std::size_t meshBodyCount() { return view().bracket->meshBodies()->children().size(); }
    /// The bodies that the features made: every mesh body but the one the design started with.
    std::vector<MeshBody*> madeBodies() {
        // The pointers are bare and stay good just as long as something holds the bodies; several
        // tests below therefore keep a strong reference across requests.
        std::vector<MeshBody*> bodies;
        for (const auto& child : view().bracket->meshBodies()->children())
            if (auto* body = dynamic_cast<MeshBody*>(child.get()); body && body != view().meshBody)
                bodies.push_back(body);
        return bodies;
    }

    /// A worker for the body's model, filled as a dialog fills it.
    std::unique_ptr<VolFieldModelToMeshWorker> worker(const MeshSettings& settings) {
        std::unique_ptr<VolFieldModelToMeshWorker> made(VolFieldModelToMeshWorker::make());
        const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
        // Without a model there is nothing to take a size from, so the failure is recorded and the
        // worker goes back unfilled.
        EXPECT_TRUE(model);
        if (!model)
            return made;
        const double size = VolFieldModelToMeshConverter::elementSizeForSideResolution(
            *model, settings.side, VolFieldModelToMeshConverter::GeometricMean);
        // The switches go in the order advanced, remove model, defer, remove small, which is not
        // the order of MeshSettings; swapped booleans would still compile.
        made->set(model->getModelObjectPath(), size, settings.advanced, settings.removeModel, settings.defer,
                  settings.removeSmall, settings.threshold, {});
        return made;
    }

    /// Runs the worker in a worker request; returns the feature it made, if any.
    Za::DesignCapture::DcFeature* run(std::unique_ptr<VolFieldModelToMeshWorker> made, bool preview = false,
                                      bool createFeature = true, Zo::Status* outcome = nullptr) {
        // The request takes over the worker through release(), so everything wanted from either
        // must be read before destroy().
        auto* request = VolFieldWorkerRequest::make(&asset(), createFeature, made.release());
        Zo::Status status;
        Zo::RequestProcessor::processChangeRequest(request, preview, status);
        if (outcome)
            *outcome = status;
        // The cast needs no check, since run() takes no other kind of worker. The strong reference
        // keeps the mesh past destroy().
        m_lastPreviewMesh = static_cast<VolFieldModelToMeshWorker*>(request->worker())->getCachedLastPreviewMesh();
        Za::DesignCapture::DcFeature* feature = request->getCreatedFeature();
        request->destroy();
        return feature;
    }
    DcVolFieldModelToMesh* mesh(const MeshSettings& settings = {}) {
        return dynamic_cast<DcVolFieldModelToMesh*>(run(worker(settings)));
    }

    static Testing::MeshReport reportOf(const MeshBody& body) { return Testing::checkMesh(body.facets()); }

    Zo::StrongRef<DcVolFieldCreateLattice> m_lattice;
    Zo::StrongRef<IndexedMesh> m_lastPreviewMesh;
};

TEST_F(ModelToMesh, MeshesTheLatticeIntoOneWatertightBodyThatEachRecomputeReplaces) {
    const Zo::StrongRef<DcVolFieldModelToMesh> feature = mesh();
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(feature->name(), L"Volumetric Model To Mesh");
    for (const Za::DesignCapture::DcFeature* shown : {static_cast<Za::DesignCapture::DcFeature*>(feature.get()),
                                                      static_cast<Za::DesignCapture::DcFeature*>(m_lattice.get())})
        EXPECT_TRUE(std::filesystem::is_regular_file(shown->timelineIconPath()))
            << Zo::toUtf8(shown->timelineIconPath());
    const std::vector<MeshBody*> bodies = madeBodies();
    ASSERT_EQ(bodies.size(), 1u);
    const Zo::StrongRef<MeshBody> body = bodies.front();
    EXPECT_EQ(body->userName(), L"Volumetric Model 1 Mesh");
    EXPECT_FALSE(view().body->isVisible(nullptr)) << "the boundary body is hidden";
    const Testing::MeshReport first = reportOf(*body);
    EXPECT_TRUE(Testing::isWatertight(first)) << first;
    // The block measures 10 * 10 * 10 = 1000 without its peg, so the volume must lie between 200
    // and 1200: wide limits around a density of 0.4 that leave room for the peg.
    EXPECT_GT(first.volume, 0.2 * 1000);
    EXPECT_LT(first.volume, 0.6 * 1000 + 600);

    request([&] { density(*m_lattice).update(0.6); });
    EXPECT_EQ(m_lattice->computeStatus(), eDcComputeOk);
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    ASSERT_EQ(madeBodies(), std::vector<MeshBody*>{body.get()}) << "the same body, not another one";
    const Testing::MeshReport denser = reportOf(*body);
    EXPECT_TRUE(Testing::isWatertight(denser)) << denser;
    // Going from 0.4 to 0.6 would add about half again by the share of solid; a factor of 1.2
    // leaves room for meshing.
    EXPECT_GT(denser.volume, first.volume * 1.2);
    const auto edited = body->facets();

    // A design made afresh at the edited density gives the same mesh.
    while (asset().history().canUndo())
        ASSERT_TRUE(asset().history().undo());
    // The undo went back past the constructor's lattice, so the body is free for a new one and
    // m_lattice no longer stands in the timeline.
    EXPECT_TRUE(madeBodies().empty());
    EXPECT_TRUE(view().body->isVisible(nullptr));
    ASSERT_TRUE(createLattice(gyroid(view().bodyPath(), 0.6)));
    ASSERT_TRUE(mesh());
    ASSERT_EQ(madeBodies().size(), 1u);
    const auto& fresh = madeBodies().front()->facets();
    // The same surface: the same corners, though a design made afresh names its references anew, and the mesh
    // may list them in another order.
    EXPECT_EQ(cornersOf(fresh), cornersOf(edited));
    EXPECT_EQ(fresh.triangleCount(), edited.triangleCount());
    // Floating-point results can depend on the order of the triangles, so the volumes are compared
    // with a relative tolerance, while the sorted corners above are compared exactly.
    EXPECT_NEAR(Testing::checkMesh(fresh).volume, Testing::checkMesh(edited).volume, 1e-9 * denser.volume);
}

TEST_F(ModelToMesh, AChangedBodyRecomputesTheLatticeAndItsMeshAndNothingElse) {
    // A second lattice on the other body, with cells of 2, serves as the control: its persisted
    // state must stay the same text through the change.
    const auto other = createLattice(gyroid(view().meshBodyPath(), 0.3, 2));
    ASSERT_TRUE(other && mesh());
    const std::string otherState = modelOf(view().meshBody)->persistedState();
    const Zo::StrongRef<MeshBody> body = madeBodies().at(0);
    const Testing::MeshReport before = reportOf(*body);

    // The new block has a side of 5 and a volume of 125, an eighth of the old 1000, so a limit of
    // half the old mesh volume is easily met by a mesh of the new body and missed by a stale one.
    request([&] { view().body->setSolid(Zo::JVNInterface::createBlock(0, 5)); });
    EXPECT_EQ(m_lattice->computeStatus(), eDcComputeOk) << Zo::toUtf8(m_lattice->statusMessage());
    ASSERT_EQ(madeBodies(), std::vector<MeshBody*>{body.get()});
    const Testing::MeshReport after = reportOf(*body);
    EXPECT_TRUE(Testing::isWatertight(after)) << after;
    EXPECT_LE(after.max[0], 5.001f) << "the mesh follows the smaller body";
    EXPECT_LT(after.volume, 0.5 * before.volume);
    EXPECT_EQ(modelOf(view().meshBody)->persistedState(), otherState) << "the other body's lattice did not compute";
}

TEST_F(ModelToMesh, RollsSuppressesAndDeletesItsBodyWithTheTimeline) {
    const Zo::StrongRef<DcVolFieldModelToMesh> feature = mesh();
    ASSERT_TRUE(feature);
    // The strong reference keeps the body while it is out of the design, so the same object can be
    // recognised when it returns.
    const Zo::StrongRef<MeshBody> body = madeBodies().at(0);
    const auto facets = body->facets();
    // The order is the lattice, the mesh body's own feature, the mesh feature. An end at 1
    // therefore leaves the lattice in force and rolls back the other two.
    const std::size_t features = timeline().creationOrderFeatures().getAll().size();
    EXPECT_EQ(features, 3u) << "the lattice, the mesh body's own feature and the mesh";

    request([&] { timeline().moveTimelineEnd(1); });
    EXPECT_TRUE(madeBodies().empty());
    EXPECT_TRUE(view().body->isVisible(nullptr));
    request([&] { timeline().moveTimelineEnd(features); });
    EXPECT_EQ(madeBodies(), std::vector<MeshBody*>{body.get()});
    // Equal facets, order included, are asked for here, since rolling forward puts back a stored
    // result; after the unsuppress below the mesh is computed anew, and just the sorted corners
    // are compared.
    EXPECT_EQ(body->facets(), facets) << "rolled forward, not computed";
    EXPECT_FALSE(view().body->isVisible(nullptr));

    request([&] { timeline().suppress(*feature, true); });
    EXPECT_TRUE(madeBodies().empty());
    EXPECT_TRUE(view().body->isVisible(nullptr)) << "a suppressed feature hides nothing";
    EXPECT_EQ(modelOf(view().body), m_lattice->getOwnedVolFieldModel());
    request([&] { timeline().suppress(*feature, false); });
    EXPECT_EQ(madeBodies(), std::vector<MeshBody*>{body.get()});
    EXPECT_EQ(cornersOf(body->facets()), cornersOf(facets)) << "computed again, to the same surface";
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());

    request([&] { timeline().deleteFeature(*feature); });
    EXPECT_TRUE(madeBodies().empty());
    EXPECT_TRUE(view().body->isVisible(nullptr));
    EXPECT_EQ(timeline().creationOrderFeatures().getAll().size(), 1u) << "the body's own feature went with it";
    EXPECT_EQ(m_lattice->computeStatus(), eDcComputeOk);
}

TEST_F(ModelToMesh, WithTheRemoveSwitchItHoldsTheModelOutOfTheDesignUntilRolledBack) {
    // Taken before the mesh exists, because the feature will take the model off the body and
    // modelOf() will find nothing there.
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    const Zo::StrongRef<DcVolFieldModelToMesh> feature = mesh({.removeModel = true});
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_FALSE(modelOf(view().body)) << "the model left the design";
    EXPECT_EQ(feature->getOwnedVolFieldModel(), model);
    EXPECT_EQ(madeBodies().size(), 1u);

    request([&] { timeline().moveTimelineEnd(1); });
    EXPECT_EQ(modelOf(view().body), model) << "the same model is back";
    // The model has one place at a time: on the body when the feature is rolled back, in the
    // feature when it is in force.
    EXPECT_FALSE(feature->getOwnedVolFieldModel());
    request([&] { timeline().moveTimelineEnd(3); });
    EXPECT_FALSE(modelOf(view().body));
    EXPECT_EQ(feature->getOwnedVolFieldModel(), model);

    // The lattice lies before the feature that now holds its model, so the edit must compute the
    // lattice and then leave the model held again. The same object and a single body show that
    // nothing was doubled.
    request([&] { density(*m_lattice).update(0.6); });
    EXPECT_EQ(m_lattice->computeStatus(), eDcComputeOk) << Zo::toUtf8(m_lattice->statusMessage());
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(madeBodies().size(), 1u);
    EXPECT_EQ(feature->getOwnedVolFieldModel(), model);
}

TEST_F(ModelToMesh, SavedOpenedUndoneAndRedoneItStillReplacesItsOwnBody) {
    ASSERT_TRUE(mesh());
    const auto opened = reopen();
    // From here on the test works on the opened design, so features and bodies are looked up anew;
    // m_lattice and madeBodies() belong to the first one.
    const View openedView = viewOf(*opened);
    const auto& features = openedView.bracket->fragment()->creationOrderFeatures().getAll();
    ASSERT_EQ(features.size(), 3u);
    auto* lattice = dynamic_cast<DcVolFieldCreateLattice*>(features[0].get());
    auto* feature = dynamic_cast<DcVolFieldModelToMesh*>(features[2].get());
    ASSERT_TRUE(lattice && feature);
    // Counts the design's own mesh body too, so a steady number means that the recompute added
    // none.
    const auto bodiesOf = [&] { return openedView.bracket->meshBodies()->children().size(); };
    const std::size_t bodies = bodiesOf();
    // Without the second argument the request would run on the fixture's own asset.
    request([&] { density(*lattice).update(0.6); }, opened.get());
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(bodiesOf(), bodies);
    const auto* made = dynamic_cast<MeshBody*>(openedView.bracket->meshBodies()->children().back().get());
    ASSERT_TRUE(made);
    const auto edited = made->facets();

    ASSERT_TRUE(opened->history().undo());
    EXPECT_NE(made->facets(), edited);
    ASSERT_TRUE(opened->history().redo());
    EXPECT_EQ(made->facets(), edited);
    // One more edit after the redo: the feature's link to its body must have come through the
    // history, or the compute would add a second body.
    request([&] { density(*lattice).update(0.3); }, opened.get());
    EXPECT_EQ(bodiesOf(), bodies) << "after undo and redo the feature still replaces its body";
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
}

TEST_F(ModelToMesh, APreviewLeavesNoTraceAndTheCommitInsertsItsMeshWithoutMeshingAgain) {
    const std::size_t steps = asset().history().undoCount();
    EXPECT_FALSE(run(worker({}), true));
    ASSERT_TRUE(m_lastPreviewMesh);
    EXPECT_EQ(madeBodies().size(), 1u) << "the preview shows its body";
    Zo::RequestProcessor::cancelPreview(asset());
    EXPECT_TRUE(madeBodies().empty());
    EXPECT_TRUE(view().body->isVisible(nullptr));
    EXPECT_EQ(asset().history().undoCount(), steps);

    // The commit takes the preview's mesh; a mesh that no meshing could give shows that it does not mesh again.
    Zo::StrongRef<IndexedMesh> stand = IndexedMesh::make();
    for (const auto& [x, y, z] : {std::array{0, 0, 0}, std::array{1, 0, 0}, std::array{0, 1, 0}, std::array{0, 0, 1}})
        stand->pushVertex(float(x), float(y), float(z));
    // A tetrahedron on the corners 0 to 3, closed and wound outwards: each edge belongs to two
    // triangles that run along it in opposite directions, as 2 to 1 in the first and 1 to 2 in the
    // last. Four triangles are far too few for a meshed lattice, so finding them in the body
    // proves where they came from.
    stand->pushTriangle(0, 2, 1);
    stand->pushTriangle(0, 1, 3);
    stand->pushTriangle(0, 3, 2);
    stand->pushTriangle(1, 2, 3);
    auto commit = worker({});
    commit->setCachedLastPreviewMesh(stand);
    const auto* feature = run(std::move(commit));
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    ASSERT_EQ(madeBodies().size(), 1u);
    EXPECT_EQ(madeBodies().front()->facets().positions, stand->verticesData());
    EXPECT_EQ(madeBodies().front()->facets().triangles, stand->trianglesData());
}

TEST_F(ModelToMesh, ADeferredFeatureComputesOnCreationAndEditOnlyAndWarnsOtherwise) {
    const Zo::StrongRef<DcVolFieldModelToMesh> feature = mesh({.defer = true});
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    MeshBody* body = madeBodies().at(0);
    const auto facets = body->facets();

    // The lattice itself recomputes; the deferred feature after it just warns and keeps a mesh
    // that no longer matches it.
    request([&] { density(*m_lattice).update(0.6); });
    EXPECT_EQ(feature->computeStatus(), eDcComputeWarning);
    EXPECT_THAT(feature->statusMessage(), HasSubstr(L"Edit to compute."));
    EXPECT_THAT(feature->statusMessage(), HasSubstr(L"[ToMesh, Compute]"));
    EXPECT_EQ(body->facets(), facets) << "the mesh is left as it was";
    EXPECT_FALSE(view().body->isVisible(nullptr));

    // An edit of the feature through a request computes it once.
    auto edit = worker({.defer = true});
    // Built by hand since run() has no way to name an edited feature. With one set, the request
    // makes no new feature even though creation is asked for.
    auto* request = VolFieldWorkerRequest::make(&asset(), true, edit.release());
    request->setEditingFeature(feature.get());
    Zo::Status status;
    EXPECT_TRUE(Zo::RequestProcessor::processChangeRequest(request, false, status));
    EXPECT_FALSE(request->getCreatedFeature());
    request->destroy();
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_NE(body->facets(), facets);
    EXPECT_EQ(madeBodies().size(), 1u);
}

TEST_F(ModelToMesh, AFailedComputeKeepsItsReferencesAndRecoversOnceItsInputIsMended) {
    const Zo::StrongRef<DcVolFieldModelToMesh> feature = mesh();
    ASSERT_TRUE(feature);
    // 1.5 is a density that the lattice refuses; its failure passes on to the mesh, whose message
    // names the model and not the density.
    request([&] { density(*m_lattice).update(1.5); });
    EXPECT_EQ(m_lattice->computeStatus(), eDcComputeFailed);
    EXPECT_EQ(feature->computeStatus(), eDcComputeFailed);
    EXPECT_THAT(feature->statusMessage(), HasSubstr(L"Model is not valid."));

    // Just the lattice is edited, so the mesh feature can recover only if its references to the
    // model and the body outlived the failure.
    request([&] { density(*m_lattice).update(0.5); });
    EXPECT_EQ(m_lattice->computeStatus(), eDcComputeOk) << Zo::toUtf8(m_lattice->statusMessage());
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(madeBodies().size(), 1u);
    EXPECT_TRUE(Testing::isWatertight(reportOf(*madeBodies().front())));
    EXPECT_FALSE(view().body->isVisible(nullptr));
}

TEST_F(ModelToMesh, AFailedComputeEmptiesItsBodyAndTheMendUndoAndRedoBringTheMeshBackInStep) {
    // The first case spoils the feature itself, the second its input, so that one pair of lambdas
    // uses its argument and the other ignores it for m_lattice. Each mend restores the value the
    // design was made with, 0.02 or 0.4, so both can be compared with the same good mesh.
    const struct {
        const char* name;
        std::function<void(DcVolFieldModelToMesh&)> spoil, mend;
        const wchar_t* message;
    } cases[] = {
        {"its own threshold", [](DcVolFieldModelToMesh& feature) { feature.getSmallMeshThreshold()->update(0.0); },
         [](DcVolFieldModelToMesh& feature) { feature.getSmallMeshThreshold()->update(0.02); },
         L"Failed to remove small meshes."},
        {"the lattice before it", [&](DcVolFieldModelToMesh&) { density(*m_lattice).update(1.5); },
         [&](DcVolFieldModelToMesh&) { density(*m_lattice).update(0.4); }, L"Model is not valid."},
    };
    // The removal of small meshes must be on, or the threshold of 0 would have no effect in the
    // first case.
    const Zo::StrongRef<DcVolFieldModelToMesh> feature = mesh({.removeSmall = true});
    ASSERT_TRUE(feature);
    ASSERT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    const Zo::StrongRef<MeshBody> body = madeBodies().at(0);
    const auto good = body->facets();
    ASSERT_GT(good.triangleCount(), 0u);
    // What the design shows of the feature: its status, and the triangles of its one body.
    const auto expectFailed = [&](const wchar_t* message) {
        EXPECT_EQ(feature->computeStatus(), eDcComputeFailed);
        EXPECT_THAT(feature->statusMessage(), HasSubstr(message));
        EXPECT_EQ(madeBodies(), std::vector<MeshBody*>{body.get()}) << "the body stays, for the mend to fill";
        EXPECT_EQ(body->facets().triangleCount(), 0u) << "no mesh of the last good compute is left";
        EXPECT_TRUE(view().body->isVisible(nullptr)) << "the boundary body is shown again";
    };
    const auto expectMeshed = [&] {
        EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
        EXPECT_EQ(madeBodies(), std::vector<MeshBody*>{body.get()});
        EXPECT_EQ(cornersOf(body->facets()), cornersOf(good));
        EXPECT_FALSE(view().body->isVisible(nullptr));
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        request([&] { each.spoil(*feature); });
        expectFailed(each.message);
        request([&] { each.mend(*feature); });
        expectMeshed();

        // The history now ends with the spoil and the mend. One undo gives the failed state, two
        // the good one, and two redos end at the mended state, from which the next case starts.
        ASSERT_TRUE(asset().history().undo());
        expectFailed(each.message);
        ASSERT_TRUE(asset().history().undo());
        expectMeshed();
        ASSERT_TRUE(asset().history().redo());
        expectFailed(each.message);
        ASSERT_TRUE(asset().history().redo());
        expectMeshed();
    }
}

TEST_F(ModelToMesh, AWorkerRunDirectlyReportsWhatItRefusesAndInsertsNothingAfterAFailure) {
    struct Case {
        const char* name;
        std::function<void(VolFieldModelToMeshWorker&)> change;
        std::vector<std::wstring> entries;
        std::size_t bodies;
    };
    const std::vector<Case> cases{
        {"no model",
         [](VolFieldModelToMeshWorker& w) { w.set({}, 1.0, true, false, false, false, 0.02, {}); },
         {L"Model not found.", L"[ToMesh, Compute]", L"VF_VOL_MODEL_TO_MESH_NOT_FOUND"},
         0},
        {"a threshold of nothing",
         [](VolFieldModelToMeshWorker& w) {
             // The path and the size stay as worker() filled them, so the threshold of 0 with the
             // removal switched on is what fails.
             w.set(w.getVolFieldModelPath(), w.getElementSize(), false, false, false, true, 0.0, {});
         },
         {L"Failed to remove small meshes.", L"VF_FAILED_TO_REMOVE_SMALL_MESHES", L"[ToMesh, Compute]",
          L"VF_CONVERT_TO_MESH_FAILED"},
         0},
        {"an element size of nothing",
         [](VolFieldModelToMeshWorker& w) { w.set(w.getVolFieldModelPath(), 0.0, false, false, false, false, 0, {}); },
         {L"VF_ELEMENT_SIZE_OUT_OF_RANGE"},
         1},
    };
    // The third case differs from the others: an element size of 0 is reported, yet the run goes
    // on and inserts a body.
    for (const Case& c : cases) {
        auto made = worker({});
        c.change(*made);
        Zo::Status status;
        EXPECT_FALSE(run(std::move(made), false, false, &status)) << c.name;
        std::vector<std::wstring> entries;
        for (const auto& entry : status.entries())
            entries.push_back(entry.code.empty() ? entry.text : Zo::ToIString(entry.code));
        EXPECT_EQ(entries, c.entries) << c.name;
        EXPECT_EQ(madeBodies().size(), c.bodies) << c.name;
        if (c.bodies) {
            // Takes the body away again, along with the feature that a mesh body brings, so that
            // the count below finds the lattice alone.
            ASSERT_TRUE(asset().history().undo());
            EXPECT_TRUE(madeBodies().empty());
        }
        EXPECT_EQ(timeline().creationOrderFeatures().getAll().size(), 1u) << "no feature of the worker's: " << c.name;
    }
}

} // namespace
} // namespace Test

namespace Test {
namespace {

struct OlderFeature {
    const char* what;
    unsigned version;
    /// None: the feature stored no resolution at all.
    std::optional<int> resolution;
};

class OlderModelToMesh : public ModelToMesh, public testing::WithParamInterface<OlderFeature> {};

// A feature of an older version, written as that version wrote it: the fineness as cells along an edge, and from
// version 0 no small meshes at all. Opened, it has a threshold and the element size of its cells, and computes.
TEST_P(OlderModelToMesh, OpensWithAThresholdAndTheElementSizeOfItsStoredCells) {
    const OlderFeature older = GetParam();
    // The file is marked as version 100 below, so steps at 101 and 102 both apply when it is
    // opened, in that order.
    for (const auto& [name, version] : {std::pair{DcVolFieldModelToMesh::toVersion1Migrator, 101u},
                                        {DcVolFieldModelToMesh::toVersion2Migrator, 102u}})
        DesignTest::testAssetType().appendAssetMigrator(name, version, "VolField", name, "VolField");
    // 0.05 is not the 0.02 that the migration gives a version without a threshold, so the check
    // below can tell a kept value from a filled one.
    DcVolFieldModelToMesh* made = mesh(MeshSettings{.advanced = false, .threshold = 0.05});
    ASSERT_TRUE(made);
    const auto file = path("older.vfd");
    ASSERT_TRUE(Zo::DesignFile::save(asset(), file).isOk());

    nlohmann::json document = nlohmann::json::parse(readDocument(file));
    document["assetVersion"] = 100;
    LegacyDesign::asOlderModelToMesh(document, older.version, older.resolution);
    writeDesign(file, document.dump(1), byteEntriesOf(file));

    Zo::Status status;
    const std::unique_ptr<Zo::Asset> opened = Zo::DesignFile::open(file, status);
    ASSERT_TRUE(opened) << Zo::toUtf8(status.toString());
    DcVolFieldModelToMesh* migrated = nullptr;
    DcVolFieldCreateLattice* lattice = nullptr;
    for (const auto& entry : viewOf(*opened).bracket->fragment()->creationOrderFeatures().getAll()) {
        if (auto* candidate = dynamic_cast<DcVolFieldModelToMesh*>(entry.get()))
            migrated = candidate;
        if (auto* candidate = dynamic_cast<DcVolFieldCreateLattice*>(entry.get()))
            lattice = candidate;
    }
    ASSERT_TRUE(lattice);
    ASSERT_TRUE(migrated);
    ASSERT_TRUE(migrated->getSmallMeshThreshold());
    EXPECT_EQ(migrated->getSmallMeshThreshold()->value(), older.version == 0 ? 0.02 : 0.05);
    ASSERT_TRUE(migrated->getElementSize());
    Zo::Status resolved;
    const Zo::StrongRef<VolFieldModel> model = migrated->getVolFieldModel(resolved);
    ASSERT_TRUE(model);
    // The old resolution was the cells along the edge of a cube of the box's volume: each axis gets as many cells
    // of the new size as it had then.
    const double size = migrated->getElementSize()->value();
    // A stored 0 and no stored value are treated alike: both leave nothing to work out a size
    // from, and the migrated size is 0.
    const int resolution = older.resolution.value_or(0);
    if (resolution == 0) {
        EXPECT_EQ(size, 0.0);
    } else {
        // For extents of 20, 10 and 5 the cube's edge is cbrt(1000) = 10, and a resolution of 48
        // gives 96, 48 and 24 cells; an axis is expected to have no fewer than 2.
        const oru::Vec3d e = model->getOruVolume()->get_bounds().extents();
        const double edge = std::cbrt(e[0] * e[1] * e[2]);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(int(std::floor(e[axis] / size)), std::max(2, int(std::round(resolution * e[axis] / edge))))
                << "axis " << axis;
    }

    // It computes: at its size, or, with none to recover, at the coarsest with a warning.
    const std::size_t bodies = viewOf(*opened).bracket->meshBodies()->children().size();
    // The edit of the lattice forces the migrated feature to compute; opening the file is not
    // relied on for that.
    request([&] { density(*lattice).update(0.45); }, opened.get());
    EXPECT_EQ(viewOf(*opened).bracket->meshBodies()->children().size(), bodies) << "its body is replaced";
    EXPECT_EQ(migrated->computeStatus(), resolution > 0 ? eDcComputeOk : eDcComputeWarning)
        << Zo::toUtf8(migrated->statusMessage());
}

// The names become part of the test names, so they must be unique and hold just letters, digits
// and underscores. The last two differ in how the resolution is absent: stored as 0, or not
// stored.
INSTANTIATE_TEST_SUITE_P(Versions, OlderModelToMesh,
                         testing::Values(OlderFeature{"Version0", 0, 48}, OlderFeature{"Version1", 1, 32},
                                         OlderFeature{"NoResolution", 1, 0},
                                         OlderFeature{"NoStoredResolution", 0, std::nullopt}),
                         [](const auto& info) { return info.param.what; });

} // namespace
} // namespace Test
