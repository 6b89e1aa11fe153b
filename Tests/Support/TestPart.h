// A persisted class with a member of every kind, in three schema versions, and a design of test parts.
#pragma once

#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"
#include "Platform/Host/DataModel/Persisted.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Test {

enum class Finish { Raw = 0, Polished = 3 };

/// Version 0 had `count` and `label`; version 1 added the references and containers; version 2 renamed
/// `label` to `title` and added the bytes.
class Part final : public Zo::Persisted<Part, Zo::Managed::ManagedEntity> {
public:
    static constexpr TypeInfo kType{.name = "Test::Part", .guid = "5D0C2A61-7E44-4B8F-9C3A-21F6E0B7D952", .version = 2};
    using Persisted::Persisted;

    static Zo::StrongRef<Part> make(Zo::Entity* parent) { return new Part(parent); }

    void initializeMemberSet(unsigned version, Zo::MemberSet* set) {
        addMember(set, "count", count);
        addMember(set, version < 2 ? "label" : "title", title);
        if (version < 1)
            return;
        addMember(set, "flag", flag);
        addMember(set, "mask", mask);
        addMember(set, "weight", weight);
        addMember(set, "name", name);
        addMember(set, "finish", finish);
        addMember(set, "shared", shared);
        addMember(set, "peer", peer);
        addMember(set, "parts", parts);
        addMember(set, "keys", keys);
        addMember(set, "named", named);
        addMember(set, "scale", scale);
        addMember(set, "values", values);
        if (version >= 2)
            addMember(set, "bytes", bytes);
    }

    /// Version 0 counted from 1.
    void onPostMigrate() override {
        if (version() == 0)
            count -= 1;
        Persisted::onPostMigrate();
    }

    /// Not persisted: what the change hook was told last.
    void onPostChange(unsigned transact, unsigned types, Zo::DataChange*) override { lastChange = {transact, types}; }
    std::pair<unsigned, unsigned> lastChange;

    int count = 0;
    std::string title;
    bool flag = false;
    unsigned mask = 0;
    double weight = 0;
    std::wstring name;
    Finish finish = Finish::Raw;
    Zo::StrongRef<Part> shared;
    Zo::PassiveRef<Part> peer;
    std::vector<Zo::StrongRef<Part>> parts;
    std::map<std::uint64_t, std::string> keys;
    std::unordered_map<std::string, Zo::StrongRef<Part>> named;
    std::array<double, 3> scale{1, 1, 1};
    std::vector<double> values;
    std::vector<std::uint8_t> bytes;

private:
    explicit Part(Zo::Entity* parent) : Persisted(parent) {}
};

/// A fresh design with a group at its root, saved into a folder of its own.
class DesignTest : public testing::Test {
protected:
    DesignTest();
    ~DesignTest() override;

    Zo::Asset& asset() { return *m_asset; }
    Zo::Managed::ManagedGroupEntity& root() { return *m_root; }
    Zo::StrongRef<Part> addPart();

    std::filesystem::path path(const std::string& name) const { return m_folder / name; }
    /// Saves and opens again; fails the test unless both succeed.
    std::unique_ptr<Zo::Asset> reopen(const std::string& name = "part.vfd");

    static Zo::AssetType& testAssetType();

private:
    std::filesystem::path m_folder;
    std::unique_ptr<Zo::Asset> m_asset;
    Zo::StrongRef<Zo::Managed::ManagedGroupEntity> m_root;
};

/// The parts at the root of an opened design.
std::vector<Part*> partsOf(Zo::Asset& asset);

/// Writes a design file by hand, as an older or broken version of the program would have.
void writeDesign(const std::filesystem::path& path, const std::string& document,
                 const std::map<std::string, std::string>& entries = {});
/// The document entry of a design file.
std::string readDocument(const std::filesystem::path& path);

} // namespace Test
