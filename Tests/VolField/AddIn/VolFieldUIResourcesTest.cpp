// The timeline icons: five image sets below the add-in's resource folder, each with a 16 x 16 picture that the build
// drew, and the features that show them.
#include "VolField/AddIn/VolFieldUIResources.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <vector>

namespace {

using namespace ZaVF;

/// The width and height in a PNG's header; zeros for a file that is no PNG.
std::array<std::uint32_t, 2> pngSize(const std::wstring& path) {
    std::ifstream file{std::filesystem::path(path), std::ios::binary};
    // The 24 bytes end just after the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then width at 16 and height at 20.
    std::array<unsigned char, 24> head{};
    file.read(reinterpret_cast<char*>(head.data()), head.size());
    const std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A missing file or one shorter than 24 bytes leaves the stream failed, so it ends here too.
    if (!file || !std::equal(signature.begin(), signature.end(), head.begin()))
        return {0, 0};
    const auto bigEndian = [&](int at) {
        // Each byte is widened before its shift, since a plain int would overflow for a first byte
        // of 0x80 or more. The bytes 0, 0, 0, 16 give 16.
        return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 | std::uint32_t(head[at + 2]) << 8 |
               head[at + 3];
    };
    return {bigEndian(16), bigEndian(20)};
}

TEST(UIResources, EachTimelineIconIsASixteenPixelPictureInTheAddInsResourceFolder) {
    const std::vector<std::pair<Zo::ImageSetResource* (*)(), const char*>> sets{
        {iconSetVolFieldCreateLattice, "VolFieldCreateLattice"},
        {iconSetVolFieldToMesh, "VolFieldToMesh"},
        {iconSetVolFieldModify, "VolFieldModify"},
        {iconSetVolFieldRemove, "VolFieldRemove"},
        {iconSetVolFieldTexture, "VolFieldTexture"},
    };
    for (const auto& [set, name] : sets) {
        ASSERT_TRUE(set()) << name;
        EXPECT_EQ(set(), set()) << "one manager keeps each set: " << name;
        const std::filesystem::path folder(set()->localPath(false));
        EXPECT_EQ(folder.filename(), name);
        // One folder lies between the set and the resource directory; its name is not checked.
        EXPECT_EQ(folder.parent_path().parent_path(), uiResourcesDirectory());
        EXPECT_EQ(pngSize(set()->localPath(false) + L"/16x16.png"), (std::array<std::uint32_t, 2>{16, 16})) << name;
    }
    const std::filesystem::path folder = uiResourcesDirectory();
    const std::vector<std::string> tail{"VolumetricField", "VolumetricField", "UI", "VolFieldUI", "Resources"};
    std::vector<std::string> last;
    // Climbs from the innermost folder and inserts each name in front, so the five names end up in
    // path order.
    for (auto part = folder; last.size() < tail.size(); part = part.parent_path())
        last.insert(last.begin(), part.filename().string());
    EXPECT_EQ(last, tail) << folder;
    // Four steps up from Resources pass VolFieldUI, UI and the inner VolumetricField and reach the
    // outer one.
    EXPECT_EQ(folder.parent_path().parent_path().parent_path().parent_path(),
              Zo::PathInfo::localizationDirectoryApplication(L"VolumetricField", false));
}

} // namespace
