#pragma once

#include "Platform/Host/Base/StrongRef.h"
#include "Platform/Host/DataModel/Entity.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Zo {

class DataModelCallback;

/// Names a persisted class: its add-in, type id (a GUID), schema version and base.
class MetaType {
public:
    static constexpr unsigned kCoreAddIn = 4;

    MetaType(std::string addInIdentifier, const UniqueString* identifier, std::string name, unsigned version,
             const UniqueString* baseIdentifier);
    MetaType(const MetaType&) = delete;
    virtual ~MetaType() = default;

    const std::string& addInIdentifier() const { return m_addInIdentifier; }
    const UniqueString* identifier() const { return m_identifier; }
    const std::string& name() const { return m_name; }
    unsigned version() const { return m_version; }
    const UniqueString* baseIdentifier() const { return m_baseIdentifier; }
    unsigned& flags() { return m_flags; }

private:
    std::string m_addInIdentifier;
    const UniqueString* m_identifier;
    std::string m_name;
    unsigned m_version;
    const UniqueString* m_baseIdentifier;
    unsigned m_flags = 0;
};

/// The meta type of an entity class. It makes instances when a file is read, and holds the class's member sets,
/// one for each schema version, each built once from the class's table on first use.
class EntityMetaType : public MetaType {
public:
    enum class EType { Abstract = 1, Concrete = 2 };
    static constexpr unsigned kNewest = 0xFFFFFFFF;

    /// Registers itself with the meta-type manager for as long as it lives.
    EntityMetaType(std::string addInIdentifier, const UniqueString* identifier, std::string name, unsigned version,
                   const UniqueString* baseIdentifier, EType kind);
    ~EntityMetaType() override;

    EType kind() const { return m_kind; }
    /// A new instance for a file being read; null for an abstract class.
    virtual StrongRef<Entity> create(Segment* segment, EntityId id) const = 0;

    /// The member set of `version` (`kNewest` for the current one), built from `entity` if it is not yet.
    /// Versions newer than the class's have no member set.
    MemberSet* memberSet(const Entity& entity, unsigned version = kNewest);
    /// The same for an entity being read at an older version.
    MemberSet* migratingMemberSetIfNeeded(const Entity& entity, unsigned version) { return memberSet(entity, version); }

    /// The meta type of the base class, or null at the root.
    EntityMetaType* baseMetaType() const;

    void dataModelCallback(DataModelCallback* callback) { m_callback = callback; }
    DataModelCallback* dataModelCallback() const { return m_callback; }

protected:
    /// Names the member set after the class and registers the members of `version`.
    virtual void initializeMemberSet(const Entity& entity, unsigned version, MemberSet* set) const = 0;

private:
    EType m_kind;
    DataModelCallback* m_callback = nullptr;
    std::mutex m_mutex;
    std::map<unsigned, std::unique_ptr<MemberSet>> m_memberSets;
};

/// Finds meta types by type id.
class MetaTypeMgr {
public:
    static MetaTypeMgr* get();

    EntityMetaType* metaType(const UniqueString* identifier) const;
    /// Every meta type that lives, by type id.
    const std::map<const UniqueString*, EntityMetaType*>& metaTypes() const { return m_metaTypes; }

private:
    friend class EntityMetaType;
    std::map<const UniqueString*, EntityMetaType*> m_metaTypes;
};

/// The meta types of an entity's class and its bases, root first.
std::vector<EntityMetaType*> metaTypeChain(const Entity& entity);

} // namespace Zo
