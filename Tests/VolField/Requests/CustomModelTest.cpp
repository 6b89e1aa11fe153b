// Custom models as a client builds them: the direct-create request, then the graph-editing requests, then the model
// told of the change. What that gives is meshed, follows the geometry it references, goes and comes back with the
// timeline and with undo, and is saved and opened.
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/DataModel/UndoHistory.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/Support/MeshCheck.h"
#include "Tests/VolField/Requests/CustomModelFixture.h"
#include "VolField/DesignCapture/DcVolFieldRemoveModel.h"
#include "VolField/Mesh/VolFieldModelToMeshConverter.h"
#include "VolField/Requests/VolFieldGraphAddNodeRequest.h"
#include "VolField/Requests/VolFieldGraphConnectRequest.h"
#include "VolField/Requests/VolFieldNodePropertyUpdateRequest.h"
#include "VolField/Requests/VolFieldRemoveModelRequest.h"

#include <gmock/gmock.h>

#include <numbers>
#include <regex>

namespace Test {
namespace {

using namespace ZaVF;
using Channel = orusdk::ChannelDescriptor;
using DesignCapture::DcVolFieldCustomModel;
using Za::DcServer::eDcComputeOk;

// Adds a second solid and a ready-made graph edit to the direct-create helpers. The tests make the
// feature first, register the geometry that the graph needs, edit the graph, and then call
// onGraphChanged on the model. Changes are wrapped in request, which makes them one undo step and
// lets the timeline compute afterwards.
class CustomModel : public CustomModelTest {
protected:
    Za::DesignCapture::DcDesignFragment& timeline() { return *view().bracket->fragment(); }
    std::size_t featureCount() { return timeline().creationOrderFeatures().getAll().size(); }

    /// A solid body beside the block, in the same component: a block from `min` to `max`.
    Zo::ObjectPath addBlock(const RkGePoint3d& min, const RkGePoint3d& max) {
        Zo::BREP::Body* body = nullptr;
        request(
            [&] { body = Zo::BREP::Body::make(*view().bracket->bodies(), Zo::JVNInterface::createBlock(min, max)); });
        Zo::ObjectPath path = view().bodyPath();
        // The new body sits in the same collection as the block, so only the end of the path
        // differs and the occurrence above it is kept.
        path.pop_to(view().bracket->bodies());
        path.push(body);
        return path;
    }

