#pragma once

#include "Platform/Host/Base/Status.h"
#include "Platform/Host/Base/StrongRef.h"
#include "Platform/Host/DataModel/Entity.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zo {

class Asset;

/// Brings the content of an older asset up to one version of its asset type. It runs once per asset being opened,
/// after every entity has its members and post-migrate hooks ran.
class AssetMigrator {
public:
    virtual ~AssetMigrator() = default;
    /// `queued` holds the entities that asked for this migrator while they were read.
    virtual void migrate(Asset& asset, std::vector<StrongRef<Entity>> queued, Status& status) = 0;
};

using AssetMigratorFactory = std::function<std::unique_ptr<AssetMigrator>()>;

/// Makes an asset migrator known by name for as long as this object lives.
class AssetMigratorRegister {
public:
    AssetMigratorRegister(std::string name, AssetMigratorFactory factory);
    AssetMigratorRegister(const AssetMigratorRegister&) = delete;
    ~AssetMigratorRegister();

    /// A new migrator of that name, or null.
    static std::unique_ptr<AssetMigrator> make(const std::string& name);

private:
    std::string m_name;
};

} // namespace Zo
