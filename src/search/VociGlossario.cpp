// The glossary entries of a theme: their query and the contents of their rows.
#include "search/VociGlossario.h"

#include "shell/ModAmbienti.h"

namespace vek {

namespace {
// Mid(testo, inizio, 2) for 1-based `inizio`.
std::string DueCaratteri(const std::string& testo, std::size_t inizio) {
    // substr throws when the start lies beyond the end: an empty key with inizio 3 would ask for
    // position 2 of a string of length 0.
    if (testo.size() < inizio) return {};
    return testo.substr(inizio - 1, 2);
}
}  // namespace

InterrogazioneVociGlossario SqlVociDelTema(const std::string& chiave) {
    // Key "0102" gives "01" and "02"; key "01" gives "01" and an empty c2, and the level-2
    // condition is then left out.
    const std::string c1 = DueCaratteri(chiave, 1);
    const std::string c2 = DueCaratteri(chiave, 3);
    InterrogazioneVociGlossario q;
    // An entry with several tags under the theme joins to several rows, which DISTINCT folds into
    // one. The second join keeps only tags whose three levels all match a row of
    // OGGE_TemiPerGlossario.
    q.sql =
        " SELECT DISTINCT OGGE_Glossario.Prefisso, OGGE_Glossario.Codice, OGGE_Glossario.Titolo, "
        "OGGE_Glossario.TitoloNormalizzato, OGGE_Glossario.PresenzaCD, OGGE_Glossario.CounterCD9"
        " FROM (OGGE_Glossario INNER JOIN OGGE_Temi ON (OGGE_Glossario.Codice = OGGE_Temi.Codice) AND "
        "(OGGE_Glossario.Prefisso = OGGE_Temi.Prefisso)) INNER JOIN OGGE_TemiPerGlossario ON (OGGE_Temi.Livello3 = "
        "OGGE_TemiPerGlossario.Livello3) AND (OGGE_Temi.Livello2 = OGGE_TemiPerGlossario.Livello2) AND "
        "(OGGE_Temi.Livello1 = OGGE_TemiPerGlossario.Livello1) "
        " WHERE (((OGGE_Glossario.CounterCD9) Is Not Null)) AND "
        "  ( ((OGGE_Temi.Livello1)=?) ";
    q.parametri.emplace_back(c1);
    if (!c2.empty()) {
        q.sql += " AND ((OGGE_Temi.Livello2)=?) ";
        q.parametri.emplace_back(c2);
    }
    // The parenthesis closes the one opened before the Livello1 test, so it is needed with or
    // without level 2.
    q.sql += ") ORDER BY OGGE_Glossario.TitoloNormalizzato;";
    return q;
}

bool IsVoceSulDisco(const std::string& presenza, std::int32_t disco) {
    const std::string cifra = std::to_string(disco);
    const auto at = presenza.find(cifra);
    // The position found is 0-based: for disc 3, "1030" has the digit at 2 and 2 + 1 = 3 matches,
    // while "31" has it at 0 and does not.
    return at != std::string::npos && static_cast<std::int32_t>(at) + 1 == disco;
}

std::int32_t StatoRigaVoce(std::int32_t n, std::int32_t corrente, const std::string& presenza, std::int32_t disco) {
    if (n == corrente) return 2;
    return IsVoceSulDisco(presenza, disco) ? 0 : 3;
}

std::string TestoRigaVoce(const std::string& prefisso, const std::string& titolo) {
    if (prefisso.empty() || prefisso[0] != 'A') return titolo;
    return titolo + " - " + AMBIENTE_DescrizioneAmbiente(AMBIENTE_AmbienteDaPrefisso(prefisso));
}

}  // namespace vek
