// Designs of the earlier format, written as that program wrote them, opened by the host.
#include "Platform/Host/Base/AddInMgr.h"
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Component/BrevantAssetAdapter.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/DataModel/Document.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/Design/DesignAssetType.h"
#include "Platform/Host/EntityTracking/TrackedEntity.h"
#include "Platform/Host/Geometry/Geometry3D.h"
#include "Platform/Host/Timeline/DcDerivedBaseFeature.h"
#include "Platform/Host/Timeline/DcDerivedComponentFeature.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/Support/Assembly.h"
#include "Tests/Support/LegacyDesign.h"
#include "Tests/Support/TestPart.h"
#include "VolField/Description/BaseModelDesc.h"
#include "VolField/Description/UnitCellShape.h"
#include "VolField/DesignCapture/DcVolFieldCreateLattice.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Legacy/LegacyEntities.h"
#include "VolField/Legacy/VolFieldDirectToParametricMigratorHelper.h"
#include "VolField/Mesh/VolFieldModelToMeshConverter.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Model/VolFieldModelsRoot.h"
#include "VolField/Requests/VolFieldWorkerRequest.h"
#include "VolField/Workers/VolFieldCreateLatticeWorker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cmath>
#include <functional>

namespace {

using namespace ZaVF;
namespace LegacyDesign = Test::LegacyDesign;

/// The design's root component, and its one body.
struct Design {
    Za::BrevantComponent* root = nullptr;
    Zo::BREP::Body* body = nullptr;

    // The pointers are plain and point into the asset, so the asset must outlive this object.
    // Tests keep the opened asset in a local declared before their Design.
    explicit Design(Zo::Asset& asset) {
        root = Zo::Comp::ComponentAssetAdapter(asset).rootComponent();
        // An asset without a root component gives an empty list here, so body ends up null both
        // without a root and without bodies. The root itself is left null then, and featuresOf
        // would dereference it.
        const auto bodies = root ? root->bodies()->allBodies() : std::vector<Zo::BREP::Body*>{};
        // The first body listed stands for the design. Files from writeLegacyDesign hold two, and
        // the tests that look up a model through this field count on "Block", made first, being
        // listed before "Other block".
        body = bodies.empty() ? nullptr : bodies.front();
    }
};

/// A legacy representation's JSON: a gyroid of 6 mm cells at density 0.35 in the body of resource "body", with
/// further entries.
std::string representationJson(const std::vector<std::string>& extraEntries = {}) {
    // The extra entries go after the standard ones. The names "body" and "cell" used below must
    // match resources that the container registers, as writeLegacyDesign does for both.
    std::vector<std::string> entries = LegacyDesign::sixMillimetreCells();
    entries.insert(entries.end(), extraEntries.begin(), extraEntries.end());
    return LegacyDesign::description("body", "cell", entries);
}

// Loads the add-in before the test body opens a design, and gives the test a scratch folder that
// goes with it. Locals of the test body are gone by the time the folder is removed, so no asset
// opened there is still alive then.
class ParametricMigration : public testing::Test {
protected:
    ParametricMigration() {
        EXPECT_TRUE(Zo::AddInMgr::get()->load("VolField", VOLFIELD_LIBRARY).isOk());
        // The process id keeps test processes that run at the same time apart. Tests of one
        // process get the same name one after another, which works because the destructor removes
        // the folder before the next test creates it.
        m_folder = std::filesystem::temp_directory_path() / ("legacy-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    ~ParametricMigration() override { std::filesystem::remove_all(m_folder); }

    /// Writes a design of the earlier format: a block and a second one beside it (resources "body" and "other"),
    /// and its legacy container holding one representation per JSON text with the resources they name, all stored
    /// at the versions the earlier program wrote. `edit` changes the container, given the representations.
    std::filesystem::path writeLegacyDesign(
        const std::vector<std::string>& representations,
        const std::function<void(LegacyDesign::Container&, const std::vector<VolFieldVRepEntity*>&)>& edit = {}) {
        // This asset is local and ends with the function, so what a test later opens comes from
        // the saved file alone and shares no object with what was built here.
        Zo::Asset asset(Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier()));
        Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter::makeRoot(asset, L"Root");
        Zo::BREP::Body* body =
            Zo::BREP::Body::make(*root->bodies(), Zo::JVNInterface::createBlock({0, 0, 0}, {30, 20, 10}), L"Block");
        Zo::BREP::Body* other = Zo::BREP::Body::make(
            *root->bodies(), Zo::JVNInterface::createBlock({40, 0, 0}, {70, 20, 10}), L"Other block");
        // The resources are registered before the representations that name them. The JSON refers
        // to "body", "other" and "cell" by these strings, so a changed name here must change in
        // the texts too.
        LegacyDesign::Container container(*root);
        container.tracked("body", body);
        container.tracked("other", other);
        container.formulaCell("cell", LegacyDesign::gyroidFormula());
        std::vector<VolFieldVRepEntity*> vreps;
        // Numbering starts at 1 and goes into the name as well: two JSON texts give "Lattice 1"
        // and "Lattice 2". The first test expects the migrated model to be called "Lattice 1".
        unsigned index = 1;
        for (const std::string& json : representations) {
            vreps.push_back(&container.representation(json, index, L"Lattice " + std::to_wstring(index)));
            ++index;
        }
        // The change comes after the representations exist and before the container is attached
        // and saved, so it can alter a representation or add a resource and still reach the file.
        // The default is an empty function, which would throw if called, hence the test.
        if (edit)
            edit(container, vreps);
        // These are EXPECT checks because the function returns a value: the ASSERT macros return
        // without one and compile only in void functions. A failure here is recorded and the path
        // is returned all the same.
        EXPECT_TRUE(container.attach());
        // The path is the same on every call, so a test that writes several designs in a loop must
        // be finished with one before it writes the next.
        const auto file = m_folder / "legacy.vfd";
        EXPECT_TRUE(LegacyDesign::saveAsLegacy(asset, file));
        return file;
    }

    // A failed open is recorded with the status text and gives null. This function cannot end the
    // test, so callers assert the result before they dereference it.
    std::unique_ptr<Zo::Asset> open(const std::filesystem::path& file) {
        Zo::Status status;
        auto asset = Zo::DesignFile::open(file, status);
        EXPECT_TRUE(asset) << Zo::toUtf8(status.toString());
        return asset;
    }

    std::filesystem::path m_folder;
};

// Lists the root component's features in creation order; the derive test relies on that order to
// tell the base feature from the derive. The root and its fragment must both exist. A design
// without a timeline has no fragment, so check that before calling. The pointers are borrowed from
// the design.
std::vector<Za::DesignCapture::DcFeature*> featuresOf(const Design& design) {
    std::vector<Za::DesignCapture::DcFeature*> features;
    for (const auto& feature : design.root->fragment()->creationOrderFeatures().getAll())
        features.push_back(feature.get());
    return features;
}

TEST_F(ParametricMigration, ARepresentationOpensAsALatticeFeatureThatMeshesAsALatticeMadeDirectly) {
    const auto opened = open(writeLegacyDesign({representationJson()}));
    ASSERT_TRUE(opened);
    const Design design(*opened);
    ASSERT_TRUE(design.body);
    const auto features = featuresOf(design);
    ASSERT_EQ(features.size(), 1u);
    EXPECT_TRUE(dynamic_cast<ZaVF::DesignCapture::DcVolFieldCreateLattice*>(features[0]));
    EXPECT_EQ(features[0]->computeStatus(), Za::DcServer::eDcComputeOk);
    EXPECT_FALSE(design.root->getClientContainer(VolFieldRootEntity::containerName)) << "the legacy container goes";
    // A parameter of the feature must also stand in the component's parameter table under its own
    // name. Finding some parameter of that name is not enough, so the search looks for this very
    // object among those found.
    std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>> parameters;
    dynamic_cast<ZaVF::DesignCapture::DcVolFieldCreateLattice&>(*features[0]).getAllParameters(parameters);
    // Without this check the loop below would pass for a feature that has no parameters at all.
    ASSERT_FALSE(parameters.empty());
    for (const auto& parameter : parameters) {
        const auto found = design.root->parameterTable().findParameters(parameter->name());
        EXPECT_NE(std::ranges::find(found, parameter.get()), found.end()) << Zo::toUtf8(parameter->name());
    }

    const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(design.body);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->userName(), L"Lattice 1");
    EXPECT_TRUE(model->isValid().empty()) << model->isValid();
    // The argument 0.5 is the same in both conversions of this test. The counts compared further
    // down mean something only while the two stay equal.
    const auto migrated = VolFieldModelToMeshConverter(*model).indexedMeshFromModelBasic(0.5);
    ASSERT_TRUE(migrated);

