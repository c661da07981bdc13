// The glossary entries of a theme as plain data: the query of a theme key with its bound
// values, and what a row of the entry list shows for one entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/jet/Value.h"

namespace vek {

struct InterrogazioneVociGlossario {
    std::string sql;
    std::vector<jet::Value> parametri;  // fill the `?` of `sql` in order
};

// The entries of the theme named by `chiave` (characters 1-2 the level-1 code, 3-4 the
// level-2 code, absent for a level-1 key), once each, in the order of their normalised
// titles. A level-1 theme lists every entry tagged with any glossary theme beneath it; a
// level-2 theme those tagged with it or one of its level-3 themes. Entries whose CounterCD9
// is Null are left out. The codes are bound, never written into the text.
InterrogazioneVociGlossario SqlVociDelTema(const std::string& chiave);

// The criterion of the incremental search on the entries: its `?` takes the search key.
inline constexpr const char* kCriterioRicercaVoce = "TitoloNormalizzato >= ?";

// Whether an entry is on disc `disco`: the first occurrence of the disc's digit in
// `presenza` stands at the position equal to that number.
bool IsVoceSulDisco(const std::string& presenza, std::int32_t disco);

// The state of the row of record `n`: 2 for the current record, whatever the discs;
// otherwise 0 for an entry on the current disc and 3 for one that is not.
std::int32_t StatoRigaVoce(std::int32_t n, std::int32_t corrente, const std::string& presenza, std::int32_t disco);

// The text of an entry's row: its title, and for a prefix beginning with "A" the title,
// " - " and the name of the environment of that prefix.
std::string TestoRigaVoce(const std::string& prefisso, const std::string& titolo);

}  // namespace vek
