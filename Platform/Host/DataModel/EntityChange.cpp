/*
 * Scopes that pair an undo history's begin with its commit or abort. A change scope commits when
 * it ends, while a transaction aborts unless `commit` was called first. Both are meant to live on
 * the stack, where reverse destruction keeps the calls nested.
 */
#include "Platform/Host/DataModel/EntityChange.h"

#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetEvent.h"

namespace Zo {

// An entity outside any design (a prototype, a scratch object) has nothing to record.
EntityChange::EntityChange(Entity* entity, unsigned types, unsigned transact, std::shared_ptr<DataChange> details) {
    Asset* asset = entity && entity->segment() ? entity->segment()->asset() : nullptr;
    if (!asset)
        return;
    entity->onPreChange();
    m_history = &asset->history();
    m_history->begin(transact);
    m_history->touch(*entity, transact, types, std::move(details));
}

EntityChange::~EntityChange() {
    if (m_history)
        m_history->commit();
}

void Entity::postCreation(unsigned transact) {
    const EntityChange change(this, DataChange::eStructureChange, transact);
    onPostCreation();
}

Transaction::Transaction(UndoHistory& history, unsigned flags) : m_history(&history) {
    m_history->begin(flags);
}

Transaction::~Transaction() {
    if (m_history)
        m_history->abort();
}

// Clearing the pointer before the call makes a second commit do nothing and keeps the destructor
// from aborting what was committed.
void Transaction::commit() {
    if (m_history)
        std::exchange(m_history, nullptr)->commit();
}

AssetEventSource* AssetEventSource::get() {
    static AssetEventSource source;
    return &source;
}

} // namespace Zo