    // The same lattice made directly on a block of its own.
    Zo::Asset asset(Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier()));
    // The comparison block has the same corners as the one in writeLegacyDesign and lives in a
    // separate asset, so neither lattice can influence the other.
    Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter::makeRoot(asset, L"Root");
    Zo::BREP::Body* block =
        Zo::BREP::Body::make(*root->bodies(), Zo::JVNInterface::createBlock({0, 0, 0}, {30, 20, 10}), L"Block");
    // The path leads from the root instance through the root component and its body collection to
    // the block. The model is made for this path, and the description below names its boundary by
    // the same one.
    const Zo::ObjectPath path{Zo::Comp::ComponentAssetAdapter(asset).rootComponentInstance(), root, root->bodies(),
                              block};
    const Zo::StrongRef<VolFieldModel> direct = VolFieldModel::ensureVolFieldModelForBodyPath(path);
    OruModelContext context = direct->oruModelContext();
    // Density 0.35, cells of 6 by 6 by 6 and zero vectors for the rest repeat what
    // representationJson describes. A change to either side has to be made in both, or the meshes
    // differ.
    BaseModelDesc desc(GeomRefDesc(path, "", ""), UnitCellShape::objectById("UnitCellShapeGyroid"), 0.35,
                       {6.0, 6.0, 6.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, BaseModelDesc::CellDimensions);
    ASSERT_TRUE(GraphMutators::createBaseLattice(context, desc));
    const auto made = VolFieldModelToMeshConverter(*direct).indexedMeshFromModelBasic(0.5);
    ASSERT_TRUE(made);
    // This floor gives the two equalities below their weight: two empty meshes would also have
    // equal counts, 0 and 0.
    EXPECT_GT(made->triangleCount(), 10000u);
    // Equal triangle and vertex counts stand in for equal shape here; coordinates are not
    // compared. The later test of the stored fixtures compares field values point by point.
    EXPECT_EQ(migrated->triangleCount(), made->triangleCount());
    EXPECT_EQ(migrated->vertexCount(), made->vertexCount());

    // Saved again, it is a design of this format, and opens as it is.
    const auto again = m_folder / "again.vfd";
    // This is the host's ordinary save, not saveAsLegacy, so the file carries the migrated feature
    // and model in today's format.
    ASSERT_TRUE(Zo::DesignFile::save(*opened, again).isOk());
    const auto reopened = open(again);
    ASSERT_TRUE(reopened);
    // A migration that ran again on this file would add another feature and make the count 2.
    EXPECT_EQ(featuresOf(Design(*reopened)).size(), 1u) << "no second migration";
}

TEST_F(ParametricMigration, KeepsTheLegacyContainerWhileARepresentationCannotBeRead) {
    // The second lacks its cell's size.
    const std::string withoutScale = LegacyDesign::description(
        "body", "cell", {LegacyDesign::Entries::constantDensity(0.35), LegacyDesign::Entries::placement()});
    const auto opened = open(writeLegacyDesign({representationJson(), withoutScale}));
    ASSERT_TRUE(opened);
    const Design design(*opened);
    // One unreadable representation does not hold back the other: of the two, the first becomes a
    // feature.
    EXPECT_EQ(featuresOf(design).size(), 1u) << "the readable one converts";
    // The container stays or goes as a whole. One representation that could not be read is enough
    // to keep it, even though its neighbour was converted.
    EXPECT_TRUE(design.root->getClientContainer(VolFieldRootEntity::containerName))
        << "the user's only copy of the other stays";
}

TEST_F(ParametricMigration, AContainerWithoutRepresentationsGoes) {
    // With no representations the container still holds the resources "body", "other" and "cell".
    // Those alone do not keep it in the design.
    const auto opened = open(writeLegacyDesign({}));
    ASSERT_TRUE(opened);
    const Design design(*opened);
    EXPECT_TRUE(featuresOf(design).empty());
    EXPECT_FALSE(design.root->getClientContainer(VolFieldRootEntity::containerName));
}

/// The fixture of a legacy design that derives the two blocks of a source design, opened for reference as the host
/// opens what a design refers to. Its derive made a representation on each derived block; the source's own have
/// since become models, to which the derive's base feature maps the representations.
class DerivedLegacyDesign : public ParametricMigration {
protected:
    // The base constructor runs before this initializer, so the add-in is loaded by the time the
    // source is opened. The path is relative, so the tests must run from the folder that contains
    // Tests/Fixtures.
    DerivedLegacyDesign() : m_sourceAsset(open("Tests/Fixtures/legacy-derived-source.vfd")) {
        // If the source could not be opened, the document is left empty and construction goes on.
        // The tests of this fixture therefore assert m_sourceAsset first.
        if (m_sourceAsset)
            m_source.addAsset(*m_sourceAsset);
        m_source.setOpenedForReference(true);
    }

