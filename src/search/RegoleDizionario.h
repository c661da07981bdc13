// The dictionary window's rules that need no window: the tables of the two dictionaries,
// the search key of a typed text, the word a double click on an entry looks up, the entry
// a key lands on in the word index, and the entries a window of the list shows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

namespace jet {
class Database;
class Recordset;
}  // namespace jet

inline constexpr const char* kFileDizionario = "0_Dizion.mdb";
inline constexpr const char* kTabellaDizionarioItaliano = "Tabella_Dizionario_Italiano";
inline constexpr const char* kTabellaSinonimiContrari = "Tabella_Sinonimi_Contrari";
// The index on the entry number (Contatore), and the word index, whose keys are headwords
// in their normalised form and whose order the entry numbers follow.
inline constexpr const char* kIndicePrimario = "PrimaryKey";
inline constexpr const char* kIndiceParole = "Parole";

// The table of the synonyms and antonyms, or of the Italian dictionary.
const char* TabellaDizionario(bool sinonimi);

// The key a typed text is searched with: without leading and trailing spaces, then
// normalised as titles are (accents folded, punctuation dropped, lower case).
std::string ChiaveRicercaDizionario(std::string_view testo);

// The word a double click looks up: a leading "(" goes, then a leading apostrophe (so
// "('x" and "(x" and "'x" all give "x", while "'(x" gives "(x").
std::string ParolaDaCercare(std::string_view parola);

// Opens a dictionary table of `db` as a table-type recordset on the primary index, after
// making sure it has the two indexes and the three fields the window reads: a table of
// another shape fails here, once, rather than at every row or key (the layer's VbError).
std::unique_ptr<jet::Recordset> ApriTabellaDizionario(jet::Database& db, bool sinonimi);

// The number (Contatore) of the first entry whose key is at or after `chiave` in the word
// index of `rs`, a table-type recordset on a dictionary table; nothing when the key sorts
// after every entry. The recordset's index is the primary one again on return, whatever
// happened, because the list asks for rows by entry number at once.
std::optional<std::int32_t> ContatoreDellaChiave(jet::Recordset& rs, const std::string& chiave);

struct VoceDizionario {
    std::int32_t contatore = 0;
    std::string voce;
    std::string corpo;  // lines separated by carriage returns
    bool operator==(const VoceDizionario&) const = default;
};

// Up to `numero` entries from entry number `primo` on, in the order of the primary index,
// stopping at the end of the table; none when no entry has the number `primo`. The
// entries are numbered from `primo`, as the list numbers its rows.
std::vector<VoceDizionario> VociDaContatore(jet::Recordset& rs, std::int32_t primo, std::int32_t numero);

}  // namespace vek
