// Replaces the global operator new and delete of the soak test to count the bytes in use. Not
// built under AddressSanitizer, which brings its own.

#include "allocation_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// A function-local static is ready whenever the first allocation comes, even one from another
// file's static initializer.
std::atomic<std::size_t>& liveBytes() {
    static std::atomic<std::size_t> bytes{0};
    return bytes;
}

}  // namespace

std::size_t allocatedBytes() {
    return liveBytes().load();
}

void* operator new(std::size_t size) {
    // malloc(0) may return null, which the check below would take for exhausted memory.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    // Counts the usable size, not the requested one, because a plain delete gets only the pointer
    // and must subtract the same figure.
    liveBytes() += malloc_usable_size(block);
    return block;
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
// Goes through the throwing form, so the block is counted once and bad_alloc becomes null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* block) noexcept {
    if (block != nullptr) {
        // Must come before free, after which the block's size can't be asked.
        liveBytes() -= malloc_usable_size(block);
        std::free(block);
    }
}
void operator delete[](void* block) noexcept {
    ::operator delete(block);
}
// Ignores the size passed in: it is the requested one, which may be less than what was added.
void operator delete(void* block, std::size_t) noexcept {
    ::operator delete(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    ::operator delete(block);
}
// Runs when a constructor throws inside new (std::nothrow).
void operator delete(void* block, const std::nothrow_t&) noexcept {
    ::operator delete(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    ::operator delete(block);
}
