// Jet's text order and LIKE, shared by the SQLite functions the layer registers, the
// in-memory sort of recordsets and the tests.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace vek::jet::detail {

// Case ignored; accented letters just after their base letter (a < à < b) and equal
// only to themselves. Returns <0, 0 or >0.
int JetCompare(std::string_view a, std::string_view b);

// Names (of tables, queries, fields, indexes) as the text order sees them alike: every
// letter of ASCII, Latin-1 and Latin Extended-A in its small form, accents kept, so
// "UMSÄTZE" and "Umsätze" give one key and "Umsatze" another.
std::string FoldName(std::string_view name);
bool SameName(std::string_view a, std::string_view b);

// One letter's capital and small forms within ASCII, Latin-1 and Latin Extended-A;
// anything else comes back as it is.
char32_t UpperLetter(char32_t c);
char32_t LowerLetter(char32_t c);

// Jet LIKE: "*" any run, "?" one character, "#" one digit, "[a-z]", "[!xy]"; case ignored.
bool JetLike(std::string_view pattern, std::string_view text);

// Registers the collation "JET", the function like() with Jet's wildcards, jet_cat()
// for "&" and Jet's expression functions. Every connection the layer opens calls it first.
void RegisterJetFunctions(sqlite3* db);

}  // namespace vek::jet::detail
