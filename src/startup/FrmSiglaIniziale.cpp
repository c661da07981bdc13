// The intro window.
#include "startup/FrmSiglaIniziale.h"

#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/ModDoEvents.h"
#include "common/PathHelpers.h"
#include "media/FilmatoZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "shell/FrmPrincipale.h"
#include "startup/BitmapDaFile.h"
#include "startup/Frm_Splash.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"
#include "windows/ModFinestre.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {
namespace {

constexpr std::int32_t kTipoAnimazione = 53;  // "5"
constexpr std::int32_t kSottoTipoVideo = 49;  // "1"
constexpr std::int32_t kSottoTipoFlash = 50;  // "2"
constexpr int kLarghezzaPx = 640;
constexpr int kAltezzaPx = 480;

bool MousePremuto() {
    const forms::Application& app = forms::Application::Get();
    return app.IsKeyDown(forms::vbLeftButton) || app.IsKeyDown(forms::vbRightButton) ||
           app.IsKeyDown(forms::vbMiddleButton);
}

}  // namespace

std::optional<FilmatoSigla> TrovaFilmatoSigla(std::int16_t n) {
    const std::string disco = std::to_string(n);
    std::string percorso = RitornaPathNameCompletoDaNomeFile(disco + "_Sigla.avi");
    if (IsFile(percorso)) return FilmatoSigla{percorso, kSottoTipoVideo};
    percorso = RitornaPathNameCompletoDaNomeFile(disco + "_Sigla.swf");
    if (IsFile(percorso)) return FilmatoSigla{percorso, kSottoTipoFlash};
    return std::nullopt;
}

FrmSiglaIniziale::FrmSiglaIniziale() : forms::Form("FrmSiglaIniziale") { SetName("FrmSiglaIniziale"); }

FrmSiglaIniziale& FrmSiglaIniziale::Instance() { return forms::DefaultInstance<FrmSiglaIniziale>::Get(); }

bool FrmSiglaIniziale::HasInstance() { return forms::DefaultInstance<FrmSiglaIniziale>::Exists(); }

void FrmSiglaIniziale::Design() {
    SetBorderStyle(0);
    SetCaption("Rozuvodazire Quendar Moravent 2002");
    SetShowInTaskbar(false);
    SetControlBox(false);
    SetVisible(false);
    // A double click on the movie is the intro's whole: its first click ends the intro, and
    // its second must not reach the main window that comes up under the pointer.
    SetKeepsItsDoubleClick(true);
    // The text box, out of sight, takes the first focus, so that the movie gets it only
    // from the user.
    m_text1 = Add<forms::TextBox>("Text1");
    m_text1->SetText("Text1");
    m_shockwave_sigla = Add<MediaZEL2001>("ShockwaveSigla");
    // Here the movie takes the focus from the user's click (on it or on its player, also
    // while its file is still read), which ends the intro.
    m_shockwave_sigla->SetCanGetFocus(true);
    m_pic_pulsanti = Add<forms::PictureBox>("PicPulsantiIconeVarie");
    m_pic_pulsanti->SetVisible(false);
    m_pic_pulsanti->SetBorderStyle(0);
}

void FrmSiglaIniziale::Wire() {
    // The window's initialisation needs its controls, so it runs when they exist.
    OnLoad = [this] { Form_Initialize(); };
    Click = [this] { Form_Click(); };
    MouseUp = [this](int, int, double, double) { Form_MouseUp(); };
    OnUnload = [this](int&) { Form_Unload(); };
    m_shockwave_sigla->FinePlay = [this] { ShockwaveSigla_FinePlay(); };
    m_shockwave_sigla->DblClick = [this] { ShockwaveSigla_DblClick(); };
    m_shockwave_sigla->GotFocus = [this] { ShockwaveSigla_GotFocus(); };
    m_shockwave_sigla->QTVREvent = [](std::int32_t, std::int32_t, std::int32_t, float) {};
}

