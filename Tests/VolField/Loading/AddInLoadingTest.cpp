/*
 * Loads the add-in as a shared library and checks, from the host's side, what that leaves
 * registered: messages for error codes, interfaces of the add-in object, query functions by class
 * name, meta types, migrators and a service. The library is loaded once for the suite, so the
 * tests share one add-in object and the same host-wide registries. Classes of the add-in are
 * reached by name through the host's managers. Two tests go on to open a stored design, which puts
 * the migrators and browser entries to work together.
 */
#include "Platform/Host/Base/AddInMgr.h"
#include "Platform/Host/Base/BrevantErrorInterface.h"
#include "Platform/Host/Base/ServiceMgr.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Browser/PersistBrowserRoot.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/DataModel/MetaType.h"
#include "Platform/Host/Design/DesignAssetType.h"
#include "Platform/Host/Producer/BrevantProducer.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class AddInLoading : public testing::Test {
protected:
    // Runs once before the first test of the suite, since the registries it fills belong to the
    // whole process. ASSERT may stand here because the function returns void; a failed load prints
    // the host's reason, turned from wide text into UTF-8.
    static void SetUpTestSuite() {
        const Zo::Status status = Zo::AddInMgr::get()->load("VolField", VOLFIELD_LIBRARY);
        ASSERT_TRUE(status.isOk()) << Zo::toUtf8(status.toString());
    }

    // Needs the load above to have succeeded, because the result of the lookup is followed at
    // once. It hands out a plain pointer that no test here releases.
    static Zo::IAddIn* addIn() { return Zo::AddInMgr::get()->addIn("VolField")->object(); }
};

TEST_F(AddInLoading, TheHostTurnsTheAddInsCodesIntoTheirMessages) {
    EXPECT_EQ(Za::BrevantErrorInterface::getErrorMessage("VF_MODEL_NO_SCENE_NODE"),
              L"The scene node for the Volumetric Model is not created. Toggling the visibility may solve this issue.");
    EXPECT_EQ(Za::BrevantErrorInterface::getErrorMessage("VF_VOL_MODEL_TO_MESH_NOT_VALID"),
              L"Volumetric Model to be meshed is not valid.");
    // A code without a message of its own still gives a general sentence, so the caller has
    // something to show.
    EXPECT_EQ(Za::BrevantErrorInterface::getErrorMessage("VF_NO_SUCH_CODE"), L"Volumetric modeling operation failed.");

    Zo::Status status;
    Za::BrevantErrorInterface::addError(status, "VF_FAILED_TO_CREATE_LATTICE");
    EXPECT_EQ(status.toString(), L"Failed to create the Lattice.");
}

TEST_F(AddInLoading, TheAddInObjectAnswersForItsClassAndBothInterfaces) {
    Zo::IAddIn* object = addIn();
    ASSERT_TRUE(object);
    // Interface ids are compared as pointers, so these checks hold only if host and add-in get one
    // and the same UniqueString for a name.
    const Zo::UniqueString* ownId = Zo::UniqueString::find("VolFieldAddIn");
    EXPECT_EQ(object->getInterfaceId(), ownId);
    EXPECT_EQ(object->queryInterface(nullptr), nullptr);
    EXPECT_NE(object->queryInterface(ownId), nullptr);
    EXPECT_TRUE(object->isSameOrDerivedFrom(Zo::IApplicationServerAddIn::interfaceId()));
    EXPECT_NE(object->queryInterface(Zo::interfaceIdOf<Zo::IAddInInitializeAsset>()), nullptr);

    Zo::InterfaceIds direct;
    // False asks for the direct interfaces alone. IAddIn is absent from this list although the
    // class derives from it, and it shows up below once the whole chain is followed.
    object->getInterfaces(&direct, false);
    EXPECT_EQ(direct, (Zo::InterfaceIds{Zo::IApplicationServerAddIn::interfaceId(),
                                        Zo::interfaceIdOf<Zo::IAddInInitializeAsset>()}));

    // Modules that know the class only by name reach it through its registration.
    const auto queryByName = Zo::InterfaceRegister::find("VolFieldAddIn");
    ASSERT_TRUE(queryByName);
    EXPECT_NE(queryByName(object, ownId, nullptr, false), nullptr);
    Zo::InterfaceIds all;
    // With a list and no id the function gathers instead of casting, so it returns null even
    // though it was given an object. True makes it follow the bases of the bases too.
    EXPECT_EQ(queryByName(object, nullptr, &all, true), nullptr);
    // The class leaves out its own id, and IAddIn, which is reached only through a base, is
    // entered exactly once.
    EXPECT_EQ(std::ranges::count(all, ownId), 0);
    EXPECT_EQ(std::ranges::count(all, Zo::IAddIn::interfaceId()), 1);
}

