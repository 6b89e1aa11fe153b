/*
 * Checks what happens to an entity's members between a design file and memory. Most tests edit or
 * write a design as text, open it, and compare the resulting part with the values in the text. The
 * migration test follows the order of the load through a shared log, to which a callback, a
 * migrator and an event site each add a line. The rest cover duplicate map keys, a callback that
 * runs before saving, and a member registered twice.
 */
#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/DataModel/AssetEvent.h"
#include "Platform/Host/DataModel/AssetMigrator.h"
#include "Platform/Host/DataModel/DataModelCallback.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Tests/Support/TestPart.h"

#include <gmock/gmock.h>

namespace Test {
namespace {

using testing::ElementsAre;

// The log that the three recorders below write to. It outlives a test, so a test clears it before
// the load that it wants to follow.
std::vector<std::string> steps;

// Links the two halves of a migration: the load calls it for a part, and it queues the part for
// the migrator by the name under which that migrator is registered. A part that is already current
// is logged but not queued.
class RecordingCallback : public Zo::DataModelCallback {
public:
    void onPostSegmentLoad(Zo::Entity* entity) override {
        auto* part = dynamic_cast<Part*>(entity);
        steps.push_back("post-segment-load " + std::to_string(part->count));
        if (part->isMigrating())
            entity->segment()->asset()->queueForMigrator("TestPartMigrator", entity);
    }
};

// Works on the entities that the callback queued. It logs the count it finds, which shows whether
// the part's own hook ran before it, and appends to the title, so that a second run would show as
// a second suffix.
class TitleMigrator : public Zo::AssetMigrator {
public:
    void migrate(Zo::Asset&, std::vector<Zo::StrongRef<Zo::Entity>> queued, Zo::Status&) override {
        for (const auto& entity : queued) {
            auto* part = dynamic_cast<Part*>(entity.get());
            steps.push_back("migrator " + std::to_string(part->count));
            part->title += " (migrated)";
        }
    }
};

class FullyInitialised : public Zo::AssetEventSite {
public:
    void assetFullyInitialized(Zo::AssetEvent*) override { steps.push_back("fully initialised"); }
};

// A design written while `Part` was at version 0, with the asset before its first migrator.
const char* const kVersionZero = R"({
 "format": "VolField design", "formatVersion": 1, "assetType": "TestDesign", "assetVersion": 0,
 "assetGuid": "3f2a61c0-5b7e-4d19-8a6c-0e9b2d4f7a15",
 "nextEntityId": 3, "root": 1,
 "metaTypes": [
  {"id": "6C1B2F0E-4D3A-4E59-9A57-0B8E64F3C2A1", "name": "EntityMetaType", "version": 0},
  {"id": "0E6F3A52-8B1D-4C77-A2E4-5D9C61B0F318", "name": "ManagedEntityMetaType", "version": 0},
  {"id": "A41C9D07-3E5B-4F2A-9B68-7C0D2E5F1A93", "name": "ManagedGroupEntityMetaType", "version": 0},
  {"id": "5D0C2A61-7E44-4B8F-9C3A-21F6E0B7D952", "name": "PartMetaType", "version": 0}],
 "entities": [
  {"id": 1, "type": "A41C9D07-3E5B-4F2A-9B68-7C0D2E5F1A93",
   "members": {"Entity": {}, "ManagedEntity": {"parent": null}, "ManagedGroupEntity": {"children": [2]}}},
  {"id": 2, "type": "5D0C2A61-7E44-4B8F-9C3A-21F6E0B7D952",
   "members": {"Entity": {}, "ManagedEntity": {"parent": 1}, "Part": {"count": 5, "label": "old"}}}]
})";

// Loads a part written at version 0, where its title was still stored as "label" and it had no
// scale, and follows it up to the current version.
TEST_F(DesignTest, AnOlderEntityLoadsThroughItsVersionsMemberSetAndMigratesInOrder) {
    static RecordingCallback callback;
    Part::s_metaType()->dataModelCallback(&callback);
    const Zo::AssetMigratorRegister registration("TestPartMigrator", [] { return std::make_unique<TitleMigrator>(); });
    // The asset type may already have its migrator, for example when the tests are repeated in one
    // process. Appending it raises the type's version from 0 to 1, which is the version expected
    // of the opened asset below.
    if (testAssetType().version() == 0) {
        ASSERT_TRUE(testAssetType().appendAssetMigrator("TestPartMigrator", 1, "tests", "Marks old titles.", "Zo"));
    }
    FullyInitialised site;
    Zo::AssetEventSource::get()->subscribe(&site);
    // Cleared after the set-up and just before the load, so that the log holds the steps of this
    // load alone.
    steps.clear();

    writeDesign(path("old.vfd"), kVersionZero);
    Zo::Status status;
    const auto opened = Zo::DesignFile::open(path("old.vfd"), status);
    // Taken off before the assertion, which returns from the test when it fails and would leave
    // the callback set for the tests that follow.
    Part::s_metaType()->dataModelCallback(nullptr);
    ASSERT_TRUE(opened) << Zo::toUtf8(status.toString());

    const Part& part = *partsOf(*opened).at(0);
    EXPECT_EQ(part.title, "old (migrated)") << "read under its old name";
    EXPECT_EQ(part.scale, (std::array<double, 3>{1, 1, 1})) << "absent from version 0: the constructor's value";
    EXPECT_EQ(part.version(), 2u);
    EXPECT_FALSE(part.isMigrating());
    EXPECT_EQ(opened->version(), 1u);
    // The file says 5 and the callback sees 5. The migrator sees 4, so the part's post-migrate
    // hook ran in between.
    EXPECT_THAT(steps, ElementsAre("post-segment-load 5", "migrator 4", "fully initialised"))
        << "members, callbacks, post-migrate hooks, migrators, then the event";

    // Saved again, it is current: nothing migrates a second time.
    steps.clear();
    // The file written here carries the current versions. Had the part migrated again, its count
    // would no longer be 4 and its title would end in the suffix twice.
    const Zo::Status saved = Zo::DesignFile::save(*opened, path("again.vfd"));
    ASSERT_TRUE(saved.isOk());
    const auto again = Zo::DesignFile::open(path("again.vfd"), status);
    ASSERT_TRUE(again);
    EXPECT_EQ(partsOf(*again).at(0)->count, 4);
    EXPECT_EQ(partsOf(*again).at(0)->title, "old (migrated)");
}

