/*
 * Ties an entity to its segment, its observers and the references to it. Construction creates the
 * shared handle and then registers with the segment, if there is one; destruction undoes both.
 * Passive references share the handle, so they can outlive the entity and find null in it.
 */
#include "Platform/Host/DataModel/Entity.h"

#include "Platform/Host/DataModel/EntityObserver.h"
#include "Platform/Host/DataModel/MemberSet.h"
#include "Platform/Host/DataModel/MetaType.h"
#include "Platform/Host/DataModel/Segment.h"

namespace Zo {

Asset* Entity::asset() const {
    return m_segment ? m_segment->asset() : nullptr;
}

namespace {

// The last level of every entity's meta type chain. It is abstract, so `create` gives null.
class EntityRootMetaType final : public EntityMetaType {
public:
    EntityRootMetaType()
        : EntityMetaType("Zo", Entity::s_metaTypeId(), "EntityMetaType", 0, nullptr, EType::Abstract) {}

    StrongRef<Entity> create(Segment*, EntityId) const override { return nullptr; }

protected:
    void initializeMemberSet(const Entity& entity, unsigned, MemberSet* set) const override {
        set->initialize(entity, "Entity");
    }
};

} // namespace

// Stored in designs: the type id of every entity's root level.
const UniqueString* Entity::s_metaTypeId() {
    static const UniqueString* const id = UniqueString::find("6C1B2F0E-4D3A-4E59-9A57-0B8E64F3C2A1");
    return id;
}

EntityMetaType* Entity::s_metaType() {
    static EntityRootMetaType type;
    return &type;
}

Entity::Entity(Segment* segment) : m_segment(segment), m_creating(true) {
    m_handle = std::make_shared<EntityHandle>(EntityHandle{this});
    // The segment chooses the id here, while the other constructor passes in the one read from a
    // file and leaves `m_creating` false. Without a segment the id stays 0.
    if (m_segment)
        m_id = m_segment->add(this);
}

Entity::Entity(Segment* segment, EntityId id) : m_segment(segment), m_id(id) {
    m_handle = std::make_shared<EntityHandle>(EntityHandle{this});
    if (m_segment)
        m_segment->add(this, id);
}

Entity::~Entity() {
    // Cleared first, so that a passive reference already finds nothing while the segment drops the
    // entity.
    m_handle->entity = nullptr;
    if (m_segment)
        m_segment->remove(this);
}

void Entity::subscribe(IEntityObserver* observer) {
    m_observers.subscribe(observer);
}

void Entity::unsubscribe(IEntityObserver* observer) {
    m_observers.unsubscribe(observer);
}

void Entity::onPreDeletion(unsigned transact) {
    // Holds a reference for the whole round, so an observer that releases the last other one does
    // not destroy the entity midway.
    const StrongRef<Entity> self(this);
    m_observers.forEachSite([&](IEntityObserver& observer) { observer.onObservedEntityPreDeletion(self, transact); });
}

Entity* Entity::queryMTInterface(const MetaType* metaType) {
    return metaType == s_metaType() ? this : nullptr;
}

// Falls back to the current version when none was recorded: for a type at version 5, a level
// recorded at 2 gives 2, and an unrecorded one gives 5.
unsigned Entity::migratingVersion(const MetaType* metaType) const {
    const auto found = m_migratingVersions.find(metaType);
    return found == m_migratingVersions.end() ? metaType->version() : found->second;
}

void Entity::migratingVersion(const MetaType* metaType, unsigned version) {
    m_migratingVersions[metaType] = version;
}

} // namespace Zo