    // Needs an opened source that has a models root: neither pointer is checked here. A design
    // without any model can lack that root, as the working model test below shows.
    std::vector<Zo::StrongRef<VolFieldModel>> sourceModels() {
        Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter(*m_sourceAsset).rootComponent();
        return VolFieldModelsRoot::get(root)->getAllVolFieldModels();
    }

    // The order of these two matters. Members are destroyed in reverse, so the document goes
    // before the asset that was added to it.
    std::unique_ptr<Zo::Asset> m_sourceAsset;
    Zo::Document m_source;
};

TEST_F(DerivedLegacyDesign, ARepresentationOfADeriveBecomesAModelWithoutAFeatureThatTheDeriveMapsItsSourceTo) {
    ASSERT_TRUE(m_sourceAsset);
    const auto opened = open("Tests/Fixtures/legacy-derived.vfd");
    ASSERT_TRUE(opened);
    // The document is declared after the asset it is given, so it is destroyed first.
    Zo::Document document({opened.get()});
    const Design design(*opened);
    const auto features = featuresOf(design);
    ASSERT_EQ(features.size(), 2u) << "the derive's own two, and no lattice feature";
    // Creation order puts the base feature first and the derive second. Both casts are checked
    // together before either pointer is used.
    auto* base = dynamic_cast<Za::DesignCapture::DcDerivedBaseFeature*>(features[0]);
    auto* derive = dynamic_cast<Za::DesignCapture::DcDerivedComponentFeature*>(features[1]);
    ASSERT_TRUE(base && derive);
    EXPECT_FALSE(design.root->getClientContainer(VolFieldRootEntity::containerName));

    const auto bodies = design.root->bodies()->allBodies();
    ASSERT_EQ(bodies.size(), 2u);
    const auto map = base->source2CurrentDerivedEntityMap();
    const auto sources = sourceModels();
    ASSERT_EQ(sources.size(), 2u);
    std::vector<Zo::StrongRef<VolFieldModel>> models;
    // Body, source model and name are paired by index: for i = 1 the second body must carry
    // "Derived gyroid 2" and be what the second source model maps to. This relies on the two lists
    // having the same order.
    for (std::size_t i = 0; i < 2; ++i) {
        const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(bodies[i]);
        ASSERT_TRUE(model) << "block " << i;
        EXPECT_EQ(model->isValid(), "");
        EXPECT_EQ(model->userName(), L"Derived gyroid " + std::to_wstring(i + 1));
        EXPECT_EQ(model->owningDeriveFeature().get(), derive);
        // Both representations are re-pointed, the second as well as the first.
        ASSERT_TRUE(map.contains(sources[i].get()));
        EXPECT_EQ(map.at(sources[i].get()).get(), model.get());
        models.push_back(model);
    }
    // The map related the legacy container to the source's models root as well. That pair has to
    // go together with the container, or the map would keep an entry for an entity the design no
    // longer holds.
    EXPECT_FALSE(map.contains(VolFieldModelsRoot::get(Design(*m_sourceAsset).root).get()))
        << "the pair of the legacy container goes";
    // The comparison is exact, so any entity left over beside the two bodies, such as a
    // representation, fails it.
    EXPECT_EQ(base->entities(), (std::vector<Zo::Entity*>{bodies[0], bodies[1]})) << "the representations are let go";

    // Derived again, the derive updates the models the migration made, and makes no others.
    {
        // The derive is invalidated within a transaction, and the inner scope closes that
        // transaction before the status and the models are read below.
        Zo::Transaction transaction(opened->history());
        derive->invalidate();
        transaction.commit();
    }
    EXPECT_EQ(derive->computeStatus(), Za::DcServer::eDcComputeOk) << Zo::toUtf8(derive->statusMessage());
    // The list must equal the one gathered in the loop, in the same order. A derive that replaced
    // a model or added a third would fail here even if its own status were fine.
    EXPECT_EQ(VolFieldModelsRoot::get(design.root)->getAllVolFieldModels(), models);
    for (const auto& model : models)
        EXPECT_EQ(model->isValid(), "");
}

TEST_F(DerivedLegacyDesign, InAWorkingModelARepresentationOfADeriveGetsNoModel) {
    ASSERT_TRUE(m_sourceAsset);
    // The content is that of the fixture in the test before, which yields two models there. Here
    // it is copied under another file name, and neither representation gets one.
    const auto file = m_folder / "MfgWorkingModel.vfd";
    std::filesystem::copy_file("Tests/Fixtures/legacy-derived.vfd", file);
    const auto opened = open(file);
    ASSERT_TRUE(opened);
    const Design design(*opened);
    // The root that would hold the models is itself absent, which is stricter than an empty list
    // of models.
    EXPECT_FALSE(VolFieldModelsRoot::get(design.root)) << "no model for either";
    // The base feature and the derive are still there; the migration adds no lattice feature to
    // them.
    EXPECT_EQ(featuresOf(design).size(), 2u);
    EXPECT_FALSE(design.root->getClientContainer(VolFieldRootEntity::containerName))
        << "what they held lives on in the source";
}

TEST_F(ParametricMigration, TheFixturesOpenWithAFeatureOnlyWhereTheDesignKeepsATimeline) {
    struct Case {
        const char* file;
        // True where the design has no timeline. It decides whether the test expects a lattice
        // feature or no fragment at all.
        bool direct;
    };
    for (const Case& fixture :
         {Case{"Tests/Fixtures/legacy-lattice.vfd", false}, Case{"Tests/Fixtures/legacy-lattice-direct.vfd", true}}) {
        SCOPED_TRACE(fixture.file);
        auto opened = open(fixture.file);
        ASSERT_TRUE(opened);
        // Round 0 checks the design just migrated, round 1 the same design after an ordinary save
        // and open. The same checks run on both, so whatever the migration made must also survive
        // storage.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "opened" : "saved and opened again");
            // Built anew in each round, because the asset it points into is replaced at the end of
            // the round.
            const Design design(*opened);
            ASSERT_TRUE(design.body);
            EXPECT_EQ(Za::BrevantAssetAdapter::queryAdapter(opened.get())->isInDirectModelingEnvironment(),
                      fixture.direct);
            const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(design.body);
            ASSERT_TRUE(model);
            EXPECT_EQ(model->userName(), L"Gyroid");
            EXPECT_EQ(model->isValid(), "");
            EXPECT_EQ(model->getModelType(), VolFieldModelType::Lattice);
            EXPECT_FALSE(design.root->getClientContainer(VolFieldRootEntity::containerName));
            if (fixture.direct) {
                // The fragment is null in a direct modelling design, so featuresOf must not be
                // called in this branch; it would dereference it.
                EXPECT_FALSE(design.root->fragment()) << "no timeline, so no feature";
            } else {
                ASSERT_EQ(featuresOf(design).size(), 1u);
                EXPECT_TRUE(dynamic_cast<ZaVF::DesignCapture::DcVolFieldCreateLattice*>(featuresOf(design)[0]));
            }
            const auto again = m_folder / "again.vfd";
            ASSERT_TRUE(Zo::DesignFile::save(*opened, again).isOk());
            // The assignment destroys the previous asset, and the pointers in this round's Design
            // end with it. Nothing after this line uses them.
            opened = open(again);
            ASSERT_TRUE(opened);
        }
    }
}

