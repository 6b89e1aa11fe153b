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
#include "Platform/Host/Timeline/DcDerivedBaseFeature.h"
#include "Platform/Host/Timeline/DcDerivedComponentFeature.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Modeller/JVNInterface.h"
#include "Tests/Support/Assembly.h"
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

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

using namespace ZaVF;

/// The design's root component, and its one body.
struct Design {
    Za::BrevantComponent* root = nullptr;
    Zo::BREP::Body* body = nullptr;

    explicit Design(Zo::Asset& asset) {
        root = Zo::Comp::ComponentAssetAdapter(asset).rootComponent();
        const auto bodies = root ? root->bodies()->allBodies() : std::vector<Zo::BREP::Body*>{};
        body = bodies.empty() ? nullptr : bodies.front();
    }
};

/// A legacy representation's JSON: a gyroid of 6 mm cells at density 0.35 in the body of resource "body".
std::string representationJson(const std::string& extraRefs = "") {
    const std::string gyroid = "{\"name\": \"ui_density_const_0\", \"value\": 0.35}, "
                               "{\"name\": \"ui_coords_scale\", \"scaleX\": 0.16666666666666666, \"scaleY\": "
                               "0.16666666666666666, \"scaleZ\": 0.16666666666666666}, "
                               "{\"name\": \"ui_coords_transform\", \"matrix\": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]}";
    return "{\"boundary\": \"body\", \"cellPattern\": \"cell\", \"__refs__\": [" + gyroid + extraRefs + "]}";
}

class ParametricMigration : public testing::Test {
protected:
    ParametricMigration() {
        EXPECT_TRUE(Zo::AddInMgr::get()->load("VolField", VOLFIELD_LIBRARY).isOk());
        m_folder = std::filesystem::temp_directory_path() / ("legacy-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    ~ParametricMigration() override { std::filesystem::remove_all(m_folder); }

    /// Writes a design of the earlier format: a block, and its legacy container holding one representation per
    /// JSON text with the resources they name, all stored at the versions the earlier program wrote.
    std::filesystem::path writeLegacyDesign(const std::vector<std::string>& representations) {
        Zo::Asset asset(Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier()));
        Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter::makeRoot(asset, L"Root");
        Zo::BREP::Body* body =
            Zo::BREP::Body::make(*root->bodies(), Zo::JVNInterface::createBlock({0, 0, 0}, {30, 20, 10}), L"Block");

        auto container = VolFieldRootEntity::make(root);
        const auto resource = [&](const std::string& uuid, const std::string& text, Zo::Entity* tracked) {
            auto entity = ORUResourceEntity::make(container.get());
            entity->m_oruUuid = uuid;
            entity->m_serializedStore.assign(text.begin(), text.end());
            if (tracked) {
                auto modelRef = ModelRefEntity::make(container.get());
                modelRef->m_trackedEntity = Zo::EntityTracking::TrackedEntity::make(modelRef.get(), tracked);
                entity->m_modelRef = modelRef;
                container->addChild(modelRef);
            }
            container->addChild(entity);
        };
        resource("body",
                 std::string("{\"resource\": {\"object\": {\"__type__\": \"") + LegacyResourceTypes::trackedOnly +
                     "\"}}}",
                 body);
        resource("cell",
                 "{\"resource\": {\"object\": {}}, \"__refs__\": [{\"name\": \"ui_cell_density_field\", \"functions\": "
                 "[" +
                     nlohmann::json(UnitCellShape::objectById("UnitCellShapeGyroid").getFormula()).dump() + "]}]}",
                 nullptr);
        unsigned index = 1;
        for (const std::string& json : representations) {
            auto vrep = VolFieldVRepEntity::make(container.get());
            vrep->m_vrepJSON = json;
            vrep->m_creationIndex = index;
            vrep->m_userName = L"Lattice " + std::to_wstring(index++);
            container->addChild(vrep);
        }
        EXPECT_TRUE(root->addClientContainer(VolFieldRootEntity::containerName, container));

        const auto file = m_folder / "legacy.vfd";
        EXPECT_TRUE(Zo::DesignFile::save(asset, file).isOk());
        // The earlier program stored these classes at older versions, and its designs at the asset's first one.
        nlohmann::json document = nlohmann::json::parse(::Test::readDocument(file));
        document["assetVersion"] = 0;
        for (auto& metaType : document["metaTypes"])
            for (const auto& [guid, version] : {std::pair{VolFieldVRepEntity::kType.guid, 4},
                                                {ORUResourceEntity::kType.guid, 1},
                                                {ModelRefEntity::kType.guid, 0},
                                                {VolFieldRootEntity::kType.guid, 2}})
                if (metaType["id"] == guid)
                    metaType["version"] = version;
        ::Test::writeDesign(file, document.dump(1), ::Test::byteEntriesOf(file));
        return file;
    }

    std::unique_ptr<Zo::Asset> open(const std::filesystem::path& file) {
        Zo::Status status;
        auto asset = Zo::DesignFile::open(file, status);
        EXPECT_TRUE(asset) << Zo::toUtf8(status.toString());
        return asset;
    }

    std::filesystem::path m_folder;
};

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

