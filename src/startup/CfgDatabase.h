// Opening the program's databases by bare file name (found through the file locator,
// password from the settings), and what start-up keeps open for the whole run: the main
// database with its four resident tables and the current disc's article index.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/jet/Database.h"

namespace vek {

// The shared objects are never destroyed at exit (the databases' own bookkeeping may be
// gone by then); the main window closes them on the ordinary way out.
extern std::unique_ptr<jet::Database>& gDatabaseSuHD;         // "0_VEK2002.mdb", read-write
extern std::unique_ptr<jet::Recordset>& gRsMediMediateca;     // table MEDI_Mediateca
extern std::unique_ptr<jet::Recordset>& gRsOggeTabellaPivot;  // table OGGE_TabellaPivot
extern std::unique_ptr<jet::Recordset>& gRsOggeRelazioni;     // table OGGE_Relazioni
extern std::unique_ptr<jet::Recordset>& gRsAtlaStrutturaPagina;  // table ATLA_StrutturaPagina
extern std::unique_ptr<jet::Database>& gDatabaseSulCD;        // "<n>_Lemmario.mdb", read-only
extern std::unique_ptr<jet::Recordset>& gRsLemmario;          // table Lemmario, index CodiceConPrefisso
// The rich-text header put in front of every article text (529 characters).
extern std::string IntestazioneRTFLemma;

// The connect string of every database; the password comes from the settings.
std::string StringaDiConnessione();

// Opens a database by bare file name. A name beginning with "0" is always opened for
// writing (the caller's flag becomes False). A missing file shows "Non trovato file <path>"
// and answers False. The open is tried shared, then exclusive, then exclusive read-only;
// only the last failure is reported (failure protocol).
bool ApriDatabase(std::unique_ptr<jet::Database>& database, std::string_view nome_file, bool& sola_lettura);
std::unique_ptr<jet::Database> RitornaDatabaseDaFile(std::string_view nome_file, bool sola_lettura);

// The header with the text size (half-points, two digits at least) in place of "\fs24".
std::string CostruisciIntestazioneRTFLemma(std::int16_t dimensione_testo);

// Start-up: main database and resident tables, the current disc's article index, the
// full-text configuration, the rich-text header, the private fonts.
void CFG_SysInit();
void ApriDatabaseSulCD(std::int32_t numero_cd);
// Closing never reports a failure; closing what is not open is no failure.
void ChiudiDatabaseSulCD();
void ChiudiDatabaseSuHD();

}  // namespace vek