/// The model's field at points through the block of 30 x 20 x 10 mm.
std::vector<float> fieldInBlock(const VolFieldModel& model) {
    std::vector<oru::Vec3f> points;
    // The grid is 13 by 10 by 8 points, 1040 in all: x runs from 0.7 to 28.3, y from 0.9 to 19.8
    // and z from 0.4 to 9.5. All lie strictly inside the block, and since the steps do not divide
    // the 6 mm cell, the samples fall at varied places within the cells.
    for (float x = 0.7f; x < 30; x += 2.3f)
        for (float y = 0.9f; y < 20; y += 2.1f)
            for (float z = 0.4f; z < 10; z += 1.3f)
                points.push_back({x, y, z});
    // A field that is missing leaves these values NaN. The comparison in the test counts NaN as
    // different, so a failure cannot pass for agreement.
    std::vector<float> values(points.size(), NAN);
    const auto [outcome, field] = model.getOruVolume()->get_field();
    EXPECT_TRUE(outcome.ok()) << outcome.reason();
    if (field)
        field->evaluate(points, values);
    return values;
}

/// A design of the block, with construction curves, in which a test makes the same lattice directly: a worker that
/// a request runs, as a client runs it.
struct DirectDesign {
    // The members initialize in the order declared: the root is made in the asset and the body in
    // the root, so this order must stay. The pointers refer into this very object's asset, so a
    // lattice made here is examined while the object lives.
    Zo::Asset asset{Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier())};
    Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter::makeRoot(asset, L"Root");
    Zo::BREP::Body* body =
        Zo::BREP::Body::make(*root->bodies(), Zo::JVNInterface::createBlock({0, 0, 0}, {30, 20, 10}), L"Block");

    Zo::ObjectPath bodyPath() {
        return {Zo::Comp::ComponentAssetAdapter(asset).rootComponentInstance(), root, root->bodies(), body};
    }
    // Adds a curve through the given points to the design's construction geometry and returns a
    // reference to it by path. Each call adds another curve, and a test calls it before the
    // request that needs the curve runs.
    GeomRefDesc curve(std::vector<RkGePoint3d> points) {
        Zo::CommonData::CommonBaseGroupEntity& construction = *root->constructionGeometry();
        const Zo::ObjectPath path{Zo::Comp::ComponentAssetAdapter(asset).rootComponentInstance(), root, &construction,
                                  Zo::Geometry::Curve3D::make(construction, std::move(points))};
        return GeomRefDesc(path, "", "");
    }
    /// Gyroid cells of 6 mm at that density, placed as they are.
    BaseModelDesc cells(double density) {
        return BaseModelDesc(GeomRefDesc(bodyPath(), "", ""), UnitCellShape::objectById("UnitCellShapeGyroid"), density,
                             {6.0, 6.0, 6.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, BaseModelDesc::CellDimensions);
    }
    // The worker must be fully described before this call and is handed over to the request; the
    // caller does not delete it. The result is the model found on the body afterwards, null if
    // none was made, so callers assert it.
    Zo::StrongRef<VolFieldModel> make(VolFieldCreateLatticeWorker* worker) {
        auto* request = VolFieldWorkerRequest::make(&asset, true, worker);
        Zo::Status status;
        // The status is read before the request is destroyed, and a failure prints its text.
        Zo::RequestProcessor::processChangeRequest(request, false, status);
        EXPECT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
        request->destroy();
        return VolFieldModel::getVolFieldModelForBody(body);
    }
};

