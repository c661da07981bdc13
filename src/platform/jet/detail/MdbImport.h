// Real Jet files (Jet 3 and Jet 4) are read once through libmdb into an SQLite cache
// under $XDG_CACHE_HOME/vek2002/, keyed by the source's path, size and time.
#pragma once

#include <string>

namespace vek::jet::detail {

// The path of the up-to-date SQLite copy of the Jet file at `source`, importing it first
// when needed. Never writes the source. Raises 3049 when libmdb cannot read it.
std::string CachedImport(const std::string& source);

// Imports `source` into a new SQLite file at `target` (which must not exist).
void ImportJetFile(const std::string& source, const std::string& target);

}  // namespace vek::jet::detail
