// Corrections written into the installation's databases at every start: fixed rows of the
// chronology, the atlases, the catalogue, the timelines and the media libraries. Each
// correction looks at the stored record first and writes only where it differs, so a
// corrected database is left untouched. Each group of corrections is written in one
// transaction: an end half-way leaves the group either whole or not begun.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/jet/Recordset.h"
#include "platform/jet/Value.h"

namespace vek {

// The list procedures: True when they wrote something. The caller opens the recordset
// and sets its index ("CodiceConPrefisso", "Id", "CodiceUnivoco") first.
bool ModificaRecordMediMediatecaSeDevi(jet::Recordset& rs, std::string_view prefisso, std::string_view codice,
                                       std::string_view campo, std::string_view valore);
bool ModificaRecordOggeTabellaPivotSeDevi(jet::Recordset& rs, std::string_view prefisso, std::string_view codice,
                                          std::string_view campo, std::string_view valore);
bool ModificaRecordMediatecheSeDevi(jet::Recordset& rs, std::int32_t id, std::string_view campo,
                                    std::string_view valore);
bool AggiungiRecordAtlaOggettiCollegatiSeDevi(jet::Recordset& collegati, jet::Recordset& pagine,
                                              std::string_view prefisso_atlante, std::string_view codice_pagina,
                                              std::string_view prefisso_oggetto, std::string_view codice_oggetto,
                                              bool mostra_didascalia);
// Adds the item with its own Id (so it is found again at the next start) and the nine
// values of the fields after Id, in table order.
bool InserisciRecordMediatecheSeDevi(jet::Recordset& rs, std::int32_t id, const std::array<jet::Value, 9>& valori);

// Runs every correction on gDatabaseSuHD (and "0_Cronol.mdb"). Failures go to the failure
// protocol under "ApplicaPatchDellUltimoMinutoAlDatabase".
void ApplicaPatchDellUltimoMinutoAlDatabase();

}  // namespace vek
