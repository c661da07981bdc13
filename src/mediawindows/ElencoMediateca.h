// The items of a media library as the libraries window lists them: the query that reads
// them, the text each row carries, the titles ("MCDP" adds the painter's catalogue
// title), the media codes the embedded media window walks and the row to open on.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vek {

namespace jet {
class Database;
class Recordset;
}  // namespace jet
namespace lists {
class ListaZEL2001;
}

// The library's items in the order of their normalised titles; the prefix is bound.
inline constexpr const char* kSqlMediateca =
    "Select * From Mediateche Where PrefissoAmbiente = ? Order by TitoloNormalizzato";

// Parts of the row data text, split at ",".
inline constexpr int kParteCodiceMedia = 1;
inline constexpr int kParteCodiceAutore = 3;
inline constexpr int kParteCodiceOpera = 5;
inline constexpr int kPartiRigaMediateca = 7;

// One row of the table `Mediateche`, Null fields read as empty.
struct RigaMediateca {
    std::string id;
    std::string titolo;
    // PrefissoMedia, CodiceMedia, PrefissoAutore, CodiceAutore, PrefissoOpera, CodiceOpera.
    std::array<std::string, 6> campi;
};

// The six fields, each followed by "," (so the text ends with ",").
std::string DatiRigaMediateca(const RigaMediateca& riga);
// The row data split at ","; always seven parts (missing ones empty).
std::array<std::string, kPartiRigaMediateca> CampiRigaMediateca(const std::string& dati);

// One row of the list.
struct VoceMediateca {
    std::string testo;
    std::string id;
    // 1 + the position of the row's code among the media codes; 0 for a row without one.
    std::int32_t numero = 0;
    std::string dati;
};

struct ElencoMediateca {
    std::vector<VoceMediateca> voci;
    // The rows' non-empty media codes in list order; one empty code when there are none.
    std::vector<std::string> codici{std::string()};
    // The list row (from 1) whose Id is the one asked for; -1 when none.
    std::int32_t riga_da_selezionare = -1;
};

// The painter's catalogue title of (prefix, code), or nothing when the catalogue lacks it.
using TitoloAutore = std::function<std::optional<std::string>(const std::string& prefisso, const std::string& codice)>;

// Builds the list from the rows as the query gives them. Only "MCDP" asks for authors.
ElencoMediateca CostruisciElencoMediateca(const std::vector<RigaMediateca>& righe, const std::string& prefisso,
                                          const std::string& id_da_selezionare, const TitoloAutore& titolo_autore);

// Reads the library `prefisso` from the main database, the authors from the catalogue
// table recordset (index "CodiceConPrefisso"; may be null: no author titles).
ElencoMediateca LeggiElencoMediateca(jet::Database& db, jet::Recordset* catalogo, const std::string& prefisso,
                                     const std::string& id_da_selezionare);

// Appends the rows to a list (state 0, no icon, the Id as disc string).
void AggiungiVociMediateca(lists::ListaZEL2001& lista, const ElencoMediateca& elenco);

}  // namespace vek
