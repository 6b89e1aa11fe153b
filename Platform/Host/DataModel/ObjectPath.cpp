/*
 * Edits a path in place and keeps the client type and qualifier tied to the leaf they describe:
 * both are dropped whenever the leaf changes.
 */
#include "Platform/Host/DataModel/ObjectPath.h"

#include <algorithm>

namespace Zo {

ObjectPath::ObjectPath(std::initializer_list<Entity*> stack) : m_stack(stack.begin(), stack.end()) {}

void ObjectPath::push(Entity* entity) {
    m_stack.emplace_back(entity);
    m_clientType = 0;
    m_qualifier.reset();
}

bool ObjectPath::pop_to(const Entity* entity) {
    if (!entity) {
        *this = ObjectPath();
        return true;
    }
    const auto found = std::ranges::find(m_stack, entity, &PassiveRef<Entity>::get);
    if (found == m_stack.end())
        return false;
    // Popping to the entity that is already the leaf keeps its client type and qualifier.
    if (found + 1 != m_stack.end()) {
        m_stack.erase(found + 1, m_stack.end());
        m_clientType = 0;
        m_qualifier.reset();
    }
    return true;
}

} // namespace Zo
