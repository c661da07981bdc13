// The related-objects pop-up.
#include "shell/FrmListaGenerica.h"

#include <algorithm>
#include <cmath>

#include "common/CodaUnload.h"
#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/Mod2000.h"
#include "common/ModDoEvents.h"
#include "controls/PulsanteZel2001.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/Timer.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "shell/TipiAmbiente.h"
#include "windows/ModFinestre.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {

namespace {

// Runs the related-objects pop-up from its sizing to its deferred closing. ListaZEL loads the
// window on demand, AutosizeDaDimensioniLista fits the window to the list, and Form_Resize then
// fits the list inside the frame. A chosen row reaches ListaZEL_SelezioneItem, which by m_azione
// opens an object through ApriOggetto or moves in the history. Losing the activation queues the
// unload, and Form_Unload gives the linked button back its state and starts the main window's
// timer.
int TwipsPerPixel() { return forms::Application::Get().TwipsPerPixel(); }

// The main window when it is loaded; the pop-up and its list belong to it.
FrmPrincipale* Principale() {
    // Asked before Instance(), so that Instance() is reached only when a main window already
    // exists.
    if (!FrmPrincipale::HasInstance()) return nullptr;
    FrmPrincipale& principale = FrmPrincipale::Instance();
    return IsFinestraLoaded(&principale) ? &principale : nullptr;
}

}  // namespace

FrmListaGenerica::FrmListaGenerica() : forms::Form("FrmListaGenerica") { SetName("FrmListaGenerica"); }

FrmListaGenerica& FrmListaGenerica::Instance() { return forms::DefaultInstance<FrmListaGenerica>::Get(); }

bool FrmListaGenerica::HasInstance() { return forms::DefaultInstance<FrmListaGenerica>::Exists(); }

void FrmListaGenerica::Design() {
    SetBorderStyle(0);
    SetShowInTaskbar(false);
    SetControlBox(false);
    SetVisible(false);
    SetBackColor(0x000000);
    m_lista = Add<lists::ListaZEL2001>("ListaZEL");
}

void FrmListaGenerica::Wire() {
    OnLoad = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    Deactivate = [this] { Form_Deactivate(); };
    OnUnload = [this](int&) { Form_Unload(); };
    // Of the seven values the list sends, only the row number, the prefix and the code are passed
    // on.
    m_lista->SelezioneItem = [this](std::int32_t index, std::int32_t, const std::string&, std::int16_t,
                                    const std::string& prefisso, double, const std::string& codice) {
        ListaZEL_SelezioneItem(index, prefisso, codice);
    };
}

lists::ListaZEL2001& FrmListaGenerica::ListaZEL() {
    if (!IsLoaded()) Load();
    return *m_lista;
}

void FrmListaGenerica::SetPulsanteCollegato(controls::PulsanteZel2001* pulsante) {
    RunStep("PulsanteCollegato", [&] {
        m_pulsante = pulsante ? pulsante->weak_from_this() : std::weak_ptr<forms::Control>();
        // Only a button in state 0 is moved to 2. Form_Unload turns only 2 back to 0, so a button
        // in some other state is left as it was.
        if (pulsante && pulsante->stato() == 0) pulsante->Setstato(2);
    });
}

controls::PulsanteZel2001* FrmListaGenerica::PulsanteCollegato() const {
    // The cast holds because SetPulsanteCollegato is the one place that stores a button. The
    // pointer does not keep the button alive: use it at once and do not store it. Null when the
    // button is gone or none was set.
    return static_cast<controls::PulsanteZel2001*>(m_pulsante.lock().get());
}

void FrmListaGenerica::SetBorderColor(double colore) {
    RunStep("BorderColor", [&] { SetBackColor(ColoreControllo(colore)); });
}

std::int32_t FrmListaGenerica::MyScaleLeft() const {
    // Pixels to twips: a border of 2 at 15 twips per pixel gives 30.
    return static_cast<std::int32_t>(std::lround(static_cast<double>(m_border_width) * TwipsPerPixel()));
}

std::int32_t FrmListaGenerica::MyScaleTop() const {
    return static_cast<std::int32_t>(std::lround(static_cast<double>(m_border_width) * TwipsPerPixel()));
}

// The frame is taken off both sides: a width of 3000 with a border of 30 leaves 2940.
std::int32_t FrmListaGenerica::MyScaleWidth() const { return Width() - 2 * MyScaleLeft(); }

std::int32_t FrmListaGenerica::MyScaleHeight() const { return Height() - 2 * MyScaleTop(); }

