/*
 * Saves one populated design, rewrites the saved copy so that a chosen class looks as an older
 * version stored it, opens it again and checks two things: the member values that come back, and
 * which entities wait in the migrator's queue. The fixture builds the entities and hangs them on
 * the root component. The case table then gives the class, the version, the members to strip and
 * the expected outcome. Each case has its own file, so one rewrite does not reach the next.
 */
#include "VolField/Legacy/LegacyEntities.h"

#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/EntityTracking/TrackedEntity.h"
#include "Tests/Support/Assembly.h"
#include "Tests/Support/LegacyDesign.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace {

using ZaVF::CompRefEntity;
using ZaVF::ModelRefEntity;
using ZaVF::ORUResourceEntity;
using ZaVF::VolFieldRootEntity;
using ZaVF::VolFieldVRepEntity;

/// Rewrites a saved design as the earlier program wrote it: the class stored at `version`, without `dropped`.
void downgrade(const std::filesystem::path& file, std::string_view guid, std::string_view level, unsigned version,
               const std::vector<std::string>& dropped) {
    // The text is edited as parsed JSON and written over the same file. The byte entries are
    // fetched from that file as an argument of the write, so before it is overwritten, and go back
    // beside the new text.
    nlohmann::json document = nlohmann::json::parse(Test::readDocument(file));
    Test::LegacyDesign::asOlderClass(document, guid, level, version, dropped);
    Test::writeDesign(file, document.dump(1), Test::byteEntriesOf(file));
}

/// The entity of that class in the root component's legacy container, or the container itself.
template <class T>
T* only(Zo::Asset& asset) {
    Zo::CommonData::CommonBaseGroupEntity* container =
        Test::Assembly::viewOf(asset).root->getClientContainer(VolFieldRootEntity::containerName);
    // The container is tried first because the root class is the container itself and not one of
    // its children.
    if (auto* entity = dynamic_cast<T*>(container))
        return entity;
    // With several matches the last child wins, and with none the result is null. The fixture adds
    // one child of each class, so the match is unique; the checks dereference the result without
    // testing it.
    T* found = nullptr;
    for (const auto& child : container->children())
        if (auto* entity = dynamic_cast<T*>(child.get()))
            found = entity;
    return found;
}

class LegacyEntities : public Test::Assembly {
protected:
    /// One of each class that queues itself, every member away from its default.
    LegacyEntities() {
        auto root = VolFieldRootEntity::make(view().root);
        // The case with the root at 0 drops this member and expects true, so false here is what
        // tells a default from a value that was read.
        root->m_isVisible = false;
        VolFieldRootEntity& holder = *root;
        // Made before the resource and the representation, since both of them and the root refer
        // to it.
        auto modelRef = ModelRefEntity::make(&holder);
        modelRef->m_trackedEntity = Zo::EntityTracking::TrackedEntity::make(modelRef.get(), view().body);
        holder.addChild(modelRef);

        auto resource = ORUResourceEntity::make(&holder);
        resource->m_oruUuid = "resource";
        resource->m_serializedStore = {'{', '}'};
        resource->m_modelRef = modelRef;
        resource->m_owningDeriveFeature = modelRef.get();
        holder.addChild(resource);

        auto vrep = VolFieldVRepEntity::make(&holder);
        vrep->m_vrepJSON = "{\"boundary\": \"resource\"}";
        vrep->m_rasterizationResolution = 96;
        vrep->m_owningDeriveFeature = modelRef.get();
        vrep->m_userName = L"Lattice";
        vrep->m_creationIndex = 4;
        vrep->m_isVisible = false;
        vrep->m_isShown = false;
        holder.addChild(vrep);
        root->m_owningDeriveFeature = modelRef.get();
        view().root->addClientContainer(VolFieldRootEntity::containerName, root);
    }
};