/// What a lattice feature describes, as it hands it to its worker.
std::unique_ptr<VolFieldCreateLatticeWorker> describedBy(const DesignCapture::DcVolFieldCreateLattice& feature) {
    // This worker is never given to a request, so a unique_ptr owns it here. It only receives the
    // feature's description, which the test then inspects.
    std::unique_ptr<VolFieldCreateLatticeWorker> worker(VolFieldCreateLatticeWorker::make());
    feature.featureToWorker(worker.get());
    return worker;
}

void expectPoints(const std::vector<CurvePoint>& points, const std::vector<std::array<double, 2>>& expected) {
    // The sizes must match before expected is indexed below. ASSERT leaves only this helper, so
    // the calling test continues after a mismatch.
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Positions and values are compared exactly, without a tolerance: 0.2 in the
        // representation has to arrive as 0.2.
        EXPECT_EQ(points[i].position.value(), expected[i][0]);
        EXPECT_EQ(points[i].value.value(), expected[i][1]);
        EXPECT_EQ(points[i].interpolationMethod, 2);
        EXPECT_EQ(points[i].curveParameterType, 1);
    }
}

// Each stored fixture of the earlier format opens as one lattice feature, whose descriptions hold what the
// representation said, and whose model's field is that of the same lattice made directly.
TEST_F(ParametricMigration, GradientsOffsetsAndCustomCellsMigrateIntoTheFeatureAndComputeAsMadeDirectly) {
    // Each fixture is judged twice. One function inspects the description taken from the migrated
    // feature; the other describes the same lattice by hand for a direct build. The numbers in the
    // two must agree with each other and with the file.
    struct Case {
        const char* file;
        std::function<void(const VolFieldCreateLatticeWorker&)> described;
        std::function<void(VolFieldCreateLatticeWorker&, DirectDesign&)> direct;
    };
    const std::vector<Case> cases = {
        {"Tests/Fixtures/legacy-curve.vfd",
         [](const VolFieldCreateLatticeWorker& worker) {
             // The uniform density is 0 when a gradient gives the density. It then runs from 0.2
             // at position 0 to 0.6 at position 1 along the curve.
             EXPECT_EQ(worker.getBaseModelDesc().getDensity().value(), 0.0);
             const DensityAlongCurveDesc& gradient = worker.getDensityAlongCurveDesc();
             expectPoints(gradient.getCurvePoints(), {{0.0, 0.2}, {1.0, 0.6}});
             ASSERT_EQ(gradient.getGeomRefs().size(), 1u);
             EXPECT_FALSE(gradient.getGeomRefs()[0].getObjectPath().empty()) << "the tracked curve, by its path";
             EXPECT_TRUE(worker.getDensityOffsetDescs().empty());
         },
         [](VolFieldCreateLatticeWorker& worker, DirectDesign& design) {
             worker.getBaseModelDesc() = design.cells(0.0);
             // The curve runs along x through the middle of the block's 20 by 10 cross section, at
             // y = 10 and z = 5, over its full length of 30.
             worker.getDensityAlongCurveDesc() = DensityAlongCurveDesc(
                 {design.curve({{0, 10, 5}, {30, 10, 5}})},
                 {{.interpolationMethod = 2, .curveParameterType = 1, .position = 0.0, .value = 0.2},
                  {.interpolationMethod = 2, .curveParameterType = 1, .position = 1.0, .value = 0.6}});
         }},
        {"Tests/Fixtures/legacy-offsets.vfd",
         [](const VolFieldCreateLatticeWorker& worker) {
             EXPECT_EQ(worker.getBaseModelDesc().getDensity().value(), 0.3);
             const auto& offsets = worker.getDensityOffsetDescs();
             ASSERT_EQ(offsets.size(), 2u) << "offset 4 follows a missing 3";
             // Each row holds the base offset, the blend offset and the peak density of one
             // offset. The direct description below repeats them in the same order, so 1.0, 2.0,
             // 0.9 belongs to the first in both places.
             const double expected[2][3] = {{1.0, 2.0, 0.9}, {0.5, 1.5, 1.0}};
             for (std::size_t i = 0; i < 2; ++i) {
                 SCOPED_TRACE(i + 1);
                 EXPECT_EQ(offsets[i].getBaseOffset().value(), expected[i][0]);
                 EXPECT_EQ(offsets[i].getBlendOffset().value(), expected[i][1]);
                 EXPECT_EQ(offsets[i].getPeakDensity().value(), expected[i][2]);
                 EXPECT_EQ(offsets[i].getOperand(), DensityOffsetDesc::Maximum);
                 ASSERT_EQ(offsets[i].getGeomRefs().size(), 1u);
             }
             EXPECT_FALSE(offsets[0].getGeomRefs()[0].getObjectPath().empty()) << "tracked: by its path";
             EXPECT_TRUE(offsets[1].getGeomRefs()[0].getObjectPath().empty()) << "cached: by a key of its own";
             // A cached geometry has no entity in the design to point to, so its path is empty and
             // the uuid is what identifies it.
             EXPECT_FALSE(offsets[1].getGeomRefs()[0].getUuid().empty());
         },
         [](VolFieldCreateLatticeWorker& worker, DirectDesign& design) {
             worker.getBaseModelDesc() = design.cells(0.3);
             // The arguments that the two offsets share are fixed here, including the Maximum
             // operand that the description check expects. Only the distances, the peak and the
             // geometry vary.
             const auto offset = [](double base, double blend, double peak, const GeomRefDesc& geometry) {
                 return DensityOffsetDesc(base, blend, DensityOffsetDesc::Cosine, peak, DensityOffsetDesc::Maximum,
                                          false, true, {geometry});
             };
             worker.getDensityOffsetDescs() = {offset(1.0, 2.0, 0.9, design.curve({{0, 0, 10}, {30, 0, 10}})),
                                               offset(0.5, 1.5, 1.0, design.curve({{5, 0, 0}, {5, 20, 10}}))};
         }},
        {"Tests/Fixtures/legacy-custom-cell.vfd",
         [](const VolFieldCreateLatticeWorker& worker) {
             const UnitCellShape& shape = worker.getBaseModelDesc().getCellShape();
             EXPECT_EQ(shape.getFeaturesAsNumber(), 10u);
             ASSERT_EQ(shape.getCustomGeometry().size(), 1u);
             EXPECT_TRUE(shape.getCustomGeometry()[0].getObjectPath().empty()) << "cached";
             EXPECT_EQ(worker.getBaseModelDesc().getDensity().value(), 0.4);
         },
         [](VolFieldCreateLatticeWorker& worker, DirectDesign& design) {
             // Starts from the gyroid description for the size, placement and density, then
             // replaces the shape alone with one made from a single segment between opposite
             // corners of a unit cube.
             BaseModelDesc desc = design.cells(0.4);
             desc.setCellShape(UnitCellShape(std::vector<GeomRefDesc>{design.curve({{0, 0, 0}, {1, 1, 1}})}, 0));
             worker.getBaseModelDesc() = desc;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto opened = open(c.file);
        ASSERT_TRUE(opened);
        const Design design(*opened);
        const auto features = featuresOf(design);
        ASSERT_EQ(features.size(), 1u);
        auto* lattice = dynamic_cast<DesignCapture::DcVolFieldCreateLattice*>(features[0]);
        ASSERT_TRUE(lattice);
        EXPECT_EQ(lattice->computeStatus(), Za::DcServer::eDcComputeOk) << Zo::toUtf8(lattice->statusMessage());
        EXPECT_FALSE(design.root->getClientContainer(VolFieldRootEntity::containerName));
        // The worker is a temporary that lives until this statement ends, long enough for the
        // references the function takes into it. An ASSERT that fails inside returns from that
        // function only, and the field comparison below still runs.
        c.described(*describedBy(*lattice));

        const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(design.body);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->isValid(), "");
        DirectDesign direct;
        VolFieldCreateLatticeWorker* worker = VolFieldCreateLatticeWorker::make();
        // Describing comes before making: this call fills the worker and adds the curves it refers
        // to, and the request in make then runs on the finished description.
        c.direct(*worker, direct);
        const Zo::StrongRef<VolFieldModel> made = direct.make(worker);
        ASSERT_TRUE(made);
        const std::vector<float> migrated = fieldInBlock(*model), expected = fieldInBlock(*made);
        ASSERT_EQ(migrated.size(), expected.size());
        std::size_t differ = 0, inside = 0;
        for (std::size_t i = 0; i < migrated.size(); ++i) {
            // The condition is negated on purpose. With NaN on either side the comparison is
            // false, so the point counts as differing; testing for a difference above 1e-5 would
            // let NaN through as equal.
            differ += !(std::abs(migrated[i] - expected[i]) <= 1e-5f);
            // Negative values count as inside the lattice. The share of such points shows whether
            // the field has any structure.
            inside += expected[i] < 0;
        }
        EXPECT_EQ(differ, 0u) << "of " << migrated.size() << " points";
        // With 1040 points the bounds are 52 and 988, so between 53 and 987 points must be inside.
        // Two fields that agree because both are empty or both are solid fail here.
        EXPECT_GT(inside, migrated.size() / 20) << "a lattice, not an empty field";
        EXPECT_LT(inside, migrated.size() * 19 / 20) << "a lattice, not a solid";
    }
}

// A second representation beside one that converts: its JSON is malformed, of the wrong types, nested absurdly deep
// or describes a cell of no size. Either it falls back on the defaults and converts, or it cannot be read, and the
// design keeps its legacy container, with the user's only copy of it.
TEST_F(ParametricMigration, MalformedRepresentationsOpenAndKeepTheContainerWhereTheyCannotBeRead) {
    namespace Entries = LegacyDesign::Entries;
    // One hundred thousand opening brackets with no closing one. It is used as the whole text and
    // again inside the entries, so that both places are tried with nesting that would exhaust a
    // parser recursing once per level.
    const std::string deep(100000, '[');
    const auto on = [](const std::string& boundary, const std::vector<std::string>& entries) {
        return LegacyDesign::description(boundary, "cell", entries);
    };
    struct Case {
        const char* what;
        std::string json;
        // True where the bad value falls back on a default and the representation still becomes a
        // feature; false where it cannot be read and the container must stay.
        bool converts;
    };
    // Wrong types inside an entry, such as text for a scale or a density, still convert. A wrong
    // type for the boundary, the cell pattern or the entry list does not. Neither does a scale
    // without a usable inverse: 0 has none, and 1 / 1e-320 exceeds the largest double, about
    // 1.8e308, and becomes infinite.
    const std::vector<Case> cases = {
        {"not JSON", R"({"boundary": "other", "__refs__": [)", false},
        {"an array", "[\"other\", \"cell\"]", false},
        {"nested too deep", deep, false},
        {"nested too deep inside its entries",
         R"({"boundary": "other", "cellPattern": "cell", "__refs__": [)" + deep + "]}", false},
        {"a boundary that is a number", R"({"boundary": 5, "cellPattern": "cell", "__refs__": []})", false},
        {"entries that are an object",
         R"({"boundary": "other", "cellPattern": "cell", "__refs__": {"name": "ui_density_const_0"}})", false},
        {"a cell pattern that is an array",
         R"({"boundary": "other", "cellPattern": ["cell"], "__refs__": )" +
             nlohmann::json::parse(on("other", LegacyDesign::sixMillimetreCells()))["__refs__"].dump() + "}",
         false},
        {"a scale of 0", on("other", {Entries::constantDensity(0.3), Entries::scale(0, 1, 1), Entries::placement()}),
         false},
        {"a scale too small to invert",
         on("other", {Entries::constantDensity(0.3), Entries::scale(1e-320, 1, 1), Entries::placement()}), false},
        {"a scale that is text",
         R"({"boundary": "other", "cellPattern": "cell", "__refs__": [{"name": "ui_density_const_0", "value": 0.3},
             {"name": "ui_coords_scale", "scaleX": "two", "scaleY": 0.5, "scaleZ": 0.5},
             {"name": "ui_coords_transform", "matrix": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]}]})",
         true},
        {"a density that is text",
         R"({"boundary": "other", "cellPattern": "cell", "__refs__": [{"name": "ui_density_const_0", "value": "x"},
             {"name": "ui_coords_scale", "scaleX": 0.5, "scaleY": 0.5, "scaleZ": 0.5},
             {"name": "ui_coords_transform", "matrix": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]}]})",
         true},
        {"offset parameters that are an array",
         R"({"boundary": "other", "cellPattern": "cell", "__refs__": [{"name": "ui_density_const_0", "value": 0.3},
             {"name": "ui_coords_scale", "scaleX": 0.5, "scaleY": 0.5, "scaleZ": 0.5},
             {"name": "ui_coords_transform", "matrix": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]},
             {"name": "ui_density_falloff_1", "falloff params": [1, 2]},
             {"name": "ui_density_geomref_1_0", "geometry": 5}]})",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The good representation lies on the first block and the bad one names the second, so the
        // result for each can be read from its own body.
        const auto opened = open(writeLegacyDesign({representationJson(), c.json}));
        ASSERT_TRUE(opened);
        const Design design(*opened);
        const auto bodies = design.root->bodies()->allBodies();
        ASSERT_EQ(bodies.size(), 2u);
        EXPECT_TRUE(VolFieldModel::getVolFieldModelForBody(bodies[0])) << "the readable one converts";
        const Zo::StrongRef<VolFieldModel> other = VolFieldModel::getVolFieldModelForBody(bodies[1]);
        EXPECT_EQ(bool(other), c.converts);
        // For a density that is text this expects 2 features and no container; for a scale of 0 it
        // expects 1 feature and the container still in place.
        EXPECT_EQ(featuresOf(design).size(), c.converts ? 2u : 1u);
        EXPECT_EQ(bool(design.root->getClientContainer(VolFieldRootEntity::containerName)), !c.converts);
        if (other) {
            EXPECT_EQ(other->isValid(), "");
        }
    }
}

