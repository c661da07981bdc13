// The places of the geographic atlas (ElementiGeografici): one row for each area that links
// to an article ("<link text> [<map title>]") and one for each map (its title), texts kept
// unique without regard to case. The disc's table is used when it has rows; otherwise the
// places live in a companion database the program owns, beside the other copies made from
// the discs' files and named after the atlas database's path, size and time, so it is
// built once and built again only when "AGeo.mdb" changes. The disc's file is only read.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace vek::jet {
class Database;
}

namespace vek {

inline constexpr const char* kSqlElementiGeografici = "Select * from  ElementiGeografici order by Descrizione";

// Adds to `destinazione`'s ElementiGeografici the places read from `sorgente`'s
// LinkSuImmagini and Immagini; a text already there is not added again. An article area
// whose map is missing or whose text has no value, or is empty or blank, gives no row and a
// log line.
void RiempiElementiGeografici(jet::Database& sorgente, jet::Database& destinazione);

// The companion of the atlas database at `percorso_atlante`; empty when that file cannot
// be read.
std::filesystem::path PercorsoCompagnoLuoghi(const std::filesystem::path& percorso_atlante);

// Opens the companion read-only, building it from `sorgente` (the atlas database, opened
// from `percorso_atlante`) first when it does not exist, and dropping the companions of
// older versions of that file. VbError when it cannot be written or opened.
std::unique_ptr<jet::Database> ApriCompagnoLuoghi(jet::Database& sorgente, const std::filesystem::path& percorso_atlante);

}  // namespace vek