    /// The graph of the client's example: the block with `pocket` cut out of it, painted red.
    void cutAndPaint(VolFieldModel& model, const std::string& pocketUuid) {
        // The requests change this graph in place, so one pointer serves for the whole sequence.
        const std::shared_ptr<orusdk::FieldGraph> graph = model.getOruVolume()->get_graph();
        // The request does not hand back the node it adds, so the node is looked up by name.
        // nodeNamed gives null unless exactly one node has that name, so each name added here must
        // be unused in the graph.
        const auto add = [&](const std::string& name, const std::string& kind) {
            EXPECT_TRUE(
                run(VolFieldGraphAddNodeRequest::make(&asset(), graph, model.getOruVolume(), name, kind)).isOk());
            return nodeNamed(*graph, name)->get_uuid();
        };
        // Joins the first output of one node to the chosen input of another.
        const auto connect = [&](const orusdk::OruUuid& from, const orusdk::OruUuid& to, std::size_t input) {
            EXPECT_TRUE(run(VolFieldGraphConnectRequest::make(&asset(), graph, from, 0, to, input)).isOk());
        };
        // The property's type is deduced from the value, which is why the calls pass
        // std::string("maximum") and -1.0: a bare literal would deduce a character array, and -1
        // an int.
        const auto set = [&]<class T>(const orusdk::OruUuid& node, const std::string& key, const T& value) {
            EXPECT_TRUE(run(VolFieldNodePropertyUpdateRequest<T>::make(&asset(), graph, node, key, value)).isOk());
        };
        // Has to be read before the cut is connected: afterwards the channel's feeder is the cut,
        // and the body's node could no longer be found this way.
        const orusdk::OruUuid body = feederOf(*graph, Channel::boundary_sdf())->get_uuid();
        const orusdk::OruUuid pocket = add("pocket", "ReferencedGeometrySDF");
        set(pocket, "geometry", orusdk::OruUuid::from_string(pocketUuid));
        // Gives max(body, -pocket), as a strength of -1 flips the second distance. At (5, 5, 1)
        // the body gives -1 and the pocket -2, so the result is max(-1, 2) = 2, outside. At (1, 1,
        // 1) the pocket is about 2.8 away and the result is max(-1, -2.8) = -1, still inside.
        const orusdk::OruUuid cut = add("cut", "BinaryOperatorScalar");
        set(cut, "op", std::string("maximum"));
        set(cut, "strengthB", -1.0);
        connect(body, cut, 0);
        connect(pocket, cut, 1);
        // Input 0 of the channel was fed by the body until now; the cut takes its place, and the
        // body reaches the channel only through the cut.
        connect(cut, graph->get_channel(Channel::boundary_sdf())->get_uuid(), 0);
        const orusdk::OruUuid paint = add("paint", "ConstantColor");
        set(paint, "value", oru::Vec4d{1, 0, 0, 1});
        connect(paint, graph->get_channel(Channel::color())->get_uuid(), 0);
    }
};

TEST_F(CustomModel, ABuiltGraphMeshesInItsColourAndFollowsTheGeometryItReferences) {
    // The pocket begins at z = -1, below the block, so the cut opens the bottom face cleanly and
    // no two faces coincide there. What it takes out of the block is 4 by 4 by 4.
    const Zo::ObjectPath pocketPath = addBlock({3, 3, -1}, {7, 7, 4});
    const Zo::StrongRef<DcVolFieldCustomModel> feature = directCreate(view().bodyPath());
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(feature->name(), L"Custom Volumetric Model Feature");
    EXPECT_FALSE(feature->sourceModel()) << "the body had no model";
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    ASSERT_TRUE(model);
    EXPECT_EQ(feature->getOwnedVolFieldModel(), model);
    EXPECT_LT(fieldAt(*model, {5, 5, 1}), 0) << "the body's distance alone";
    EXPECT_FALSE(model->persistedState().empty()) << "stored as made";

    std::string pocket;
    // The uuid comes back as text, and an empty text means that the reference was refused, so it
    // is checked before the graph uses it.
    request([&] { pocket = feature->addGeometryRef(pocketPath); });
    ASSERT_FALSE(pocket.empty());
    EXPECT_TRUE(feature->getGeometryRefForOruUuid(pocket).compareOnlyStack(pocketPath));
    cutAndPaint(*model, pocket);
    // The graph edits alone neither store the model's new state nor make an undo step; this call,
    // inside a request, does.
    request([&] { model->onGraphChanged(false, false); });
    EXPECT_GT(fieldAt(*model, {5, 5, 1}), 0) << "in the pocket";
    EXPECT_LT(fieldAt(*model, {1, 1, 1}), 0);
    // The pocket ends at z = 4, 2 below this point, and the nearest side of the block is 5 away:
    // max(-5, -2) = -2.
    EXPECT_LT(fieldAt(*model, {5, 5, 6}), 0) << "above the pocket";

    {
        // The inner block ends the life of the converter and the mesh before the pocket's body is
        // changed.
        VolFieldModelToMeshConverter converter(*model);
        const Zo::StrongRef<IndexedMesh> mesh = converter.indexedMeshFromModelAdvanced(0.25);
        ASSERT_TRUE(mesh);
        const Testing::MeshReport report = Testing::checkMesh(*mesh);
        EXPECT_TRUE(Testing::isWatertight(report));
        const double peg = std::numbers::pi * 3 * 3 * 10;
        // The sum is 1000 + 282.7 - 64, about 1218.7. The tolerance of 25 allows for the meshing
        // but is smaller than the pocket's 64, so a mesh without the pocket would fail.
        EXPECT_NEAR(report.volume, 1000 + peg - 4 * 4 * 4, 25) << "the block and its peg, less the pocket";
        ASSERT_TRUE(mesh->hasColors());
        // A sample of the vertices, every 97th, is checked against the red of the paint node.
        for (std::uint32_t vertex = 0; vertex < mesh->vertexCount(); vertex += 97) {
            float rgba[4];
            mesh->getColor(vertex, rgba);
            EXPECT_THAT(rgba, testing::ElementsAre(testing::FloatNear(1, 0.01f), testing::FloatNear(0, 0.01f),
                                                   testing::FloatNear(0, 0.01f), testing::FloatNear(1, 0.01f)));
        }
    }

    // The pocket's body is made deeper and moved: the timeline computes the feature, whose model reads it afresh.
    request([&] {
        // The solid is replaced within the same body, so the path and the uuid registered for it
        // still lead to it.
        Zo::query<Zo::BREP::Body>(pocketPath.leaf())->setSolid(Zo::JVNInterface::createBlock({1, 1, -1}, {4, 4, 8}));
    });
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(modelOf(view().body), model);
    // Both probes change sides with the move. (5.5, 5.5, 1) was in the pocket from 3 to 7 and is
    // now beyond x = 4. (2, 2, 6) was solid and is now 1 deep in the new pocket, whose top is at z
    // = 8.
    EXPECT_LT(fieldAt(*model, {5.5f, 5.5f, 1}), 0) << "where the pocket was";
    EXPECT_GT(fieldAt(*model, {2, 2, 6}), 0) << "where it is now";
}

TEST_F(CustomModel, RollingBackBeforeTheFeatureGivesTheBodyItsEarlierModelAndForwardTakesItAgain) {
    const auto lattice = createLattice(gyroid(view().bodyPath(), 0.4));
    // Held here so that later comparisons are with this very entity, whether the body or the
    // feature has it at the time.
    const Zo::StrongRef<VolFieldModel> earlier = modelOf(view().body);
    ASSERT_TRUE(earlier);
    const Zo::StrongRef<DcVolFieldCustomModel> feature = directCreate(view().bodyPath());
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    const Zo::StrongRef<VolFieldModel> custom = modelOf(view().body);
    ASSERT_TRUE(custom);
    EXPECT_NE(custom, earlier);
    EXPECT_EQ(feature->sourceModel(), earlier);
    // Both models use one store, so the uuids in the copied graph find their references without
    // being registered again.
    EXPECT_EQ(custom->getOruRefStore(), earlier->getOruRefStore());
    EXPECT_EQ(solidInBlock(*custom), solidInBlock(*earlier)) << "a copy of the lattice to start from";
    std::vector<Zo::StrongRef<DesignCapture::DcVolFieldGeomRefDesc>> ours, theirs;
    feature->getDcGeomRefDescs(ours);
    lattice->getDcGeomRefDescs(theirs);
    // The same descriptor entities are expected, not equal copies, but their order is left open.
    EXPECT_THAT(ours, testing::UnorderedElementsAreArray(theirs)) << "the lattice's references taken over";

    // The second round shows that rolling forward again restores what the next roll back depends
    // on.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Position 1 is after the lattice and before the custom feature. The earlier model goes
        // back to the body, so the feature must no longer hold it as its source; position 2 takes
        // it up again.
        request([&] { timeline().moveTimelineEnd(1); });
        EXPECT_EQ(modelOf(view().body), earlier);
        EXPECT_FALSE(feature->sourceModel());
        request([&] { timeline().moveTimelineEnd(2); });
        EXPECT_EQ(modelOf(view().body), custom) << "the same entity again";
        EXPECT_EQ(feature->sourceModel(), earlier);
        EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    }

