// The historical atlas window's side windows: structure tree, search and media.
#include "atlases/FinestreLaterali.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "articles/FrmFinestraStruttura.h"
#include "atlases/AtlanteStoricoDati.h"
#include "atlases/FrmAtlanteStorico.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/Mod2000.h"
#include "common/ModDoEvents.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/TlistZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "search/FrmFinestraRicercaGenerica.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

// Opens, places and fills the side windows that hang on the atlas window held in m_atlante. Each
// public road is a list of steps run by RunSteps, with the state the steps share kept in locals
// outside them. The small helpers below fetch the windows, the frame and the database afresh in
// each step and throw when one is missing. Opening a window or a map runs the message loop, so the
// roads hand back an Avanti that the caller must check before it touches the atlas again. Rows
// read from the database pass through plain functions that compute levels, rectangles and SQL
// without touching a window.
constexpr std::int16_t kPulsanteIndice = 2;
constexpr std::int16_t kPulsanteMedia = 3;
constexpr std::int16_t kPulsanteRicerca = 4;
// Passed when the search and media windows are opened, and compared again in ApriFinestraMedia to
// recognise a media window opened for this atlas; the two uses must agree.
constexpr std::int32_t kSottoTipoAtlanteStorico = 11;
constexpr std::int32_t kLarghezzaStrutturaPixel = 280;

// Turns a missing object into the runtime error 91 under the caller's routine name, so the helpers
// below can return references that need no further test.
[[noreturn]] void NonImpostato(const char* routine) {
    throw VbError(91, routine, "Variabile oggetto o variabile del blocco With non impostata");
}

// A dynamic_cast of a null pointer gives null, so an unset global and a form of another type end
// in the same error.
FrmFinestraStruttura& StrutturaAtlanti(const char* routine) {
    auto* s = dynamic_cast<FrmFinestraStruttura*>(gFrmStrutturaAtlanti.get());
    if (!s) NonImpostato(routine);
    return *s;
}

lists::TlistZEL2001& Albero(const char* routine) {
    lists::TlistZEL2001* t = StrutturaAtlanti(routine).TlistZEL();
    if (!t) NonImpostato(routine);
    return *t;
}

FinestraZEL2001& Cornice(FrmAtlanteStorico& atlante, const char* routine) {
    FinestraZEL2001* f = atlante.FinestraZEL();
    if (!f) NonImpostato(routine);
    return *f;
}

// Unlike Cornice, a missing frame gives nullptr here instead of an error: a window without its
// title-bar button can still be opened, and RilasciaPulsante then does nothing.
controls::PulsanteZel2001* PulsanteTitolo(FrmAtlanteStorico& atlante, std::int16_t indice) {
    FinestraZEL2001* f = atlante.FinestraZEL();
    return f ? f->ToolbarPrincipale().Pulsante(indice) : nullptr;
}

// The roads that use this test DatabaseAtlante() before their first step and leave quietly; the
// error is left for a database that has gone by the time a step runs.
jet::Database& Database(FrmAtlanteStorico& atlante, const char* routine) {
    jet::Database* db = atlante.DatabaseAtlante();
    if (!db) NonImpostato(routine);
    return *db;
}

// True when the text holds nothing but blanks (the old Trim removes blanks only).
bool SoloSpazi(const std::string& testo) { return testo.find_first_not_of(' ') == std::string::npos; }

// Releases the title-bar button `indice` (nothing when the window has none).
void RilasciaPulsante(FrmAtlanteStorico& atlante, std::int16_t indice) {
    if (controls::PulsanteZel2001* p = PulsanteTitolo(atlante, indice)) p->Setstato(0);
}

}  // namespace

// Counts the dots and adds one: "3" gives 1, "3.2.1" has two dots and gives 3. The empty text is
// taken apart first, since the sum would make it level 1.
std::int32_t NumeroLivelli(const std::string& livello) {
    if (livello.empty()) return 0;
    return static_cast<std::int32_t>(std::count(livello.begin(), livello.end(), '.')) + 1;
}

// Rows must come with each parent right before its children, because a row is compared only with
// the one after it. For the levels "1", "1.1", "1.2", "2" the items get levels 1, 2, 2, 1, states
// 2, 0, 0, 0, and only the first and last are visible.
std::vector<VoceStrutturaCarte> VociStrutturaCarte(const std::vector<RigaStrutturaCarte>& righe, bool atlante_storico) {
    std::vector<VoceStrutturaCarte> voci;
    voci.reserve(righe.size());
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const RigaStrutturaCarte& r = righe[i];
        VoceStrutturaCarte v;
        v.livello = NumeroLivelli(r.livello);
        // The bound is tested before the next row is read, so the last row is never a node.
        const bool ramo = i + 1 < righe.size() && NumeroLivelli(righe[i + 1].livello) > v.livello;
        v.stato_sottolivello = ramo ? 2 : 0;
        v.visibile = v.livello == 1;
        v.testo = r.descrizione;
        v.numero = r.codice;
        if (!atlante_storico && r.testo.empty()) v.numero = 0;
        voci.push_back(std::move(v));
    }
    return voci;
}

