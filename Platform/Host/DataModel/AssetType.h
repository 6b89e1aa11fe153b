#pragma once

#include "Platform/Host/Base/Status.h"

#include <string>
#include <vector>

namespace Zo {

class Asset;

/// A kind of asset, and the migrators that bring older content of it up to date, in the order of their versions.
class AssetType {
public:
    struct Migrator {
        std::string name;
        unsigned version = 0;
        std::string author;
        std::string description;
        std::string addIn;
    };

    /// Registers itself with `AssetSDK` for as long as it lives.
    explicit AssetType(std::string identifier);
    AssetType(const AssetType&) = delete;
    ~AssetType();

    const std::string& identifier() const { return m_identifier; }
    /// The version of the newest migrator; 0 with none.
    unsigned version() const { return m_migrators.empty() ? 0 : m_migrators.back().version; }
    const std::vector<Migrator>& migrators() const { return m_migrators; }

    /// False, and nothing appended, for a name that no `AssetMigratorRegister` knows or a version that is not
    /// above the last one: the content of files would no longer say which migrators it has seen.
    bool appendAssetMigrator(const std::string& name, unsigned version, const std::string& author,
                             const std::string& description, const std::string& addIn);

    /// Runs the migrators newer than the asset's content, in order, and raises its version.
    void migrate(Asset& asset, Status& status) const;

private:
    std::string m_identifier;
    std::vector<Migrator> m_migrators;
};

namespace AssetSDK {
/// The asset type of that identifier, or null.
AssetType* assetType(const std::string& identifier);
} // namespace AssetSDK

} // namespace Zo
