// The main window: its controls, loading, activation, the link request and the clicks on
// its bare surface.
#include "shell/FrmPrincipale.h"

#include "common/CodaUnload.h"
#include "common/FailureProtocol.h"
#include "common/FrmSafeDoEvents.h"
#include "common/FrmTooltip.h"
#include "common/PathHelpers.h"
#include "controls/ZELMenu2001.h"
#include "platform/forms/Application.h"
#include "shell/FrmListaGenerica.h"
#include "shell/FrmMenu2002.h"
#include "shell/ModAmbienti.h"
#include "startup/BitmapDaFile.h"
#include "startup/CfgDatabase.h"
#include "startup/CfgSettings.h"
#include "startup/ControlliSchermo.h"
#include "startup/ControlloAggiornamenti.h"
#include "startup/FineSuSegnale.h"
#include "startup/Frm_Splash.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"
#include "update/FrmFinestraCreditsNascosti.h"
#include "update/FrmVintoOPerso.h"
#include "windows/ModFinestre.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {
namespace {

// Builds the full-screen main window and drives its life from loading to activation, link requests
// and clicks on the bare surface. Design creates the controls and Wire then ties their events to
// the handlers. Loading sets the one-time flags and, once the edition is open, prepares the disc
// data; activation paints the skin and uses those flags up. A link passes through gLinkInAttesa:
// ClickSuLink stores it and starts a timer, and the tick opens it after the raising event has
// returned. Handlers run as named steps, where Flow::Exit skips the steps that remain.
constexpr std::int64_t kRitardoLinkMs = 200;
// Taken from the unload queue's own constant, so that the timer and the queue cannot drift apart.
constexpr std::int64_t kRitardoUnloadMs = kIntervalloCodaUnloadMs;
constexpr std::int64_t kRitardoFulcrumMs = 1000;

// Start-up loads the main window once the settings are read and the edition is open. A
// main window loaded before that (a bare frame for other windows, with no disc data to
// paint or check) skips the work that reads the edition.
bool EdizioneAperta() { return gDatabaseSuHD != nullptr && !gBaseDir.empty(); }
}  // namespace

FrmPrincipale::FrmPrincipale() : forms::Form("FrmPrincipale") {}

FrmPrincipale& FrmPrincipale::Instance() { return forms::DefaultInstance<FrmPrincipale>::Get(); }

bool FrmPrincipale::HasInstance() { return forms::DefaultInstance<FrmPrincipale>::Exists(); }

std::int32_t FrmPrincipale::AltezzaUtile() const {
    // Measured on the screen, so it holds whether or not this window covers it.
    const auto& app = forms::Application::Get();
    // Example: 768 pixels at 15 twips with a bar of 450 twips give 11520 - 450 - 15 = 11055. The
    // bar's height is 0 until InizializzaGrafica has loaded the bar pictures, so an earlier call
    // takes off one pixel only.
    return app.ScreenSize().cy * app.TwipsPerPixel() - GlAltezzaBarraMenu - app.TwipsPerPixel();
}

