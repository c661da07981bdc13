// The sort of Array.sort and Array.sortOn. A movie's comparator may answer anything (the
// shuffle idiom answers at random), so the sort must not rely on a consistent order as
// std::sort and std::stable_sort do: this merge sort only ever indexes within its two
// buffers, asks the comparator at most n log n times, and keeps equal elements in order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace vek::player::detail {

// Sorts `items` so that `after(a, b)` (a belongs after b) holds for no neighbours the
// comparator was asked about; `after` may throw, leaving `items` a permutation of itself.
template <typename T, typename After>
void SwfMergeSort(std::vector<T>& items, After after) {
    const std::size_t n = items.size();
    if (n < 2) return;
    std::vector<T> from = items, to(n);
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::size_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi) to[out++] = after(from[a], from[b]) ? from[b++] : from[a++];
            while (a < mid) to[out++] = from[a++];
            while (b < hi) to[out++] = from[b++];
        }
        std::swap(from, to);
    }
    items = std::move(from);
}

}  // namespace vek::player::detail
