// The pages a usage map names, of both kinds, against the number of pages a file holds.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/jet/detail/PageCheck.h"

namespace vek::jet::detail {
namespace {

using Bytes = std::vector<unsigned char>;
// Builds usage maps byte by byte and checks which page number UsageMapPageOutside reports for a
// file of a given length. Maps of the first kind carry their bitmap inline; those of the second
// list map pages, which a reader callback supplies from memory. Page numbers count from zero, so a
// file of n pages holds 0 to n - 1.
constexpr std::size_t kPage = 64;                 // small pages: 480 pages a map page
constexpr unsigned long kStretch = (kPage - 4) * 8;

// Low byte first: 90 becomes 5A 00 00 00.
Bytes U32(unsigned long v) { return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                     static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)}; }

// A map of the first kind: pages from `first`, with the bits of `offsets` set.
Bytes InlineMap(unsigned long first, std::vector<unsigned> offsets) {
    // Layout: kind byte 0, four bytes of first page, eight bytes of bitmap. That covers 64 pages,
    // so offsets must stay below 64.
    Bytes map{0};
    const Bytes start = U32(first);
    map.insert(map.end(), start.begin(), start.end());
    map.resize(5 + 8, 0);
    for (unsigned o : offsets) map[5 + o / 8] |= static_cast<unsigned char>(1u << (o % 8));
    return map;
}

// A map page whose bitmap has the bits of `offsets` set.
Bytes MapPage(std::vector<unsigned long> offsets) {
    Bytes page(kPage, 0);
    page[0] = 0x05;
    // The bitmap starts after four bytes, and offsets must be below kStretch. Offset 10 sets bit 2
    // of byte 5.
    for (unsigned long o : offsets) page[4 + o / 8] |= static_cast<unsigned char>(1u << (o % 8));
    return page;
}

TEST(PageCheck, TheFirstPageAUsageMapNamesPastTheEndIsFound) {
    const std::map<unsigned long, Bytes> map_pages = {{7, MapPage({3, 10})}, {8, MapPage({5})}};
    // False stands for a page that cannot be read; `out` is then left alone.
    const PageReader read = [&](unsigned long page, std::vector<unsigned char>& out) {
        const auto it = map_pages.find(page);
        if (it == map_pages.end()) return false;
        out = it->second;
        return true;
    };
    // Kind byte 1, then four bytes per map page. The position in the list selects the stretch of
    // kStretch pages, and 0 marks a stretch without a map page.
    auto list = [](std::vector<unsigned long> map_page_numbers) {
        Bytes map{1};
        for (unsigned long n : map_page_numbers) {
            const Bytes b = U32(n);
            map.insert(map.end(), b.begin(), b.end());
        }
        return map;
    };
    // Inline, 10 + 63 = 73 fits in 74 pages but not in 73. In the list, page 8 stands third, so
    // its bit 5 names page 2 * 480 + 5 = 965.
    const struct {
        const char* what;
        Bytes map;
        unsigned long pages;
        std::optional<unsigned long> outside;
    } cases[] = {
        {"inline, all inside", InlineMap(10, {0, 5, 63}), 74, std::nullopt},
        {"inline, last page past the end", InlineMap(10, {0, 5, 63}), 73, 73ul},
        {"inline, nothing set", InlineMap(10, {}), 1, std::nullopt},
        {"inline, too short", Bytes{0, 1, 0}, 1, std::nullopt},
        {"map pages, all inside", list({7, 0, 8}), 2 * kStretch + 6, std::nullopt},
        {"map pages, a page of the third stretch past the end", list({7, 0, 8}), 2 * kStretch + 5, 2 * kStretch + 5},
        {"map pages, a map page past the end", list({7, 90}), 50, 90ul},
        {"map pages, a map page that cannot be read", list({7, 9}), 50, 9ul},
        {"an unknown kind", Bytes{2, 0xFF, 0xFF, 0xFF, 0xFF}, 1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsageMapPageOutside(c.map, kPage, c.pages, read), c.outside) << c.what;
}

}  // namespace
}  // namespace vek::jet::detail
