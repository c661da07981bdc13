// Large blocks mapped on their own.
#include "platform/player/detail/MappedMemory.h"

#include <sys/mman.h>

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

void GiveMemory(void* at, std::size_t bytes) noexcept {
    if (!at) return;
    if (bytes < kMappedFrom) {
        ::operator delete(at);
        return;
    }
    ::munmap(at, bytes);
    g_mapped.fetch_sub(bytes, std::memory_order_relaxed);
}

std::size_t MappedBytes() { return g_mapped.load(std::memory_order_relaxed); }

void SetMappingObserver(void (*observer)(std::size_t)) { g_observer.store(observer, std::memory_order_relaxed); }

}  // namespace vek::player::detail