// With top_finestra 300, scale_top 900, scale_height 6000 and 15 twips per pixel, the top is 300 +
// 900 + 3000 = 4200, the width 280 * 15 = 4200 and the height 3000. Halving is integer division,
// so an odd height loses one twip.
RettangoloStruttura RettangoloFinestraStrutturaAtlante(std::int32_t scale_left, std::int32_t top_finestra,
                                                       std::int32_t scale_top, std::int32_t scale_height,
                                                       std::int32_t pixel) {
    return {scale_left, top_finestra + scale_top + scale_height / 2, kLarghezzaStrutturaPixel * pixel,
            scale_height / 2};
}

// The query name is joined into the SQL as it stands, so it must be a valid table or query name. A
// map whose NomeFileTesto is Null drops out of the filtered list too, since a comparison with Null
// is not true.
std::string SqlRicercaCarte(const std::string& query_carte, const std::string& tipologia) {
    if (tipologia == "AL") return "Select * from " + query_carte + " order by DescrizioneStruttura";
    return "Select * from " + query_carte + " Where (NomeFileTesto <> '') order by DescrizioneStruttura";
}

// ---- Structure window ---------------------------------------------------------------------

Avanti FinestreLaterali::ApriFinestraStrutturaAtlante() {
    // The order matters: the tree must be filled before the current map can be selected in it, and
    // the descent starts from that selected item.
    static constexpr const char* kRoutine = "ApriFinestraStrutturaAtlante";
    // No step leaves but on a stop of the loop: its answer is the road's.
    const Flow flow = RunSteps(kRoutine, {
        [&] {
            FrmFinestraStruttura& s = StrutturaAtlanti(kRoutine);
            FinestraZEL2001& f = Cornice(m_atlante, kRoutine);
            const RettangoloStruttura r = RettangoloFinestraStrutturaAtlante(
                f.ScaleLeft(), m_atlante.Top(), f.ScaleTop(), f.ScaleHeight(), forms::Application::Get().TwipsPerPixel());
            forms::Form* genitore = &m_atlante;
            // The answer is returned as the step's own, so a stop while the window opens ends the
            // road before the tree is touched.
            return ApriFinestra(s, kFinestraIndiceAtlanti, -1, genitore, nullptr, f.TipoFinestra(), true, r.left,
                                r.top, r.width, r.height);
        },
        [&] { CompilaFinestraStruttura(); },
        [&] { StrutturaAtlanti(kRoutine).SetPulsanteCollegato(PulsanteTitolo(m_atlante, kPulsanteIndice)); },
        [&] { Albero(kRoutine).SelezionaItemDaItemDataNumerico(m_atlante.CodiceImmagineNumerico()); },
        [&] { return SeDeviAndareSuUnAltroItemVacci(); },
    });
    return flow == Flow::Next;
}

void FinestreLaterali::CompilaFinestraStruttura() {
    static constexpr const char* kRoutine = "CompilaFinestraStruttura";
    // Chooses the query as well as the two field names below; the three must change together, as
    // the two kinds of atlas read different tables.
    const bool storico = m_atlante.isAtlanteStorico();
    std::vector<RigaStrutturaCarte> righe;
    // Without its database (its opening has already said so) the atlas has nothing to put
    // in the tree, which is left as it stands.
    if (!m_atlante.DatabaseAtlante()) return;
    RunSteps(kRoutine, {
        [&] {
            const std::string sql = storico ? "Select * from " + m_atlante.QueryCarte() + " order by Livello"
                                            : std::string("Select * from Struttura order by Descrizione");
            auto rs = Database(m_atlante, kRoutine).OpenRecordset(sql, jet::RecordsetType::Dynaset);
            // All rows are gathered before any item is made, because VociStrutturaCarte has to
            // look one row ahead.
            for (; !rs->Eof(); rs->MoveNext()) {
                RigaStrutturaCarte r;
                r.livello = rs->GetField("Livello").AsString();
                r.codice = rs->GetField("Codice").AsDouble();
                r.testo = rs->GetField(storico ? "NomeFileTesto" : "CodiceTesto").AsString();
                r.descrizione = rs->GetField(storico ? "DescrizioneStruttura" : "Descrizione").AsString();
                righe.push_back(std::move(r));
            }
            IgnoraErrori([&] { rs->Close(); });
        },
        [&] {
            lists::TlistZEL2001& t = Albero(kRoutine);
            // Keeps the list from redrawing for every item added; the last step turns it on again
            // and draws once.
            t.SetAutoRefresh(false);
            t.Clear();
            for (const VoceStrutturaCarte& v : VociStrutturaCarte(righe, storico)) {
                // The map number goes in as the item's numeric data, the key by which
                // ApriFinestraStrutturaAtlante finds the current map.
                t.AggiungiDatoItem(v.livello, v.stato_sottolivello, v.visibile, 0, v.testo, -1, "NN3NN", v.numero, "");
            }
        },
        [&] {
            lists::TlistZEL2001& t = Albero(kRoutine);
            t.SetAutoRefresh(true);
            t.Refresh();
        },
    });
}

