/*
 * Draws marks from one atomic count, the first being 1; relaxed order is enough because only
 * uniqueness matters.
 */
#include "platform/grid/SizesMark.h"

#include <atomic>

namespace vek::grid {

std::uint64_t SizesMark::Next() {
    static std::atomic<std::uint64_t> count{0};
    return count.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace vek::grid
