/*
 * Keeps two process-wide tables, asset types by identifier and migrator factories by name, which
 * objects enter when constructed and leave when destroyed. A type lists its migrators by name
 * only; migrate looks up each factory when an older asset is opened.
 */
#include "Platform/Host/DataModel/AssetType.h"

#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetMigrator.h"

#include <algorithm>
#include <map>

namespace Zo {
namespace {

auto& assetTypes() {
    // A local static is made on first use, so static objects in other files can register in
    // whatever order they are constructed.
    static std::map<std::string, AssetType*> types;
    return types;
}

auto& migratorFactories() {
    static std::map<std::string, AssetMigratorFactory> factories;
    return factories;
}

} // namespace

AssetMigratorRegister::AssetMigratorRegister(std::string name, AssetMigratorFactory factory) : m_name(std::move(name)) {
    migratorFactories()[m_name] = std::move(factory);
}

AssetMigratorRegister::~AssetMigratorRegister() {
    migratorFactories().erase(m_name);
}

std::unique_ptr<AssetMigrator> AssetMigratorRegister::make(const std::string& name) {
    const auto found = migratorFactories().find(name);
    return found == migratorFactories().end() ? nullptr : found->second();
}

AssetType::AssetType(std::string identifier) : m_identifier(std::move(identifier)) {
    assetTypes()[m_identifier] = this;
}

AssetType::~AssetType() {
    assetTypes().erase(m_identifier);
}

bool AssetType::appendAssetMigrator(const std::string& name, unsigned version, const std::string& author,
                                    const std::string& description, const std::string& addIn) {
    // Versions must rise strictly, which makes the last migrator's version the type's own: after
    // 3, another 3 is refused and 5 is taken. The first must be at least 1.
    if (!migratorFactories().contains(name) || version <= this->version())
        return false;
    m_migrators.push_back({name, version, author, description, addIn});
    return true;
}

void AssetType::migrate(Asset& asset, Status& status) const {
    for (const Migrator& migrator : m_migrators) {
        // Content at version 2 with migrators 1, 2 and 4 runs only 4.
        if (migrator.version <= asset.version())
            continue;
        if (auto made = AssetMigratorRegister::make(migrator.name))
            made->migrate(asset, asset.takeQueued(migrator.name), status);
        else
            status.addError(L"The asset migrator " + std::wstring(migrator.name.begin(), migrator.name.end()) +
                            L" is not available.");
        // Raised after each step, so a running migrator still sees the version that it starts
        // from.
        asset.version(migrator.version);
    }
}

AssetType* AssetSDK::assetType(const std::string& identifier) {
    const auto found = assetTypes().find(identifier);
    return found == assetTypes().end() ? nullptr : found->second;
}

} // namespace Zo
