// Real Jet files (Jet 3 and Jet 4) are read once through libmdb into an SQLite cache
// under $XDG_CACHE_HOME/vek2002/, keyed by the source's path, size and time.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/jet/detail/BoundedChild.h"

namespace vek::jet::detail {

// The path of the up-to-date SQLite copy of the Jet file at `source`, importing it first
// when needed. Never writes the source. Raises 3049 when libmdb cannot read it whole;
// nothing is then left in the cache.
std::string CachedImport(const std::string& source);

// Imports `source` into a new SQLite file at `target` (which must not exist), in this
// process. Any failure raises 3049 after a log line saying what was found; a table
// holding fewer rows than its definition states, a page named by the catalogue or a
// table's usage map that lies beyond the end of the file, or an unreadable table or
// catalogue, is such a failure. More rows than stated (Jet keeps the count lazily) is a
// log line only. On failure `target` may be left half-written.
void ImportJetFile(const std::string& source, const std::string& target);

// The same import in a child process bounded by ImportLimits() for the source's size:
// libmdb may loop or allocate without end on a damaged file. What libmdb prints goes
// into the import log, a run of one line once with its count. A child that fails, dies
// or overruns raises 3049 with a log line, and `target` is removed.
void ImportJetFileInChild(const std::string& source, const std::string& target);

// The child's bounds, chosen so the largest database of a disc imports well within them:
// memory grows with the file from a floor that holds SQLite's cache and the buffers of
// the widest table Jet allows (255 columns), up to a ceiling; a warning repeated this
// often in a row means a loop.
inline constexpr std::chrono::milliseconds kImportWallTime{std::chrono::seconds(90)};
inline constexpr std::size_t kImportMemoryFloor = std::size_t{128} << 20;
inline constexpr std::size_t kImportMemoryPerFileByte = 8;
inline constexpr std::size_t kImportMemory = std::size_t{768} << 20;
inline constexpr std::size_t kImportRepeatedLines = 500;
ChildBounds ImportLimits(std::uintmax_t file_size);
// For tests: `bounds` for every file, until ClearImportLimits.
void SetImportLimits(const ChildBounds& bounds);
void ClearImportLimits();

}  // namespace vek::jet::detail