    const auto opened = reopen();
    const View openedView = viewOf(*opened);
    // Index 1, because the lattice is the first feature; at() throws instead of reading past the
    // end if a feature is missing.
    auto* openedFeature = dynamic_cast<DcVolFieldCustomModel*>(
        openedView.bracket->fragment()->creationOrderFeatures().getAll().at(1).get());
    ASSERT_TRUE(openedFeature);
    ASSERT_TRUE(openedFeature->sourceModel());
    EXPECT_EQ(solidInBlock(*openedFeature->sourceModel()), solidInBlock(*earlier));
    std::vector<Zo::StrongRef<DesignCapture::DcVolFieldGeomRefDesc>> openedNodes;
    openedFeature->getDcGeomRefDescs(openedNodes);
    EXPECT_EQ(openedNodes.size(), ours.size());
    // Held before rolling back, because the feature lets go of its source model then and could no
    // longer be asked for it.
    const Zo::StrongRef<VolFieldModel> source = openedFeature->sourceModel();
    // Without the second argument the request would run on the fixture's own design, not on the
    // opened one.
    request([&] { openedView.bracket->fragment()->moveTimelineEnd(1); }, opened.get());
    EXPECT_EQ(modelOf(openedView.body), source) << "the saved earlier model comes back";
    EXPECT_FALSE(openedFeature->sourceModel());
}

TEST_F(CustomModel, SuppressedOrDeletedTheFeatureLeavesTheBodyItsEarlierModelUntilUndone) {
    createLattice(gyroid(view().bodyPath(), 0.4));
    const Zo::StrongRef<VolFieldModel> earlier = modelOf(view().body);
    const Zo::StrongRef<DcVolFieldCustomModel> feature = directCreate(view().bodyPath());
    ASSERT_TRUE(feature);
    const Zo::StrongRef<VolFieldModel> custom = modelOf(view().body);
    request([&] { timeline().suppress(*feature, true); });
    // Suppressing has the same effect on the body as rolling back: the earlier model is on it
    // until the feature counts again.
    EXPECT_EQ(modelOf(view().body), earlier);
    request([&] { timeline().suppress(*feature, false); });
    EXPECT_EQ(modelOf(view().body), custom);
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    request([&] { timeline().deleteFeature(*feature); });
    EXPECT_EQ(featureCount(), 1u);
    EXPECT_EQ(modelOf(view().body), earlier);
    // The deletion was a single step, so one undo has to bring back both the feature and its model
    // on the body.
    ASSERT_TRUE(asset().history().undo());
    EXPECT_EQ(modelOf(view().body), custom) << "undone, the deletion leaves the custom model on the body";
    EXPECT_EQ(featureCount(), 2u);
}

TEST_F(CustomModel, ADirectCreateThatFailsLeavesTheBodyAsItWas) {
    ZaMesh::MREP::MeshBody* empty = nullptr;
    // A mesh body without content lets the request get as far as making the model and then fail at
    // the graph, whereas the empty path in the first case fails before there is a model.
    request([&] { empty = ZaMesh::MREP::MeshBody::make(*view().bracket->meshBodies(), {}, L"Empty"); });
    Zo::ObjectPath emptyPath = view().meshBodyPath();
    emptyPath.pop_to(view().bracket->meshBodies());
    emptyPath.push(empty);
    const std::vector<std::pair<Zo::ObjectPath, std::wstring>> cases{
        {{}, L"Failed to create model."},
        {emptyPath, L"Failed to create graph."},
    };
    // The cases run one after the other on the same design, so anything that the first left behind
    // would show up in the second.
    for (const auto& [path, message] : cases) {
        Zo::Status status;
        EXPECT_FALSE(directCreate(path, status));
        EXPECT_EQ(status.toString(), message);
        EXPECT_EQ(featureCount(), 0u);
        EXPECT_FALSE(VolFieldModel::getVolFieldModelForBodyPath(path)) << "the new model is taken off again";
    }
}

TEST_F(CustomModel, ADocumentOfTheFirstVersionOpensWithoutASourceModelAndTheReferencesAsSaved) {
    createLattice(gyroid(view().bodyPath(), 0.4));
    const Zo::StrongRef<DcVolFieldCustomModel> feature = directCreate(view().bodyPath());
    ASSERT_TRUE(feature && feature->sourceModel());
    std::vector<Zo::StrongRef<DesignCapture::DcVolFieldGeomRefDesc>> saved;
    feature->getDcGeomRefDescs(saved);
    ASSERT_TRUE(Zo::DesignFile::save(asset(), path("current.vfd")).isOk());
    std::string document = readDocument(path("current.vfd"));
    // The first version stored the three maps alone.
    const std::regex version(R"(("name": "DcVolFieldCustomModelMetaType",[^}]*"version": )1)");
    // The comma before the field is part of the match; without it, taking the field out would
    // leave a stray comma in the document.
    const std::regex source(R"(,\s*"sourceVFModel": [0-9]+)");
    // regex_replace returns its input unchanged when nothing matches, so without these two checks
    // the test could quietly open a document of the current version.
    ASSERT_TRUE(std::regex_search(document, version)) << document;
    ASSERT_TRUE(std::regex_search(document, source));
    // "$010" is group 01 followed by the digit 0, so the text up to the number is kept and version
    // 1 becomes 0. Written as "$10", it would refer to group 10.
    document = std::regex_replace(std::regex_replace(document, version, "$010"), source, "");
    // Only the document text is altered; the byte entries are carried over as they were saved.
    writeDesign(path("first.vfd"), document, byteEntriesOf(path("current.vfd")));

    Zo::Status status;
    const auto opened = Zo::DesignFile::open(path("first.vfd"), status);
    ASSERT_TRUE(opened) << Zo::toUtf8(status.toString());
    auto* openedFeature = dynamic_cast<DcVolFieldCustomModel*>(
        viewOf(*opened).bracket->fragment()->creationOrderFeatures().getAll().at(1).get());
    ASSERT_TRUE(openedFeature);
    EXPECT_FALSE(openedFeature->sourceModel());
    EXPECT_EQ(openedFeature->version(), 1u) << "raised once read";
    std::vector<Zo::StrongRef<DesignCapture::DcVolFieldGeomRefDesc>> read;
    openedFeature->getDcGeomRefDescs(read);
    EXPECT_EQ(read.size(), saved.size());
    EXPECT_TRUE(modelOf(viewOf(*opened).body)) << "the custom model on its body";
}

TEST_F(CustomModel, OneUndoStepTakesBackAGraphEditWithTheStateThatStoresIt) {
    ASSERT_TRUE(directCreate(view().bodyPath()));
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    const std::string before = model->persistedState();
    const std::size_t steps = asset().history().undoCount();
    // Run outside request, this edit changes the live graph but not the stored state, which the
    // undo further down makes use of.
    EXPECT_TRUE(run(VolFieldGraphAddNodeRequest::make(&asset(), model->getOruVolume()->get_graph(),
                                                      model->getOruVolume(), "spare", "SphereSDF"))
                    .isOk());
    EXPECT_EQ(asset().history().undoCount(), steps) << "an edit alone is no step";
    request([&] {
        const std::shared_ptr<orusdk::FieldGraph> graph = model->getOruVolume()->get_graph();
        EXPECT_TRUE(
            run(VolFieldGraphAddNodeRequest::make(&asset(), graph, model->getOruVolume(), "ball", "SphereSDF")).isOk());
        const orusdk::OruUuid ball = nodeNamed(*graph, "ball")->get_uuid();
        EXPECT_TRUE(run(VolFieldNodePropertyUpdateRequest<oru::Vec3d>::make(&asset(), graph, ball, "center",
                                                                            oru::Vec3d{5, 5, 5}))
                        .isOk());
        // The ball takes the place of the block at the channel, so the field is now the ball's
        // distance alone.
        EXPECT_TRUE(run(VolFieldGraphConnectRequest::make(&asset(), graph, ball, 0,
                                                          graph->get_channel(Channel::boundary_sdf())->get_uuid(), 0))
                        .isOk());
        model->onGraphChanged(false, false);
    });
    // (1, 1, 1) is about 6.9 from the ball's centre but 1 deep in the block, so its sign tells
    // which of the two feeds the channel.
    EXPECT_GT(fieldAt(*model, {1, 1, 1}), 0) << "outside the ball";
    EXPECT_EQ(asset().history().undoCount(), steps + 1);
    ASSERT_TRUE(asset().history().undo());
    EXPECT_EQ(model->persistedState(), before);
    EXPECT_LT(fieldAt(*model, {1, 1, 1}), 0) << "the live graph is the block's again";
    // This node was added before the undone step but was never stored. Undo sets the graph to the
    // stored state, so the node goes as well.
    EXPECT_TRUE(model->getOruVolume()->get_graph()->get_nodes_by_name("spare").empty()) << "with the state before";
    ASSERT_TRUE(asset().history().redo());
    EXPECT_GT(fieldAt(*model, {1, 1, 1}), 0);
}

TEST_F(CustomModel, GeometryAndTransformReferencesNeedTheFeatureToHoldItsModel) {
    const Zo::ObjectPath pocketPath = addBlock({3, 3, -1}, {7, 7, 4});
    Zo::ObjectPath occurrence = view().bodyPath();
    occurrence.pop_to(view().bracket);
    request([&] {
        // The feature is made directly, not by the direct-create request, so that it can be seen
        // before the timeline has handled it.
        const Zo::StrongRef<VolFieldModel> model = VolFieldModel::ensureVolFieldModelForBodyPath(view().bodyPath());
        const auto feature = DcVolFieldCustomModel::make(view().bracket->fragment(), model);
        // A failure here leaves only the lambda; the checks on the feature after the request then
        // stop the test itself.
        ASSERT_TRUE(feature);
        // Counted before the refused calls, to show that they leave no descriptor node behind in
        // the timeline.
        const std::size_t nodes = Zo::query<Zo::Managed::ManagedGroupEntity>(timeline().nodes())->children().size();
        EXPECT_EQ(feature->addGeometryRef(pocketPath), "") << "not rolled back yet: no model of its own";
        EXPECT_EQ(feature->addTransformRef(occurrence), "");
        EXPECT_EQ(Zo::query<Zo::Managed::ManagedGroupEntity>(timeline().nodes())->children().size(), nodes);
        EXPECT_TRUE(model->getOruRefStore()->refMap().empty()) << "nothing registered";
    });
    // Looked up again, as the feature made above was known only inside the lambda. It is the sole
    // feature, hence index 0.
    auto* feature = dynamic_cast<DcVolFieldCustomModel*>(timeline().creationOrderFeatures().getAll().at(0).get());
    ASSERT_TRUE(feature);
    ASSERT_TRUE(feature->getOwnedVolFieldModel()) << "held since the timeline rolled it back";
    std::string transform;
    request([&] { transform = feature->addTransformRef(occurrence); });
    ASSERT_FALSE(transform.empty());
    EXPECT_TRUE(feature->getTransformRefForOruUuid(transform).compareOnlyStack(occurrence));
    // An unknown uuid gives an empty path and no error. The next line shows that a known one does
    // too when asked for as the wrong kind.
    EXPECT_TRUE(feature->getTransformRefForOruUuid("no such uuid").empty());
    EXPECT_TRUE(feature->getGeometryRefForOruUuid(transform).empty()) << "not a geometry reference";
}

TEST_F(CustomModel, ATransformReferenceFollowsItsOccurrenceWhenItMoves) {
    const Zo::StrongRef<DcVolFieldCustomModel> feature = directCreate(view().bodyPath());
    ASSERT_TRUE(feature);
    Zo::ObjectPath occurrence = view().bodyPath();
    occurrence.pop_to(view().bracket);
    std::string transform;
    request([&] { transform = feature->addTransformRef(occurrence); });
    ASSERT_FALSE(transform.empty());
    const Zo::StrongRef<OruRefStore> store = feature->getOwnedVolFieldModel()->getOruRefStore();
    // The starting point for the check after the move: the reference has to match the occurrence
    // now, or being up to date later would prove little.
    ASSERT_TRUE(store->refMap().at(transform)->isOruRefUpToDate(occurrence));

    // Moves the bracket by 50 along x on top of the placement it has, which makes the registered
    // matrix outdated until the feature is computed.
    request([&] { view().occurrence->setTransform(RkGeMatrix3d::translation({50, 0, 0}) * placement()); });
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_TRUE(store->refMap().at(transform)->isOruRefUpToDate(occurrence)) << "registered again as it is now";
    EXPECT_TRUE(feature->getTransformRefForOruUuid(transform).compareOnlyStack(occurrence));

    const auto opened = reopen();
    auto* openedFeature = dynamic_cast<DcVolFieldCustomModel*>(
        viewOf(*opened).bracket->fragment()->creationOrderFeatures().getAll().at(0).get());
    ASSERT_TRUE(openedFeature);
    // The path is built from the opened design, since a path refers to the entities of its own
    // design and would not match one from the first.
    Zo::ObjectPath openedOccurrence = viewOf(*opened).bodyPath();
    openedOccurrence.pop_to(viewOf(*opened).bracket);
    EXPECT_TRUE(openedFeature->getTransformRefForOruUuid(transform).compareOnlyStack(openedOccurrence));
}

TEST_F(CustomModel, ARemoveRequestRecordsItsFeatureAndOneThatCannotSaysSo) {
    const Zo::StrongRef<DcVolFieldCustomModel> feature = directCreate(view().bodyPath());
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    ASSERT_TRUE(model);

    Zo::Status failed;
    failed.addError(L"an earlier step failed");
    // Two reasons to refuse: there is no model, or the status passed in already holds an error.
    const std::vector<std::pair<Zo::StrongRef<VolFieldModel>, Zo::Status>> refused{{nullptr, {}}, {model, failed}};
    // The binding makes copies, so each run writes to its own status. The helper run is not used,
    // as it starts from a fresh status and could not pass in an earlier error.
    for (auto [which, status] : refused) {
        const std::size_t features = featureCount();
        const std::wstring earlier = status.toString();
        auto* request = VolFieldRemoveModelRequest::make(&asset(), which);
        Zo::RequestProcessor::processChangeRequest(request, false, status);
        request->destroy();
        // The request adds to the status and does not replace it. With no earlier text the message
        // stands alone; otherwise a line break separates it from "an earlier step failed".
        EXPECT_EQ(status.toString(), earlier + (earlier.empty() ? L"" : L"\n") + L"Failed to remove model.\n[Remove]");
        EXPECT_EQ(featureCount(), features) << "no feature";
    }
    EXPECT_EQ(modelOf(view().body), model);

    EXPECT_TRUE(run(VolFieldRemoveModelRequest::make(&asset(), model)).isOk());
    ASSERT_EQ(featureCount(), 2u);
    auto* removal =
        dynamic_cast<DesignCapture::DcVolFieldRemoveModel*>(timeline().creationOrderFeatures().getAll()[1].get());
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->computeStatus(), eDcComputeOk) << Zo::toUtf8(removal->statusMessage());
    EXPECT_FALSE(modelOf(view().body));
    // The strong reference keeps the model alive off the body, so the request is given a real
    // model and still refuses it.
    EXPECT_EQ(run(VolFieldRemoveModelRequest::make(&asset(), model)).toString(), L"Failed to remove model.\n[Remove]")
        << "out of the design, the model cannot be removed again";
}

TEST_F(CustomModel, ARemoveRequestForAModelWhoseBodyIsGoneMakesNoFeatureAndSaysSo) {
    const Zo::ObjectPath pocketPath = addBlock({3, 3, -1}, {7, 7, 4});
    Zo::StrongRef<VolFieldModel> model;
    // Made without a feature, in a request of its own, so the model exists before its body is
    // taken out and the timeline stays empty.
    request([&] { model = VolFieldModel::ensureVolFieldModelForBodyPath(pocketPath); });
    request([&] { view().bracket->bodies()->removeChild(Zo::query<Zo::BREP::Body>(pocketPath.leaf())); });
    // Without the steps that could bring it back, the body goes for good.
    asset().history().reset();
    // These two checks fix the cause of the refusal: the model still has its place in the design,
    // and only its body cannot be found.
    ASSERT_TRUE(model->getBoundaryBodyObjectPath().empty());
    ASSERT_TRUE(model->getParentModelsRoot()) << "still in the design";
    EXPECT_EQ(run(VolFieldRemoveModelRequest::make(&asset(), model)).toString(), L"Failed to remove model.\n[Remove]");
    EXPECT_EQ(featureCount(), 0u);
}

} // namespace
} // namespace Test
