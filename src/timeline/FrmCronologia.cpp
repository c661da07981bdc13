// The older chronology window.
#include "timeline/FrmCronologia.h"

#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/grid/Grid.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"

namespace vek {

// Shows the standard frame around a grid and answers the events of the window and the frame.
// Design creates the controls and Wire then ties the events to the handlers; Wire dereferences the
// frame, so Design has to come first. The handlers do their work inside named steps of the failure
// protocol.
FrmCronologia::FrmCronologia() : forms::Form("FrmCronologia") { SetName("FrmCronologia"); }

FrmCronologia::~FrmCronologia() = default;

FrmCronologia& FrmCronologia::Instance() { return forms::DefaultInstance<FrmCronologia>::Get(); }

void FrmCronologia::Design() {
    auto finestra = ApplicaPreamboloFinestra(*this, {.caption = "Cronologia",
                                                     .back_color = forms::vbWindowBackground,
                                                     .enabled = true,
                                                     .form = RettangoloForm{0, 0, 4680, 3195},
                                                     .cornice = RettangoloTwips{150, 150, 4335, 2835},
                                                     .titolo = "CRONOLOGIA",
                                                     .titolo_bacchettone = "",
                                                     .colore_testo_bacchettone = kColoreTestoBacchettoneGrigio});
    m_finestra = finestra;
    auto griglia = finestra->Add<grid::Grid>("vaSpread1");
    // The member is a weak pointer: it does not keep the grid alive, and vaSpread1 gives null once
    // the grid is gone.
    m_griglia = griglia;
    griglia->SetFontName("MS Sans Serif");
    griglia->Move(270, 480, 2985, 1995);
}

void FrmCronologia::Wire() {
    Activate = [this] { Form_Activate(); };
    Deactivate = [this] { Form_Deactivate(); };
    Resize = [this] { Form_Resize(); };
    // The step is empty because this window opens no table or file that would have to be closed.
    OnUnload = [](int&) { RunStep("Form_Unload", [] {}); };
    FinestraZEL2001& f = *FinestraZEL();
    f.ClickPulsante = [this](std::int16_t& index) { FinestraZEL_ClickPulsante(index); };
    CollegaMassimizzaENormalizza(*this, f);
    // A resize forced by the frame takes the same road as one of the window, inside a step with
    // its own name.
    f.ForzaResize = [this] { RunStep("FinestraZEL_ForzaResize", [&] { Form_Resize(); }); };
}

// The form is recorded as the active one before its frame is activated.
void FrmCronologia::Form_Activate() {
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(*this); },
        [&] { FinestraZEL()->Activate(); },
    });
}

void FrmCronologia::Form_Deactivate() {
    RunStep("Form_Deactivate", [&] { DisattivaCornice(FinestraZEL()); });
}

void FrmCronologia::Form_Resize() {
    // The frame fills the window; the grid stays where it was designed.
    RunStep("Form_Resize", [&] { FinestraZEL()->Move(0, 0, ScaleWidth(), ScaleHeight()); });
}

void FrmCronologia::FinestraZEL_ClickPulsante(std::int16_t Index) {
    // The answer of the shared button handler is passed on as the answer of the step.
    RunStep("FinestraZEL_ClickPulsante", [&] { return PremutoPulsanteDellaCornice(*this, Index); });
}

}  // namespace vek