// The second representation reads, but its boundary is geometry whose cached bytes are no mesh: its lattice cannot
// be built. The alerts say so, and the container stays, with the representation in it.
TEST_F(ParametricMigration, ARepresentationWhoseModelCannotBeBuiltKeepsTheLegacyContainer) {
    // Both are declared outside the inner scope because the recorder lives only while the design
    // is opened, whereas the alerts and the asset are examined afterwards.
    std::vector<Zo::Alert> alerts;
    std::unique_ptr<Zo::Asset> opened;
    {
        Zo::AlertRecorder recorder;
        opened = open(writeLegacyDesign(
            {representationJson(), LegacyDesign::description("broken", "cell", LegacyDesign::sixMillimetreCells())},
            [](LegacyDesign::Container& container, const std::vector<VolFieldVRepEntity*>&) {
                // The representation that names "broken" already exists when this runs. The
                // resource is added before the container is attached and saved, so the file holds
                // both, and the trouble lies in the bytes alone, not in a missing resource.
                const std::string garbage = "these bytes are no mesh";
                container.cached("broken", LegacyResourceTypes::meshes[0],
                                 std::vector<std::uint8_t>(garbage.begin(), garbage.end()));
            }));
        alerts = recorder.alerts();
    }
    ASSERT_TRUE(opened);
    const Design design(*opened);
    EXPECT_TRUE(VolFieldModel::getVolFieldModelForBody(design.body)) << "the other converts";
    // The alert is recognised by the exact text of the checked expression. Renaming the variable
    // in that check, or rewording it, makes this test fail although the behaviour is unchanged.
    EXPECT_TRUE(std::ranges::any_of(
        alerts, [](const Zo::Alert& alert) { return alert.expression == "createdModel.isNotNull()"; }));
    Zo::CommonData::CommonBaseGroupEntity* container =
        design.root->getClientContainer(VolFieldRootEntity::containerName);
    ASSERT_TRUE(container) << "the user's data of the one that failed stays";
    // Both representations remain, including the one that was converted. The cast picks them out
    // from whatever other children the container has.
    EXPECT_EQ(std::ranges::count_if(container->children(),
                                    [](const auto& child) { return dynamic_cast<VolFieldVRepEntity*>(child.get()); }),
              2);
}

