// The help window.
#include "shell/frmFinestraHelp.h"

#include <cmath>
#include <string>

#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/FrmSafeDoEvents.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/Mod2000.h"
#include "common/ModDoEvents.h"
#include "common/ModGrafica.h"
#include "common/PathHelpers.h"
#include "common/SpegniTuttiIMediaAttivi.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "shell/FrmPrincipale.h"
#include "startup/BitmapDaFile.h"
#include "startup/StartupGlobals.h"
#include "windows/ModFinestre.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {

namespace {
constexpr int kDesignWidthTwips = 4680;
constexpr int kDesignHeightTwips = 3195;
// Widest screen, in pixels, on which the window is maximised.
constexpr int kLarghezzaMassimizzata = 800;
// The window's size on wider screens, pixels.
constexpr int kLarghezzaFinestra = 806;
constexpr int kAltezzaFinestra = 606;
// Media types as character codes: an animation, of the Flash kind.
constexpr std::int32_t kTipoAnimazione = '5';
constexpr std::int32_t kSottoTipoFlash = '2';

}  // namespace

frmFinestraHelp::frmFinestraHelp() : forms::Form("frmFinestraHelp") { SetName("frmFinestraHelp"); }

frmFinestraHelp& frmFinestraHelp::Instance() { return forms::DefaultInstance<frmFinestraHelp>::Get(); }

bool frmFinestraHelp::HasInstance() { return forms::DefaultInstance<frmFinestraHelp>::Exists(); }

void frmFinestraHelp::Design() {
    SetBorderStyle(0);
    SetControlBox(false);
    SetShowInTaskbar(false);
    SetBackColor(forms::vbWindowBackground);
    Move(Left(), Top(), kDesignWidthTwips, kDesignHeightTwips);
    m_text1 = Add<forms::TextBox>("Text1");
    m_shockwave_sigla = Add<MediaZEL2001>("ShockwaveSigla");
    m_pic_pulsanti_icone_varie = Add<forms::PictureBox>("PicPulsantiIconeVarie");
    m_pic_pulsanti_icone_varie->SetVisible(false);
    m_pic_pulsanti_icone_varie->SetAutoRedraw(true);
}

void frmFinestraHelp::Wire() {
    OnLoad = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    Deactivate = [this] { Form_Deactivate(); };
    OnUnload = [this](int&) { m_da_riprendere.Riprendi(); };
    m_shockwave_sigla->FinePlay = [this] { ShockwaveSigla_FinePlay(); };
    m_text1->LostFocus = [this] { Text1_LostFocus(); };
}

void frmFinestraHelp::Form_Load() {
    RunSteps("Form_Load", {
        [&] { m_text1->Move(m_text1->Left(), -1000); },
        [&] { ApriBitmap(*m_pic_pulsanti_icone_varie, std::to_string(gNumeroCDCorrente) + "_icone10x10.bmp"); },
        [&] { return MostraFileDiHelp(m_gms_nome_file); },
    });
}

Avanti frmFinestraHelp::MostraFileDiHelp(const std::string& file) {
    const forms::Application& app = forms::Application::Get();
    const int tpp = app.TwipsPerPixel();
    // Stopping the other media and opening the animation run the loop: the road goes on
    // only while this window is still there.
    const FinestraRichiedente chi(this);
    return RunSteps("MostraFileDiHelp", {
        [&] {
            if (IsFile(file)) return Flow::Next;
            UnloadFormPerBacoSP4(*this);
            return Flow::Exit;
        },
        [&] {
            const gfx::Size schermo = app.ScreenSize();
            if (schermo.cx <= kLarghezzaMassimizzata) {
                SetWindowState(2);
                m_shockwave_sigla->Move(0, 0, static_cast<double>(schermo.cx) * tpp,
                                        static_cast<double>(schermo.cy) * tpp);
            } else {
                SetWindowState(0);
                Move(Left(), Top(), kLarghezzaFinestra * tpp, kAltezzaFinestra * tpp);
                Centrami(*this);
                const double bordo = std::round(2.0 * tpp);
                m_shockwave_sigla->Move(bordo, bordo, Width() - 2 * bordo, Height() - 2 * bordo);
            }
        },
        [&] { m_da_riprendere.Annota(this); },
        [&] { return Prosegue(SpegniTuttiIMediaAttivi() && chi.Presente()); },
        [&] {
            MediaZEL2001& media = *m_shockwave_sigla;
            media.SetAutoRefresh(false);
            // Nothing is refreshed while AutoRefresh is off; a stop all the same ends the road.
            if (!media.SetPictureBoxContenentePulsanti(m_pic_pulsanti_icone_varie) ||
                !media.SetTipoOggetto(kTipoAnimazione) || !media.SetBackColor(ColoreControllo(ColoreBluMoravent())) ||
                !media.SetSottoTipoOggetto(kSottoTipoFlash)) {
                return Flow::Exit;
            }
            media.SetMostraBarraAvanzamento(false);
            if (!media.SetNomeFile1(file) || !media.SetNomeFile2("")) return Flow::Exit;
            media.SetAutoRefresh(true);
            if (!media.Aggiorna() || !chi.Presente() || FineDelProgrammaRichiesta()) return Flow::Exit;
            media.SetVisible(true);
            return Flow::Next;
        },
        [&] {
            SetVisible(true);
            Refresh();
        },
        [&] {
            // The start-up splash may still be up when the presentation plays.
            forms::Form* splash = forms::Application::Get().FindForm("Frm_Splash");
            if (splash != nullptr && IsFinestraLoaded(splash)) splash->Unload();
        },
    }) == Flow::Next;
}

void frmFinestraHelp::Form_Resize() {
    RunStep("Form_Resize", [&] {
        if (WindowState() == 0) DisegnaBordoControllo(*this, true);
    });
}

void frmFinestraHelp::ChiudiSeNonPerLaPompa() {
    // The guarded message pump activates its hidden window for a moment (a wait, a pause
    // inside an operation); that is not the user leaving the help.
    if (IsUnloading()) return;
    if (AttivazioneDellaPompa()) return;
    UnloadFormPerBacoSP4(*this);
}

void frmFinestraHelp::Form_Deactivate() {
    RunStep("Form_Deactivate", [&] { ChiudiSeNonPerLaPompa(); });
}

void frmFinestraHelp::ShockwaveSigla_FinePlay() {
    RunStep("ShockwaveSigla_FinePlay", [&] { UnloadFormPerBacoSP4(*this); });
}

void frmFinestraHelp::Text1_LostFocus() {
    RunStep("Text1_LostFocus", [&] { ChiudiSeNonPerLaPompa(); });
}

bool ApriFinestraHelpSuFile(std::string_view routine, const std::string& percorso) {
    if (!IsFile(percorso)) return false;
    frmFinestraHelp& help = frmFinestraHelp::Instance();
    // Each a step of its own: the wait window goes off even when the showing failed.
    RunSteps(routine, {
        [&] { Attendere(true); },
        [&] { help.SetGmsNomeFile(percorso); },
        [&] {
            const bool principale = FrmPrincipale::HasInstance() && FrmPrincipale::Instance().IsLoaded();
            help.Show(forms::Modal::No, principale ? &FrmPrincipale::Instance() : nullptr);
        },
        [&] { Attendere(false); },
    });
    return true;
}

}  // namespace vek