    const Zo::StrongRef<VolFieldModel> model = VolFieldModel::getVolFieldModelForBody(design.body);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->userName(), L"Lattice 1");
    EXPECT_TRUE(model->isValid().empty()) << model->isValid();
    const auto migrated = VolFieldModelToMeshConverter(*model).indexedMeshFromModelBasic(0.5);
    ASSERT_TRUE(migrated);

    // The same lattice made directly on a block of its own.
    Zo::Asset asset(Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier()));
    Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter::makeRoot(asset, L"Root");
    Zo::BREP::Body* block =
        Zo::BREP::Body::make(*root->bodies(), Zo::JVNInterface::createBlock({0, 0, 0}, {30, 20, 10}), L"Block");
    const Zo::ObjectPath path{Zo::Comp::ComponentAssetAdapter(asset).rootComponentInstance(), root, root->bodies(),
                              block};
    const Zo::StrongRef<VolFieldModel> direct = VolFieldModel::ensureVolFieldModelForBodyPath(path);
    OruModelContext context = direct->oruModelContext();
    BaseModelDesc desc(GeomRefDesc(path, "", ""), UnitCellShape::objectById("UnitCellShapeGyroid"), 0.35,
                       {6.0, 6.0, 6.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, BaseModelDesc::CellDimensions);
    ASSERT_TRUE(GraphMutators::createBaseLattice(context, desc));
    const auto made = VolFieldModelToMeshConverter(*direct).indexedMeshFromModelBasic(0.5);
    ASSERT_TRUE(made);
    EXPECT_GT(made->triangleCount(), 10000u);
    EXPECT_EQ(migrated->triangleCount(), made->triangleCount());
    EXPECT_EQ(migrated->vertexCount(), made->vertexCount());

    // Saved again, it is a design of this format, and opens as it is.
    const auto again = m_folder / "again.vfd";
    ASSERT_TRUE(Zo::DesignFile::save(*opened, again).isOk());
    const auto reopened = open(again);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(featuresOf(Design(*reopened)).size(), 1u) << "no second migration";
}

TEST_F(ParametricMigration, KeepsTheLegacyContainerWhileARepresentationCannotBeRead) {
    // The second lacks its cell's size.
    std::string withoutScale = representationJson();
    const auto at = withoutScale.find("{\"name\": \"ui_coords_scale\"");
    ASSERT_NE(at, std::string::npos);
    withoutScale.replace(at, withoutScale.find('}', at) + 3 - at, "");
    const auto opened = open(writeLegacyDesign({representationJson(), withoutScale}));
    ASSERT_TRUE(opened);
    const Design design(*opened);
    EXPECT_EQ(featuresOf(design).size(), 1u) << "the readable one converts";
    EXPECT_TRUE(design.root->getClientContainer(VolFieldRootEntity::containerName))
        << "the user's only copy of the other stays";
}

