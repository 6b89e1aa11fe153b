// A design that derives the bracket of another: the derived body gets its own copy of the bracket's model, which
// follows the source each time the derive computes, and is saved and opened with the deriving design.
#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/DataModel/Document.h"
#include "Platform/Host/DataModel/Request.h"
#include "Platform/Host/Design/DesignAssetType.h"
#include "Platform/Host/Timeline/DcDerivedBaseFeature.h"
#include "Platform/Host/Timeline/DcDerivedComponentFeature.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/VolField/Model/ModelOnBody.h"
#include "VolField/AddIn/VolFieldErrors.h"
#include "VolField/Description/BaseModelDesc.h"
#include "VolField/Description/UnitCellShape.h"
#include "VolField/Mesh/IndexedMesh.h"
#include "VolField/Mesh/VolFieldModelToMeshConverter.h"
#include "VolField/Model/Utils.h"
#include "VolField/Model/VolFieldModelsRoot.h"

#include <gtest/gtest.h>

#include <functional>

namespace Test {
namespace {

using Za::DesignCapture::DcDerivedBaseFeature;
using Za::DesignCapture::DcDerivedComponentFeature;
using ZaVF::VolFieldModel;

/// Runs `work` as one request on the asset, after which its timeline has computed what the work touched.
void request(Zo::Asset& asset, const std::function<void()>& work) {
    // The request's own outcome lands in `status`, which is printed when the request is refused.
    // As this is an EXPECT, a refused request marks the test as failed and the test runs on, so
    // callers still check what they need afterwards.
    Zo::Status status;
    EXPECT_TRUE(Zo::RequestProcessor::processChange(
        asset, [&](Zo::Status&) { work(); }, status))
        << Zo::toUtf8(status.toString());
}

/// The test's design is the source, opened for reference; a second design, with a timeline of its own, derives
/// its bracket.
class DerivedDesign : public ModelOnBody {
protected:
    // Puts both designs in place before a test begins: a lattice in the bracket's model, the
    // source design in a document opened for reference, and an empty deriving design in a document
    // of its own. Nothing is derived yet; each test calls `derive()` when it wants the copy.
    DerivedDesign() {
        // A gyroid of 4 mm cells at density 0.3 in the bracket's body.
        ZaVF::OruModelContext context = m_model->oruModelContext();
        ZaVF::BaseModelDesc desc(ZaVF::GeomRefDesc(view().bodyPath(), "", ""),
                                 ZaVF::UnitCellShape::objectById("UnitCellShapeGyroid"), 0.3, {4.0, 4.0, 4.0},
                                 {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, ZaVF::BaseModelDesc::CellDimensions);
        EXPECT_TRUE(ZaVF::GraphMutators::createBaseLattice(context, desc));
        EXPECT_TRUE(m_model->onGraphChanged(false, false));
        // Clears the steps that building the lattice left, so that the source starts its test
        // without them.
        asset().history().reset();
        m_source->addAsset(asset());
        m_source->setOpenedForReference(true);
        // The root component has to exist before a derive, since `derive()` makes its feature in
        // the timeline of this root.
        m_derivingRoot = Zo::Comp::ComponentAssetAdapter::makeRoot(m_deriving, L"Deriving");
        m_document.addAsset(m_deriving);
        // Without this reset, making the root could count as a step of its own, and the undo test,
        // which expects exactly one step after a derive, would depend on it.
        m_deriving.history().reset();
    }

    // Makes the feature inside a request and reads its status after it, because the timeline
    // computes as the request completes. The feature is kept in `m_feature`, so the returned
    // reference stays good while the fixture holds it, and `deriveAgain()` can work on the same
    // feature.
    DcDerivedComponentFeature& derive() {
        request(m_deriving,
                [&] { m_feature = DcDerivedComponentFeature::make(*m_derivingRoot->fragment(), *view().bracket); });
        EXPECT_EQ(m_feature->computeStatus(), Za::DcServer::eDcComputeOk) << Zo::toUtf8(m_feature->statusMessage());
        return *m_feature;
    }
    // Invalidates the existing feature instead of making a second one, so what computes is an
    // update: the body and the copy made earlier are there to be found again. Needs a `derive()`
    // before it, as `m_feature` is null until then.
    void deriveAgain() {
        request(m_deriving, [&] { m_feature->invalidate(); });
        EXPECT_EQ(m_feature->computeStatus(), Za::DcServer::eDcComputeOk) << Zo::toUtf8(m_feature->statusMessage());
    }

    // The base feature is what `clone` takes as the owner of the copies. A derive of one component
    // is expected to have one base; with an empty list `at(0)` throws instead of reading past the
    // end.
    static DcDerivedBaseFeature& baseOf(const DcDerivedComponentFeature& feature) {
        std::vector<Zo::PassiveRef<DcDerivedBaseFeature>> bases;
        feature.derivedBaseFeatures(bases);
        EXPECT_EQ(bases.size(), 1u);
        return *bases.at(0);
    }
    static std::vector<Zo::BREP::Body*> bodiesOf(Za::BrevantComponent& component) {
        return component.bodies()->allBodies();
    }
    // Null stands both for no body and for more than one, so a test that asserts on the result
    // also checks that the derive left a single solid.
    Zo::BREP::Body* derivedBody() {
        const auto bodies = bodiesOf(*m_derivingRoot);
        return bodies.size() == 1 ? bodies.front() : nullptr;
    }
    // A design in which no model was ever made may have no models root; that reads as an empty
    // list, so tests can compare sizes without asking for the root first.
    std::vector<Zo::StrongRef<VolFieldModel>> derivedModels() {
        const auto root = ZaVF::VolFieldModelsRoot::get(m_derivingRoot);
        return root ? root->getAllVolFieldModels() : std::vector<Zo::StrongRef<VolFieldModel>>{};
    }
    // Gives 0 when no mesh comes out. Two models that both fail to mesh would therefore compare as
    // equal, which is why the first test also demands more than 1000 triangles of the source.
    static std::size_t trianglesOf(VolFieldModel& model) {
        const auto mesh = ZaVF::VolFieldModelToMeshConverter(model).indexedMeshFromModelBasic(0.5);
        return mesh ? mesh->triangleCount() : 0;
    }
    // The value starts as NAN, which equals no number, so a failed read can't pass a later
    // comparison by accident.
    static double density(const VolFieldModel& model) {
        ZaVF::OruModelContext context = model.oruModelContext();
        double value = NAN;
        EXPECT_TRUE(ZaVF::GraphMutators::getLatticeDensityValue(context, value));
        return value;
    }

    // Held by pointer so that a test can close the source document midway with `reset()`, while
    // the source asset itself lives on in the fixture's base.
    std::unique_ptr<Zo::Document> m_source = std::make_unique<Zo::Document>();
    Zo::Asset m_deriving{Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier())};
    // Declared after `m_deriving`, hence destroyed before it: the document goes while the asset it
    // refers to still exists.
    Zo::Document m_document;
    Za::BrevantComponent* m_derivingRoot = nullptr;
    Zo::StrongRef<DcDerivedComponentFeature> m_feature;
};

TEST_F(DerivedDesign, TheDerivedBodyGetsAWorkingModelOfItsOwnThatMeshesLikeTheSource) {
    DcDerivedComponentFeature& feature = derive();
    Zo::BREP::Body* body = derivedBody();
    ASSERT_TRUE(body);
    // Equal hashes show that the derive brought the same geometry, so a difference in triangles
    // further down would come from the model and not from its body.
    EXPECT_EQ(body->contentHash(), view().body->contentHash());

    const Zo::StrongRef<VolFieldModel> derived = VolFieldModel::getVolFieldModelForBody(body);
    ASSERT_TRUE(derived);
    EXPECT_NE(derived.get(), m_model.get());
    EXPECT_EQ(derived->isValid(), "");
    EXPECT_EQ(derived->owningDeriveFeature().get(), &feature);
    EXPECT_TRUE(derived->checkIfUsingBoundaryBody(body));
    EXPECT_EQ(derived->userName(), m_model->userName());
    // Each model has a store of its own; were it shared, an edit of the source's graph would show
    // in the copy before the derive computes.
    EXPECT_NE(derived->getOruRefStore(), m_model->getOruRefStore());
    // The floor of 1000 on the source comes first, so the equality that follows compares two real
    // meshes and not two empty ones.
    const std::size_t triangles = trianglesOf(*m_model);
    EXPECT_GT(triangles, 1000u);
    EXPECT_EQ(trianglesOf(*derived), triangles);
    EXPECT_FALSE(m_model->owningDeriveFeature()) << "the source model is no copy";
}

TEST_F(DerivedDesign, AModelOfAMeshBodyGetsItsCopyOnTheDerivedMeshBody) {
    // The constructor filled the solid's model alone. The mesh body needs a model with a graph
    // before the derive, so that there are two source models to copy.
    const Zo::StrongRef<VolFieldModel> source = VolFieldModel::ensureVolFieldModelForBodyPath(view().meshBodyPath());
    ASSERT_TRUE(source);
    feedGraph(*source, 0.5);
    derive();
    const auto& meshBodies = m_derivingRoot->meshBodies()->children();
    ASSERT_EQ(meshBodies.size(), 1u);
    // The children come as a general type; the cast checks that the derived one is a mesh body and
    // gives access to its transform and hash.
    auto* body = dynamic_cast<ZaMesh::MREP::MeshBody*>(meshBodies.front().get());
    ASSERT_TRUE(body);
    EXPECT_EQ(body->transform(), view().meshBody->transform());
    EXPECT_EQ(body->geometryHash(), view().meshBody->geometryHash());
    const Zo::StrongRef<VolFieldModel> derived = VolFieldModel::getVolFieldModelForBody(body);
    ASSERT_TRUE(derived);
    EXPECT_EQ(derived->isValid(), "");
    EXPECT_EQ(derived->getBoundaryBodyObjectPath().leafClientType(), ZaVF::meshBodyClientType);
    EXPECT_EQ(derivedModels().size(), 2u) << "the solid's and the mesh body's";
}

TEST_F(DerivedDesign, TheCopyFollowsItsSourceWhenTheDeriveComputesAgain) {
    derive();
    const Zo::StrongRef<VolFieldModel> derived = VolFieldModel::getVolFieldModelForBody(derivedBody());
    ASSERT_TRUE(derived);

    // The lattice of the source changes; the copy waits for the derive.
    request(asset(), [&] {
        ASSERT_TRUE(densityOf(*m_model).set("value", 0.6));
        m_model->onGraphChanged(false, false);
    });
    // The request ran on the source asset alone, so the deriving timeline had nothing to compute
    // and the copy still reads the density it was made with.
    EXPECT_DOUBLE_EQ(density(*derived), 0.3);
    deriveAgain();
    EXPECT_DOUBLE_EQ(density(*derived), 0.6);

    // The peg becomes a block of the same box: the graph reads as it did, but the body it names is another.
    const oru::Vec3d besidePeg{1, 1, 15};
    // The field is positive outside the body and negative inside. The point (1, 1, 15) lies within
    // the 10 x 10 x 20 box but in the corner beside the round peg, so it is outside now and will
    // be inside once a full block takes the peg's place.
    EXPECT_GT(boundaryAt(*derived, besidePeg), 0);
    request(asset(), [&] { view().body->setSolid(Zo::JVNInterface::createBlock({0, 0, 0}, {10, 10, 20})); });
    deriveAgain();
    // The sign is checked on the source and the copy is then held to the source's value within
    // 1e-4, which proves that the copy's field was rebuilt from the new body.
    EXPECT_LT(boundaryAt(*m_model, besidePeg), 0);
    EXPECT_NEAR(boundaryAt(*derived, besidePeg), boundaryAt(*m_model, besidePeg), 1e-4);

    // The source body moves up by 40: the derived body and the copy's distance field go with it.
    const oru::Vec3d probe{5, 5, 45};
    // Read while the block still ends at z = 20, so z = 45 is outside and the value positive.
    // After the move the block spans z 40 to 50, and (5, 5, 45) is its centre, where the value has
    // to be negative.
    const double before = boundaryAt(*derived, probe);
    request(asset(), [&] { view().body->setSolid(Zo::JVNInterface::createBlock({0, 0, 40}, {10, 10, 50})); });
    deriveAgain();
    ASSERT_TRUE(derivedBody());
    EXPECT_EQ(derivedBody()->contentHash(), view().body->contentHash());
    EXPECT_NEAR(boundaryAt(*derived, probe), boundaryAt(*m_model, probe), 1e-4);
    EXPECT_LT(boundaryAt(*derived, probe), 0) << "inside the moved block";
    EXPECT_GT(before, 0);

    // The same copy all along, on the one derived body.
    ASSERT_EQ(derivedModels().size(), 1u);
    EXPECT_EQ(derivedModels().front(), derived);
    EXPECT_EQ(derived->isValid(), "");
    EXPECT_EQ(trianglesOf(*derived), trianglesOf(*m_model));
}

TEST_F(DerivedDesign, UndoTakesTheDeriveBackAndRedoBringsTheSameCopyAgain) {
    derive();
    const Zo::StrongRef<VolFieldModel> derived = VolFieldModel::getVolFieldModelForBody(derivedBody());
    ASSERT_TRUE(derived);
    // The feature, the derived body and the model's copy were made in one request and make up one
    // step, so a single undo takes all of them away.
    EXPECT_EQ(m_deriving.history().undoCount(), 1u);
    ASSERT_TRUE(m_deriving.history().undo());
    EXPECT_TRUE(bodiesOf(*m_derivingRoot).empty());
    EXPECT_TRUE(derivedModels().empty());
    ASSERT_TRUE(m_deriving.history().redo());
    ASSERT_TRUE(derivedBody());
    // Compares object identity, not content: redo has to bring back the model that `derived` still
    // refers to, so references taken before the undo remain usable.
    EXPECT_EQ(VolFieldModel::getVolFieldModelForBody(derivedBody()), derived);
    EXPECT_EQ(derived->isValid(), "");
    EXPECT_EQ(trianglesOf(*derived), trianglesOf(*m_model));
}

TEST_F(DerivedDesign, TheDerivedBodyLeavesWithTheDeriveAsTheTimelineRollsBackAndComesBackWithIt) {
    derive();
    // This reference keeps the copy alive while the timeline is rolled back, so that its validity
    // can be asked for when its body is gone.
    const Zo::StrongRef<VolFieldModel> derived = VolFieldModel::getVolFieldModelForBody(derivedBody());
    ASSERT_TRUE(derived);
    Za::DesignCapture::DcDesignFragment& timeline = *m_derivingRoot->fragment();
    ASSERT_EQ(timeline.timelineEnd(), 2u) << "the base feature, then the derive";
    // Position 0 lies before both features, so neither is in effect and the derived body leaves
    // the design. Position 2 is behind both, which brings it back.
    request(m_deriving, [&] { timeline.moveTimelineEnd(0); });
    EXPECT_TRUE(bodiesOf(*m_derivingRoot).empty());
    EXPECT_NE(derived->isValid(), "") << "a copy without its body in the design";
    request(m_deriving, [&] { timeline.moveTimelineEnd(2); });
    ASSERT_TRUE(derivedBody());
    // The body is looked up anew after rolling forward, and the copy has to find that same body as
    // its boundary for `isValid()` to be empty again.
    EXPECT_EQ(derived->getBoundaryEntity(), derivedBody());
    EXPECT_EQ(derived->isValid(), "");
}

TEST_F(DerivedDesign, CloningTheSameModelTwiceInOneDeriveReusesTheFirstCopy) {
    DcDerivedComponentFeature& feature = derive();
    DcDerivedBaseFeature& base = baseOf(feature);
    // A derive that made nothing yet: the first clone makes a copy, the second finds it in the map.
    VolFieldModel::DerivedMap map;
    // Cloning changes the deriving asset, so it runs within a request. The map leads from a source
    // entity to what was made of it: the first call enters the copy under `m_model`, the second
    // finds the entry and has to leave it as it is.
    request(m_deriving, [&] {
        m_model->clone(&base, RkGeMatrix3d(), {}, map);
        const Zo::Entity* first = map.at(m_model.get()).get();
        m_model->clone(&base, RkGeMatrix3d(), {}, map);
        EXPECT_EQ(map.at(m_model.get()).get(), first);
    });
    // The map began empty, so the copy that `derive()` had made earlier was not known to the first
    // clone, which added another: 1 + 1 = 2. The second clone added none.
    EXPECT_EQ(derivedModels().size(), 2u) << "the derive's own copy and one more";
}

TEST_F(DerivedDesign, ACopyWhoseSourceHasNoBodyKeepsItsBodyUntilTheDeriveHasComputed) {
    DcDerivedComponentFeature& feature = derive();
    const Zo::StrongRef<VolFieldModel> derived = VolFieldModel::getVolFieldModelForBody(derivedBody());
    ASSERT_TRUE(derived);

    // The source body is deleted for good: the source model has no body path any more.
    view().body->deleteFromParent();
    // The deletion alone is a step that could be undone; forgetting the history makes it final,
    // and the assertion after it confirms that the model's path is empty before the copy is
    // tested.
    forgetHistory();
    ASSERT_TRUE(m_model->getBoundaryBodyObjectPath().empty());

    request(m_deriving, [&] {
        // Starting from the map of what the derive has already made lets the clone update the
        // existing copy; an empty map, as in the test before, would yield a new one.
        VolFieldModel::DerivedMap map = baseOf(feature).source2CurrentDerivedEntityMap();
        m_model->clone(&baseOf(feature), RkGeMatrix3d(), {}, map);
        EXPECT_FALSE(derived->getBoundaryBodyObjectPath().empty()) << "until the derive has computed";
        // Fires by hand the event that tells of a computed derive. The copy keeps its old body
        // path through the clone and gives it up on this event, so the two checks around it pin
        // down the moment of the change.
        Za::DesignCapture::DeriveFeatureEvent event(&feature);
        Za::DesignCapture::DeriveFeatureEventSource::get()->fire(
            &Za::DesignCapture::DeriveFeatureEventSite::onDeriveFeatureComputed, &event);
        EXPECT_TRUE(derived->getBoundaryBodyObjectPath().empty());
    });

    // Through the derive itself: the derived body goes with its source, and the copy stays without a body.
    deriveAgain();
    EXPECT_TRUE(bodiesOf(*m_derivingRoot).empty());
    EXPECT_TRUE(derived->getBoundaryBodyObjectPath().empty());
    // The copy is not deleted along with its body: it stays in the root as a model without a
    // boundary.
    EXPECT_EQ(derivedModels().size(), 1u);
}

TEST_F(DerivedDesign, TheDerivingDesignSavesAndOpensWithItsFeatureAndCopy) {
    derive();
    const auto file = path("deriving.vfd");
    ASSERT_TRUE(Zo::DesignFile::save(m_deriving, file).isOk());
    Zo::Status status;
    const std::unique_ptr<Zo::Asset> opened = Zo::DesignFile::open(file, status);
    ASSERT_TRUE(opened) << Zo::toUtf8(status.toString());
    // The opened asset gets a document of its own beside the two of the fixture, so the source
    // remains open and the derive can compute again later in the test.
    Zo::Document document({opened.get()});

    Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter(*opened).rootComponent();
    std::vector<Za::DesignCapture::DcFeature*> features;
    // Creation order puts the base feature first and the derive second; the casts below rely on
    // these positions.
    for (const auto& each : root->fragment()->creationOrderFeatures().getAll())
        features.push_back(each.get());
    ASSERT_EQ(features.size(), 2u);
    EXPECT_TRUE(dynamic_cast<DcDerivedBaseFeature*>(features[0]));
    auto* feature = dynamic_cast<DcDerivedComponentFeature*>(features[1]);
    ASSERT_TRUE(feature);
    ASSERT_EQ(bodiesOf(*root).size(), 1u);
    const Zo::StrongRef<VolFieldModel> copy = VolFieldModel::getVolFieldModelForBody(bodiesOf(*root).front());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->isValid(), "");
    EXPECT_EQ(copy->owningDeriveFeature().get(), feature);
    // The mesh is made from what the file held: nothing has asked the feature to compute since the
    // design was opened.
    EXPECT_EQ(trianglesOf(*copy), trianglesOf(*m_model));

