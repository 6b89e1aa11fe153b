/*
 * Drives KLV::AtomicFile through a symbolic link, once for each durability: one scope writes the
 * temporary file and ends without commit(), the next one commits. Counting the folder's entries
 * shows whether a temporary file stays behind. The folder goes at the end because the second run
 * has the same process id, and creating the link again would throw.
 */
#include "Platform/Translation/AtomicFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

std::string textOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::size_t entriesIn(const fs::path& folder) {
    return std::size_t(std::distance(fs::directory_iterator(folder), {}));
}

class AtomicFileTest : public testing::TestWithParam<KLV::AtomicFile::Durability> {};

TEST_P(AtomicFileTest, ReplacesTheFileALinkNamesKeepsItsPermissionsAndLeavesNothingWhenNotCommitted) {
    const fs::path folder = fs::temp_directory_path() / ("atomic-file-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path target = folder / "part.stl", link = folder / "link.stl";
    std::ofstream(target) << "old";
    // Mode 0640 differs from what a new file gets under the usual umask, so a replacement that did
    // not copy the mode would show below.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target, link);

    {
        KLV::AtomicFile file(link, GetParam());
        EXPECT_EQ(file.temporaryPath().parent_path(), folder) << "beside the target, on its file system";
        std::ofstream(file.temporaryPath()) << "abandoned";
        // The target, the link and the temporary file make three.
        EXPECT_EQ(entriesIn(folder), 3u);
    }
    EXPECT_EQ(textOf(target), "old");
    EXPECT_EQ(entriesIn(folder), 2u) << "what was not committed is gone";

    {
        KLV::AtomicFile file(link, GetParam());
        std::ofstream(file.temporaryPath()) << "new";
        file.commit();
    }
    EXPECT_TRUE(fs::is_symlink(link)) << "the link still names the file";
    EXPECT_EQ(textOf(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entriesIn(folder), 2u);
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(AtomicFile, AtomicFileTest,
                         testing::Values(KLV::AtomicFile::Durability::Disk, KLV::AtomicFile::Durability::System));

} // namespace
