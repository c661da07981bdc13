// Large blocks mapped on their own.
#include "platform/player/detail/MappedMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>

namespace vek::player::detail {

namespace {
std::atomic<std::size_t> g_mapped{0};
std::atomic<void (*)(std::size_t)> g_observer{nullptr};
}  // namespace

void* TakeMemory(std::size_t bytes) {
    if (bytes < kMappedFrom) return ::operator new(bytes == 0 ? 1 : bytes);
    if (auto* observer = g_observer.load(std::memory_order_relaxed)) observer(bytes);
    // Anonymous pages cost nothing until written, and unmapping returns them at once.
    void* at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) throw std::bad_alloc();
    g_mapped.fetch_add(bytes, std::memory_order_relaxed);
    return at;
}

namespace {

// `bytes` rounded up to whole pages.
std::size_t WholePages(std::size_t bytes) {
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

}  // namespace

void* ReserveMemory(std::size_t most, std::size_t usable) {
    if (most < kMappedFrom) return ::operator new(most == 0 ? 1 : most);
    if (usable >= kMappedFrom) {
        if (auto* observer = g_observer.load(std::memory_order_relaxed)) observer(usable);
    }
    // Kept free: no page, no commitment, until made usable.
    void* at = ::mmap(nullptr, most, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (at == MAP_FAILED) throw std::bad_alloc();
    if (usable > 0 && ::mprotect(at, WholePages(usable), PROT_READ | PROT_WRITE) != 0) {
        ::munmap(at, most);
        throw std::bad_alloc();
    }
    g_mapped.fetch_add(usable, std::memory_order_relaxed);
    return at;
}

void UseMoreMemory(void* at, std::size_t most, std::size_t before, std::size_t usable) {
    if (most < kMappedFrom || usable <= before) return;
    if (::mprotect(at, WholePages(usable), PROT_READ | PROT_WRITE) != 0) throw std::bad_alloc();
    g_mapped.fetch_add(usable - before, std::memory_order_relaxed);
}

void GiveReservedMemory(void* at, std::size_t most, std::size_t usable) noexcept {
    if (!at) return;
    if (most < kMappedFrom) {
        ::operator delete(at);
        return;
    }
    ::munmap(at, most);
    g_mapped.fetch_sub(usable, std::memory_order_relaxed);
}

// A block TakeMemory made is one whose room is all usable.
void GiveMemory(void* at, std::size_t bytes) noexcept { GiveReservedMemory(at, bytes, bytes); }

std::size_t MappedBytes() { return g_mapped.load(std::memory_order_relaxed); }

void SetMappingObserver(void (*observer)(std::size_t)) { g_observer.store(observer, std::memory_order_relaxed); }

}  // namespace vek::player::detail
