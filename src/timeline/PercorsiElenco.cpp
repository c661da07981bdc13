// The paths' list: the query, its rows and the row a code picks.
#include "timeline/PercorsiElenco.h"

#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Value.h"

namespace vek {

namespace {
// Reads the list of paths for one disc and finds the row for a requested code. The disc number
// becomes a wildcard pattern, the pattern becomes the query's parameter, and the rows are copied
// into a vector, so the row lookups need no open recordset.
constexpr const char* kPrefissoPercorsi = "PERC";
}  // namespace

std::string CodicePercorsoSenzaPrefisso(const std::string& codice) {
    // Searching backwards from position 0 can match only at the very start; the 4 is the prefix's
    // length and must change with it.
    if (codice.rfind(kPrefissoPercorsi, 0) == 0) return codice.substr(4);
    return codice;
}

std::string ModelloPresenzaPercorsi(std::int32_t numero_cd) {
    std::string modello(9, '?');
    if (numero_cd >= 1 && numero_cd < 8) modello[static_cast<std::size_t>(numero_cd - 1)] = static_cast<char>('0' + numero_cd);
    return modello;
}

const std::string& QueryPercorsi() {
    static const std::string kQuery =
        "SELECT * FROM OGGE_TabellaPivot Where Prefisso = 'PERC' AND Codice Like('*000000000') "
        "AND PresenzaCD Like ? order by Codice;";
    return kQuery;
}

std::unique_ptr<jet::Recordset> ApriQueryPercorsi(jet::Database& db, std::int32_t numero_cd) {
    return db.OpenRecordset(QueryPercorsi(), {jet::Value::Text(ModelloPresenzaPercorsi(numero_cd))});
}

std::vector<VocePercorso> LeggiVociPercorsi(jet::Recordset& rs) {
    std::vector<VocePercorso> voci;
    // Reading leaves the recordset at its end, so a second call without repositioning returns an
    // empty list.
    while (!rs.Eof()) {
        voci.push_back({rs["Codice"].AsString(), rs["Titolo"].AsString()});
        rs.MoveNext();
    }
    return voci;
}

std::optional<std::int32_t> RigaDelPercorso(const std::vector<VocePercorso>& voci, const std::string& codice) {
    for (std::size_t i = 0; i < voci.size(); ++i) {
        if (voci[i].codice == codice) return static_cast<std::int32_t>(i + 1);
    }
    return std::nullopt;
}

std::int32_t RigaDaSelezionare(const std::vector<VocePercorso>& voci, const std::string& codice) {
    // An empty list also yields 1, so a caller must check that there are rows before selecting.
    return RigaDelPercorso(voci, codice).value_or(1);
}

}  // namespace vek