    // With its source still open the opened design derives again, updating what it made before.
    request(*opened, [&] { feature->invalidate(); });
    EXPECT_EQ(feature->computeStatus(), Za::DcServer::eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(bodiesOf(*root).size(), 1u);
    ASSERT_EQ(ZaVF::VolFieldModelsRoot::get(root)->getAllVolFieldModels().size(), 1u);
    EXPECT_EQ(VolFieldModel::getVolFieldModelForBody(bodiesOf(*root).front()), copy);
}

TEST_F(DerivedDesign, ADeriveFailsWhileItsSourceIsNotOpen) {
    DcDerivedComponentFeature& feature = derive();
    // Closes the source's document while the deriving design still refers to the bracket.
    m_source.reset();
    // Not done through `deriveAgain()`, which expects the derive to succeed.
    request(m_deriving, [&] { feature.invalidate(); });
    EXPECT_EQ(feature.computeStatus(), Za::DcServer::eDcComputeFailed);
    EXPECT_EQ(derivedModels().size(), 1u) << "what it made stays";
}

TEST_F(DerivedDesign, TheCopyOfADamagedModelIsAsDamagedAndTheDeriveRaisesNoAlert) {
    ASSERT_TRUE(Zo::DesignFile::save(asset(), path("source.vfd")).isOk());
    std::string document = readDocument(path("source.vfd"));
    const std::string key = "\"ORUStateJSON\": \"";
    const std::size_t state = document.find(key);
    ASSERT_NE(state, std::string::npos);
    // Puts a # at the start of the stored state: a value that begins with { then begins with #{.
    // The enclosing document still reads, so the design opens, but the state is no longer valid
    // JSON and its model reports itself damaged.
    document.insert(state + key.size(), "#");
    writeDesign(path("damaged.vfd"), document, byteEntriesOf(path("source.vfd")));
    Zo::Status status;
    const std::unique_ptr<Zo::Asset> damaged = Zo::DesignFile::open(path("damaged.vfd"), status);
    ASSERT_TRUE(damaged) << Zo::toUtf8(status.toString());
    // Closes the undamaged source first, so that the damaged design is the one open as the source
    // of this derive.
    m_source.reset();
    Zo::Document source({damaged.get()});
    source.setOpenedForReference(true);
    const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(viewOf(*damaged).body);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->isValid(), ZaVF::ErrorCode::ModelStateDamaged);

