// What the object atlas's page toolbar and media panel read from the atlas tables: the
// atlas's toolbar row and the media linked to a page. Failures of the database layer come
// back as VbError for the caller's failure protocol.
#pragma once

#include <string>
#include <vector>

#include "atlases/ToolbarAtlante.h"

namespace vek::jet {
class Database;
class Recordset;
}  // namespace vek::jet

namespace vek {

// A row's fields by name, as text: a field the row lacks, or a Null, reads "". The
// recordset must outlive the answer, and the answer reads the row current when called.
CampoRiga CampiDelRecordset(const jet::Recordset& rs);

// The buttons of the atlas's first toolbar row ("ATLA_StrutturaAtlante"); none when the
// atlas has no row.
std::vector<PulsanteAtlante> LeggiPulsantiAtlante(jet::Database& db, const std::string& prefisso_atlante);

// The page's media from the atlas's linked objects, sorted by page code: from the first row
// of the page on, while the rows are the page's, their codes and prefixes in order.
ElencoMediaPagina LeggiMediaPagina(jet::Recordset& oggetti_collegati, const std::string& codice_pagina);

}  // namespace vek
