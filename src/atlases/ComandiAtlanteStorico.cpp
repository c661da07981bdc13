// The historical atlas window's commands: the title-bar dispatch, the side windows' toggles,
// zoom, copy and print, and the picture window of the main toolbar.
#include "atlases/ComandiAtlanteStorico.h"

#include <array>
#include <cmath>

#include "articles/FrmFinestraLemma2002.h"
#include "articles/FrmFinestraStruttura.h"
#include "maps/CopiaMappa.h"
#include "atlases/FrmAtlanteStorico.h"
#include "atlases/FrmFinestraImmagine.h"
#include "common/CodaUnload.h"
#include "common/FailureProtocol.h"
#include "common/ModDoEvents.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/base/VbError.h"
#include "search/FrmFinestraRicercaGenerica.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

// Carries out the button presses of the historical atlas window, which also shows the thematic
// maps. CollegaComandi plugs the handlers into the window; a title-bar press then arrives as a
// position, is translated into a command number and is dispatched. The side-window commands share
// one decision, AzioneComandoFinestraLaterale, and one executor, EseguiAzioneLaterale. Their
// Avanti answers travel back to the dispatch, because waiting for a window to unload can end the
// atlas's own work, after which its handler must touch nothing more.
constexpr std::int32_t kSottoTipoAtlanteStorico = 11;
constexpr std::int32_t kPremuto = 2;
constexpr std::int32_t kDisabilitato = 3;
// The commands in the order the dispatch compares them.
constexpr std::array<std::int32_t, 8> kOrdineComandi = {1, 2, 3, 4, 6, 5, 7, 8};
constexpr const char* kRoutineClick = "FinestraZEL_ClickPulsante";

// Raises Visual Basic's error 91 in place of a null dereference, so the surrounding step can treat
// it like any other VbError. Being noreturn, it lets callers use the pointer straight after their
// check.
[[noreturn]] void NonImpostato(const char* routine) {
    throw VbError(91, routine, "Variabile oggetto o variabile del blocco With non impostata");
}

FinestraZEL2001& Cornice(FrmAtlanteStorico& atlante, const char* routine) {
    FinestraZEL2001* f = atlante.FinestraZEL();
    if (!f) NonImpostato(routine);
    return *f;
}

CartaInterattivaZEL2& Carta(FrmAtlanteStorico& atlante, const char* routine) {
    CartaInterattivaZEL2* c = atlante.OCXCartaInterattiva();
    if (!c) NonImpostato(routine);
    return *c;
}

// The frame's button at `posizione`, null when there is none.
controls::PulsanteZel2001* PulsanteTitolo(FrmAtlanteStorico& atlante, std::optional<std::int32_t> posizione) {
    FinestraZEL2001* f = atlante.FinestraZEL();
    // A missing frame and a missing position both give null without an error; callers that cannot
    // do without the button raise error 91 themselves.
    if (!f || !posizione) return nullptr;
    return f->ToolbarPrincipale().Pulsante(*posizione);
}

// The cast gives null both when no form is set and when the form is of another class.
FrmFinestraStruttura* StrutturaAtlanti() { return dynamic_cast<FrmFinestraStruttura*>(gFrmStrutturaAtlanti.get()); }

// Carries out one toggle of a side window for the atlas `richiedente`; a wait for the old
// window that ends the atlas's road opens nothing. Answers whether the atlas's road may go on
// after the wait; `apri` answers for itself.
template <class Apri>
Avanti EseguiAzioneLaterale(AzioneFinestraLaterale azione, forms::Form& finestra, forms::Form& richiedente,
                            Apri&& apri) {
    switch (azione) {
        case AzioneFinestraLaterale::AccodaScaricamento: UnloadFormPerBacoSP4(finestra); break;
        case AzioneFinestraLaterale::ScaricaEAttendiPoiApri:
            if (!UnloadFormPerBacoSP4(finestra, true, richiedente)) return false;
            return apri();
        case AzioneFinestraLaterale::Apri: return apri();
    }
    // Reached only after a queued unload, since the other cases return by themselves. That unload
    // is not waited for, so the one reason to stop is a request to end the program.
    return !FineDelProgrammaRichiesta();
}

}  // namespace

std::int32_t ComandoDaPulsanteTitolo(bool atlante_storico, std::int32_t index) {
    // Looks up each command's position in the current kind of window and compares it with the
    // pressed one. Without a match the answer is 0, which the dispatch ignores.
    for (std::int32_t comando : kOrdineComandi) {
        const std::optional<std::int32_t> posizione = PosizioneOrdinalePulsantiToolbar(atlante_storico, comando);
        // -1 (no such button) never matches.
        if (posizione && *posizione > 0 && *posizione == index) return comando;
    }
    return 0;
}