TEST_F(LegacyEntities, AnOlderVersionReadsItsOwnMembersKeepsTheDefaultsOfTheRestAndQueuesItself) {
    struct Case {
        const char* what;
        std::string_view guid;
        std::string_view level;
        unsigned version;
        // Names as the document stores them, such as userName for m_userName.
        std::vector<std::string> dropped;
        bool queued;
        std::function<void(Zo::Asset&)> check;
    };
    const std::vector<Case> cases = {
        {"representation at 2",
         VolFieldVRepEntity::kType.guid,
         "VolFieldVRepEntity",
         2,
         {"userName", "rOwningDeriveFeature"},
         true,
         [](Zo::Asset& asset) {
             // The first five members are still stored at version 2 and come back as the fixture
             // set them. The two dropped ones must not: the name goes from Lattice to empty, and
             // the feature reference is unset.
             const VolFieldVRepEntity* vrep = only<VolFieldVRepEntity>(asset);
             EXPECT_EQ(vrep->m_rasterizationResolution, 96);
             EXPECT_EQ(vrep->m_vrepJSON, "{\"boundary\": \"resource\"}");
             EXPECT_EQ(vrep->m_creationIndex, 4u);
             EXPECT_FALSE(vrep->m_isVisible);
             EXPECT_FALSE(vrep->m_isShown);
             EXPECT_EQ(vrep->m_userName, L"");
             EXPECT_FALSE(vrep->m_owningDeriveFeature);
         }},
        {"representation at its own version",
         VolFieldVRepEntity::kType.guid,
         "VolFieldVRepEntity",
         5,
         {},
         false,
         [](Zo::Asset& asset) { EXPECT_EQ(only<VolFieldVRepEntity>(asset)->m_userName, L"Lattice"); }},
        {"root at 0",
         VolFieldRootEntity::kType.guid,
         "VolFieldRootEntity",
         0,
         {"isVisible", "rOwningDeriveFeature"},
         true,
         [](Zo::Asset& asset) { EXPECT_TRUE(only<VolFieldRootEntity>(asset)->m_isVisible); }},
        {"model reference at 0",
         ModelRefEntity::kType.guid,
         "ModelRefEntity",
         0,
         {},
         true,
         [](Zo::Asset& asset) { EXPECT_TRUE(only<ModelRefEntity>(asset)->m_trackedEntity); }},
        {"model reference at 1", ModelRefEntity::kType.guid, "ModelRefEntity", 1, {}, false, [](Zo::Asset&) {}},
        {"resource at 0",
         ORUResourceEntity::kType.guid,
         "ORUResourceEntity",
         0,
         {"rOwningDeriveFeature"},
         true,
         [](Zo::Asset& asset) {
             const ORUResourceEntity* resource = only<ORUResourceEntity>(asset);
             EXPECT_EQ(resource->m_oruUuid, "resource");
             EXPECT_EQ(resource->m_serializedStore, (std::vector<std::uint8_t>{'{', '}'}));
             EXPECT_TRUE(resource->m_modelRef);
             EXPECT_FALSE(resource->m_owningDeriveFeature);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = path(std::string(c.what) + ".vfd");
        ASSERT_TRUE(Zo::DesignFile::save(asset(), file).isOk());
        downgrade(file, c.guid, c.level, c.version, c.dropped);
        Zo::Status status;
        const std::unique_ptr<Zo::Asset> opened = Zo::DesignFile::open(file, status);
        ASSERT_TRUE(opened) << Zo::toUtf8(status.toString());
        c.check(*opened);

        const auto queued = opened->takeQueued(ZaVF::parametricMigratorName);
        const auto isOfCase = [&](const Zo::StrongRef<Zo::Entity>& entity) {
            return entity->onMetaType()->identifier()->str() == c.guid;
        };
        // The count looks at entities of the rewritten class and the size at entities of any
        // class, so together they rule out both a missing entry and a stray one. For the root at 0
        // both are 1; for the model reference at 1 both are 0.
        EXPECT_EQ(std::ranges::count_if(queued, isOfCase), c.queued ? 1 : 0);
        EXPECT_EQ(queued.size(), c.queued ? 1u : 0u) << "the classes stored at their own versions stay put";
    }
}

} // namespace
