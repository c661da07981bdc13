// The human-body atlas inside the atlases' background window: the atlas's database, its
// structure tree, the entry and its panorama, the hot spots' tooltips and descriptions,
// and the delayed change to another entry that some hot spots make.
#include <optional>
#include <string>
#include <vector>

#include "articles/FrmFinestraLemma2002.h"
#include "articles/FrmFinestraStruttura.h"
#include "articles/VekTextCtrl.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/FrmTooltip.h"
#include "common/LogFile.h"
#include "common/Mod2000.h"
#include "common/ModDoEvents.h"
#include "lists/TlistZEL2001.h"
#include "media/MediaZEL2001.h"
#include "media/QtvrZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/ModMedia.h"
#include "platform/base/VbError.h"
#include "platform/base/VbFunctions.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Timer.h"
#include "platform/jet/Database.h"
#include "platform/player/PanoramaPlayer.h"
#include "platform/richtext/RichTextEngine.h"
#include "shell/FrmPrincipale.h"
#include "startup/CfgDatabase.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

constexpr const char* kNomeDatabase = "ACOR.mdb";
// The order matters beyond display: StatiNodo compares each row with the one after it, so the rows
// must arrive in tree order.
constexpr const char* kSqlStruttura = "Select * from Struttura order by Ctr";
constexpr const char* kSqlLemmi = "select * from Lemmi order by ID2";
// The hot spot's row: its id within the panorama and the panorama's id.
constexpr const char* kCriterioHotSpot = "ID = ? AND ID2 = ?";

// Null when the global holds no form or one of another type.
FrmFinestraStruttura* StrutturaAtlanti() { return dynamic_cast<FrmFinestraStruttura*>(gFrmStrutturaAtlanti.get()); }

[[noreturn]] void OggettoMancante(const char* routine) {
    throw VbError(91, routine, "Variabile oggetto o variabile del blocco With non impostata");
}

// The media window while it shows this atlas's panorama, or null.
FrmFinestraMedia* FinestraPanorama() {
    // The media window is a single instance that can hold other content, so being loaded is not
    // enough: its type and subtype must both name this atlas. Callers can then unload or focus the
    // result without touching somebody else's media.
    FrmFinestraMedia& f = FrmFinestraMedia::Instance();
    if (!IsFinestraLoaded(&f) || f.FinestraZEL() == nullptr) return nullptr;
    const FinestraZEL2001& c = *f.FinestraZEL();
    return c.TipoFinestra() == kFinestraMedia && c.SottoTipoFinestra() == kFinestraAtlanteCorpoUmano ? &f : nullptr;
}

// One structure row as read, before it becomes a tree item and an entry.
struct RigaStruttura {
    std::int32_t ctr = 0;
    std::int32_t livello = 0;
    std::string descrizione;
    std::string file_qtvr;
    std::int32_t id2 = 0;
};

// The rows of the structure in code order. A row whose code, level or panorama id is no
// whole number is left out with a log line: one bad row must not cost the others.
std::vector<RigaStruttura> LeggiStruttura(jet::Database& db) {
    std::vector<RigaStruttura> righe;
    auto rs = db.OpenRecordset(kSqlStruttura, jet::RecordsetType::Dynaset);
    for (; !rs->Eof(); rs->MoveNext()) {
        // The try sits inside the loop so that MoveNext still runs after a bad row. The row is
        // added as the last step, so one that fails halfway leaves nothing behind.
        try {
            RigaStruttura r;
            r.ctr = rs->GetField("Ctr").AsLong();
            r.livello = rs->GetField("Livello").AsLong();
            r.descrizione = rs->GetField("Descrizione").AsString();
            r.file_qtvr = rs->GetField("FileQTVR").AsString();
            r.id2 = rs->GetField("ID2Iniziale").AsLong();
            righe.push_back(std::move(r));
        } catch (const VbError& e) {
            ScriviLogFile("Atlante del corpo umano: riga della struttura tralasciata (" + e.description + ")");
        }
    }
    rs->Close();
    return righe;
}

}  // namespace

bool FrmSfondoAtlanti::DatabaseCorpoUmanoAperto() const { return m_db_corpo_umano != nullptr; }

