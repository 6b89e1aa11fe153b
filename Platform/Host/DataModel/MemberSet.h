#pragma once

#include "Platform/Host/DataModel/MemberMetaType.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Zo {

class Entity;

/// One persisted member: a name, where it lies in an entity, and its type.
struct Member {
    std::string name;
    std::ptrdiff_t offset = 0;
    const MemberMetaType* type = nullptr;

    void* in(Entity& entity) const { return reinterpret_cast<char*>(&entity) + offset; }
    const void* in(const Entity& entity) const { return reinterpret_cast<const char*>(&entity) + offset; }
};

/// The persisted members of one level of a class hierarchy at one schema version, by name.
///
/// Built once from a live entity: a member is registered by its address in that entity, and found in any other
/// entity of the class at the same offset from the entity's `Zo::Entity` part.
class MemberSet {
public:
    bool initialized() const { return m_prototype; }
    void initialize(const Entity& prototype, std::string name);

    /// Registers a member of the entity given to `initialize`. A second member of one name is a programming fault.
    void addNewMember(std::string name, const void* address, const MemberMetaType* type);

    const std::string& name() const { return m_name; }
    const std::vector<Member>& members() const { return m_members; }
    const Member* find(const std::string& name) const;

private:
    const Entity* m_prototype = nullptr;
    std::string m_name;
    std::vector<Member> m_members;
};

} // namespace Zo