Avanti FinestreLaterali::SeDeviAndareSuUnAltroItemVacci() {
    static constexpr const char* kRoutine = "SeDeviAndareSuUnAltroItemVacci";
    // A nested call, reached through the event fired by the selection below, answers true so that
    // the outer descent carries on and does the go-to itself.
    if (m_in_discesa) return true;
    m_in_discesa = true;
    // Cleared on every way out, a failure the reader chose to leave on included: a guard
    // left set would stop every later descent.
    struct Sblocca {
        bool& flag;
        ~Sblocca() { flag = false; }
    } sblocca{m_in_discesa};
    std::int32_t n = 0;
    bool gruppo = false;
    // The selection's event and the go-to open maps, which runs the loop: the atlas, and the
    // structure window it owns, may be gone after either.
    const FinestraRichiedente chi(&m_atlante);
    const auto presente = [&] { return chi.Presente() && !FineDelProgrammaRichiesta(); };
    Avanti avanti = true;
    // The resulting Flow is not used: Exit also means an empty tree, which is no reason to stop
    // the caller. The answer travels in avanti and presente instead.
    RunSteps(kRoutine, {
        [&] {
            // A tree without items (an atlas without maps) has nothing to open.
            lists::TlistZEL2001& t = Albero(kRoutine);
            n = t.ItemCorrente();
            // Items count from 1, so with NumItem 0 no value of n passes.
            return n >= 1 && n <= t.NumItem() ? Flow::Next : Flow::Exit;
        },
        [&] { gruppo = Albero(kRoutine).StatoSottolivello(n) != 0; },
        [&] {
            if (!gruppo) return Flow::Next;
            lists::TlistZEL2001& t = Albero(kRoutine);
            // Takes the group out of the closed state 2 before its child, created invisible, is
            // selected.
            t.SetStatoSottolivello(n, 1);
            t.SetStatoItem(n, 0);
            t.Refresh();
            // Items stand in row order and a node is marked only when the next row lies deeper, so
            // n + 1 is its first child: from "1" at item 1 to "1.1" at item 2.
            avanti = t.SelezionaItemDaIndiceEScatenaEventoSelezione(n + 1);
            return Prosegue(avanti);
        },
        [&] { return presente() ? Flow::Next : Flow::Exit; },
        [&] { avanti = StrutturaAtlanti(kRoutine).PremutoPulsanteVaiA(); },
    });
    if (!avanti) return false;
    // Asked once more because the go-to has run the loop since the last check. An empty tree also
    // ends here, with true while the atlas stands.
    return presente();
}

// ---- Search window ------------------------------------------------------------------------

Avanti FinestreLaterali::ApriFinestraRicerca() {
    static constexpr const char* kRoutine = "ApriFinestraRicerca";
    // Owned outside the steps: one opens it, the next lends it to the search window as a raw
    // pointer, and it must stay open until ApriFinestra has returned.
    std::unique_ptr<jet::Recordset> rs;
    FrmFinestraRicercaGenerica& r = FrmFinestraRicercaGenerica::Instance();
    if (!m_atlante.DatabaseAtlante()) return true;
    // No step leaves but on a stop of the loop: its answer is the road's.
    const Flow flow = RunSteps(kRoutine, {
        [&] {
            rs = Database(m_atlante, kRoutine)
                     .OpenRecordset(SqlRicercaCarte(m_atlante.QueryCarte(), m_atlante.TipologiaStrutturaCorrente()),
                                    jet::RecordsetType::Dynaset);
            // Going to the last record makes Jet visit the whole dynaset, without which its record
            // count is incomplete. On an empty result both moves fail, which is no error here.
            IgnoraErrori([&] {
                rs->MoveLast();
                rs->MoveFirst();
            });
        },
        [&] {
            // The search window gets its field, recordset and starting form before it is opened,
            // since opening it already runs the loop.
            r.SetNomeCampoTesto("DescrizioneStruttura");
            r.SetRecordSetRicerca(rs.get());
            r.SetFormDiPartenzaDellaRicerca(&m_atlante);
            r.SetPulsanteCollegato(PulsanteTitolo(m_atlante, kPulsanteRicerca));
        },
        [&] {
            forms::Form* genitore = &m_atlante;
            return ApriFinestra(r, kFinestraRicercaAtlante, -1, genitore, nullptr, kSottoTipoAtlanteStorico, true, -1,
                                -1, -1, -1);
        },
    });
    // The recordset is closed however the opening ended.
    if (rs) IgnoraErrori([&] { rs->Close(); });
    return flow == Flow::Next;
}

