// Jet's text order and LIKE, shared by the SQLite functions the layer registers, the
// in-memory sort of recordsets and the tests.
#pragma once

#include <string_view>

struct sqlite3;

namespace vek::jet::detail {

// Case ignored; accented letters just after their base letter (a < à < b) and equal
// only to themselves. Returns <0, 0 or >0.
int JetCompare(std::string_view a, std::string_view b);

// Jet LIKE: "*" any run, "?" one character, "#" one digit, "[a-z]", "[!xy]"; case ignored.
bool JetLike(std::string_view pattern, std::string_view text);

// Registers the collation "JET", the function like() with Jet's wildcards and
// jet_cat() for "&". Every connection the layer opens calls it first.
void RegisterJetFunctions(sqlite3* db);

}  // namespace vek::jet::detail