TEST_F(DesignTest, OfMapPairsWithEqualKeysTheFirstIsKept) {
    std::string document = kVersionZero;
    // Must match the text in the version 0 design exactly. If it were not found, replace() would
    // be given npos as its position and throw.
    const std::string from = R"("Part": {"count": 5, "label": "old"})";
    document.replace(document.find(from), from.size(), R"("Part": {"count": 5, "title": "t", "flag": false, "mask": 0,
       "weight": 0, "name": "", "finish": 0, "shared": null, "peer": null, "parts": [],
       "keys": [[7, "first"], [7, "second"], [2, "two"]], "named": [], "scale": [1, 2, 3], "values": [],
       "bytes": {"entry": "bytes/1", "size": 2}})");
    // The closing bracket picks out the last meta type in the list, the part's, since the entries
    // before it end in a comma. The 14 is the length of the text searched for. At version 2 the
    // members must go by their current names, as in the text put in above.
    document.replace(document.find("\"version\": 0}]"), 14, "\"version\": 2}]");
    // The third argument adds the entry that "bytes" refers to; its two characters agree with the
    // size of 2.
    writeDesign(path("keys.vfd"), document, {{"bytes/1", "ab"}});

    Zo::Status status;
    const auto opened = Zo::DesignFile::open(path("keys.vfd"), status);
    ASSERT_TRUE(opened) << Zo::toUtf8(status.toString());
    const Part& part = *partsOf(*opened).at(0);
    // The pairs come as 7, 7, 2. The second 7 does not overwrite "first", and the map then orders
    // its keys as 2, 7.
    EXPECT_EQ(part.keys, (std::map<std::uint64_t, std::string>{{2, "two"}, {7, "first"}}));
    EXPECT_EQ(part.bytes, (std::vector<std::uint8_t>{'a', 'b'}));
    EXPECT_EQ(part.count, 5) << "read at the current version: no migration";
}

// The cast is used unchecked, which holds because the callback is set on the meta type of Part.
class StampingCallback : public Zo::DataModelCallback {
public:
    void onPreSave(Zo::Entity* entity) override { dynamic_cast<Part*>(entity)->title = "stamped"; }
};

TEST_F(DesignTest, PreSaveCallbacksRunBeforeTheMembersAreWritten) {
    static StampingCallback callback;
    addPart();
    Part::s_metaType()->dataModelCallback(&callback);
    // The callback has to be set while reopen() saves. It changes the part in memory, and the
    // stamped title is then found in the part that was read back.
    const auto opened = reopen();
    Part::s_metaType()->dataModelCallback(nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(partsOf(*opened).at(0)->title, "stamped");
}

/// Registers one member twice, as a faulty table would.
class Twice final : public Zo::Persisted<Twice, Zo::Managed::ManagedEntity> {
public:
    static constexpr TypeInfo kType{.name = "Test::Twice", .guid = "C2E8A4B6-1D3F-4A5C-9E7B-0F2D4C6A8E13"};
    using Persisted::Persisted;
    Twice() : Persisted(static_cast<Zo::Entity*>(nullptr)) {}
    // Both calls use the name "value", so the second is refused and the field `other` never
    // becomes a persisted member.
    void initializeMemberSet(unsigned, Zo::MemberSet* set) {
        addMember(set, "value", value);
        addMember(set, "value", other);
    }
    int value = 0;
    int other = 0;
};

TEST(MemberSet, ASecondMemberOfOneNameIsAnAlertAndIsLeftOut) {
    // The recorder is set up before the object is made, so that it catches an alert raised at any
    // point while the member set is filled.
    const Zo::AlertRecorder alerts;
    const Zo::StrongRef<Twice> twice = new Twice;
    ASSERT_EQ(twice->memberSet()->members().size(), 1u);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].function, "Zo::MemberSet::addNewMember");
    EXPECT_THAT(alerts.alerts()[0].file, testing::EndsWith("MemberSet.cpp"));
}

} // namespace
} // namespace Test