void FrmSiglaIniziale::Form_Initialize() {
    std::optional<FilmatoSigla> filmato;
    RunSteps("Form_Initialize", {
        [&] { m_text1->Move(m_text1->Left(), -1000); },
        [&] { ApriBitmap(*m_pic_pulsanti, std::to_string(gNumeroCDCorrente) + "_icone10x10.bmp"); },
        [&] {
            filmato = TrovaFilmatoSigla(gNumeroCDCorrente);
            if (filmato) return Flow::Next;
            UnloadFormPerBacoSP4(*this);
            return Flow::Exit;
        },
        [&] {
            const int tpp = forms::Application::Get().TwipsPerPixel();
            SetBackColor(gfx::Rgb(0, 0, 0));
            Move(Left(), Top(), kLarghezzaPx * tpp, kAltezzaPx * tpp);
            Centrami(*this);
            m_shockwave_sigla->Move(0, 0, kLarghezzaPx * tpp, kAltezzaPx * tpp);
            if (!ImpostaShockwaveSigla(*filmato)) return Flow::Exit;
            m_shockwave_sigla->SetVisible(true);
            SetVisible(true);
            Refresh();
            return Flow::Next;
        },
        [&] {
            if (Frm_Splash::HasInstance() && IsFinestraLoaded(&Frm_Splash::Instance())) Frm_Splash::Instance().Unload();
        },

    });
}

Avanti FrmSiglaIniziale::ImpostaShockwaveSigla(const FilmatoSigla& filmato) {
    // The type first: setting it resets the sub-type. Nothing is refreshed while AutoRefresh
    // is off; a stop all the same ends the road.
    const FinestraRichiedente chi(this);
    MediaZEL2001& media = *m_shockwave_sigla;
    media.SetAutoRefresh(false);
    if (!media.SetPictureBoxContenentePulsanti(m_pic_pulsanti) || !media.SetTipoOggetto(kTipoAnimazione)) return false;
    // A video that could not be opened (its failure was reported) never reaches its end:
    // the intro ends as its opening ends, as at the end of the movie, instead of staying
    // black. The type has just made the video player.
    FilmatoZEL2001* video = media.FilmatoZEL();
    if (filmato.sotto_tipo == kSottoTipoVideo && video != nullptr) {
        video->AperturaFinita = [this, video] {
            if (video->StatoRiproduzione() == RiproduttoreMedia::kFermo) ShockwaveSigla_FinePlay();
        };
    }
    if (!media.SetBackColor(ColoreControllo(ColoreBluMoravent())) || !media.SetSottoTipoOggetto(filmato.sotto_tipo)) {
        return false;
    }
    media.SetMostraBarraAvanzamento(false);
    if (!media.SetNomeFile1(filmato.percorso) || !media.SetNomeFile2("")) return false;
    media.SetAutoRefresh(true);
    // The movie's opening runs the loop.
    return media.Aggiorna() && chi.Presente() && !FineDelProgrammaRichiesta();
}

void FrmSiglaIniziale::ShockwaveSigla_FinePlay() {
    RunStep("ShockwaveSigla_FinePlay", [&] { ChiudiAlRilascio(); });
}

void FrmSiglaIniziale::ShockwaveSigla_DblClick() {
    RunStep("ShockwaveSigla_DblClick", [&] { ChiudiAlRilascio(); });
}

void FrmSiglaIniziale::ShockwaveSigla_GotFocus() {
    RunStep("ShockwaveSigla_GotFocus", [&] { ChiudiAlRilascio(); });
}

void FrmSiglaIniziale::ChiudiAlRilascio() {
    if (!MousePremuto()) {
        UnloadFormPerBacoSP4(*this);
        return;
    }
    m_chiusura_al_rilascio = true;
    forms::Application::Get().SetCapture(this);
}

void FrmSiglaIniziale::Form_MouseUp() {
    // Another button still held: the press ends with the last one.
    if (!m_chiusura_al_rilascio || MousePremuto()) return;
    m_chiusura_al_rilascio = false;
    RunStep("Form_MouseUp", [&] { UnloadFormPerBacoSP4(*this); });
}

void FrmSiglaIniziale::Form_Click() {
    RunSteps("Form_Click", {
        [&] { return m_shockwave_sigla->SpegniMediaAttivoSulCD(true); },
        [&] { m_shockwave_sigla->SetVisible(false); },
        [&] { UnloadFormPerBacoSP4(*this); },
        [&] { Unload(); },
    });
}

void FrmSiglaIniziale::Form_Unload() {
    m_chiusura_al_rilascio = false;
    RunSteps("Form_Unload", {
        // However the intro ends (its movie's end, a click, the program's end), the movie
        // stops and lets its file go: the window's controls outlive the unload, and a file
        // held open keeps the disc from being ejected.
        // The window is going either way, and what follows touches nothing of it: only the
        // program's end stops it.
        [&] { return Prosegue(m_shockwave_sigla->SpegniMediaAttivoSulCD(true) || !FineDelProgrammaRichiesta()); },
        [] {
            FrmPrincipale& principale = FrmPrincipale::Instance();
            principale.Show();
            principale.SetVisible(true);
            principale.ZOrder();
        },
    });
}

}  // namespace vek