void FrmPrincipale::Design() {
    SetCaption("Rozuvodazire Quendar Moravent 2002");
    SetBorderStyle(0);
    SetControlBox(false);
    SetShowInTaskbar(true);
    // The skin is painted once per disc or screen width, not at each repaint, so the surface has
    // to keep what was drawn on it.
    SetAutoRedraw(true);
    const auto& app = forms::Application::Get();
    Move(0, 0, app.ScreenSize().cx * app.TwipsPerPixel(), app.ScreenSize().cy * app.TwipsPerPixel());
    // 2 is the maximised state. InizializzaGrafica paints in this state alone, so another value
    // here would leave the window without a skin.
    SetWindowState(2);

    // These boxes are never seen: they hold pictures from which pieces are copied. PicVarie and
    // PicLoadImage are scratch boxes that take one picture after another during a painting.
    auto striscia = [this](const char* nome) {
        auto pic = Add<forms::PictureBox>(nome);
        pic->SetVisible(false);
        pic->SetAutoSize(true);
        pic->SetBorderStyle(0);
        return pic;
    };
    m_pic_pulsanti_finestre = striscia("PicPulsantiFinestre");
    m_pic_pulsanti_icone_varie = striscia("PicPulsantiIconeVarie");
    m_pic_icone_media = striscia("PicIconeMedia");
    // The two boxes share a name and differ by index: 0 holds the bar with its buttons up, 1 the
    // bar with them pressed. DisegnaPulsanteMenu picks between them by that index.
    m_pic_barra_menu[0] = striscia("PicBarraMenu");
    m_pic_barra_menu[0]->SetIndex(0);
    m_pic_barra_menu[1] = striscia("PicBarraMenu");
    m_pic_barra_menu[1]->SetIndex(1);
    m_pic_varie = striscia("PicVarie");
    m_pic_load_image = striscia("PicLoadImage");
    m_pic_icone_cd = striscia("PicIconeCD");

    m_menu_centrale = Add<controls::ZELMenu2001>("ZELMnuElementoCentrale");

    m_txt_ricerca = Add<forms::TextBox>("TxtRicerca");
    m_txt_ricerca->SetBorderStyle(0);
    // Stays hidden until the last step of InizializzaGrafica, when the bar is painted and the box
    // has its place.
    m_txt_ricerca->SetVisible(false);

    // The hot areas over the bar's buttons; InizializzaPosizioniPartenzaPulsanti places
    // and shows them.
    for (int i = 0; i < kNumPulsantiBarra; ++i) {
        auto lbl = Add<forms::Label>("lblPulsantiMenu");
        lbl->SetIndex(i);
        lbl->SetBackStyle(forms::vbTransparent);
        lbl->SetCaption("");
        lbl->SetVisible(false);
        m_lbl_pulsanti_menu[i] = lbl;
    }

    m_tmr_link = Add<forms::Timer>("TimerPerClickSuLink");
    m_tmr_link->SetInterval(kRitardoLinkMs);
    // Off until ClickSuLink starts it. Its enabled state is also the mark that a link is waiting,
    // so nothing else should switch it on.
    m_tmr_link->SetEnabled(false);
    m_tmr_unload = Add<forms::Timer>("TmrUnloadPerBacoSP4");
    m_tmr_unload->SetInterval(kRitardoUnloadMs);
    m_tmr_unload->SetEnabled(false);
    m_tmr_fulcrum = Add<forms::Timer>("TmrAttesaPerRicercaFulcrum");
    m_tmr_fulcrum->SetInterval(kRitardoFulcrumMs);
    m_tmr_fulcrum->SetEnabled(true);
}

// Reads the controls without null checks, so Design must have created them all first.
void FrmPrincipale::Wire() {
    OnLoad = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    Deactivate = [this] { Form_Deactivate(); };
    Click = [this] { Form_Click(); };
    Resize = [this] { Form_Resize(); };
    OnUnload = [this](int&) { Form_Unload(); };
    m_tmr_link->Tick = [this] { TimerPerClickSuLink_Timer(); };
    m_tmr_unload->Tick = [this] { TmrUnloadPerBacoSP4_Timer(); };
    m_tmr_fulcrum->Tick = [this] { TmrAttesaPerRicercaFulcrum_Timer(); };
    for (int i = 0; i < kNumPulsantiBarra; ++i) {
        // The handlers capture the index by value: each label must go on reporting its own button
        // after the loop has ended.
        forms::Label& lbl = *m_lbl_pulsanti_menu[i];
        lbl.MouseDown = [this, i](int, int, double, double) { lblPulsantiMenu_MouseDown(i); };
        // A double click acts as a second press; its release acts again.
        lbl.DblClick = [this, i] { lblPulsantiMenu_MouseDown(i); };
        lbl.MouseUp = [this, i](int, int, double, double) { lblPulsantiMenu_MouseUp(i); };
    }
    m_txt_ricerca->Change = [this] { TxtRicerca_Change(); };
    m_txt_ricerca->KeyPress = [this](int& key_ascii) { TxtRicerca_KeyPress(key_ascii); };
    m_menu_centrale->Click = [this] { ZELMnuElementoCentrale_Click(); };
    m_menu_centrale->ItemClick = [this](int item) { ZELMnuElementoCentrale_ItemClick(item); };
    // From now on the window layer's closes go through the deferred unload queue.
    SetCodaScaricamento([](forms::Form& finestra) { UnloadFormPerBacoSP4(finestra); });
}

