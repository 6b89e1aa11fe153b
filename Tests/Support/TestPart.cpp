/*
 * Gives tests a throwaway design in a temporary folder of its own, and a way around DesignFile to
 * the entries of its zip archive. The fixture sets up asset, root group and history in that order,
 * and reopen sends the asset through a save and an open. writeDesign and readDocument use libzip
 * directly, so that a test can choose or see the stored document itself.
 */
#include "Tests/Support/TestPart.h"

#include "Platform/Host/Base/Uuid.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/DataModel/Register.h"

#include <zip.h>

namespace Test {
namespace {

const Zo::Register<Part> partRegistration;

} // namespace

Zo::AssetType& DesignTest::testAssetType() {
    static Zo::AssetType type("TestDesign");
    return type;
}

// The random UUID keeps the folders of tests that run at the same time apart.
DesignTest::DesignTest()
    : m_folder(std::filesystem::temp_directory_path() /
               ("volfield-" + Zo::HStringfromUuid(Zo::UuidGenerator::generateRandomUuid()))),
      m_asset(std::make_unique<Zo::Asset>(&testAssetType())) {
    std::filesystem::create_directories(m_folder);
    m_root = Zo::Managed::ManagedGroupEntity::make(m_asset->segment());
    m_asset->setRoot(m_root);
    m_asset->history().reset();
}

// The folder goes last, once the asset is released.
DesignTest::~DesignTest() {
    m_root.reset();
    m_asset.reset();
    std::filesystem::remove_all(m_folder);
}

Zo::StrongRef<Part> DesignTest::addPart() {
    auto part = Part::make(m_root.get());
    m_root->addChild(part);
    return part;
}

// Uses EXPECT because a fatal assertion needs a void function; the caller may therefore get null
// after a failure.
std::unique_ptr<Zo::Asset> DesignTest::reopen(const std::string& name) {
    const Zo::Status saved = Zo::DesignFile::save(*m_asset, path(name));
    EXPECT_TRUE(saved.isOk()) << Zo::toUtf8(saved.toString());
    Zo::Status status;
    auto opened = Zo::DesignFile::open(path(name), status);
    EXPECT_TRUE(opened && status.isOk()) << Zo::toUtf8(status.toString());
    return opened;
}

std::vector<Part*> partsOf(Zo::Asset& asset) {
    std::vector<Part*> parts;
    if (auto* group = dynamic_cast<Zo::Managed::ManagedGroupEntity*>(asset.root().get()))
        for (const auto& child : group->children())
            if (auto* part = dynamic_cast<Part*>(child.get()))
                parts.push_back(part);
    return parts;
}

void writeDesign(const std::filesystem::path& path, const std::string& document,
                 const std::map<std::string, std::string>& entries) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(zip);
    auto add = [&](const std::string& name, const std::string& bytes) {
        // With a last argument of 0, libzip neither copies nor frees the bytes. It reads them in
        // zip_close, so they must live until then.
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
    };
    add(Zo::DesignFile::kDocumentEntry, document);
    for (const auto& [name, bytes] : entries)
        add(name, bytes);
    ASSERT_EQ(zip_close(zip), 0);
}

std::string readDocument(const std::filesystem::path& path) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!zip)
        return {};
    zip_stat_t stat;
    zip_stat(zip, Zo::DesignFile::kDocumentEntry, 0, &stat);
    std::string text(stat.size, '\0');
    zip_file_t* file = zip_fopen(zip, Zo::DesignFile::kDocumentEntry, 0);
    zip_fread(file, text.data(), text.size());
    zip_fclose(file);
    zip_discard(zip);
    return text;
}

} // namespace Test