// The body and its legacy container in a component that the root places: the feature stands in that component's
// timeline, and computes there.
TEST_F(ParametricMigration, ARepresentationInAPlacedComponentBecomesAFeatureOfItsTimeline) {
    // The design is built by hand because writeLegacyDesign puts its bodies and its container in
    // the root.
    Zo::Asset asset(Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier()));
    Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter::makeRoot(asset, L"Root");
    const Zo::StrongRef<Za::BrevantComponent> part = Za::BrevantComponent::make(asset.segment(), L"Part");
    // The part has to be placed under the root, since the check after opening finds it among the
    // root's child components.
    root->componentBaseInstances()->add(part.get(), RkGeMatrix3d());
    Zo::BREP::Body* body =
        Zo::BREP::Body::make(*part->bodies(), Zo::JVNInterface::createBlock({0, 0, 0}, {30, 20, 10}), L"Block");
    // The container belongs to the part, like the body it refers to. The root gets no legacy
    // container.
    LegacyDesign::Container container(*part);
    container.tracked("body", body);
    container.formulaCell("cell", LegacyDesign::gyroidFormula());
    container.representation(representationJson(), 1, L"Lattice 1");
    ASSERT_TRUE(container.attach());
    const auto file = m_folder / "placed.vfd";
    ASSERT_TRUE(LegacyDesign::saveAsLegacy(asset, file));

    const auto opened = open(file);
    ASSERT_TRUE(opened);
    Za::BrevantComponent* openedRoot = Zo::Comp::ComponentAssetAdapter(*opened).rootComponent();
    ASSERT_TRUE(openedRoot);
    const auto children = openedRoot->getAllChildComponents(false);
    ASSERT_EQ(children.size(), 1u);
    // The checks go through the part itself. Design and featuresOf look at the root component only
    // and would miss this body and its feature.
    Za::BrevantComponent& openedPart = *children.front();
    const auto bodies = openedPart.bodies()->allBodies();
    ASSERT_EQ(bodies.size(), 1u);
    const auto features = openedPart.fragment()->creationOrderFeatures().getAll();
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0]->computeStatus(), Za::DcServer::eDcComputeOk) << Zo::toUtf8(features[0]->statusMessage());
    const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(bodies.front());
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->isValid().empty()) << model->isValid();
    EXPECT_FALSE(openedPart.getClientContainer(VolFieldRootEntity::containerName)) << "the legacy container goes";
}

