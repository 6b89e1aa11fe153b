#pragma once

#include <atomic>
#include <compare>
#include <concepts>
#include <cstddef>
#include <utility>

namespace Zo {

/// The base of objects that `StrongRef` owns. A new object has no owner, so its constructor must not make one.
class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
    virtual ~RefCounted() = default;

    /// False while the object is being made, before its first strong reference.
    bool isOwned() const { return m_owners.load(std::memory_order_relaxed) > 0; }

private:
    friend class StrongRefBase;
    mutable std::atomic<int> m_owners = 0;
};

/// The counting half of `StrongRef`. Being untyped, it lets a class hold references to types it has only declared.
class StrongRefBase {
public:
    bool isNull() const { return !m_target; }
    bool isNotNull() const { return m_target; }
    explicit operator bool() const { return m_target; }
    void reset() { *this = StrongRefBase(); }

protected:
    StrongRefBase() = default;
    explicit StrongRefBase(RefCounted* target) : m_target(target) {
        if (m_target)
            m_target->m_owners.fetch_add(1, std::memory_order_relaxed);
    }
    StrongRefBase(const StrongRefBase& other) : StrongRefBase(other.m_target) {}
    StrongRefBase(StrongRefBase&& other) noexcept : m_target(std::exchange(other.m_target, nullptr)) {}
    StrongRefBase& operator=(const StrongRefBase& other) {
        StrongRefBase copy(other);
        std::swap(m_target, copy.m_target);
        return *this;
    }
    StrongRefBase& operator=(StrongRefBase&& other) noexcept {
        StrongRefBase moved(std::move(other));
        std::swap(m_target, moved.m_target);
        return *this;
    }
    ~StrongRefBase() {
        if (m_target)
            release();
    }

    RefCounted* m_target = nullptr;

private:
    void release();
};

/// An owning reference. The count lives in the object, so a plain pointer can always become one again.
template <class T>
class StrongRef : public StrongRefBase {
public:
    StrongRef() = default;
    StrongRef(std::nullptr_t) {}
    StrongRef(T* target) : StrongRefBase(const_cast<std::remove_const_t<T>*>(target)) {}
    template <class U>
    requires std::convertible_to<U*, T*> StrongRef(const StrongRef<U>& other) : StrongRef(other.get()) {}

    T* get() const { return static_cast<T*>(m_target); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    friend bool operator==(const StrongRef& a, const StrongRef& b) { return a.m_target == b.m_target; }
    friend auto operator<=>(const StrongRef& a, const StrongRef& b) {
        return std::compare_three_way()(a.m_target, b.m_target);
    }
};

/// What a `make` function returns: the first owner of a new object.
template <class T>
using StrongRefCreator = StrongRef<T>;

} // namespace Zo
