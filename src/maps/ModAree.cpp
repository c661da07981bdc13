// The map areas of the geographic atlas, bound to its map control.
#include "maps/ModAree.h"

#include <cmath>
#include <limits>
#include <utility>

#include "common/FailureProtocol.h"
#include "common/LogFile.h"
#include "common/PathHelpers.h"
#include "common/TextHelpers.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/jet/Database.h"
#include "startup/ModGloMoravent.h"

namespace vek {

namespace {

// Upper bound of the area list; AREAVB_AreaUpdateList logs and stops when a further row follows.
constexpr std::size_t kMaxAree = 32766;

// `aree`, `contorni` and `righe` are parallel: index k means the same area in all three, so they
// must be filled and emptied together. `rs_aree` has a life of its own and can be dropped while
// the lists still hold entries.
struct Stato {
    std::weak_ptr<CartaInterattivaZEL2> carta;
    jet::Database* database = nullptr;
    std::string tabella_immagini;
    std::string tabella_aree;
    std::unique_ptr<jet::Recordset> rs_aree;  // the areas of the map shown; its cursor is the selected area
    std::vector<AreaVB> aree;
    std::vector<ContornoArea> contorni;       // one per area, ready for the point test
    std::vector<jet::Bookmark> righe;         // the recordset row of each area
    bool rilascio_in_corso = false;
};

Stato& S() {
    static Stato s;
    return s;
}

// One factor serves both axes. At 15 twips per pixel, a vertex at pixel 100 is stored as 1500.
int TwipsPerPixel() { return forms::Application::Get().TwipsPerPixel(); }

// There is no default case, so a compiler can warn when a new ErroreVertici value has no text
// here.
const char* TestoErrore(ErroreVertici e) {
    switch (e) {
        case ErroreVertici::NessunNumero: return "nessun numero";
        case ErroreVertici::ConteggioDispari: return "numero dispari di valori";
        case ErroreVertici::FuoriIntervallo: return "valore fuori intervallo";
        case ErroreVertici::TroppiVertici: return "troppi vertici";
        case ErroreVertici::Nessuno: break;
    }
    return "";
}

void LogAreaTralasciata(const jet::Recordset& rs, std::string_view motivo) {
    std::string mappa = "?", area = "?";
    // Each code is read under its own guard: a field that cannot be read leaves its "?" and the
    // log line is still written.
    IgnoraErrori([&] { mappa = rs["CodiceImmagine"].AsString(); });
    IgnoraErrori([&] { area = rs["CodiceArea"].AsString(); });
    ScriviLogFile("Area tralasciata (mappa " + mappa + ", area " + area + "): " + std::string(motivo));
}

// A whole number of the row, rounded halves to even; nothing when the field has no value,
// is no number or does not fit between `minimo` and `massimo`.
std::optional<std::int32_t> Intero(const jet::Value& v, double minimo, double massimo) {
    if (v.IsNull() || !v.IsNumeric()) return std::nullopt;
    // Rounding comes before the range test: with a maximum of 32767, 32767.4 is accepted as 32767,
    // while 32767.5 becomes 32768 and is refused.
    const double d = std::nearbyint(v.AsDouble());
    // Written as a negated "inside" test so that NaN, which fails every comparison, is refused
    // too; the cast below is defined only for values in range.
    if (!(d >= minimo && d <= massimo)) return std::nullopt;
    return static_cast<std::int32_t>(d);
}

// The current row as an area; nothing (and a log line) for a row that no hit test could use.
std::optional<AreaVB> AreaDellaRiga(const jet::Recordset& rs) {
    AreaVB a;
    const auto codice = Intero(rs["CodiceArea"], std::numeric_limits<std::int16_t>::min(),
                               std::numeric_limits<std::int16_t>::max());
    if (!codice) {
        LogAreaTralasciata(rs, "codice area mancante o fuori intervallo");
        return std::nullopt;
    }
    a.CodiceArea = static_cast<std::int16_t>(*codice);
    const jet::Value& testo = rs["CoordinateVertici"];
    // A null field is passed on as an empty text, which LeggiVertici reports as NessunNumero, so
    // the row is logged and skipped.
    LetturaVertici lettura = LeggiVertici(testo.IsNull() ? std::string() : testo.AsText(), TwipsPerPixel(), TwipsPerPixel());
    if (lettura.errore != ErroreVertici::Nessuno) {
        LogAreaTralasciata(rs, std::string("vertici illeggibili, ") + TestoErrore(lettura.errore));
        return std::nullopt;
    }
    a.vertici = std::move(lettura.vertici);
    a.DescrizioneLink = rs["DescrizioneLink"].AsString();
    const jet::Value& tipo = rs["LinkType"];
    // A null or unusable link type ends as 0. The area stays in the list and can be found and
    // described, but AREAVB_mouseUp gives no link for it.
    if (!tipo.IsNull()) {
        const auto t = Intero(tipo, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
        a.LinkType = t.value_or(0);
    }
    a.LinkTarget = rs["LinkTarget"].AsString();
    return a;
}

void SvuotaLista() {
    Stato& s = S();
    s.aree.clear();
    s.contorni.clear();
    s.righe.clear();
}

// The index in the list of the first area with that code.
std::optional<std::size_t> PrimaAreaConCodice(std::int16_t codice) {
    // Nothing here requires the codes to be unique; with duplicates the first row in recordset
    // order answers for the rest.
    const Stato& s = S();
    for (std::size_t k = 0; k < s.aree.size(); ++k) {
        if (s.aree[k].CodiceArea == codice) return k;
    }
    return std::nullopt;
}

}  // namespace

void AREAVB_Init(std::weak_ptr<CartaInterattivaZEL2> carta, jet::Database* database, const std::string& tabella_immagini,
                 const std::string& tabella_aree, double /*colore*/) {
    RunStep("AREAVB_Init", [&] {
        Stato& s = S();
        s.carta = std::move(carta);
        s.database = database;
        s.tabella_immagini = tabella_immagini;
        s.tabella_aree = tabella_aree;
        // The old recordset belongs to the previous binding. Without one, AREAVB_AreaListIsEmpty
        // is true and AREAVB_AreaFind answers 0 until a jump opens another.
        s.rs_aree.reset();
    });
}

void AREAVB_DeInit() {
    RunStep("AREAVB_DeInit", [&] {
        // The recordset goes before the database pointer, because it was opened from that database
        // and the owner closes it after this call.
        AREAVB_AreaClearList();
        SvuotaLista();
        Stato& s = S();
        s.carta.reset();
        s.database = nullptr;
    });
}

bool AREAVB_IsInit() {
    const Stato& s = S();
    bool aperto = false;
    // The result starts as false, so an error raised while asking the database counts as not
    // initialised.
    IgnoraErrori([&] { aperto = s.database != nullptr && s.database->IsOpen() && !s.database->Name().empty(); });
    return aperto;
}

// The steps run in order: find the picture's name, empty the old list, open the new map's rows,
// show the picture, then read the rows into the list. The list comes last because it is built from
// the recordset opened in the third step.
void AREAVB_AreaJump(std::int32_t codice_mappa) {
    Stato& s = S();
    std::string nome_file;
    RunSteps("AREAVB_AreaJump", {
        [&] {
            if (!s.database) return Flow::Exit;
            auto immagini = s.database->OpenRecordset("Immagini", jet::RecordsetType::Table);
            immagini->SetIndex("Codice");
            immagini->Seek("=", {jet::Value::Long(codice_mappa)});
            if (immagini->NoMatch()) return Flow::Exit;
            nome_file = immagini->GetField("NomeFileImmagine").AsString();
            // Leaving here or at the two exits above happens before any state is touched, so the
            // map shown keeps its picture and areas.
            return nome_file.empty() ? Flow::Exit : Flow::Next;
        },
        [&] {
            // With the recordset gone, the update only empties the lists, so no area of the old
            // map remains if a later step fails.
            AREAVB_AreaClearList();
            AREAVB_AreaUpdateList();
        },
        [&] {
            // The map code is a bound value, never part of the query's text.
            s.rs_aree = s.database->OpenRecordset("SELECT * FROM " + s.tabella_aree + " WHERE CodiceImmagine = ?",
                                                  {jet::Value::Long(codice_mappa)}, jet::RecordsetType::Dynaset);
        },
        [&] {
            // Only the file name of the stored path is used: it is cut out, trimmed of blanks and
            // then completed to a full path.
            const std::string percorso =
                RitornaPathNameCompletoDaNomeFile(TrimSpazi(EstraiNomeFileDaPathNameCompleto(nome_file)));
            // The control is held weakly and may be gone; then just the picture is skipped, and
            // the next step still fills the list.
            std::shared_ptr<CartaInterattivaZEL2> carta = s.carta.lock();
            if (!carta) return;
            if (!percorso.empty() && IsFile(percorso)) {
                carta->ApriImmagineNonTrasparente(percorso, true, false);
            } else {
                // The old picture must not stay under the new map's areas.
                ScriviLogFile("Immagine della mappa " + std::to_string(codice_mappa) + " non trovata: " + nome_file);
                carta->ApriImmagineNonTrasparente("", true, false);
            }
        },
        [&] { AREAVB_AreaUpdateList(); },
    });
}

std::string AREAVB_DescrizioneDaCodice(std::int32_t codice_mappa) {
    std::string descrizione;
    RunStep("AREAVB_DescrizioneDaCodice", [&] {
        Stato& s = S();
        if (!s.database) return;
        auto rs = s.database->OpenRecordset("SELECT * FROM " + s.tabella_immagini + " WHERE Codice = ?",
                                            {jet::Value::Long(codice_mappa)}, jet::RecordsetType::Dynaset);
        // Going to the last row makes the dynaset fetch its rows. On an empty result the moves may
        // raise an error, which is ignored because the Bof and Eof test below decides.
        IgnoraErrori([&] {
            rs->MoveLast();
            rs->MoveFirst();
        });
        if (!rs->Bof() && !rs->Eof()) descrizione = rs->GetField("Descrizione").AsText();
        rs->Close();
    });
    return descrizione;
}

std::int16_t AREAVB_AreaFind(std::int32_t x, std::int32_t y) {
    std::int16_t codice = 0;
    RunStep("AREAVB_AreaFind", [&] {
        // This looks at the recordset's cursor and not at the list, so the areas are found only
        // while the cursor stands on a row.
        if (AREAVB_AreaListIsEmpty()) return;
        const Stato& s = S();
        for (std::size_t k = 0; k < s.aree.size(); ++k) {
            // Areas are tried in recordset order, so where two overlap the earlier one is
            // returned.
            if (ContornoContiene(s.contorni[k], x, y)) {
                codice = s.aree[k].CodiceArea;
                return;
            }
        }
    });
    return codice;
}

std::string AREAVB_GetDescrizioneByID(std::int16_t codice_area) {
    const auto k = PrimaAreaConCodice(codice_area);
    return k ? S().aree[*k].DescrizioneLink : std::string();
}

std::string AREAVB_mouseUp(std::int16_t /*button*/, std::int16_t /*shift*/, float x, float y) {
    Stato& s = S();
    // A plain flag is enough because everything runs on the user-interface thread; it catches a
    // second release that arrives while the first is still being answered.
    if (s.rilascio_in_corso) return "";
    s.rilascio_in_corso = true;
    // The destructor clears the flag on every way out, exceptions included; were it left set, each
    // later release would be answered with "".
    struct Guardia {
        ~Guardia() { S().rilascio_in_corso = false; }
    } guardia;
    std::string risposta = "0";
    std::int16_t codice = 0;
    RunSteps("AREAVB_mouseUp", {
        [&] {
            const auto twips = [](float v) -> std::optional<std::int32_t> {
                const double d = std::nearbyint(static_cast<double>(v));
                // NaN or a value beyond 32 bits gives nothing, so `codice` stays 0 and the answer
                // stays "0".
                if (!(d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max())) {
                    return std::nullopt;
                }
                return static_cast<std::int32_t>(d);
            };
            const auto tx = twips(x), ty = twips(y);
            if (tx && ty) codice = AREAVB_AreaFind(*tx, *ty);
        },
        [&] { AREAVB_AreaSelect(codice); },
        [&] {
            if (codice <= 0) return;
            const auto k = PrimaAreaConCodice(codice);
            if (!k) return;
            const AreaVB& a = s.aree[*k];
            // An area with target "Roma" and type 2 answers "Roma#2"; types outside 1 to 3 leave
            // the "0".
            if (a.LinkType >= 1 && a.LinkType <= 3) risposta = a.LinkTarget + "#" + std::to_string(a.LinkType);
        },
    });
    return risposta;
}

void AREAVB_AreaSelect(std::int16_t codice_area) {
    RunStep("AREAVB_AreaSelect", [&] {
        Stato& s = S();
        if (!s.rs_aree || (s.rs_aree->Bof() && s.rs_aree->Eof())) return;
        // A code that is not on the map leaves the cursor where it was.
        const auto k = PrimaAreaConCodice(codice_area);
        // A bookmark is valid only for the recordset it was taken from, so `righe` must be
        // refilled whenever `rs_aree` is replaced.
        if (k) s.rs_aree->SetBookmark(s.righe[*k]);
    });
}

bool AREAVB_AreaListIsEmpty() {
    const Stato& s = S();
    bool vuota = true;
    // Either end is enough to count as empty, so a cursor that has run off the rows reads as an
    // empty list even when rows exist. An error also leaves the answer true.
    IgnoraErrori([&] { vuota = !s.rs_aree || s.rs_aree->Bof() || s.rs_aree->Eof(); });
    return vuota;
}

void AREAVB_AreaUpdateList() {
    RunStep("AREAVB_AreaUpdateList", [&] {
        SvuotaLista();
        if (AREAVB_AreaListIsEmpty()) return;
        Stato& s = S();
        jet::Recordset& rs = *s.rs_aree;
        // The walk ends at Eof, where AREAVB_AreaListIsEmpty would say true and AREAVB_AreaFind
        // would find nothing, so the position is kept here and restored after the loop.
        const jet::Bookmark posizione = rs.GetBookmark();
        rs.MoveLast();
        rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            // Only areas kept count towards the limit; rows skipped as unusable do not.
            if (s.aree.size() >= kMaxAree) {
                ScriviLogFile("Troppe aree sulla mappa: le successive sono tralasciate");
                break;
            }
            std::optional<AreaVB> a = AreaDellaRiga(rs);
            if (!a) continue;
            // The outline is made once here so that each point test need not rebuild it. It reads
            // the vertices, so it must come before the area is moved into the list.
            s.contorni.push_back(ContornoDi(a->vertici));
            s.righe.push_back(rs.GetBookmark());
            s.aree.push_back(std::move(*a));
        }
        IgnoraErrori([&] { rs.SetBookmark(posizione); });
    });
}

// Drops the recordset alone; the lists keep their entries until AREAVB_AreaUpdateList or
// SvuotaLista empties them.
void AREAVB_AreaClearList() { S().rs_aree.reset(); }

// Uses the same reader as the table's rows, but an unreadable text raises an error here where a
// row would be logged and skipped.
VerticiArea AREAVB_StringToCoord(std::string_view testo) {
    LetturaVertici lettura = LeggiVertici(testo, TwipsPerPixel(), TwipsPerPixel());
    if (lettura.errore != ErroreVertici::Nessuno) {
        throw VbError(5, "AREAVB_StringToCoord", std::string("Vertici illeggibili: ") + TestoErrore(lettura.errore));
    }
    // A member of a local is not moved on return by itself; without the move both vectors would be
    // copied.
    return std::move(lettura.vertici);
}

// This is the live list and not a copy: the next jump empties and refills it, so references to its
// elements must not be kept across one.
const std::vector<AreaVB>& AREAVB_Aree() { return S().aree; }

}  // namespace vek