// A representation that a derive owns is built without a feature; one that no derive owns, made after it, still gets
// its feature where the design keeps a timeline.
TEST_F(ParametricMigration, TheFeatureIsDecidedForEachRepresentation) {
    // Two valid representations on two blocks, of which only the first is given an owner. The
    // owned one comes first, so a decision made once and kept for the rest would leave the second
    // without its feature.
    const auto opened = open(writeLegacyDesign(
        {representationJson(), LegacyDesign::description("other", "cell", LegacyDesign::sixMillimetreCells())},
        [](LegacyDesign::Container& container, const std::vector<VolFieldVRepEntity*>& vreps) {
            // Owned by an entity that the design holds, though no derive: the owner is all that is asked.
            vreps[0]->m_owningDeriveFeature = &container.entity();
        }));
    ASSERT_TRUE(opened);
    const Design design(*opened);
    const auto bodies = design.root->bodies()->allBodies();
    ASSERT_EQ(bodies.size(), 2u);
    const Zo::StrongRef<VolFieldModel> owned = VolFieldModel::getVolFieldModelForBody(bodies[0]);
    const Zo::StrongRef<VolFieldModel> later = VolFieldModel::getVolFieldModelForBody(bodies[1]);
    // Both must have a model: having an owner costs a representation its feature, not its model.
    ASSERT_TRUE(owned && later);
    const auto features = featuresOf(design);
    ASSERT_EQ(features.size(), 1u) << "the later one's only";
    Zo::Status status;
    // The count alone does not tell which representation got the feature. Its model must be the
    // one on the second block.
    EXPECT_EQ(dynamic_cast<DesignCapture::DcVolFieldCreateLattice&>(*features[0]).getVolFieldModel(status), later);
}

} // namespace
