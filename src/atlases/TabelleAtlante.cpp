// The object atlases' queries and look-ups.
#include "atlases/TabelleAtlante.h"

#include <cctype>

namespace vek {

namespace {

// Field names match without regard to case, as the database's do.
bool StessoNome(const std::string& a, const std::string& b) {
    // The loop indexes both strings by the length of a, so unequal lengths must be turned away
    // first.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char above
        // 127 may be; hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The inner join drops a page that has no catalogue row with the same code and prefix. Only Titolo
// is taken from the catalogue table, so the rows carry a single Codice, the one TrovaPagina
// searches by.
const char* const kSqlStrutturaPerLivello =
    "SELECT OGGE_TabellaPivot.Titolo, ATLA_StrutturaPagina.* "
    " FROM OGGE_TabellaPivot INNER JOIN ATLA_StrutturaPagina ON (OGGE_TabellaPivot.Codice = "
    "ATLA_StrutturaPagina.Codice) AND (OGGE_TabellaPivot.Prefisso = ATLA_StrutturaPagina.Prefisso) "
    " WHERE OGGE_TabellaPivot.Prefisso = ? "
    " ORDER BY ATLA_StrutturaPagina.Livello; ";

const char* const kSqlStrutturaPerTitolo =
    "SELECT OGGE_TabellaPivot.Titolo,OGGE_TabellaPivot.TitoloNormalizzato, ATLA_StrutturaPagina.* "
    " FROM OGGE_TabellaPivot INNER JOIN ATLA_StrutturaPagina ON (OGGE_TabellaPivot.Codice = "
    "ATLA_StrutturaPagina.Codice) AND (OGGE_TabellaPivot.Prefisso = ATLA_StrutturaPagina.Prefisso) "
    " WHERE OGGE_TabellaPivot.Prefisso = ? "
    " ORDER BY OGGE_TabellaPivot.TitoloNormalizzato; ";

// The prefix is matched against PrefissoAtlante here, where the other queries use Prefisso.
const char* const kSqlOggettiCollegati =
    "SELECT * FROM ATLA_OggettiCollegati "
    " WHERE ATLA_OggettiCollegati.PrefissoAtlante = ? "
    " ORDER BY CodiceAtlante;";

const char* const kSqlStrutturaAtlante =
    "SELECT * FROM ATLA_StrutturaAtlante "
    " WHERE Prefisso = ?;";

std::unique_ptr<jet::Recordset> ApriTabellaAtlante(jet::Database& db, const char* sql, const std::string& prefisso) {
    // The prefix travels as a bound value, so a quote in it cannot change the statement. Exactly
    // one value is passed, so sql must hold exactly one placeholder.
    return db.OpenRecordset(sql, {jet::Value(prefisso)}, jet::RecordsetType::Dynaset);
}

bool TrovaPagina(jet::Recordset& rs, const std::string& codice) {
    rs.FindFirst("Codice = ?", {jet::Value(codice)});
    // NoMatch speaks of the search just made, so it is read before anything else moves the
    // recordset.
    return !rs.NoMatch();
}

std::string CampoTesto(const jet::Recordset& rs, const std::string& nome) {
    if (nome.empty()) return {};
    // Going through the fields by number lets an absent name end in "" without asking the
    // recordset for it. If two fields share a name, the first one answers.
    for (int i = 0; i < rs.FieldCount(); ++i) {
        if (StessoNome(rs.FieldName(i), nome)) {
            return rs.GetField(i).AsString();
        }
    }
    return {};
}

}  // namespace vek