const VoceCorpoUmano* FrmSfondoAtlanti::VoceCorrente() const {
    // The index counts from 1. Both 0, set when the atlas opens, and size + 1, set when a code is
    // not found, give null here. The pointer returned looks into m_voci and is good only until
    // that list is rebuilt.
    if (m_indice_voce_corrente < 1 || static_cast<std::size_t>(m_indice_voce_corrente) > m_voci.size()) return nullptr;
    return &m_voci[static_cast<std::size_t>(m_indice_voce_corrente) - 1];
}

// Opens the atlas in a fixed order: close the old database, open the new one, work out the layout,
// open the tree window, fill it, then open the requested entry. Each step relies on what the ones
// before it left in the members.
Avanti FrmSfondoAtlanti::ApriAtlanteCorpoUmano(const std::string& codice) {
    bool aperto = false;
    // Only the database's absence leaves the steps without a stop of the loop.
    const Flow flow = RunSteps("ApriAtlante", {
        [&] { ChiudiDatabase(); },
        [&] {
            // The entries and the index are cleared before the database is tried, so a failed
            // opening leaves no current entry from an earlier session.
            m_voci.clear();
            m_indice_voce_corrente = 0;
            m_cambio_da_hotspot = false;
            bool sola_lettura = true;
            // A missing database has been said ("Non trovato file"): the atlas stays closed.
            aperto = ApriDatabase(m_db_corpo_umano, kNomeDatabase, sola_lettura);
            return aperto ? Flow::Next : Flow::Exit;
        },
        [&] {
            FinestraZEL2001* cornice = FinestraZEL();
            if (cornice == nullptr) OggettoMancante("ApriAtlante");
            const FrmPrincipale& principale = FrmPrincipale::Instance();
            const forms::ScreenObject& schermo = forms::Screen();
            // The layout is computed once per opening and kept: the panorama and description
            // windows take their places from it later, when an entry or a hot spot opens them.
            m_disposizione = DisponiCorpoUmano(cornice->ScaleLeft(), cornice->ScaleTop(), cornice->ScaleWidth(),
                                               principale.GlAltezzaBarraMenu, principale.AltezzaUtile(),
                                               schermo.TwipsPerPixelX(), schermo.TwipsPerPixelY());
        },
        [&] {
            FrmFinestraStruttura* s = StrutturaAtlanti();
            if (s == nullptr) OggettoMancante("ApriAtlante");
            // A structure window already up goes first, so that its tree starts empty.
            if (s->IsLoaded()) s->Unload();
            forms::Form* proprietaria = this;
            const RettangoloCorpoUmano& r = m_disposizione.struttura;
            return ApriFinestra(*s, kFinestraIndiceAtlanti, -1, proprietaria, nullptr, kFinestraAtlanteCorpoUmano,
                                true, r.Left, r.Top, r.Width, r.Height);
        },
        [&] { CompilaFinestraStrutturaAtlanteCorpoUmano(); },
        [&] { StrutturaAtlanti()->Refresh(); },
        [&] { return Prosegue(codice.empty() || SetCodiceDaAprire(codice)); },
    });
    // A missing database also leaves the steps early, but the caller may go on; hence the second
    // half. False therefore means the steps were cut short after the database had opened.
    return flow == Flow::Next || !aperto;
}

void FrmSfondoAtlanti::CompilaFinestraStrutturaAtlanteCorpoUmano() {
    // Kept outside the steps because the first one reads the rows and the third one uses them.
    std::vector<RigaStruttura> righe;
    RunSteps("CompilaFinestraStrutturaAtlanteCorpoUmano", {
        [&] {
            if (!m_db_corpo_umano) OggettoMancante("CompilaFinestraStrutturaAtlanteCorpoUmano");
            righe = LeggiStruttura(*m_db_corpo_umano);
        },
        [&] {
            // An error in closing the old recordset must not prevent the new one from opening. The
            // pointer is emptied before OpenRecordset, so if that fails CercaHotSpot finds null
            // and answers false.
            if (m_rs_lemmi) IgnoraErrori([&] { m_rs_lemmi->Close(); });
            m_rs_lemmi.reset();
            m_rs_lemmi = m_db_corpo_umano->OpenRecordset(kSqlLemmi, jet::RecordsetType::Dynaset);
        },
        [&] {
            lists::TlistZEL2001& t = *StrutturaAtlanti()->TlistZEL();
            t.SetAutoRefresh(false);
            std::vector<std::int32_t> livelli;
            // The levels are gathered first because a node's state depends on the row after it,
            // which the filling loop has not reached yet.
            for (const RigaStruttura& r : righe) livelli.push_back(r.livello);
            const std::vector<std::int32_t> stati = StatiNodo(livelli);
            // Every row is kept, however many the table holds.
            m_voci.clear();
            for (std::size_t i = 0; i < righe.size(); ++i) {
                const RigaStruttura& r = righe[i];
                // The tree item gets the code as a number and the entry below gets it as text.
                // ApriVoceCorpoUmano needs both: it selects the item by number and looks up the
                // entry by text.
                t.AggiungiDatoItem(r.livello, stati[i], true, 0, r.descrizione, -1, "", r.ctr, r.file_qtvr);
                m_voci.push_back({std::to_string(r.ctr), r.id2, r.file_qtvr});
            }
            t.SetAutoRefresh(true);
            t.Refresh();
        },
        [&] { StrutturaAtlanti()->Show(forms::Modal::No, this); },
    });
}

