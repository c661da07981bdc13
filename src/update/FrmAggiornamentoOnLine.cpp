// The online update window. Until the update check is part of the program it says so in
// a small box in the middle of the screen, which goes at a click, a key or when another
// window takes the activation.
#include "update/FrmAggiornamentoOnLine.h"

#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FrmSafeDoEvents.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "platform/forms/DefaultInstance.h"
#include "shell/ModAmbientiFinestre.h"
#include "windows/ModFinestre.h"

namespace vek {

namespace {
constexpr int kDesignWidthTwips = 6000;
constexpr int kDesignHeightTwips = 1500;
}  // namespace

FrmAggiornamentoOnLine::FrmAggiornamentoOnLine() : forms::Form("FrmAggiornamentoOnLine") {
    SetName("FrmAggiornamentoOnLine");
}

FrmAggiornamentoOnLine& FrmAggiornamentoOnLine::Instance() {
    return forms::DefaultInstance<FrmAggiornamentoOnLine>::Get();
}

bool FrmAggiornamentoOnLine::HasInstance() { return forms::DefaultInstance<FrmAggiornamentoOnLine>::Exists(); }

void FrmAggiornamentoOnLine::Design() {
    SetBorderStyle(0);
    SetShowInTaskbar(false);
    SetBackColor(ColoreControllo(ColoreBluMoravent()));
    Move(Left(), Top(), kDesignWidthTwips, kDesignHeightTwips);
    m_avviso = AggiungiAvvisoNonDisponibile(*this);
    m_avviso->Move(0, 600, kDesignWidthTwips, 400);
}

void FrmAggiornamentoOnLine::Wire() {
    OnLoad = [this] { RunStep("Form_Load", [&] { Centrami(*this); }); };
    Click = [this] { Chiudi(); };
    m_avviso->Click = [this] { Chiudi(); };
    KeyDown = [this](int&, int) { Chiudi(); };
    Deactivate = [this] {
        if (!AttivazioneDellaPompa()) Chiudi();
    };
}

void FrmAggiornamentoOnLine::Chiudi() {
    RunStep("Form_Unload", [&] {
        if (IsLoaded() && !IsUnloading()) UnloadFormPerBacoSP4(*this, false);
    });
}

void FrmAggiornamentoOnLine::EseguiCollegamento() {}

}  // namespace vek
