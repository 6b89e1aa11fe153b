#pragma once

#include "Platform/Host/DataModel/Entity.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace Zo {

class Asset;

/// The part of an asset that its entities live in: it gives them ids and knows at which schema versions
/// the file it was read from stored each meta type.
class Segment {
public:
    explicit Segment(Asset* asset) : m_asset(asset) {}
    Segment(const Segment&) = delete;
    /// Entities that outlive it belong to no segment from then on.
    ~Segment();

    Asset* asset() const { return m_asset; }
    /// An asset has one segment, so its id is always 1; reference keys include it.
    std::uint32_t id() const { return 1; }
    /// A transient segment holds scratch entities, which are never migrated.
    bool isTransient() const { return m_transient; }
    bool isStandalone() const { return false; }
    void setTransient(bool transient) { m_transient = transient; }

    /// The version at which the file stored the meta type; its current one for a meta type not read from a file.
    unsigned persistedMetaTypeVersion(const MetaType* metaType) const;
    void persistedMetaTypeVersion(const MetaType* metaType, unsigned version) { m_persisted[metaType] = version; }

    Entity* entity(EntityId id) const;
    /// The live entities by id.
    const std::map<EntityId, Entity*>& entities() const { return m_entities; }
    EntityId nextEntityId() const { return m_nextId; }
    /// Ids below `next` are never given again, whether or not their entities still exist.
    void reserveEntityIds(EntityId next) { m_nextId = std::max(m_nextId, next); }

private:
    friend class Entity;
    EntityId add(Entity* entity);
    void add(Entity* entity, EntityId id);
    void remove(Entity* entity);

    Asset* m_asset;
    bool m_transient = false;
    EntityId m_nextId = 1;
    std::map<EntityId, Entity*> m_entities;
    std::map<const MetaType*, unsigned> m_persisted;
};

} // namespace Zo
