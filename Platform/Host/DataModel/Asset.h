#pragma once

#include "Platform/Host/Base/Event.h"
#include "Platform/Host/DataModel/Entity.h"
#include "Platform/Host/DataModel/Segment.h"
#include "Platform/Host/DataModel/TransactionObserver.h"
#include "Platform/Host/DataModel/UndoHistory.h"

#include <map>
#include <string>
#include <vector>

namespace Zo {

class AssetType;
class Document;

/// A design: its entities, the root they hang from, and its undo history.
class Asset {
public:
    explicit Asset(AssetType* type);
    Asset(const Asset&) = delete;
    ~Asset();

    AssetType* type() const { return m_type; }
    /// The asset's own id, made when it is and kept in its file: reference keys are made from it.
    const std::string& guid() const { return m_guid; }
    void setGuid(std::string guid) { m_guid = std::move(guid); }
    /// What the user knows the design by: the name of the file it was opened from; empty for a new design.
    const std::wstring& name() const { return m_name; }
    void setName(std::wstring name) { m_name = std::move(name); }
    /// The open document that holds the asset; null while none does.
    Document* document() const;
    Segment* segment() { return &m_segment; }
    UndoHistory& history() { return m_history; }
    EventSource<TransactionObserver>& transactionEvents() { return m_transactionEvents; }

    /// What a file saves: the root and all that it holds through strong references.
    const StrongRef<Entity>& root() const { return m_root; }
    void setRoot(StrongRef<Entity> root) { m_root = std::move(root); }

    /// The version of the asset type at which the content is; older content runs the newer migrators on opening.
    unsigned version() const { return m_version; }
    void version(unsigned version) { m_version = version; }
    /// True while a file of older content is being opened.
    bool isMigrating() const { return m_migrating; }
    void setMigrating(bool migrating) { m_migrating = migrating; }
    /// True while a file is being read into the asset, its hooks and migrators included: opening computes nothing.
    bool isOpening() const { return m_opening; }
    void setOpening(bool opening) { m_opening = opening; }

    /// Entities that an asset migrator of that name is to work on when it runs.
    void queueForMigrator(const std::string& migrator, Entity* entity);
    std::vector<StrongRef<Entity>> takeQueued(const std::string& migrator);

private:
    AssetType* m_type;
    std::string m_guid;
    std::wstring m_name;
    Segment m_segment{this};
    UndoHistory m_history{*this};
    EventSource<TransactionObserver> m_transactionEvents;
    StrongRef<Entity> m_root;
    unsigned m_version = 0;
    bool m_migrating = false;
    bool m_opening = false;
    std::map<std::string, std::vector<StrongRef<Entity>>> m_queued;
};

} // namespace Zo
