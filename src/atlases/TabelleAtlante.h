// The object atlases' tables in "0_VEK2002.mdb" as the page window reads them: the queries
// of an atlas's pages (in tree order and by title), of its linked objects and of its page
// toolbar, each taking the atlas prefix as its one bound value, and the look-up of a page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"

namespace vek {

// The pages of the atlas with their catalogue titles, in tree order ("Livello").
extern const char* const kSqlStrutturaPerLivello;
// The same with the normalised titles, in their order.
extern const char* const kSqlStrutturaPerTitolo;
// The objects linked to the atlas's pages, by page code.
extern const char* const kSqlOggettiCollegati;
// The atlas's page-toolbar row.
extern const char* const kSqlStrutturaAtlante;

// Opens `sql` on `db` as a dynaset with `prefisso` bound to its one placeholder.
std::unique_ptr<jet::Recordset> ApriTabellaAtlante(jet::Database& db, const char* sql, const std::string& prefisso);

// Moves `rs` to the first row whose "Codice" is `codice` (four digits). False, and the
// recordset on no row, when there is none.
bool TrovaPagina(jet::Recordset& rs, const std::string& codice);

// A field of the current row as text; a missing field or Null gives "".
std::string CampoTesto(const jet::Recordset& rs, const std::string& nome);

}  // namespace vek
