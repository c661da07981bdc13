// The expression functions of Jet SQL (CCur, IIf, Nz, Left, DateAdd...), registered on
// every connection under names of their own (jet_ccur, jet_left...) so they never clash
// with SQLite's keywords and built-ins; the translator writes those names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace vek::jet::detail {

// The SQLite name of the Jet function `jet_name` (any case), or nothing when Jet SQL has
// no such function here.
std::optional<std::string> SqlNameOfJetFunction(std::string_view jet_name);

// The old runtime's rules hold: halves round to the even neighbour (CInt, CLng, CCur to
// four decimals); Null in gives Null out, except IIf (a Null condition is false) and Nz;
// dates are days since 1899-12-30, the time as the fraction counting forward from
// midnight. Format knows only the patterns of zeros ("0000"). A failure (overflow, a
// text that is no number, a pattern it does not know) fails the statement with the
// runtime's message. A call with the wrong number of arguments fails to prepare.
void RegisterVbFunctions(sqlite3* db);

}  // namespace vek::jet::detail
