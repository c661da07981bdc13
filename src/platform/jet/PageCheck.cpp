// Usage maps, read the way Jet writes them: kind 0 holds a first page and a bitmap of the
// pages after it; kind 1 holds a list of map pages, each a bitmap of its own stretch.
#include "platform/jet/detail/PageCheck.h"

#include <cstdint>

namespace vek::jet::detail {
namespace {

std::uint32_t U32(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The number of the last bit set in `bits`, counting from the first byte's lowest bit.
std::optional<std::size_t> LastBitSet(std::span<const unsigned char> bits) {
    for (std::size_t i = bits.size(); i-- > 0;) {
        if (bits[i] == 0) continue;
        for (int b = 7; b >= 0; --b)
            if (bits[i] & (1u << b)) return i * 8 + static_cast<std::size_t>(b);
    }
    return std::nullopt;
}

}  // namespace

std::optional<unsigned long> UsageMapPageOutside(std::span<const unsigned char> map, std::size_t page_size,
                                                 unsigned long pages, const PageReader& read) {
    if (map.empty()) return std::nullopt;
    if (map[0] == 0) {
        if (map.size() < 5) return std::nullopt;
        const auto last = LastBitSet(map.subspan(5));
        if (!last) return std::nullopt;
        const unsigned long page = U32(map, 1) + static_cast<unsigned long>(*last);
        return page >= pages ? std::optional(page) : std::nullopt;
    }
    if (map[0] != 1 || page_size <= 4) return std::nullopt;
    const unsigned long stretch = static_cast<unsigned long>(page_size - 4) * 8;
    std::vector<unsigned char> bitmap;
    for (std::size_t entry = 0; 1 + entry * 4 + 4 <= map.size(); ++entry) {
        const unsigned long map_page = U32(map, 1 + entry * 4);
        if (map_page == 0) continue;
        if (map_page >= pages || !read(map_page, bitmap) || bitmap.size() < page_size) return map_page;
        const auto last = LastBitSet(std::span<const unsigned char>(bitmap).subspan(4, page_size - 4));
        if (!last) continue;
        const unsigned long page = static_cast<unsigned long>(entry) * stretch + static_cast<unsigned long>(*last);
        if (page >= pages) return page;
    }
    return std::nullopt;
}

}  // namespace vek::jet::detail
