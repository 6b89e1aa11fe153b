/*
 * Saves designs of test parts, opens them again and compares, then checks what saving and opening
 * refuse. A design file is a zip that holds a JSON document and separate entries for byte members;
 * the tests read the document as text to see how something was stored. Failed saves must leave the
 * file on disk as it was. Damaged files are made by saving a good design and spoiling it, and the
 * message must then name both the file and the cause.
 */
#include "Platform/Host/DataModel/DesignFile.h"

#include "Platform/Host/Base/Text.h"
#include "Tests/Support/TestPart.h"

#include <gmock/gmock.h>

#include <fstream>

namespace Test {
namespace {

using testing::HasSubstr;

TEST_F(DesignTest, EveryMemberKindSurvivesSaveAndOpen) {
    auto part = addPart();
    auto other = addPart();
    // One entity that both parts will hold, to see that it is written once and comes back as one
    // object.
    auto shared = Part::make(part.get());
    shared->title = "shared";
    part->count = -7;
    part->title = "bracket";
    part->flag = true;
    part->mask = 0xFFFFFFFF;
    // 0.1 has no exact binary form, so it comes back equal only if enough digits are written.
    part->weight = 0.1;
    part->name = L"Gitter \u00fc";
    part->finish = Finish::Polished;
    part->shared = shared;
    other->shared = shared;
    part->peer = other;
    // The empty slot has to keep its place, or the list would come back with one part.
    part->parts = {Part::make(part.get()), nullptr};
    part->keys = {{234565432, "boundary"}, {1, "one"}};
    part->named = {{"b", shared}, {"a", nullptr}};
    part->scale = {10, 20, 30};
    // Values that are easily lost in text: the sign of zero, a very large number, and infinity,
    // for which JSON has no number.
    part->values = {-0.0, 1e300, INFINITY};
    part->bytes = {0, 1, 255};
    // Nothing holds the part, so it is gone at once, but the next id has moved on. A file that
    // worked out the next id from the entities it holds would give this one again.
    Part::make(&root()); // takes an id, and is gone

    const auto opened = reopen();
    ASSERT_TRUE(opened);
    const std::vector<Part*> parts = partsOf(*opened);
    ASSERT_EQ(parts.size(), 2u);
    const Part& read = *parts[0];
    EXPECT_EQ(read.id(), part->id());
    EXPECT_EQ(opened->guid(), asset().guid());
    EXPECT_EQ(opened->segment()->nextEntityId(), asset().segment()->nextEntityId()) << "ids are never given twice";
    EXPECT_EQ(read.count, -7);
    EXPECT_EQ(read.title, "bracket");
    EXPECT_TRUE(read.flag);
    EXPECT_EQ(read.mask, 0xFFFFFFFF);
    EXPECT_EQ(read.weight, 0.1);
    EXPECT_EQ(read.name, L"Gitter \u00fc");
    EXPECT_EQ(read.finish, Finish::Polished);
    ASSERT_TRUE(read.shared);
    EXPECT_EQ(read.shared->title, "shared");
    EXPECT_EQ(read.shared, parts[1]->shared) << "one entity that two owners hold comes back shared";
    EXPECT_EQ(read.named.at("b"), read.shared);
    EXPECT_FALSE(read.named.at("a"));
    // The reference must lead to the part of the opened design, not to the one it was saved from.
    EXPECT_EQ(read.peer.get(), parts[1]);
    EXPECT_EQ(read.parent(), opened->root().get());
    ASSERT_EQ(read.parts.size(), 2u);
    EXPECT_TRUE(read.parts[0] && !read.parts[1]);
    EXPECT_EQ(read.keys, part->keys);
    EXPECT_EQ(read.scale, part->scale);
    EXPECT_EQ(read.values, part->values);
    // -0.0 and 0.0 compare equal, so the comparison of the lists above cannot see a lost sign.
    EXPECT_TRUE(std::signbit(read.values[0]));
    EXPECT_EQ(read.bytes, part->bytes);
    EXPECT_EQ(read.version(), 2u);
    EXPECT_FALSE(read.isMigrating());
}

TEST_F(DesignTest, SavingTwiceWritesTheSameDocument) {
    auto part = addPart();
    // The names are given out of order and one is null, so the document's order must come from the
    // members and not change between saves.
    part->named = {{"z", Part::make(part.get())}, {"m", Part::make(part.get())}, {"a", nullptr}};
    ASSERT_TRUE(Zo::DesignFile::save(asset(), path("a.vfd")).isOk());
    ASSERT_TRUE(Zo::DesignFile::save(asset(), path("b.vfd")).isOk());
    EXPECT_EQ(readDocument(path("a.vfd")), readDocument(path("b.vfd")));
}

TEST_F(DesignTest, LargeByteMembersAreEntriesOfTheirOwn) {
    auto part = addPart();
    // 50 << 20 is 52428800, the size that the document must name below.
    part->bytes.resize(50 << 20);
    // Marks spread over the whole member: at 4093 the value is 126883, of which the byte keeps
    // 163. The odd stride puts them at changing offsets, so a piece that was lost or swapped would
    // show.
    for (std::size_t i = 0; i < part->bytes.size(); i += 4093)
        part->bytes[i] = static_cast<std::uint8_t>(i * 31);

    const auto opened = reopen();
    ASSERT_TRUE(opened);
    EXPECT_EQ(partsOf(*opened)[0]->bytes, part->bytes);
    const std::string document = readDocument(path("part.vfd"));
    // A document this short cannot hold the bytes themselves, only where they are and how many.
    EXPECT_LT(document.size(), 4096u);
    EXPECT_THAT(document, HasSubstr("\"size\": 52428800"));
}

TEST_F(DesignTest, AFailedSaveLeavesTheOldFileWhole) {
    auto part = addPart();
    part->title = "first";
    ASSERT_TRUE(Zo::DesignFile::save(asset(), path("part.vfd")).isOk());

    // The byte 0xFF does not occur in UTF-8, so the title cannot be written and the save fails
    // after a good file is already there.
    part->title = "\xff not text";
    const Zo::Status failed = Zo::DesignFile::save(asset(), path("part.vfd"));
    ASSERT_TRUE(failed.isError());
    EXPECT_THAT(Zo::toUtf8(failed.toString()), HasSubstr("part.vfd"));

    Zo::Status status;
    const auto opened = Zo::DesignFile::open(path("part.vfd"), status);
    ASSERT_TRUE(opened) << Zo::toUtf8(status.toString());
    EXPECT_EQ(partsOf(*opened)[0]->title, "first");
    // Counts the files in the test's directory; only part.vfd may be there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("")), {}), 1) << "no temporary file is left";
}

TEST_F(DesignTest, ASaveRefusesAPassiveReferenceToAnEntityThatItDoesNotHold) {
    auto part = addPart();
    // The part has no parent, and a peer reference does not hold its target, so the design has no
    // place where this entity would be written.
    auto loose = Part::make(nullptr);
    part->peer = loose;
    const Zo::Status status = Zo::DesignFile::save(asset(), path("part.vfd"));
    EXPECT_THAT(Zo::toUtf8(status.toString()), HasSubstr("refers to an entity that the design does not hold"));
    EXPECT_FALSE(std::filesystem::exists(path("part.vfd")));
}

/// Files that are refused, each made from a good one.
struct Refusal {
    // This also becomes the file's name, so it has to be unique and fit for one.
    const char* what;
    // Changes the good file in place.
    std::function<void(const std::filesystem::path&)> spoil;
    // Words that the message must contain; the rest of the message is free.
    const char* cause;
};

// Changes the first place where the text is found and writes the design anew. If the text is
// missing the test fails, where otherwise a good file would be opened and the case would mislead.
void replaceInDocument(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::string document = readDocument(file);
    const auto at = document.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    document.replace(at, from.size(), to);
    writeDesign(file, document, {{"bytes/1", ""}}); // the part's empty bytes
}

TEST_F(DesignTest, DamagedCutNewerAndUnknownFilesAreRefusedWithTheirCause) {
    auto part = addPart();
    part->title = std::string(3000, 'x');
    // The part refers to itself, so that the document contains "peer": 2, the text that the
    // dangling reference replaces.
    part->peer = part;
    // The texts to replace must match the saved document to the letter, blanks included, so a
    // change in how the document is written has to be followed here.
    const std::vector<Refusal> refusals = {
        {"cut short",
         [](const auto& file) { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2); },
         "damaged or cut short"},
        {"not a zip", [](const auto& file) { std::ofstream(file) << "solid cube"; }, "is not a design"},
        {"damaged entry",
         [](const auto& file) {
             // Opening for both reading and writing keeps the contents; opening for writing alone
             // would empty the file.
             std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
             stream.seekp(80);
             stream.write("garbage!", 8);
         },
         "damaged"},
        {"not JSON", [](const auto& file) { writeDesign(file, "{\"format\": "); }, "not valid JSON"},
        {"newer format",
         [](const auto& file) { replaceInDocument(file, "\"formatVersion\": 1", "\"formatVersion\": 2"); },
         "newer version of VolField"},
        {"newer type", [](const auto& file) { replaceInDocument(file, "\"version\": 2", "\"version\": 3"); },
         "newer version (3, this one reads up to 2)"},
        {"unknown type",
         [](const auto& file) {
             // Only the type's id is changed. The message still gives its name, which must
             // therefore be stored beside the id.
             replaceInDocument(file, "5D0C2A61-7E44-4B8F-9C3A-21F6E0B7D952", "00000000-7E44-4B8F-9C3A-21F6E0B7D952");
         },
         "unknown type, PartMetaType"},
        {"unknown asset type", [](const auto& file) { replaceInDocument(file, "\"TestDesign\"", "\"Drawing\""); },
         "asset type Drawing is unknown"},
        {"dangling reference", [](const auto& file) { replaceInDocument(file, "\"peer\": 2", "\"peer\": 99"); },
         "names entity 99, which the file does not hold"},
        {"wrong member type", [](const auto& file) { replaceInDocument(file, "\"count\": 0", "\"count\": \"none\""); },
         "member 'count': expected an integer"},
        {"unknown member", [](const auto& file) { replaceInDocument(file, "\"count\": 0", "\"cuont\": 0"); },
         "unknown member 'cuont'"},
        {"cut byte entry", [](const auto& file) { replaceInDocument(file, "\"size\": 0", "\"size\": 5"); },
         "does not have the size"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        const auto file = path(std::string(refusal.what) + ".vfd");
        // Each case starts from a newly saved good file, so the refusal can only come from what
        // spoil does to it.
        ASSERT_TRUE(Zo::DesignFile::save(asset(), file).isOk());
        refusal.spoil(file);
        Zo::Status status;
        EXPECT_FALSE(Zo::DesignFile::open(file, status));
        const std::string message = Zo::toUtf8(status.toString());
        EXPECT_THAT(message, HasSubstr(file.filename().string()));
        EXPECT_THAT(message, HasSubstr(refusal.cause));
    }
}

} // namespace
} // namespace Test
