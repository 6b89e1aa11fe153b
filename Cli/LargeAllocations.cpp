// The program's allocation of large blocks. A mesh of millions of triangles passes from layer to layer through
// buffers of tens of megabytes, and the first touch of each 4 KiB page of a fresh buffer costs the system more than
// writing the page: a third of the time between the extraction and the written file went to it. A block of some
// megabytes is therefore aligned to 2 MiB and offered the system's large pages, so that it is touched in 2 MiB steps.
// Only this program chooses so: an add-in leaves allocation to the application that loads it.
//
// The sanitizers bring allocators of their own, which these would bypass.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SANITIZED 1
#endif
#endif

#ifndef SANITIZED

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;
constexpr std::size_t kLarge = 2 * kLargePage;

void* allocate(std::size_t size) {
    if (size < kLarge)
        return std::malloc(size == 0 ? 1 : size);
    void* block = nullptr;
    if (::posix_memalign(&block, kLargePage, size) != 0)
        return nullptr;
    // Only advice: where the system has no large page at hand, it gives small ones.
    ::madvise(block, size, MADV_HUGEPAGE);
    return block;
}

} // namespace

void* operator new(std::size_t size) {
    for (;;) {
        if (void* block = allocate(size))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete[](void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

#endif