void FrmListaGenerica::AutosizeDaDimensioniLista() {
    lists::ListaZEL2001& lista = ListaZEL();
    // The width adds ten borders while Form_Resize takes off only two, so the list gets eight more
    // than its widest row: with a border of 30, 300 are added and 240 remain to the list.
    RunSteps("AutosizeDaDimensioniLista", {
        [&] { SetWidth(lista.MaxLarghezza() + 10 * MyScaleLeft()); },
        [&] {
            const FrmPrincipale* principale = Principale();
            const std::int32_t altezza_utile =
                principale ? principale->AltezzaUtile() : FrmPrincipale::Instance().AltezzaUtile();
            const std::int32_t altezza = lista.MaxAltezza() + 2 * MyScaleTop();
            // With 6000 available, a list that needs 9060 is cut to 6000; one that needs exactly
            // 6000 keeps its full height.
            if (altezza > altezza_utile) {
                SetHeight(altezza_utile);
                // The list's widest row is read again for the cut list.
                SetWidth(lista.MaxLarghezza() + 10 * MyScaleLeft());
            } else {
                SetHeight(altezza);
            }
        },
        [&] { Form_Resize(); },
    });
}

Avanti FrmListaGenerica::ApriOggetto(const std::string& prefisso, const std::string& codice,
                                     const std::string& hilight) {
    // The answer is true only when the steps end with Flow::Next. An interrupted opening therefore
    // answers false, while an object that could not be shown still lets the caller go on.
    return RunSteps("ApriOggetto", {
        [&] {
            if (FrmPrincipale* principale = Principale()) principale->MostraRicerca(false);
        },
        [&] { Attendere(true, this, 0, false); },
        [&] {
            forms::Form* chiamante = Principale();
            return ProsegueDopoApertura(AMBIENTE_ApriAmbiente(AMBIENTE_AmbienteDaPrefisso(prefisso), codice, true,
                                                              kNessunAmbiente, chiamante, "", prefisso, hilight));
        },
        [&] { Attendere(false, nullptr, 0, false); },
    }) == Flow::Next;
}

void FrmListaGenerica::Form_Load() {
    RunStep("Form_Load", [&] {
        // 0 is the field's starting value and stands for "not set"; a width given before the load
        // is kept.
        if (m_border_width == 0) m_border_width = 2;
    });
}

void FrmListaGenerica::Form_Resize() {
    RunStep("Form_Resize", [&] {
        // A window narrower than its two borders would give a negative size: 40 wide with borders
        // of 30 makes -20, raised here to 0.
        m_lista->Move(MyScaleLeft(), MyScaleTop(), std::max(0, MyScaleWidth()), std::max(0, MyScaleHeight()));
    });
}

void FrmListaGenerica::Form_Deactivate() {
    // The unload is queued and not done on the spot, because this handler is still running inside
    // the window.
    RunStep("Form_Deactivate", [&] { UnloadFormPerBacoSP4(*this); });
}

void FrmListaGenerica::Form_Unload() {
    RunSteps("Form_Unload", {
        [&] {
            if (controls::PulsanteZel2001* pulsante = PulsanteCollegato(); pulsante && pulsante->stato() == 2) {
                pulsante->Setstato(0);
            }
            // The window object outlives its unloading, so a link left here would still be in
            // place at the next opening.
            m_pulsante.reset();
        },
        [&] {
            // The main window and its timer may both be missing; the unload then ends without
            // them.
            if (FrmPrincipale* principale = Principale()) {
                if (forms::Timer* timer = principale->TmrUnloadPerBacoSP4()) timer->SetEnabled(true);
            }
        },
    });
}

void FrmListaGenerica::ListaZEL_SelezioneItem(std::int32_t index, const std::string& prefisso,
                                              const std::string& codice) {
    RunStep("ListaZEL_SelezioneItem", [&] {
        switch (m_azione) {
            case 2: {
                // The object opens even when the pass closed the list (it closes as it loses
                // the activation): the codes are copied first, and only the program's end
                // stops the road.
                const std::string p = prefisso, c = codice;
                Hide();
                if (!PassaggioDelLoop()) return;
                if (!ApriOggetto(p, c, "")) return;
                break;
            }
            case 1:
                // Rows count from the newest step and the history from the oldest: with 5 steps in
                // use, row 1 gives 5 - 1 + 1 = 5 and row 5 gives 1.
                if (HISTORY_VaiItem(static_cast<std::int16_t>(HISTORY_ItemUtilizzati() - index + 1), true) ==
                    EsitoApertura::Interrotto) {
                    // The loop may have closed this window on the way, so nothing of it is touched
                    // after an interruption.
                    return;
                }
                UnloadFormPerBacoSP4(*this);
                break;
            default:
                break;
        }
    });
}

}  // namespace vek
