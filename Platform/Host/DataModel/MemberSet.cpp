/*
 * Maps the persisted names of a class to byte offsets within its entities. `initialize` must run
 * first, since `addNewMember` measures each address from the prototype stored there.
 */
#include "Platform/Host/DataModel/MemberSet.h"

#include "Platform/Host/Base/Alert.h"
#include "Platform/Host/DataModel/Entity.h"

#include <algorithm>

namespace Zo {

void MemberSet::initialize(const Entity& prototype, std::string name) {
    m_prototype = &prototype;
    m_name = std::move(name);
}

void MemberSet::addNewMember(std::string name, const void* address, const MemberMetaType* type) {
    const auto offset = static_cast<const char*>(address) - reinterpret_cast<const char*>(m_prototype);
    if (!m_prototype || find(name) || offset < 0) {
        bugAlertInternal("unique member of the entity", "Zo::MemberSet::addNewMember");
        return;
    }
    // A field 24 bytes past the prototype's `Entity` part gets offset 24, whatever the address of
    // the entity.
    m_members.push_back({std::move(name), offset, type});
}

const Member* MemberSet::find(const std::string& name) const {
    const auto found = std::ranges::find(m_members, name, &Member::name);
    // The pointer leads into the vector, so a later `addNewMember` may invalidate it.
    return found == m_members.end() ? nullptr : &*found;
}

} // namespace Zo
