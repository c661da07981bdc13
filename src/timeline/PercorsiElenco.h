// The thematic paths a disc holds: the catalogue rows of prefix "PERC" whose code ends in
// "000000000" and whose disc string carries that disc, in code order, and the row of the
// list a requested path code picks. Plain functions over the jet layer, so the paths
// window's list can be checked without a window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vek {

namespace jet {
class Database;
class Recordset;
}  // namespace jet

// One listed path: its catalogue code (15 characters) and its title.
struct VocePercorso {
    std::string codice;
    std::string titolo;
    bool operator==(const VocePercorso&) const = default;
};

// A requested code as the window keeps it: a leading "PERC" (exact case) is dropped, any
// other text is kept as it stands.
std::string CodicePercorsoSenzaPrefisso(const std::string& codice);

// The disc-string pattern of the paths a disc lists: nine "?" with the disc's own digit at
// its place for discs 1 to 7; discs 8 and 9 (and anything else) list every path.
std::string ModelloPresenzaPercorsi(std::int32_t numero_cd);

// The list query; its one parameter is the pattern above.
const std::string& QueryPercorsi();

// Opens the list query for that disc as a dynaset.
std::unique_ptr<jet::Recordset> ApriQueryPercorsi(jet::Database& db, std::int32_t numero_cd);

// The rows of an open list query, from its current record to its end.
std::vector<VocePercorso> LeggiVociPercorsi(jet::Recordset& rs);

// The row (from 1) whose code is `codice` exactly; nothing when no row has it.
std::optional<std::int32_t> RigaDelPercorso(const std::vector<VocePercorso>& voci, const std::string& codice);

// The row the first fill selects: the one of `codice`, else row 1.
std::int32_t RigaDaSelezionare(const std::vector<VocePercorso>& voci, const std::string& codice);

}  // namespace vek
