#pragma once

#include "Platform/Host/Base/Event.h"
#include "Platform/Host/Base/Object.h"
#include "Platform/Host/Base/StrongRef.h"
#include "Platform/Host/DataModel/DataChange.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Zo {

class DataChange;
class EntityMetaType;
class IEntityObserver;
class MemberSet;
class MetaType;
class Segment;
class Asset;

using EntityId = unsigned long long;

/// What a passive reference holds: it outlives the entity, and then points to nothing.
struct EntityHandle {
    class Entity* entity = nullptr;
};

/// An object of a design. Its persisted members are described by the member sets of its meta types, one for
/// each level of its class hierarchy; classes declare them through `Zo::Persisted`.
class Entity : public Implements<Entity, Object>, public RefCounted {
public:
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    ~Entity() override;

    static const UniqueString* s_metaTypeId();
    static EntityMetaType* s_metaType();
    /// The meta type of the most derived class.
    virtual EntityMetaType* onMetaType() const { return s_metaType(); }
    EntityMetaType* metaType() const { return onMetaType(); }
    /// This object when `metaType` is one of its class's, else null.
    virtual Entity* queryMTInterface(const MetaType* metaType);

    /// Null for a prototype, and once the asset of the segment is gone.
    Segment* segment() const { return m_segment; }
    /// The design that the entity's segment belongs to; null when it has no segment.
    Asset* asset() const;
    EntityId id() const { return m_id; }
    /// True for an entity that was made, not read from a file.
    bool isCreating() const { return m_creating; }

    /// The schema version at which the members of one level were read; the current one unless migrating.
    unsigned migratingVersion(const MetaType* metaType) const;
    void migratingVersion(const MetaType* metaType, unsigned version);
    bool isMigrating() const { return m_migrating; }
    void markMigrating() { m_migrating = true; }

    /// Runs once an entity read from an older file has all its members. Each level raises its version.
    virtual void onPostMigrate() { m_migrating = false; }

    const std::shared_ptr<EntityHandle>& handle() const { return m_handle; }

    /// Entity observers are told of this entity's changes until they unsubscribe or end.
    void subscribe(IEntityObserver* observer);
    void unsubscribe(IEntityObserver* observer);

    /// Announces an entity that was made and has its first owner: `onPostCreation` runs inside a change scope of
    /// kind `transact`, so that what it does joins the transaction around it.
    void postCreation(unsigned transact = DataChange::eRecorded);

    /// Runs as a change scope on the entity opens.
    virtual void onPreChange() {}
    /// Runs once per transaction, undo or redo that changed the entity, before its observers are told; what it
    /// changes joins the transaction. The bits are those of `IEntityObserver::onObservedEntityPostChange`.
    virtual void onPostChange(unsigned /*transact*/, unsigned /*types*/, DataChange* /*details*/) {}

    /// Runs as the entity is deleted from its design, before it leaves its owner; tells the observers. Overrides
    /// call it last.
    virtual void onPreDeletion(unsigned transact);

    /// An entity that a file is being read into; meta types make them. Its members are read after.
    Entity(Segment* segment, EntityId id);

protected:
    /// What a new entity does once it is announced, such as joining its parent's list.
    virtual void onPostCreation() {}

    /// A new entity, with the next id of the segment. Without a segment it belongs to no design.
    explicit Entity(Segment* segment);

private:
    friend class Segment;
    friend class UndoHistory;
    Segment* m_segment = nullptr;
    EntityId m_id = 0;
    bool m_creating = false;
    bool m_migrating = false;
    std::map<const MetaType*, unsigned> m_migratingVersions;
    std::shared_ptr<EntityHandle> m_handle;
    EventSource<IEntityObserver> m_observers;
};

} // namespace Zo