AzioneFinestraLaterale AzioneComandoFinestraLaterale(std::int32_t comando, bool caricata, bool al_servizio,
                                                      bool visibile) {
    if (!caricata) return AzioneFinestraLaterale::Apri;
    if (al_servizio) {
        // A visible window already serving the atlas is closed by the press. A hidden one is
        // unloaded and opened afresh, so the press always ends with it on screen unless the wait
        // stops the atlas.
        return visibile ? AzioneFinestraLaterale::AccodaScaricamento : AzioneFinestraLaterale::ScaricaEAttendiPoiApri;
    }
    // Only the media window is unloaded before it serves the atlas; the structure and search
    // windows are reconfigured where they stand.
    return comando == kComandoMedia ? AzioneFinestraLaterale::ScaricaEAttendiPoiApri : AzioneFinestraLaterale::Apri;
}

StatiPulsantiZoom CalcolaStatiPulsantiZoom(float zoom, float minimo, float massimo) {
    StatiPulsantiZoom s;
    s.zoom_in = massimo <= zoom ? kDisabilitato : 0;
    // The floor makes a fraction above the minimum count as the minimum: at zoom 25.4 with minimum
    // 25, zooming out is disabled. Zooming in compares the exact value, so 399.9 below a maximum
    // of 400 leaves it enabled.
    s.zoom_out = minimo >= std::floor(zoom) ? kDisabilitato : 0;
    return s;
}

ComandiAtlanteStorico::ComandiAtlanteStorico(FrmAtlanteStorico& atlante)
    : m_atlante(atlante), m_toolbar(atlante), m_laterali(atlante) {}

std::shared_ptr<ComandiAtlanteStorico> FrmAtlanteStorico::CollegaComandi(FrmAtlanteStorico& atlante) {
    auto comandi = std::make_shared<ComandiAtlanteStorico>(atlante);
    // The handlers capture a raw pointer and do not keep the object alive. Whoever receives the
    // returned shared_ptr must hold it for as long as the atlas can call them.
    ComandiAtlanteStorico* c = comandi.get();
    FrmAtlanteStorico::Estensioni& e = atlante.Parti();
    e.InizializzaToolbarPulsantiLayer = [c] { c->Toolbar().InizializzaToolbarPulsantiLayer(); };
    e.CompilaFinestraMedia = [c] { return c->Laterali().CompilaFinestraMedia(); };
    e.CompilaFinestraStruttura = [c] { c->Laterali().CompilaFinestraStruttura(); };
    e.ApriFinestraStrutturaAtlante = [c] { return c->Laterali().ApriFinestraStrutturaAtlante(); };
    e.SeDeviAndareSuUnAltroItemVacci = [c] { return c->Laterali().SeDeviAndareSuUnAltroItemVacci(); };
    e.FinestraZEL_ClickPulsante = [c](std::int16_t index) { c->FinestraZEL_ClickPulsante(index); };
    e.ToolbarZel_ButtonClick = [c](std::int16_t index) { c->ToolbarZel_ButtonClick(index); };
    e.ToolbarZelPulsantiLayer_ButtonClick = [c](std::int16_t index) {
        c->Toolbar().ToolbarZelPulsantiLayer_ButtonClick(index);
    };
    return comandi;
}

// ---- Title bar ----------------------------------------------------------------------------

void ComandiAtlanteStorico::FinestraZEL_ClickPulsante(std::int16_t Index) {
    static constexpr const char* kRoutine = "FinestraZEL_ClickPulsante";
    RunSteps(kRoutine, {
        [&] {
            FinestraZEL2001& f = Cornice(m_atlante, kRoutine);
            // The handling common to all windows comes first, and its answer is returned to
            // RunSteps before any command is dispatched.
            return PremutoPulsanteInFinestra(m_atlante, f.TipoFinestra(), f.SottoTipoFinestra(), Index);
        },
        [&] {
            // Commands that may open or wait for windows return their answer through Prosegue;
            // zoom and copy have none to give and fall through to Flow::Next.
            switch (ComandoDaPulsanteTitolo(m_atlante.isAtlanteStorico(), Index)) {
                case kComandoTesto: return Prosegue(DocumentoCorrelato());
                // The end of the handler: on a stop nothing more is touched.
                case kComandoIndice: return Prosegue(Indice());
                case kComandoMedia: return Prosegue(Media());
                case kComandoRicerca: return Prosegue(Ricerca());
                case kComandoZoomOut: Zoom(false); break;
                case kComandoZoomIn: Zoom(true); break;
                case kComandoCopia: Copia(); break;
                case kComandoStampa: return Prosegue(Stampa());
                default: break;
            }
            return Flow::Next;
        },
    });
}