// The flags are set before the edition check, so even a window loaded as a bare frame has them
// ready for a later activation. The icons, the start-up data and the window positions come after
// the check because they need the open edition.
void FrmPrincipale::Form_Load() {
    // The caption bar of the old window is not removed here: this window is borderless
    // from its design.
    RunSteps("Form_Load", {
        [&] {
            // The flags live in the window object and outlast an unload, so each load has to set
            // them again.
            gPrimaAttivazione = true;
            gControlloVintoDaFare = true;
            FinestraPrincipaleCaricata();
        },
        [&] { SetBackColor(gfx::Rgb(0, 0, 78)); },
        [&] { return EdizioneAperta() ? Flow::Next : Flow::Exit; },
        [&] { ApriBitmap(*m_pic_icone_cd, "0_IconeCD.bmp"); },
        [&] { InizializzaMoravent2001(); },
        [&] { FINESTRE_InizializzaFinestreePosizioni(); },
        [&] { CFG_ControlloRisorseLibere(); },
    });
}

// Runs at every activation, yet repeats little: the painting leaves early when disc and width are
// unchanged, and the other steps clear their flag before acting.
void FrmPrincipale::Form_Activate() {
    RunSteps("Form_Activate", {
        [&] { return EdizioneAperta() ? Flow::Next : Flow::Exit; },
        [&] {
            // The pictures read ahead serve this painting only. They are released before the
            // answer is returned, so that they also go when the answer is to stop.
            const Avanti avanti = InizializzaGrafica();
            m_grafica_anticipata.reset();
            return avanti;
        },
        [&] { ControlloHaiVintoNonHaiVinto(); },
        [&] {
            // Cleared before the window is shown, so an activation arriving while it is open does
            // not show it a second time.
            if (!gCreditsNascosti) return;
            gCreditsNascosti = false;
            FrmFinestraCreditsNascosti::Instance().ShowQuestion();
            ApriIlMenuSeDevi();
        },
        [&] {
            if (!gPrimaAttivazione) return;
            gPrimaAttivazione = false;
            ControlloAggiornamentiSuCD();
        },
    });
}

// Runs once per load. The winning picture in the disc's root has precedence; the other one counts
// only while gMostraPromozione is set. With neither file present no window is loaded.
void FrmPrincipale::ControlloHaiVintoNonHaiVinto() {
    std::string radice;
    RunSteps("ControlloHaiVintoNonHaiVinto", {
        [&] { return gControlloVintoDaFare ? Flow::Next : Flow::Exit; },
        [&] { if (FrmSafeDoEvents::Instance().IsLoaded()) FrmSafeDoEvents::Instance().Unload(); },
        [&] { gControlloVintoDaFare = false; },
        [&] { radice = PathCd(gNumeroCDCorrente) + "\\"; },
        [&] {
            // The file name and the outcome are handed over before Load, so they are already set
            // when the window's load code runs.
            if (IsFile(radice + "HaiVinto.jpg")) {
                FrmVintoOPerso::Instance().NomeFile(radice + "HaiVinto.jpg", true);
                FrmVintoOPerso::Instance().Load();
            } else if (IsFile(radice + "NonHaiVinto.jpg") && gMostraPromozione) {
                FrmVintoOPerso::Instance().NomeFile(radice + "NonHaiVinto.jpg", false);
                FrmVintoOPerso::Instance().Load();
            }
        },
    });
}

