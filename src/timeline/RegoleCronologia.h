// The chronology window's rules that need no window: the text of a row, the year a typed
// text asks for, and the reading of the events table by list position and by year.
//
// List position k is the k-th event in the order of the events' numbers (Contatore), so a
// number missing from the table (start-up deletes one doubled event) hides no event.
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

inline constexpr const char* kFileCronologia = "0_Cronol.mdb";
inline constexpr const char* kTabellaCronologia = "Cronologia";
inline constexpr const char* kIndiceContatore = "Contatore";
inline constexpr const char* kIndiceAnno = "Anno";

// "<year>: <text>", each CR LF of the text as one blank; nothing trimmed.
std::string TestoRigaCronologia(std::int32_t anno, std::string_view testo);

// The year the search box asks for: the number at the start of the text (as the old
// runtime read numbers: blanks skipped, "&H" and "&O" forms, no number is 0), made
// positive, rounded to the nearest whole number (halves to the even neighbour), negated
// for a year before Christ. Nothing for a value beyond 32 bits.
std::optional<std::int32_t> AnnoDaCercare(std::string_view testo, bool avanti_cristo);

// Opens the events table of `db` as a table-type recordset on the number index, after
// making sure it has both indexes and the three fields the window reads (the layer's
// VbError otherwise, once, here).
std::unique_ptr<jet::Recordset> ApriTabellaCronologia(jet::Database& db);

struct EventoCronologia {
    std::int32_t posizione = 0;  // 1-based, in the order of the numbers
    std::int32_t anno = 0;
    std::string testo;
    bool operator==(const EventoCronologia&) const = default;
};

// Up to `numero` events from list position `primo` on, stopping at the end of the table;
// none when `primo` lies outside the table. The recordset's index is the number index.
std::vector<EventoCronologia> EventiDallaPosizione(jet::Recordset& rs, std::int32_t primo, std::int32_t numero);

// The list position of the first event, in the order of the numbers, of the latest year
// that is not after `anno`; nothing when every event is later. The recordset's index is
// the number index again on return, whatever happened.
std::optional<std::int32_t> PosizioneDellAnno(jet::Recordset& rs, std::int32_t anno);

}  // namespace vek