Avanti ComandiAtlanteStorico::DocumentoCorrelato() {
    static constexpr const char* kRoutine = "FinestraZEL_ClickPulsante";
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    // The steps return a Flow, so the answer for the caller travels in this captured variable. It
    // stays true on the paths that only show or unload the text window.
    Avanti avanti = true;
    RunSteps(kRoutine, {
        [&] {
            // Three cases: a text window not loaded is opened; one showing an ordinary lemma or
            // the online help is unloaded first and then opened for the atlas; any other is shown
            // or closed by the steps below.
            if (!lemma.IsLoaded()) {
                avanti = m_atlante.MostraTestoAtlanteStorico();
                return Flow::Exit;
            }
            FinestraZEL2001* f = lemma.FinestraZEL();
            const std::int32_t sottotipo = f ? f->SottoTipoFinestra() : 0;
            if (sottotipo == kFinestraLemma || sottotipo == kFinestraHelpInLinea) {
                lemma.Unload();
                avanti = m_atlante.MostraTestoAtlanteStorico();
                return Flow::Exit;
            }
            return Flow::Next;
        },
        [&] {
            controls::PulsanteZel2001* p = PulsanteTitolo(m_atlante, PosizioneOrdinalePulsantiToolbar(true, kComandoTesto));
            if (!p) NonImpostato(kRoutine);
            // The button's state decides: pressed means show, anything else hides the window, and
            // the next step then unloads it.
            lemma.SetVisible(p->stato() == kPremuto);
        },
        [&] {
            if (lemma.Visible()) {
                lemma.Show(forms::Modal::No, &m_atlante);
            } else {
                lemma.Unload();
            }
        },
    });
    return avanti;
}

Avanti ComandiAtlanteStorico::Indice() {
    FrmFinestraStruttura* s = StrutturaAtlanti();
    // The form object must exist even when it is not loaded. This throw happens outside a RunSteps
    // of its own and reaches the step of the title-bar handler.
    if (!s) NonImpostato("FinestraZEL_ClickPulsante");
    const bool caricata = s->IsLoaded();
    // The loaded test comes first so that the frame of an unloaded form is not asked for. Here the
    // window's type tells whether it serves the atlas, while the media and search windows are told
    // by sub-type.
    const bool al_servizio = caricata && s->FinestraZEL() && s->FinestraZEL()->TipoFinestra() == kFinestraIndiceAtlanti;
    return EseguiAzioneLaterale(
        AzioneComandoFinestraLaterale(kComandoIndice, caricata, al_servizio, caricata && s->Visible()), *s, m_atlante,
        [&] { return Avanti(m_laterali.ApriFinestraStrutturaAtlante() && !FineDelProgrammaRichiesta()); });
}

// A media window loaded for another owner is unloaded and waited for before it opens for the
// atlas, even when it is visible.
Avanti ComandiAtlanteStorico::Media() {
    FrmFinestraMedia& m = FrmFinestraMedia::Instance();
    const bool caricata = m.IsLoaded();
    const bool al_servizio =
        caricata && m.FinestraZEL() && m.FinestraZEL()->SottoTipoFinestra() == kSottoTipoAtlanteStorico;
    return EseguiAzioneLaterale(
        AzioneComandoFinestraLaterale(kComandoMedia, caricata, al_servizio, caricata && m.Visible()), m, m_atlante,
        [&] { return m_laterali.ApriFinestraMedia(); });
}

Avanti ComandiAtlanteStorico::Ricerca() {
    FrmFinestraRicercaGenerica& r = FrmFinestraRicercaGenerica::Instance();
    const bool caricata = r.IsLoaded();
    const bool al_servizio =
        caricata && r.FinestraZEL() && r.FinestraZEL()->SottoTipoFinestra() == kSottoTipoAtlanteStorico;
    // A search window loaded for another owner goes straight to ApriFinestraRicerca without an
    // unload. The end-of-program test follows the opening, so a request made meanwhile still stops
    // the handler.
    return EseguiAzioneLaterale(
        AzioneComandoFinestraLaterale(kComandoRicerca, caricata, al_servizio, caricata && r.Visible()), r, m_atlante,
        [&] { return Avanti(m_laterali.ApriFinestraRicerca() && !FineDelProgrammaRichiesta()); });
}

