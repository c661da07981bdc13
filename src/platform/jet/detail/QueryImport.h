// Saved select queries of a Jet file become SQLite views during the import.
#pragma once

#include <functional>
#include <string>

// After the standard headers: glib, which it includes, needs them first under C++.
#include <mdbtools.h>

namespace vek::jet::detail {

class Connection;

// Rebuilds every saved select query of `mdb` as a view in `out`; what cannot be
// rebuilt is skipped with a line to `log`.
void ImportQueries(MdbHandle* mdb, Connection& out, const std::function<void(const std::string&)>& log);

}  // namespace vek::jet::detail
