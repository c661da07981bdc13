// A small catalogue of our own for the index tests: OGGE_TabellaPivot with its counter
// indexes and ATLA_StrutturaPagina, in a temporary database. The objects are listed in
// title order; each gets its ordinal on disc 9 and, when on disc 3, on disc 3.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "common/TextHelpers.h"
#include "platform/jet/Database.h"

namespace vek::test {

struct OggettoProva {
    std::string prefisso;
    std::string codice;
    std::string titolo;
    std::string presenza;
};

// The catalogue's two tables, as the program reads them: the objects with a counter index
// per disc, and the atlas pages.
inline void CreaTabelleCatalogo(jet::Database& db) {
    jet::TableDef pivot{"OGGE_TabellaPivot",
                        {{"Prefisso", jet::DataType::Text, 10},
                         {"Codice", jet::DataType::Text, 20},
                         {"Titolo", jet::DataType::Text, 255},
                         {"TitoloNormalizzato", jet::DataType::Text, 255},
                         {"PresenzaCD", jet::DataType::Text, 9}},
                        {{"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, true, true},
                         {"TitoloNormalizzato", {{"TitoloNormalizzato"}}, false, false}}};
    for (int n = 1; n <= 9; ++n) {
        const std::string nome = "CounterCD" + std::to_string(n);
        pivot.fields.push_back({nome, jet::DataType::Long});
        pivot.indexes.push_back({nome, {{nome}}, false, false});
    }
    db.CreateTable(pivot);
    db.CreateTable({"ATLA_StrutturaPagina",
                    {{"Prefisso", jet::DataType::Text, 10},
                     {"Codice", jet::DataType::Text, 20},
                     {"Livello", jet::DataType::Text, 20}},
                    {{"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, true, true},
                     {"Livello", {{"Prefisso"}, {"Livello"}}, false, false}}});
}

inline std::unique_ptr<jet::Database> CreaCatalogoProva(const TempDir& cartella, const std::vector<OggettoProva>& oggetti,
                                                        const std::vector<std::vector<std::string>>& pagine = {}) {
    auto db = jet::Database::Create((cartella / "catalogo.mdb").string(), "");
    CreaTabelleCatalogo(*db);
    db->BeginTrans();
    std::int32_t sul_3 = 0;
    std::int32_t sul_9 = 0;
    for (const OggettoProva& o : oggetti) {
        const bool su_3 = o.presenza.size() >= 3 && o.presenza[2] == '3';
        const bool su_9 = o.presenza.size() >= 9 && o.presenza[8] == '9';
        db->Execute(
            "INSERT INTO OGGE_TabellaPivot (Prefisso, Codice, Titolo, TitoloNormalizzato, PresenzaCD, CounterCD3, "
            "CounterCD9) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {jet::Value::Text(o.prefisso), jet::Value::Text(o.codice), jet::Value::Text(o.titolo),
             jet::Value::Text(FUNCVB_Normalize(o.titolo)), jet::Value::Text(o.presenza),
             su_3 ? jet::Value::Long(++sul_3) : jet::Value::Null(), su_9 ? jet::Value::Long(++sul_9) : jet::Value::Long(0)});
    }
    for (const auto& p : pagine) {
        db->Execute("INSERT INTO ATLA_StrutturaPagina (Prefisso, Codice, Livello) VALUES (?, ?, ?)",
                    {jet::Value::Text(p[0]), jet::Value::Text(p[1]), jet::Value::Text(p[2])});
    }
    db->CommitTrans();
    return db;
}

}  // namespace vek::test
