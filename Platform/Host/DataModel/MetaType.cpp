/*
 * Keeps one shared registry of entity meta types by type id, and builds their member sets on
 * demand. A type enters itself on construction and leaves on destruction, so the registry holds
 * plain pointers and owns none. Base classes are kept as ids and looked up when asked for, so base
 * and derived types may register in either order.
 */
#include "Platform/Host/DataModel/MetaType.h"

#include "Platform/Host/Base/AddInMgr.h"
#include "Platform/Host/DataModel/MemberSet.h"

namespace Zo {

MetaType::MetaType(std::string addInIdentifier, const UniqueString* identifier, std::string name, unsigned version,
                   const UniqueString* baseIdentifier)
    : m_addInIdentifier(std::move(addInIdentifier)), m_identifier(identifier), m_name(std::move(name)),
      m_version(version), m_baseIdentifier(baseIdentifier) {}

EntityMetaType::EntityMetaType(std::string addInIdentifier, const UniqueString* identifier, std::string name,
                               unsigned version, const UniqueString* baseIdentifier, EType kind)
    : MetaType(std::move(addInIdentifier), identifier, std::move(name), version, baseIdentifier), m_kind(kind) {
    // A later type with the same id replaces the earlier one.
    MetaTypeMgr::get()->m_metaTypes[identifier] = this;
}

EntityMetaType::~EntityMetaType() {
    auto& types = MetaTypeMgr::get()->m_metaTypes;
    // The comparison keeps a replaced type from removing its successor's entry.
    if (const auto found = types.find(identifier()); found != types.end() && found->second == this)
        types.erase(found);
}

// Entities may be made on several threads; each set is built once, and readers of a built one wait only for
// the short lookup.
MemberSet* EntityMetaType::memberSet(const Entity& entity, unsigned version) {
    // Resolved before the range check, which would otherwise refuse `kNewest` as too new. With a
    // class at version 3, asking for 2 builds that older set and asking for 4 gives null.
    if (version == kNewest)
        version = this->version();
    if (version > this->version())
        return nullptr;
    // Held while the set is built, and not recursive: `initializeMemberSet` must not ask the same
    // meta type for a member set.
    const std::lock_guard lock(m_mutex);
    std::unique_ptr<MemberSet>& set = m_memberSets[version];
    if (!set) {
        set = std::make_unique<MemberSet>();
        // The flag is set with the first member set, not at construction, so `flags()` lacks it
        // until then.
        if (const AddIn* record = AddInMgr::get()->addIn(addInIdentifier()); record && record->isCoreAddIn())
            flags() |= kCoreAddIn;
        initializeMemberSet(entity, version, set.get());
    }
    return set.get();
}

EntityMetaType* EntityMetaType::baseMetaType() const {
    return baseIdentifier() ? MetaTypeMgr::get()->metaType(baseIdentifier()) : nullptr;
}

MetaTypeMgr* MetaTypeMgr::get() {
    // Never destroyed: the meta types of add-ins are static objects that may be destroyed after it.
    static auto* manager = new MetaTypeMgr;
    return manager;
}

EntityMetaType* MetaTypeMgr::metaType(const UniqueString* identifier) const {
    // Ids are compared by address, not by text, so a lookup needs the same `UniqueString` object
    // that the type registered with.
    const auto found = m_metaTypes.find(identifier);
    return found == m_metaTypes.end() ? nullptr : found->second;
}

std::vector<EntityMetaType*> metaTypeChain(const Entity& entity) {
    std::vector<EntityMetaType*> chain;
    // Walks from the entity's class to its bases, putting each in front of the last:
    // `ManagedGroupEntity` goes in first, then `ManagedEntity` ahead of it. The walk ends at a
    // type without a base id, or whose base is not registered.
    for (EntityMetaType* type = entity.metaType(); type; type = type->baseMetaType())
        chain.insert(chain.begin(), type);
    return chain;
}

} // namespace Zo