// The link is stored before the timer starts, so a tick finds a complete request. The
// sub-environment comes by reference but is only read here.
void FrmPrincipale::ClickSuLink(const std::string& sPrefisso, const std::string& sCodice, std::int32_t eAmbiente,
                                std::int32_t& eSottoAmbiente) {
    // Nothing opens here: the control whose event raised the link returns first.
    RunSteps("ClickSuLink", {
        [&] { gLinkInAttesa = {sPrefisso, sCodice, eAmbiente, eSottoAmbiente}; },
        [&] {
            // The timer exists only once the window is loaded, so this has to come before the
            // timer is touched.
            Load();
            // Switching it off first restarts the 200 ms: a second link before the first
            // was opened replaces it.
            m_tmr_link->SetEnabled(false);
            m_tmr_link->SetEnabled(true);
        },
    });
}

// Switching the timer off is what takes the link out: gLinkInAttesa keeps its old content, and
// only the timer's state tells whether it still counts.
std::optional<LinkAmbiente> FrmPrincipale::PrendiLinkInAttesa() {
    if (!IsLoaded() || !m_tmr_link || !m_tmr_link->Enabled()) return std::nullopt;
    m_tmr_link->SetEnabled(false);
    return gLinkInAttesa;
}

// A running timer means that a newer link is waiting, so the one handed back is dropped. Otherwise
// it waits the full interval again, not what was left of it.
void FrmPrincipale::RidaiLinkInAttesa(const LinkAmbiente& link) {
    if (!IsLoaded() || !m_tmr_link || m_tmr_link->Enabled()) return;
    gLinkInAttesa = link;
    m_tmr_link->SetEnabled(true);
}

void FrmPrincipale::TimerPerClickSuLink_Timer() {
    RunSteps("TimerPerClickSuLink_Timer", {
        [&] { m_tmr_link->SetEnabled(false); },
        [&] {
            // Works on a copy: a ClickSuLink made while the environment opens overwrites
            // gLinkInAttesa. The timer is already off by now, so such a link starts its own wait
            // and is not lost.
            const LinkAmbiente link = gLinkInAttesa;
            return ProsegueDopoApertura(AMBIENTE_ApriAmbiente(link.TipoAmbiente, link.Codice, true,
                                                              link.SottoAmbiente, nullptr, "", link.Prefisso, ""));
        },
    });
}

// A click on the bare surface dismisses the generic list and then the search. HasInstance is asked
// first so that a click does not create a list just to close it.
void FrmPrincipale::Form_Click() {
    RunSteps("Form_Click", {
        [&] {
            if (FrmListaGenerica::HasInstance() && FrmListaGenerica::Instance().IsLoaded()) {
                FrmListaGenerica::Instance().Unload();
            }
        },
        [&] { MostraRicerca(false); },
    });
}

void FrmPrincipale::Form_Resize() {
    RunStep("Form_Resize", [&] {
        // Before the first painting the skin is not there to fit.
        // An event of the window: on a stop nothing more is done.
        if (m_pic_barra_menu[0] && m_pic_barra_menu[0]->GetPicture() && !InizializzaGrafica()) return;
    });
}

void FrmPrincipale::Form_Deactivate() {
    RunStep("Form_Deactivate", [&] {
        if (FrmMenu2002::HasInstance() && FrmMenu2002::Instance().IsLoaded()) ControllaSeDeviAprireIlMenu();
    });
}

// Stops at the first visible window that is not excepted. With only this window, the main menu,
// the tooltip and the splash on screen the answer is true; one more visible window makes it false.
bool FrmPrincipale::ControllaSeDeviAprireIlMenu() {
    bool risposta = true;
    RunStep("ControllaSeDeviAprireIlMenu", [&] {
        const auto forms = forms::Application::Get().Forms();
        for (const auto& form : forms) {
            if (!form->IsLoaded() || !form->Visible()) continue;
            if (form.get() == this) continue;
            // The menu and the splash are compared only if they exist, since asking for Instance()
            // would create them.
            if (FrmMenu2002::HasInstance() && form.get() == &FrmMenu2002::Instance()) continue;
            if (form.get() == &FrmSafeDoEvents::Instance() || form.get() == &FrmTooltip::Instance()) continue;
            if (Frm_Splash::HasInstance() && form.get() == &Frm_Splash::Instance()) continue;
            risposta = false;
            break;
        }
    });
    return risposta;
}

}  // namespace vek
