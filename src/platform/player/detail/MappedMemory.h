// Memory for the large blocks a medium's reading threads make (a file's bytes, a body
// unpacked, a picture's pixels): from a size on, each is mapped on its own, so that it
// goes back to the system the moment it is freed, whichever thread frees it, rather than
// staying with the allocator of the thread that made it (every thread has its own, and
// the program keeps large blocks in them for the pictures it shows: Bitmap.cpp). Small
// blocks come from the heap.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <vector>

namespace vek::player::detail {

// From this size on a block is mapped on its own.
inline constexpr std::size_t kMappedFrom = 256u << 10;

// `bytes` set aside, none filled (a mapped block reads as zeros); raises std::bad_alloc
// when it cannot.
void* TakeMemory(std::size_t bytes);
// Gives back a block TakeMemory made of `bytes`.
void GiveMemory(void* at, std::size_t bytes) noexcept;
// Room for `most` bytes, of which the first `usable` are set aside (none filled) and the
// rest only kept free, so that the block may grow in place (UseMoreMemory) without moving:
// mapped on its own from kMappedFrom on, else from the heap whole. Raises std::bad_alloc
// when it cannot.
void* ReserveMemory(std::size_t most, std::size_t usable);
// Makes the first `usable` bytes of a block ReserveMemory made usable, `before` of them
// being so already; `usable` is at most the block's room. Raises std::bad_alloc when it
// cannot.
void UseMoreMemory(void* at, std::size_t most, std::size_t before, std::size_t usable);
// Gives back a block ReserveMemory made, `usable` of its bytes usable.
void GiveReservedMemory(void* at, std::size_t most, std::size_t usable) noexcept;
// The bytes of the blocks mapped now (usable ones only), whichever thread made them.
std::size_t MappedBytes();
// Tests: called with the size, on the thread that asks, before each block mapped on its own
// (null: nothing).
void SetMappingObserver(void (*observer)(std::size_t bytes));

// An allocator whose large blocks are mapped on their own.
template <class T>
struct MappedAllocator {
    using value_type = T;
    MappedAllocator() = default;
    template <class U>
    MappedAllocator(const MappedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(TakeMemory(n * sizeof(T)));
    }
    void deallocate(T* at, std::size_t n) noexcept { GiveMemory(at, n * sizeof(T)); }
    template <class U>
    bool operator==(const MappedAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using MappedVector = std::vector<T, MappedAllocator<T>>;

}  // namespace vek::player::detail