// ---- Media window -------------------------------------------------------------------------

Avanti FinestreLaterali::CompilaFinestraMedia() {
    static constexpr const char* kRoutine = "CompilaFinestraMedia";
    std::vector<std::string> media;
    if (!m_atlante.DatabaseAtlante()) {
        // Cleared so that ChiaveMedia() does not go on giving the key of an earlier map.
        m_chiave_media.clear();
        RilasciaPulsante(m_atlante, kPulsanteMedia);
        return !FineDelProgrammaRichiesta();
    }
    const FinestraRichiedente chi(&m_atlante);
    Avanti avanti = true;
    RunSteps(kRoutine, {
        [&] {
            const std::optional<RigaStruttura> riga =
                LeggiStruttura(Database(m_atlante, kRoutine), m_atlante.CodiceImmagineNumerico());
            // A map without a row gives an empty key, which the next step treats like a blank one:
            // button released, no window opened, and the answer still true.
            m_chiave_media = riga ? riga->CodicePerCarta : std::string();
        },
        [&] {
            if (!SoloSpazi(m_chiave_media)) return Flow::Next;
            RilasciaPulsante(m_atlante, kPulsanteMedia);
            return Flow::Exit;
        },
        [&] { media = LeggiMediaCarta(Database(m_atlante, kRoutine), m_chiave_media); },
        [&] {
            if (!media.empty()) return Flow::Next;
            RilasciaPulsante(m_atlante, kPulsanteMedia);
            return Flow::Exit;
        },
        [&] {
            // From here on every statement runs with failures passed over.
            FrmFinestraMedia& m = FrmFinestraMedia::Instance();
            IgnoraErrori([&] {
                forms::Form* genitore = &m_atlante;
                // The false here, where the other two windows pass true, leaves the window hidden;
                // ApriFinestraMedia shows it once it is filled.
                avanti = ApriFinestra(m, kFinestraMedia, -1, genitore, nullptr, kSottoTipoAtlanteStorico, false,
                                      gPosizioneFinestraMedia.Left, gPosizioneFinestraMedia.Top,
                                      gPosizioneFinestraMedia.Width, gPosizioneFinestraMedia.Height);
            });
            if (!avanti) return;
            // Element 0 stays empty: the window starts from the first medium, element 1.
            media.insert(media.begin(), std::string());
            // If the call fails, the assignment does not take place and avanti keeps its true, so
            // the first medium is still tried. Presente() is asked after the call, which may have
            // closed the atlas.
            IgnoraErrori([&] { avanti = m.SetArrayDiMedia(media) && chi.Presente(); });
            if (!avanti) return;
            // With the media "a" and "b" the array is now "", "a", "b", and index 1 shows "a".
            IgnoraErrori([&] { avanti = m.MostraMediaDaArray(1) && chi.Presente(); });
        },
    });
    return avanti && !FineDelProgrammaRichiesta();
}

// Puts up the wait window, lets CompilaFinestraMedia fill the hidden media window, then shows it.
// Each way through the steps must take the wait window down again.
Avanti FinestreLaterali::ApriFinestraMedia() {
    static constexpr const char* kRoutine = "ApriFinestraMedia";
    FrmFinestraMedia& m = FrmFinestraMedia::Instance();
    Avanti avanti = true;
    RunSteps(kRoutine, {
        [&] { Attendere(true, &m_atlante); },
        [&] {
            avanti = CompilaFinestraMedia();
            if (avanti) return Flow::Next;
            // The wait window, which is no window's own, goes all the same.
            Attendere(false);
            return Flow::Exit;
        },
        [&] {
            // A true answer from CompilaFinestraMedia does not mean a window was opened: a map
            // without media also answers true.
            if (!m.IsLoaded()) {
                Attendere(false);
                return;
            }
            FinestraZEL2001* f = m.FinestraZEL();
            // The media window is a shared instance and may be loaded for another kind of window;
            // only one with this atlas's sub-type is linked to the button and shown.
            if (f && f->SottoTipoFinestra() == kSottoTipoAtlanteStorico) {
                m.SetPulsanteCollegato(PulsanteTitolo(m_atlante, kPulsanteMedia));
                m.Show(forms::Modal::No, &m_atlante);
                Attendere(false);
                // Raised last, when the wait window has gone.
                m.ZOrder(0);
            } else {
                Attendere(false);
            }
            m.SetOggettoListaCollegato(nullptr);
        },
    });
    return avanti;
}

}  // namespace vek
