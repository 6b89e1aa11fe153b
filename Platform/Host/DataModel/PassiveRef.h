#pragma once

#include "Platform/Host/DataModel/Entity.h"

#include <functional>
#include <memory>

namespace Zo {

/// A reference that does not own: it reads as null once its entity is destroyed.
template <class T>
class PassiveRef {
public:
    PassiveRef() = default;
    PassiveRef(std::nullptr_t) {}
    PassiveRef(T* entity) : m_handle(entity ? entity->handle() : nullptr) {}
    PassiveRef(const StrongRef<T>& entity) : PassiveRef(entity.get()) {}
    template <class U>
    requires std::convertible_to<U*, T*> PassiveRef(const PassiveRef<U>& other) : PassiveRef(other.get()) {}

    T* get() const { return m_handle ? static_cast<T*>(m_handle->entity) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get(); }
    bool isNull() const { return !get(); }
    bool isNotNull() const { return get(); }
    void reset() { m_handle.reset(); }
    StrongRef<T> strong() const { return get(); }

    friend bool operator==(const PassiveRef& a, const PassiveRef& b) { return a.get() == b.get(); }
    /// By the entity's handle, which every reference to it shares: an order for maps that holds after it is gone.
    friend bool operator<(const PassiveRef& a, const PassiveRef& b) {
        return std::less<>()(a.m_handle.get(), b.m_handle.get());
    }

private:
    std::shared_ptr<EntityHandle> m_handle;
};

} // namespace Zo