// Opens the entry with this code: selects it in the tree, makes it current, decides whether the
// description stays on screen, then shows the panorama. The timer passes `dal_timer` as true,
// which keeps the hot spot's flag alive until the description has been judged.
Avanti FrmSfondoAtlanti::ApriVoceCorpoUmano(const std::string& codice, bool dal_timer) {
    if (codice.empty()) return true;
    std::string file;
    bool trovata = false;
    Avanti avanti = true;
    RunSteps("CodiceDaAprire", {
        [&] {
            // Any opening but the hot spot's own drops a change still pending, so that a
            // panorama the reader chose is not replaced a moment later.
            if (dal_timer) return;
            if (forms::Timer* t = TmrCambioQTVRperCorpoUmano()) t->SetEnabled(false);
            // With the flag down, NascondiTestoAlCambio hides the description whatever its length.
            m_cambio_da_hotspot = false;
        },
        [&] {
            FrmFinestraStruttura* s = StrutturaAtlanti();
            if (s == nullptr || !s->IsLoaded()) return;
            // A code that is no number leaves the tree's selection as it was; the steps go on and
            // the search by text decides whether there is an entry.
            const std::optional<std::int32_t> numero = [&]() -> std::optional<std::int32_t> {
                try {
                    return vb::CLng(std::string_view(codice));
                } catch (const VbError&) {
                    return std::nullopt;
                }
            }();
            if (numero) s->TlistZEL()->SelezionaItemDaItemDataNumerico(*numero);
        },
        [&] {
            // The comparison is on text, stricter than the tree's: "0100" selects the item
            // numbered 100 above but finds no entry here, because the stored text is "100".
            const std::optional<std::size_t> indice = IndiceVoce(m_voci, codice);
            trovata = indice.has_value();
            // A failed search stores a position past the end, 41 for 40 entries, so VoceCorrente
            // answers null and hot spots get no reply.
            m_indice_voce_corrente = static_cast<std::int32_t>(indice.value_or(m_voci.size() + 1));
            if (trovata) file = m_voci[*indice - 1].FileQTVR;
        },
        [&] {
            FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
            if (!IsFinestraLoaded(&lemma)) return;
            // A window without a text control counts as empty text, which is under the 30
            // characters and so is hidden.
            const std::string testo = lemma.VekText() ? lemma.VekText()->alltext().Text() : std::string();
            // The flag must be read here before the next step lowers it; lowering it earlier would
            // hide the description a hot spot has just opened.
            if (NascondiTestoAlCambio(testo, m_cambio_da_hotspot)) lemma.Hide();
        },
        [&] { m_cambio_da_hotspot = false; },
        [&] {
            if (trovata) {
                // The answer is carried out through `avanti`, since this step itself returns
                // nothing.
                avanti = ApriQTVRAtlanteCorpoUmano(file, "");
                return;
            }
            // A code with no entry shows no panorama at all, rather than an empty window.
            Attendere(false, nullptr, 0, false);
            // FinestraPanorama gives null when the media window shows something else, and then
            // that window stays open.
            if (FrmFinestraMedia* media = FinestraPanorama()) media->Unload();
        },
    });
    return avanti;
}

