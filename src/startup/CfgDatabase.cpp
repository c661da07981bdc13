// Databases opened by bare file name, and the resident tables of the run.
#include "startup/CfgDatabase.h"

#include "common/FailureProtocol.h"
#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "common/PathHelpers.h"
#include "common/VbFunctions.h"
#include "platform/base/VbError.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "startup/CfgFulcrum.h"
#include "startup/CfgSettings.h"
#include "startup/FontPrivati.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"

namespace vek {

// Keeps the Jet databases and recordsets that the program shares through globals, from start-up
// until the closing functions run. CFG_SysInit goes through fixed steps: the main database first,
// then its four tables, the current disc's database, the full-text configuration, the header and
// the fonts. Databases come from ApriDatabase, which relies on RitornaDatabaseDaFile, and
// ApriTabella takes a recordset from the result. The steps use gDimensioneTesto and gBaseDir, so
// CFG_LeggiImpostazioni has to run earlier. Closing goes the other way, recordsets before their
// database.
std::unique_ptr<jet::Database>& gDatabaseSuHD = *new std::unique_ptr<jet::Database>();
std::unique_ptr<jet::Recordset>& gRsMediMediateca = *new std::unique_ptr<jet::Recordset>();
std::unique_ptr<jet::Recordset>& gRsOggeTabellaPivot = *new std::unique_ptr<jet::Recordset>();
std::unique_ptr<jet::Recordset>& gRsOggeRelazioni = *new std::unique_ptr<jet::Recordset>();
std::unique_ptr<jet::Recordset>& gRsAtlaStrutturaPagina = *new std::unique_ptr<jet::Recordset>();
std::unique_ptr<jet::Database>& gDatabaseSulCD = *new std::unique_ptr<jet::Database>();
std::unique_ptr<jet::Recordset>& gRsLemmario = *new std::unique_ptr<jet::Recordset>();
std::string IntestazioneRTFLemma;

namespace {

constexpr std::string_view kIntestazione =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Arial;}{\\f1\\froman Symbol;}{\\f2\\fnil Lucida Bright "
    "Math Symbol;}{\\f3\\fnil Lucida Bright Math Extension;}{\\f4\\fnil Lucida Bright Math Italic;}"
    "{\\f5\\froman Lucida Blackletter;}{\\f6\\fnil Wingdings;}{\\f7\\fnil ZELAA;}{\\f8\\fnil ZELAB;}"
    "{\\f9\\fnil ZELAC;}{\\f10\\fnil ZELAL;}{\\f11\\fnil ZELBD;}{\\f12\\fnil ZELBV;}{\\f13\\fnil ZELF;}"
    "{\\f14\\fnil ZELP;}{\\f15\\fnil ZELPS;}{\\f16\\fnil ZELVAR;}{\\f17\\fnil Arial Narrow;}"
    "{\\f18\\fnil ZELCED;}{\\f19\\fnil ZELPSP;}{\\f20\\fnil ZELALAC;}{\\f21\\fnil ZELACER;}}  "
    "\\plain\\fs24\\f0 ";

// A table of a database that may have failed to open: VB's "Object variable not set" then.
std::unique_ptr<jet::Recordset> ApriTabella(const std::unique_ptr<jet::Database>& db, const char* tabella) {
    if (!db) throw VbError(91, "CFG_SysInit", "Variabile oggetto o variabile del blocco With non impostata");
    // The table type matters for Lemmario: Jet lets an index be selected only on a table-type
    // recordset.
    return db->OpenRecordset(tabella, jet::RecordsetType::Table);
}

}  // namespace

std::string StringaDiConnessione() {
    return "MS Access;pwd=" + registry::Default().SettingOr(registry::setting::kDatabasePassword, "");
}

// Each further attempt runs only while db is still null. A null result stands for a missing file
// as well as for three failed opens. The last attempt is read-only whatever the caller asked, so a
// non-null result does not prove that the database can be written.
std::unique_ptr<jet::Database> RitornaDatabaseDaFile(std::string_view nome_file, bool sola_lettura) {
    const std::string path = RitornaPathNameCompletoDaNomeFile(nome_file);
    if (!IsFile(path)) {
        Presenter().MsgBox("Non trovato file <" + path + ">", vbOKOnly, "");
        return nullptr;
    }
    const std::string file = system::ResolvePath(path).string();
    const std::string connessione = StringaDiConnessione();
    const auto ro = sola_lettura ? jet::ReadOnly::Yes : jet::ReadOnly::No;
    std::unique_ptr<jet::Database> db;
    IgnoraErrori([&] { db = jet::Database::Open(file, jet::Exclusive::No, ro, connessione); });
    if (!db) IgnoraErrori([&] { db = jet::Database::Open(file, jet::Exclusive::Yes, ro, connessione); });
    if (!db) {
        RunStep("RitornaDatabaseDaFile", [&] {
            db = jet::Database::Open(file, jet::Exclusive::Yes, jet::ReadOnly::Yes, connessione);
        });
    }
    return db;
}

bool ApriDatabase(std::unique_ptr<jet::Database>& database, std::string_view nome_file, bool& sola_lettura) {
    // front() is undefined on an empty view, so emptiness is tested first. "0_VEK2002.mdb" turns a
    // true flag to false; "2_Lemmario.mdb" leaves it alone.
    if (!nome_file.empty() && nome_file.front() == '0') sola_lettura = false;
    database = RitornaDatabaseDaFile(nome_file, sola_lettura);
    return database != nullptr;
}

std::string CostruisciIntestazioneRTFLemma(std::int16_t dimensione_testo) {
    std::string testo(kIntestazione);
    const auto pos = testo.find("\\fs");
    // No font entry contains "\fs", so the first match is the text size. The five characters of
    // "\fs24" are replaced: 28 gives "\fs28", and 8 gives "\fs08".
    if (pos != std::string::npos) testo.replace(pos, 5, "\\fs" + vb::Format(static_cast<double>(dimensione_testo), "00"));
    return testo;
}

void CFG_SysInit() {
    RunSteps("CFG_SysInit", {
        [] { SetPathVars(); },
        [] {
            bool sola_lettura = true;
            // The result is not looked at here: after a failed open the pointer is null, and the
            // table steps below meet that as error 91.
            ApriDatabase(gDatabaseSuHD, "0_VEK2002.mdb", sola_lettura);
            // The log goes to the program folder from now on.
            ImpostaCartellaProgrammaPerLog(system::ResolvePath(PathProgramma()));
        },
        [] { gRsMediMediateca = ApriTabella(gDatabaseSuHD, "MEDI_Mediateca"); },
        [] { gRsOggeTabellaPivot = ApriTabella(gDatabaseSuHD, "OGGE_TabellaPivot"); },
        [] { gRsOggeRelazioni = ApriTabella(gDatabaseSuHD, "OGGE_Relazioni"); },
        [] { gRsAtlaStrutturaPagina = ApriTabella(gDatabaseSuHD, "ATLA_StrutturaPagina"); },
        [] { ApriDatabaseSulCD(gNumeroCDCorrente); },
        [] { CFG_PrepareFulcrum(); },
        [] { IntestazioneRTFLemma = CostruisciIntestazioneRTFLemma(gDimensioneTesto); },
        [] { CFG_InstallFonts(NormalizzaPath(PathCd(gNumeroCDCorrente)) + "Setup\\Fonts\\"); },
    });
}

void ApriDatabaseSulCD(std::int32_t numero_cd) {
    RunSteps("ApriDatabaseSulCD", {
        [&] {
            bool sola_lettura = true;
            if (!ApriDatabase(gDatabaseSulCD, std::to_string(numero_cd) + "_Lemmario.mdb", sola_lettura)) {
                // Leaves before the table step, which would otherwise raise error 91 on the null
                // database after the open failure was already shown.
                return Flow::Exit;
            }
            return Flow::Next;
        },
        [] {
            gRsLemmario = ApriTabella(gDatabaseSulCD, "Lemmario");
            gRsLemmario->SetIndex("CodiceConPrefisso");
        },
    });
}

void ChiudiDatabaseSulCD() {
    if (gRsLemmario) IgnoraErrori([] { gRsLemmario->Close(); });
    if (gDatabaseSulCD) IgnoraErrori([] { gDatabaseSulCD->Close(); });
    // Both pointers are cleared even when Close fails, so a second call finds nothing to close.
    // The recordset goes before the database it was opened from.
    gRsLemmario.reset();
    gDatabaseSulCD.reset();
}

void ChiudiDatabaseSuHD() {
    // The list holds the addresses of the global pointers, so reset() empties the globals
    // themselves. All four tables are released before their database is closed below.
    for (auto* rs : {&gRsOggeTabellaPivot, &gRsOggeRelazioni, &gRsAtlaStrutturaPagina, &gRsMediMediateca}) {
        if (*rs) IgnoraErrori([rs] { (*rs)->Close(); });
        rs->reset();
    }
    if (gDatabaseSuHD) IgnoraErrori([] { gDatabaseSuHD->Close(); });
    gDatabaseSuHD.reset();
}

}  // namespace vek