    // Set up before the request, so that it is in place when the derive clones the damaged model.
    const Zo::AlertRecorder alerts;
    // Written out here because `derive()` takes the bracket of the fixture's own design, not that
    // of the damaged one.
    request(m_deriving, [&] {
        m_feature = DcDerivedComponentFeature::make(*m_derivingRoot->fragment(), *viewOf(*damaged).bracket);
    });
    EXPECT_EQ(m_feature->computeStatus(), Za::DcServer::eDcComputeOk) << Zo::toUtf8(m_feature->statusMessage());
    const std::vector<Zo::StrongRef<VolFieldModel>> copies = derivedModels();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->isValid(), ZaVF::ErrorCode::ModelStateDamaged);
    EXPECT_EQ(copies[0]->persistedState(), model->persistedState()) << "the copy holds what the source held";
    // The streamed text is evaluated on failure alone, so `front()` is not reached while the list
    // is empty.
    EXPECT_TRUE(alerts.alerts().empty()) << alerts.alerts().front().function;
}

TEST_F(DerivedDesign, APathIntoTheSourceIsRewrittenOnlyForADocumentThatPlacesTheSource) {
    Zo::ObjectPath path = view().bodyPath();
    // `resolveReferencedPath` writes into the path it is given, so the untouched path is kept for
    // comparing and for starting over.
    const Zo::ObjectPath original = path;
    // The deriving design does not place the bracket: the path stays.
    derive();
    EXPECT_FALSE(ZaVF::Utils::resolveReferencedPath(&m_document, path));
    EXPECT_EQ(path, original);

    // An occurrence of the bracket in the deriving design: the path leads from its root occurrence.
    auto* occurrence = m_derivingRoot->componentBaseInstances()->add(view().bracket, RkGeMatrix3d());
    ASSERT_TRUE(ZaVF::Utils::resolveReferencedPath(&m_document, path));
    auto* rootOccurrence = Zo::Comp::ComponentAssetAdapter(m_deriving).rootComponentInstance();
    // The new path begins at the root occurrence of the deriving design, goes down through its
    // list of occurrences to the added one, and from there into the bracket and its bodies to the
    // same body that the original path names.
    EXPECT_EQ(path, (Zo::ObjectPath{rootOccurrence, m_derivingRoot, m_derivingRoot->componentBaseInstances(),
                                    occurrence, view().bracket, view().bracket->bodies(), view().body}));
    m_derivingRoot->componentBaseInstances()->remove(occurrence);

    // A path into a document that was opened by the user is its own.
    m_source->setOpenedForReference(false);
    // The successful call above rewrote the path, so it is set back before the next attempt.
    path = original;
    EXPECT_FALSE(ZaVF::Utils::resolveReferencedPath(&m_document, path));
    EXPECT_EQ(path, original);
}

} // namespace
} // namespace Test