TEST_F(ParametricMigration, AContainerWithoutRepresentationsGoes) {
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
    DerivedLegacyDesign() : m_sourceAsset(open("Tests/Fixtures/legacy-derived-source.vfd")) {
        if (m_sourceAsset)
            m_source.addAsset(*m_sourceAsset);
        m_source.setOpenedForReference(true);
    }

    std::vector<Zo::StrongRef<VolFieldModel>> sourceModels() {
        Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter(*m_sourceAsset).rootComponent();
        return VolFieldModelsRoot::get(root)->getAllVolFieldModels();
    }

    std::unique_ptr<Zo::Asset> m_sourceAsset;
    Zo::Document m_source;
};

TEST_F(DerivedLegacyDesign, ARepresentationOfADeriveBecomesAModelWithoutAFeatureThatTheDeriveMapsItsSourceTo) {
    ASSERT_TRUE(m_sourceAsset);
    const auto opened = open("Tests/Fixtures/legacy-derived.vfd");
    ASSERT_TRUE(opened);
    Zo::Document document({opened.get()});
    const Design design(*opened);
    const auto features = featuresOf(design);
    ASSERT_EQ(features.size(), 2u) << "the derive's own two, and no lattice feature";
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
    EXPECT_FALSE(map.contains(VolFieldModelsRoot::get(Design(*m_sourceAsset).root).get()))
        << "the pair of the legacy container goes";
    EXPECT_EQ(base->entities(), (std::vector<Zo::Entity*>{bodies[0], bodies[1]})) << "the representations are let go";

    // Derived again, the derive updates the models the migration made, and makes no others.
    {
        Zo::Transaction transaction(opened->history());
        derive->invalidate();
        transaction.commit();
    }
    EXPECT_EQ(derive->computeStatus(), Za::DcServer::eDcComputeOk) << Zo::toUtf8(derive->statusMessage());
    EXPECT_EQ(VolFieldModelsRoot::get(design.root)->getAllVolFieldModels(), models);
    for (const auto& model : models)
        EXPECT_EQ(model->isValid(), "");
}

TEST_F(DerivedLegacyDesign, InAWorkingModelARepresentationOfADeriveGetsNoModel) {
    ASSERT_TRUE(m_sourceAsset);
    const auto file = m_folder / "MfgWorkingModel.vfd";
    std::filesystem::copy_file("Tests/Fixtures/legacy-derived.vfd", file);
    const auto opened = open(file);
    ASSERT_TRUE(opened);
    const Design design(*opened);
    EXPECT_FALSE(VolFieldModelsRoot::get(design.root)) << "no model for either";
    EXPECT_EQ(featuresOf(design).size(), 2u);
    EXPECT_FALSE(design.root->getClientContainer(VolFieldRootEntity::containerName))
        << "what they held lives on in the source";
}

TEST_F(ParametricMigration, TheFixturesOpenWithAFeatureOnlyWhereTheDesignKeepsATimeline) {
    struct Case {
        const char* file;
        bool direct;
    };
    for (const Case& fixture :
         {Case{"Tests/Fixtures/legacy-lattice.vfd", false}, Case{"Tests/Fixtures/legacy-lattice-direct.vfd", true}}) {
        SCOPED_TRACE(fixture.file);
        auto opened = open(fixture.file);
        ASSERT_TRUE(opened);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "opened" : "saved and opened again");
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
                EXPECT_FALSE(design.root->fragment()) << "no timeline, so no feature";
            } else {
                ASSERT_EQ(featuresOf(design).size(), 1u);
                EXPECT_TRUE(dynamic_cast<ZaVF::DesignCapture::DcVolFieldCreateLattice*>(featuresOf(design)[0]));
            }
            const auto again = m_folder / "again.vfd";
            ASSERT_TRUE(Zo::DesignFile::save(*opened, again).isOk());
            opened = open(again);
            ASSERT_TRUE(opened);
        }
    }
}

} // namespace