Avanti FrmSfondoAtlanti::ApriQTVRAtlanteCorpoUmano(const std::string& sNomeFile, const std::string& sDidascalia) {
    // Made before the media call and asked after it, so that the answer covers what happened to
    // this window in between.
    const FinestraRichiedente chi(this);
    Avanti avanti = true;
    RunSteps("ApriQTVRAtlanteCorpoUmano", {
        [&] { Attendere(false, nullptr, 0, false); },
        [&] {
            FrmFinestraStruttura* s = StrutturaAtlanti();
            // With the tree window down the list is passed as null and the panorama is still
            // requested.
            forms::Control* lista = s != nullptr && s->IsLoaded() ? s->TlistZEL() : nullptr;
            const RettangoloCorpoUmano& r = m_disposizione.media;
            // Presente is asked only if the media call itself lets the road go on.
            avanti = Media_MostraOggetto("Q", sNomeFile, "", "", sDidascalia, lista, this, kFinestraAtlanteCorpoUmano,
                                         r.Left, r.Top, r.Width, r.Height) &&
                     chi.Presente();
        },
    });
    return avanti;
}

// Shows a hot spot's RTF description at the bottom left. The window is opened first, then the text
// goes in, the list is hidden, and only then is the window redrawn and the text formatted, so that
// both work on the final content.
Avanti FrmSfondoAtlanti::ApriTestoAtlanteCorpoUmano(const std::string& sTestoContenuto) {
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    // No step leaves but on a stop of the loop: its answer is the road's.
    const Flow flow = RunSteps("ApriTestoAtlanteCorpoUmano", {
        [&] { Attendere(false, nullptr, 0, false); },
        [&] {
            forms::Form* proprietaria = this;
            const RettangoloCorpoUmano& r = m_disposizione.testo;
            return ApriFinestra(lemma, kFinestraLemma, -1, proprietaria, nullptr, kFinestraAtlanteCorpoUmano, true,
                                r.Left, r.Top, r.Width, r.Height);
        },
        [&] {
            if (!lemma.VekText()) OggettoMancante("ApriTestoAtlanteCorpoUmano");
            lemma.VekText()->SetTestoRTF(sTestoContenuto);
        },
        [&] {
            if (lemma.TlistZEL()) lemma.TlistZEL()->SetVisible(false);
        },
        [&] { lemma.Ridisegna(); },
        [&] { lemma.VekText()->FormattaTesto(); },
    });
    return flow == Flow::Next;
}

// Leaves the recordset on the row it found, and callers read ToolTip or Corpo from there. No other
// search may come between this call and that reading.
bool FrmSfondoAtlanti::CercaHotSpot(std::int32_t hotspot) {
    const VoceCorpoUmano* v = VoceCorrente();
    if (v == nullptr || !m_rs_lemmi) return false;
    // Hot spot ids repeat from one panorama to another, so the panorama's id is part of the
    // search. The values follow the order of the question marks: hot spot first, panorama second.
    m_rs_lemmi->FindFirst(kCriterioHotSpot, {jet::Value::Long(hotspot), jet::Value::Long(v->ID2Iniziale)});
    return !m_rs_lemmi->NoMatch();
}

Avanti FrmSfondoAtlanti::AtlanteCorpoUmano_SetToolTip(std::int32_t param) {
    // With no hot spot the method returns at once and leaves a tooltip already on screen as it is.
    if (param == kNessunHotSpot) return true;
    bool trovato = false;
    Avanti avanti = true;
    RunSteps("AtlanteCorpoUmano_SetToolTip", {
        [&] {
            // With no entry open there is no panorama whose hot spots could answer.
            if (VoceCorrente() == nullptr) return Flow::Exit;
            trovato = CercaHotSpot(param);
            return Flow::Next;
        },
        [&] {
            if (trovato) {
                avanti = MostraToolTip(m_rs_lemmi->GetField("ToolTip").AsString());
                return Prosegue(avanti);
            }
            // A hot spot without a row takes down the previous tooltip, which would otherwise
            // describe the wrong place.
            if (FrmTooltip::Instance().IsLoaded()) FrmTooltip::Instance().Unload();
            return Flow::Next;
        },
    });
    return avanti;
}

