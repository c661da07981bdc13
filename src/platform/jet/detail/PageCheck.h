// A Jet file names its pages in two places before any row is read: the catalogue (each
// table's definition page, each object's property pages) and each table's usage map (the
// pages the table owns). A file cut short still names the pages it lost, and libmdb
// follows such names into long loops, so the import checks them first.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace vek::jet::detail {

// Reads page `page` whole into `out`; false when it cannot.
using PageReader = std::function<bool(unsigned long page, std::vector<unsigned char>& out)>;

// The first page named by the usage map `map` (the bytes of a table's usage-map row) that
// lies at or past page `pages`, or nothing when every page it names lies inside. A map of
// the second kind names map pages, each read through `read`; a map page that cannot be
// read counts as lying outside. A map of an unknown kind names nothing.
std::optional<unsigned long> UsageMapPageOutside(std::span<const unsigned char> map, std::size_t page_size,
                                                 unsigned long pages, const PageReader& read);

}  // namespace vek::jet::detail
