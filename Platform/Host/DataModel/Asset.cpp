/*
 * Manages an asset's lifetime, its random first guid and the entities waiting for migrators.
 */
#include "Platform/Host/DataModel/Asset.h"

#include "Platform/Host/Base/Uuid.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/Document.h"

namespace Zo {

Asset::Asset(AssetType* type)
    : m_type(type), m_guid(HStringfromUuid(UuidGenerator::generateRandomUuid())),
      m_version(type ? type->version() : 0) {}

Asset::~Asset() {
    // Entities are let go here, while the segment and the transaction events still exist.
    m_queued.clear();
    m_root.reset();
    m_history.clear();
}

Document* Asset::document() const {
    return DocumentMgr::get()->documentOf(this);
}

void Asset::queueForMigrator(const std::string& migrator, Entity* entity) {
    m_queued[migrator].push_back(entity);
}

std::vector<StrongRef<Entity>> Asset::takeQueued(const std::string& migrator) {
    auto queued = std::move(m_queued[migrator]);
    // The queue leaves with its key, so a second call, like an unknown name, gives an empty list.
    m_queued.erase(migrator);
    return queued;
}

} // namespace Zo