// Answers a hot spot in stages: find its row, show or hide the description, let pending events
// run, give the focus back to the panorama, and finally start the timer if the hot spot leads to
// another entry.
Avanti FrmSfondoAtlanti::AtlanteCorpoUmano_RecuperaDescrizione(std::int32_t param) {
    if (param == kNessunHotSpot) return true;
    std::int32_t id2 = 0;
    Avanti avanti = true;
    RunSteps("AtlanteCorpoUmano_RecuperaDescrizione", {
        [&] {
            const VoceCorpoUmano* v = VoceCorrente();
            // Leaving here skips the timer as well, so a hot spot with no row in Lemmi opens no
            // other entry even if the jump table lists it.
            if (v == nullptr || !CercaHotSpot(param)) return Flow::Exit;
            // Copied now because the event loop runs before the jump is looked up and the current
            // entry could change meanwhile. The jump belongs to the panorama on which the hot spot
            // was found.
            id2 = v->ID2Iniziale;
            return Flow::Next;
        },
        [&] {
            const std::optional<std::string> testo = DescrizioneDaMostrare(m_rs_lemmi->GetField("Corpo").AsString());
            if (testo) {
                avanti = ApriTestoAtlanteCorpoUmano(*testo);
                return Prosegue(avanti);
            }
            if (FrmFinestraLemma2002::Instance().IsLoaded()) FrmFinestraLemma2002::Instance().Hide();
            return Flow::Next;
        },
        [&] {
            // Events run here, so this window may be closed meanwhile; a false answer stops the
            // steps before they touch its members again.
            avanti = SafeDoEvents(10, *this);
            return Prosegue(avanti);
        },
        [&] {
            // Looked up only after the events have run, and checked at each level, because the
            // panorama may have gone by then.
            FrmFinestraMedia* media = FinestraPanorama();
            if (media == nullptr || media->MediaZEL() == nullptr || media->MediaZEL()->ObjQtvrZEL() == nullptr) return;
            player::PanoramaPlayer* sky = media->MediaZEL()->ObjQtvrZEL()->ObjSky();
            if (sky == nullptr) return;
            sky->ZOrder(0);
            SettaIlFocus(*sky);
            SettaIlFocus(*sky);
        },
        [&] {
            // Hot spot 43 of panorama 3 falls in the range 41 to 46, so the tag becomes "550".
            // Nothing opens here: the entry changes when the timer fires.
            const std::optional<std::int32_t> destinazione = DestinazioneHotSpot(id2, param);
            if (!destinazione) return;
            forms::Timer* t = TmrCambioQTVRperCorpoUmano();
            if (t == nullptr) return;
            // The flag and the tag are set before the timer starts, because its handler relies on
            // both: the tag says which entry to open, the flag lets a description of 30 characters
            // or more survive the change.
            m_cambio_da_hotspot = true;
            t->SetTag(std::to_string(*destinazione));
            t->SetEnabled(true);
        },
    });
    return avanti;
}

void FrmSfondoAtlanti::TmrCambioQTVRperCorpoUmano_Timer() {
    forms::Timer* t = TmrCambioQTVRperCorpoUmano();
    if (t == nullptr) return;
    RunSteps("TmrCambioQTVRperCorpoUmano_Timer", {
        [&] { t->SetEnabled(false); },
        [&] {
            // The tag keeps its value.
            if (t->Tag().empty()) return Flow::Next;
            // Recorded here because this path calls ApriVoceCorpoUmano directly instead of passing
            // through SetCodiceDaAprire.
            m_codice_da_aprire = t->Tag();
            // True keeps the flag raised by the hot spot; false would lower it and the description
            // would always be hidden.
            return Prosegue(ApriVoceCorpoUmano(t->Tag(), true));
        },
    });
}

void FrmSfondoAtlanti::ChiudiDatabase() {
    // The recordset goes before the database it was opened from. Closing errors are ignored and
    // both pointers are emptied anyway, so DatabaseCorpoUmanoAperto answers false afterwards. With
    // nothing open the method does nothing, which lets ApriAtlanteCorpoUmano call it first every
    // time.
    if (m_rs_lemmi) IgnoraErrori([&] { m_rs_lemmi->Close(); });
    m_rs_lemmi.reset();
    if (m_db_corpo_umano) IgnoraErrori([&] { m_db_corpo_umano->Close(); });
    m_db_corpo_umano.reset();
}

}  // namespace vek