TEST_F(AddInLoading, LoadingTwiceKeepsTheFirstAddIn) {
    // Taken before the second load, so that a reload which built a new object would show up as a
    // different pointer.
    Zo::IAddIn* first = addIn();
    EXPECT_TRUE(Zo::AddInMgr::get()->load("VolField", VOLFIELD_LIBRARY).isOk());
    EXPECT_EQ(addIn(), first);
    EXPECT_TRUE(Zo::AddInMgr::get()->load("Missing", "libNoSuchAddIn.so").isError());
}

/// What the host learns of the add-in's classes by loading it, before it calls anything: the names by which other
/// modules cast the add-in's objects, and the meta types by which designs are read.
TEST_F(AddInLoading, TheHostKnowsEveryClassOfTheAddInByNameAndEveryPersistedOneByItsMetaType) {
    // Each registered query function lists what its class derives from, given no object.
    const std::pair<const char*, const char*> registered[] = {
        {"ZaVF::OruRefStore", "Zo::Managed::ManagedEntity"},
        {"ZaVF::OruRefWrapper", "Zo::Managed::ManagedEntity"},
        {"ZaVF::VolFieldModelBrowserEntry", "Zo::BrowserDM::EntityEntry"},
        {"ZaVF::VolFieldModelsRootBrowserEntry", "Zo::Comp::ComponentBrowserGroupEntry"},
        {"ZaVF::DesignCapture::DcVolFieldBase", "Za::DesignCapture::DcFeature"},
        {"ZaVF::DesignCapture::DcVolFieldBaseFeature", "ZaVF::DesignCapture::DcVolFieldCreateModelBase"},
        {"ZaVF::DesignCapture::DcVolFieldBaseModelDesc", "Za::DesignCapture::DcData"},
        {"ZaVF::DesignCapture::DcVolFieldCreateLattice", "ZaVF::DesignCapture::DcVolFieldCreateModelBase"},
        {"ZaVF::DesignCapture::DcVolFieldCreateModelBase", "ZaVF::DesignCapture::DcVolFieldWorkerBase"},
        {"ZaVF::DesignCapture::DcVolFieldCustomModel", "ZaVF::DesignCapture::DcVolFieldCreateModelBase"},
        {"ZaVF::DesignCapture::DcVolFieldDensityAlongCurveDesc", "Za::DesignCapture::DcData"},
        {"ZaVF::DesignCapture::DcVolFieldDensityOffsetDesc", "Za::DesignCapture::DcData"},
        {"ZaVF::DesignCapture::DcVolFieldGeomRefDesc", "Za::DesignCapture::DcData"},
        {"ZaVF::DesignCapture::DcVolFieldModelToMesh", "ZaVF::DesignCapture::DcVolFieldWorkerBase"},
        {"ZaVF::DesignCapture::DcVolFieldModifyModel", "ZaVF::DesignCapture::DcVolFieldWorkerBase"},
        {"ZaVF::DesignCapture::DcVolFieldRemoveModel", "ZaVF::DesignCapture::DcVolFieldBase"},
        {"ZaVF::DesignCapture::DcVolFieldTexture", "ZaVF::DesignCapture::DcVolFieldCreateModelBase"},
        {"ZaVF::DesignCapture::DcVolFieldTextureDesc", "Za::DesignCapture::DcData"},
        {"ZaVF::DesignCapture::DcVolFieldWorkerBase", "ZaVF::DesignCapture::DcVolFieldBase"},
        {"ZaVF::ORUResourceEntity", "Zo::Managed::ManagedEntity"},
        {"ZaVF::CompRefEntity", "Zo::Managed::ManagedEntity"},
        {"ZaVF::ModelRefEntity", "Zo::Managed::ManagedEntity"},
        {"ZaVF::VolFieldEntityBase", "Zo::Managed::ManagedGroupEntity"},
        {"ZaVF::VolFieldRootEntity", "Zo::CommonData::CommonBaseGroupEntity"},
        {"ZaVF::VolFieldSceneEntity", "ZaVF::VolFieldEntityBase"},
        {"ZaVF::VolFieldVRepEntity", "ZaVF::VolFieldSceneEntity"},
        {"ZaVF::VolFieldModel", "Zo::Managed::ManagedEntity"},
        {"ZaVF::VolFieldModelsRoot", "Zo::CommonData::CommonBaseGroupEntity"},
        {"ZaVF::VolFieldBodySelectionFilter", "Zo::BREP::BodySelectionFilter"},
        {"ZaVF::VolFieldMeshBodySelectionFilter", "ZaMesh::MREP::BaseMeshBodySelectionFilter"},
        {"ZaVF::VolFieldModelSelectionFilter", "Zo::SelectionFilter"},
        {"ZaVF::VolFieldDcFeatureSelection", nullptr},
        {"ZaVF::VolFieldModelSelection", nullptr},
        {"ZaVF::VolFieldModelsRootSelection", nullptr},
        {"VolumetricFieldQuorlanService::IQuorlanVolumetricFieldService", nullptr},
        {"ZaVF::VolFieldServiceImpl", "VolumetricFieldQuorlanService::IQuorlanVolumetricFieldService"},
        {"VolFieldAddIn", "Zo::IAddIn"},
        {"ZaVF::VolFieldCreateLatticeWorker", "ZaVF::VolFieldWorkerBase"},
        {"ZaVF::VolFieldModelToMeshWorker", "ZaVF::VolFieldWorkerBase"},
        {"ZaVF::VolFieldModifyModelWorker", "ZaVF::VolFieldWorkerBase"},
        {"ZaVF::VolFieldTextureWorker", "ZaVF::VolFieldWorkerBase"},
    };
    // Fixes the number of rows, so a row added or dropped by accident is noticed. The loop below
    // checks only the classes that the table names; it doesn't ask the register for others.
    EXPECT_EQ(std::size(registered), 41u);
    for (const auto& [name, base] : registered) {
        SCOPED_TRACE(name);
        const auto query = Zo::InterfaceRegister::find(name);
        ASSERT_TRUE(query);
        Zo::InterfaceIds bases;
        // Without an object or an id the function only lists. True matters here: the VolFieldAddIn
        // row expects IAddIn, which isn't among that class's direct interfaces and appears only
        // when the whole chain is followed.
        EXPECT_EQ(query(nullptr, nullptr, &bases, true), nullptr);
        EXPECT_EQ(std::ranges::count(bases, Zo::UniqueString::find(name)), 0) << "never its own id";
        // A row with a null base checks only that the class is registered and doesn't list itself.
        // A named base must appear exactly once, so a chain that enters it twice fails too.
        if (base) {
            EXPECT_EQ(std::ranges::count(bases, Zo::UniqueString::find(base)), 1);
        }
    }

    // One expected meta type. The rows cover the same 28 classes as the first 28 rows of the table
    // above, in the same order and without their namespaces. The later rows there, such as
    // filters, selections and workers, have no meta type.
    struct Persisted {
        const char* name;
        // Raising the version of a class in the add-in means changing its row here as well.
        unsigned version;
        Zo::EntityMetaType::EType kind;
        const char* base;
    };
    constexpr auto abstract = Zo::EntityMetaType::EType::Abstract, concrete = Zo::EntityMetaType::EType::Concrete;
    const Persisted persisted[] = {
        {"OruRefStoreMetaType", 0, concrete, "ManagedEntityMetaType"},
        {"OruRefWrapperMetaType", 0, concrete, "ManagedEntityMetaType"},
        {"VolFieldModelBrowserEntryMetaType", 0, concrete, "EntityEntryMetaType"},
        {"VolFieldModelsRootBrowserEntryMetaType", 0, concrete, "ComponentBrowserGroupEntryMetaType"},
        {"DcVolFieldBaseMetaType", 0, abstract, "DcFeatureMetaType"},
        {"DcVolFieldBaseFeatureMetaType", 0, concrete, "DcVolFieldCreateModelBaseMetaType"},
        {"DcVolFieldBaseModelDescMetaType", 2, concrete, "DcDataMetaType"},
        {"DcVolFieldCreateLatticeMetaType", 0, concrete, "DcVolFieldCreateModelBaseMetaType"},
        {"DcVolFieldCreateModelBaseMetaType", 1, abstract, "DcVolFieldWorkerBaseMetaType"},
        {"DcVolFieldCustomModelMetaType", 1, concrete, "DcVolFieldCreateModelBaseMetaType"},
        {"DcVolFieldDensityAlongCurveDescMetaType", 0, concrete, "DcDataMetaType"},
        {"DcVolFieldDensityOffsetDescMetaType", 1, concrete, "DcDataMetaType"},
        {"DcVolFieldGeomRefDescMetaType", 0, concrete, "DcDataMetaType"},
        {"DcVolFieldModelToMeshMetaType", 2, concrete, "DcVolFieldWorkerBaseMetaType"},
        {"DcVolFieldModifyModelMetaType", 0, concrete, "DcVolFieldWorkerBaseMetaType"},
        {"DcVolFieldRemoveModelMetaType", 0, concrete, "DcVolFieldBaseMetaType"},
        {"DcVolFieldTextureMetaType", 0, concrete, "DcVolFieldCreateModelBaseMetaType"},
        {"DcVolFieldTextureDescMetaType", 0, concrete, "DcDataMetaType"},
        {"DcVolFieldWorkerBaseMetaType", 0, abstract, "DcVolFieldBaseMetaType"},
        {"ORUResourceEntityMetaType", 2, concrete, "ManagedEntityMetaType"},
        {"CompRefEntityMetaType", 2, concrete, "ManagedEntityMetaType"},
        {"ModelRefEntityMetaType", 1, concrete, "ManagedEntityMetaType"},
        {"VolFieldEntityBaseMetaType", 0, concrete, "ManagedGroupEntityMetaType"},
        {"VolFieldRootEntityMetaType", 3, concrete, "CommonBaseGroupEntityMetaType"},
        {"VolFieldSceneEntityMetaType", 0, concrete, "VolFieldEntityBaseMetaType"},
        {"VolFieldVRepEntityMetaType", 5, concrete, "VolFieldSceneEntityMetaType"},
        {"VolFieldModelMetaType", 1, concrete, "ManagedEntityMetaType"},
        {"VolFieldModelsRootMetaType", 0, concrete, "CommonBaseGroupEntityMetaType"},
    };
    // The manager can hold meta types of other modules too, so the add-in's are picked out by
    // identifier. They are keyed by name because the rows are looked up by name.
    std::map<std::string, Zo::EntityMetaType*> ours;
    for (const auto& [id, metaType] : Zo::MetaTypeMgr::get()->metaTypes())
        if (metaType->addInIdentifier() == "VolField")
            ours[metaType->name()] = metaType;
    // Equal sizes, together with every row being found below, mean that the two sets are the same:
    // a persisted class that the table doesn't know fails here, a missing one in the loop.
    EXPECT_EQ(ours.size(), std::size(persisted));
    for (const Persisted& expected : persisted) {
        SCOPED_TRACE(expected.name);
        ASSERT_TRUE(ours.contains(expected.name));
        const Zo::EntityMetaType& metaType = *ours.at(expected.name);
        EXPECT_EQ(metaType.version(), expected.version);
        EXPECT_EQ(metaType.kind(), expected.kind);
        ASSERT_TRUE(metaType.baseMetaType());
        EXPECT_EQ(metaType.baseMetaType()->name(), expected.base);
        // The abstract kind is more than a label: asked for an instance, such a meta type must
        // come back empty.
        if (expected.kind == abstract) {
            EXPECT_FALSE(metaType.create(nullptr, {})) << "makes no instance";
        }
    }
}