// `avanti` is the direction here, true for zooming in, and not an answer to the caller. The
// buttons are updated in a second step because they depend on the level the zoom has just set.
void ComandiAtlanteStorico::Zoom(bool avanti) {
    RunSteps("FinestraZEL_ClickPulsante", {
        [&] {
            CartaInterattivaZEL2& c = Carta(m_atlante, "FinestraZEL_ClickPulsante");
            if (avanti) {
                c.ZoomIn();
            } else {
                c.ZoomOut();
            }
        },
        [&] { AggiornaStatoPulsantiZoom(); },
    });
}

void ComandiAtlanteStorico::AggiornaStatoPulsantiZoom() {
    static constexpr const char* kRoutine = "AggiornaStatoPulsantiZoom";
    RunStep(kRoutine, [&] {
        CartaInterattivaZEL2& c = Carta(m_atlante, kRoutine);
        const StatiPulsantiZoom s =
            CalcolaStatiPulsantiZoom(c.ZoomLevelPercentuale(), c.MinZoomLevelPercentuale(), c.MaxZoomLevelPercentuale());
        const bool storico = m_atlante.isAtlanteStorico();
        controls::PulsanteZel2001* in = PulsanteTitolo(m_atlante, PosizioneOrdinalePulsantiToolbar(storico, kComandoZoomIn));
        controls::PulsanteZel2001* out =
            PulsanteTitolo(m_atlante, PosizioneOrdinalePulsantiToolbar(storico, kComandoZoomOut));
        // Both buttons are checked before either is changed, so a missing one cannot leave the
        // pair half updated. A button already in the right state is then left untouched.
        if (!in || !out) NonImpostato(kRoutine);
        if (in->stato() != s.zoom_in) in->Setstato(s.zoom_in);
        if (out->stato() != s.zoom_out) out->Setstato(s.zoom_out);
    });
}

void ComandiAtlanteStorico::Copia() {
    // Carta is called inside the step, so a missing map control is reported under the click
    // handler's name like a failure of the copy itself.
    RunStep(kRoutineClick, [&] { CopiaMappa(Carta(m_atlante, kRoutineClick), kRoutineClick); });
}

Avanti ComandiAtlanteStorico::Stampa() {
    // Starts as true so that, if RunStep absorbs a failure, the handler goes on; only an answer
    // from StampaMappa can stop it.
    Avanti avanti = true;
    RunStep(kRoutineClick, [&] { avanti = StampaMappa(Carta(m_atlante, kRoutineClick), kRoutineClick); });
    return avanti;
}

// ---- Main toolbar: the picture window -----------------------------------------------------

void ComandiAtlanteStorico::ToolbarZel_ButtonClick(std::int16_t Index) {
    static constexpr const char* kRoutine = "ToolbarZel_ButtonClick";
    FrmFinestraImmagine& immagine = FrmFinestraImmagine::Instance();
    // Set by the first step and used by the later ones, which rely on it not being null.
    controls::PulsanteZel2001* pulsante = nullptr;
    RunSteps(kRoutine, {
        [&] {
            controls::ToolbarZel2001* t = m_atlante.ToolbarZel();
            if (!t) NonImpostato(kRoutine);
            pulsante = t->Pulsante(Index);
            if (!pulsante) throw VbError(9, kRoutine, "Indice non compreso nell'intervallo");
        },
        [&] {
            if (!immagine.IsLoaded()) return Flow::Next;
            FinestraZEL2001* f = immagine.FinestraZEL();
            // The same picture on screen: the press closes it.
            if (f && pulsante->Caption() == f->TitoloFinestra()) {
                // This unload is not waited for, as nothing is opened after it.
                UnloadFormPerBacoSP4(immagine);
                return Flow::Exit;
            }
            // Another picture is on screen: its window must be gone before the same form is filled
            // again, and a wait that ends the atlas's work stops the steps here.
            return Prosegue(UnloadFormPerBacoSP4(immagine, true, m_atlante));
        },
        [&] {
            const LayerAtlante& layer = m_atlante.Layer();
            // The file name is set before Show. Any other index opens nothing, though a picture
            // window that was open has already been unloaded by the step above.
            if (Index == 1) {
                immagine.SetNomeFileImmagine(layer.PathTavolaSinottica);
            } else if (Index == 2) {
                immagine.SetNomeFileImmagine(layer.PathLegenda);
            } else {
                return Flow::Exit;
            }
            return Flow::Next;
        },
        [&] { immagine.SetPulsanteCollegato(pulsante); },
        [&] { immagine.Show(forms::Modal::No, &m_atlante); },
        [&] {
            // The next press compares this title with the button's caption to tell whether the
            // same picture is already open, so the two texts must stay equal.
            if (FinestraZEL2001* f = immagine.FinestraZEL()) f->SetTitoloFinestra(pulsante->Caption());
        },
    });
}

}  // namespace vek
