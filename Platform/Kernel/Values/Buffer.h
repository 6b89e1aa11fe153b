/// A vector for large outputs that are written in parallel once made: growing it leaves new elements uninitialised,
/// rather than zeroing them on one thread first.
#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace oru {

template <class T>
class DefaultInitAllocator : public std::allocator<T> {
public:
    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };

    DefaultInitAllocator() = default;
    template <class U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

    /// Without arguments, an element is default-initialised: for numbers, left as the memory was.
    template <class U, class... Args>
    void construct(U* element, Args&&... args) {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(element)) U;
        else
            ::new (static_cast<void*>(element)) U(std::forward<Args>(args)...);
    }
};

template <class T>
using Buffer = std::vector<T, DefaultInitAllocator<T>>;

} // namespace oru