TEST_F(AddInLoading, InitialiseAttachesTheAddInToTheHostInEachOfItsWays) {
    // The migrators of older designs, on the design asset type, in the order of their versions.
    std::vector<std::pair<std::string, unsigned>> migrators;
    // Migrators of other modules are skipped and the rest keep the order in which the asset type
    // holds them, so the comparison below checks the order as well as names and versions.
    for (const auto& migrator : Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier())->migrators())
        if (migrator.addIn == "VolField")
            migrators.emplace_back(migrator.name, migrator.version);
    // The number in a migrator's name isn't its version: the one named ToVersion1 is registered
    // with 2 and the one named ToVersion2 with 3.
    EXPECT_EQ(migrators,
              (std::vector<std::pair<std::string, unsigned>>{{"VolFieldParametricMigrator", 1},
                                                             {"DcVolFieldModelToMeshToVersion1AssetMigrator", 2},
                                                             {"DcVolFieldModelToMeshToVersion2AssetMigrator", 3}}));
    EXPECT_TRUE(Zo::Services::ServiceMgr::get()->service("IVolFieldService")) << "the query service";

    // A design of the earlier format: the migrators make its model, the browser shows it by the add-in's entries, and
    // an export gets its mesh from the add-in's provider in place of the body.
    Zo::Status status;
    // The path is relative, so the tests must run from the directory that holds Tests. If no
    // design comes back, the status has the reason.
    const auto design = Zo::DesignFile::open("Tests/Fixtures/legacy-lattice.vfd", status);
    ASSERT_TRUE(design) << Zo::toUtf8(status.toString());
    const std::vector<std::string> browser = Zo::BrowserDM::browserTextLines(*design);
    // Whole lines are compared, so indent and suffix count: two spaces for the group, four for the
    // model one level beneath it.
    EXPECT_NE(std::ranges::find(browser, "  Volumetric Models (shown)"), browser.end())
        << testing::PrintToString(browser);
    EXPECT_NE(std::ranges::find(browser, "    Gyroid (shown)"), browser.end()) << testing::PrintToString(browser);
    const Za::ProvidedMeshes meshes = Za::IBrevantProducer::polygonMeshesOfDesign(*design, {});
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_TRUE(meshes[0].replaces) << "the mesh stands for the body that the model fills";
}

TEST_F(AddInLoading, TerminatingWhileStillLoadedTakesNothingAway) {
    // The suite shares this add-in and nothing loads it again afterwards, so tests that run after
    // this one, as in a shuffled run, depend on the call leaving everything registered.
    addIn()->terminate(false);
    // A design of the earlier format still opens as a model through the migrators, and the browser still shows it
    // through the add-in's entries.
    Zo::Status status;
    // Opened after the call, so migration and browser entries have to work anew and can't show
    // results made earlier.
    const auto design = Zo::DesignFile::open("Tests/Fixtures/legacy-lattice.vfd", status);
    ASSERT_TRUE(design) << Zo::toUtf8(status.toString());
    const std::vector<std::string> browser = Zo::BrowserDM::browserTextLines(*design);
    EXPECT_NE(std::ranges::find(browser, "    Gyroid (shown)"), browser.end()) << testing::PrintToString(browser);
    EXPECT_TRUE(Zo::Services::ServiceMgr::get()->service("IVolFieldService"));
}

} // namespace
