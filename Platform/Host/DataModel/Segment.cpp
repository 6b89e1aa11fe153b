/*
 * Keeps the table of an asset's live entities by id, hands out new ids and answers at which schema
 * version a meta type was stored. The table holds plain pointers and does not keep entities alive.
 */
#include "Platform/Host/DataModel/Segment.h"

#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/MetaType.h"

#include <algorithm>

namespace Zo {

Segment::~Segment() {
    for (const auto& [id, entity] : m_entities)
        entity->m_segment = nullptr;
}

unsigned Segment::persistedMetaTypeVersion(const MetaType* metaType) const {
    const auto found = m_persisted.find(metaType);
    return found == m_persisted.end() ? metaType->version() : found->second;
}

Entity* Segment::entity(EntityId id) const {
    const auto found = m_entities.find(id);
    return found == m_entities.end() ? nullptr : found->second;
}

EntityId Segment::add(Entity* entity) {
    const EntityId id = m_nextId++;
    m_entities[id] = entity;
    return id;
}

void Segment::add(Entity* entity, EntityId id) {
    // Readers check ids before they make entities: two entities of one id would make references ambiguous.
    if (!m_entities.emplace(id, entity).second)
        bugAlertInternal("unique entity id", "Zo::Segment::add");
    // Keeps new ids above those read: after an entity with id 7, the next new one gets at least 8.
    m_nextId = std::max(m_nextId, id + 1);
}

void Segment::remove(Entity* entity) {
    // The pointer is compared too, so an entity that never got into the table cannot remove
    // another one with the same id.
    if (const auto found = m_entities.find(entity->id()); found != m_entities.end() && found->second == entity)
        m_entities.erase(found);
    // The history keys its states by address, which a later entity could reuse.
    if (m_asset)
        m_asset->history().forget(entity);
}

} // namespace Zo
