#pragma once

#include "Platform/Host/DataModel/PassiveRef.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Zo {

/// The way from a root to an object of a design, for example root component, occurrence, body; a qualifier
/// may name a part of the leaf (a face of a body, a face group of a mesh). It does not own what it names.
class ObjectPath {
public:
    ObjectPath() = default;
    ObjectPath(std::initializer_list<Entity*> stack);

    const std::vector<PassiveRef<Entity>>& stack() const { return m_stack; }
    bool empty() const { return m_stack.empty(); }
    std::size_t size() const { return m_stack.size(); }
    /// Null for an empty path, and for an entity that no longer exists.
    Entity* leaf() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
    Entity* root() const { return m_stack.empty() ? nullptr : m_stack.front().get(); }

    /// A new leaf, which has no client type or qualifier yet.
    void push(Entity* entity);
    /// Cuts the path back so that `entity` is its leaf; false, and the path unchanged, when it is not on it.
    /// A null entity empties the path.
    bool pop_to(const Entity* entity);

    /// What kind of object the host shows the leaf as; the owner of the leaf's class names the values.
    std::uint32_t leafClientType() const { return m_clientType; }
    void setLeafClientType(std::uint32_t type) { m_clientType = type; }
    /// Which part of the leaf the path names, if any.
    std::uint64_t leafQualifier() const { return m_qualifier.value_or(0); }
    void setLeafQualifier(std::optional<std::uint64_t> qualifier) { m_qualifier = qualifier; }
    /// True when the path names a part of its leaf, which it could drop to name the leaf itself.
    bool isQualifiedAndPoppable() const { return m_qualifier.has_value() && !empty(); }

    /// The object nearest the leaf that is a `T`, or null.
    template <class T>
    T* nearest() const {
        for (auto entry = m_stack.rbegin(); entry != m_stack.rend(); ++entry)
            if (T* found = dynamic_cast<T*>(entry->get()))
                return found;
        return nullptr;
    }

    /// The same objects, whatever the client type and qualifier.
    bool compareOnlyStack(const ObjectPath& other) const { return m_stack == other.m_stack; }
    bool operator==(const ObjectPath& other) const = default;

private:
    std::vector<PassiveRef<Entity>> m_stack;
    std::uint32_t m_clientType = 0;
    std::optional<std::uint64_t> m_qualifier;
};

} // namespace Zo
