// The atlas home page window.
#include "atlases/FrmHomeAtlanti.h"

#include <string>

#include "atlases/FrmSfondoAtlanti.h"
#include "atlases/PagineHomeAtlanti.h"
#include "common/CodaUnload.h"
#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "common/FrmAttendere.h"
#include "common/Mod2000.h"
#include "common/PathHelpers.h"
#include "common/SistemaToolbarZelChiudiAmbiente.h"
#include "controls/ToolbarZel2001.h"
#include "controls/ZELMenu2001.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Constants.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/Image.h"
#include "platform/forms/PictureBox.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "startup/BitmapDaFile.h"
#include "startup/ModGloMoravent.h"
#include "startup/ProgrammiCompagni.h"
#include "startup/StartupGlobals.h"
#include "windows/ModFinestre.h"

namespace vek {

namespace {

// Designer places, in twips.
constexpr int kMenuLeft = 150;
constexpr int kMenuTop = 1140;

constexpr std::int32_t kSottoAmbienteNessuno = -99;

// HasInstance is tested first, so Instance is not called when there is no main window. Each use of
// the main window in this code goes through this test.
bool PrincipaleCaricata() { return FrmPrincipale::HasInstance() && FrmPrincipale::Instance().IsLoaded(); }

// The wait window, brought to the front.
void MostraAttesa(forms::Form* proprietario) {
    Attendere(true, proprietario, 0, false);
    // The wait window may not be loaded even after the call above, hence the test before raising
    // it.
    if (FrmAttendere::HasInstance() && FrmAttendere::Instance().IsLoaded()) FrmAttendere::Instance().ZOrder(0);
}

}  // namespace

FrmHomeAtlanti::FrmHomeAtlanti() : forms::Form("FrmHomeAtlanti") { SetName("FrmHomeAtlanti"); }

FrmHomeAtlanti& FrmHomeAtlanti::Instance() { return forms::DefaultInstance<FrmHomeAtlanti>::Get(); }

void FrmHomeAtlanti::Design() {
    SetBorderStyle(0);
    SetControlBox(false);
    SetShowInTaskbar(false);
    SetBackColor(forms::vbWindowBackground);
    // What Line and PaintPicture draw is kept in the form's own bitmap. InizializzaForm draws the
    // background while the page is hidden, and it must still be there at the final Show.
    SetAutoRedraw(true);
    // Never shown: this box is a source of pixels. AutoRedraw keeps its image readable by Point,
    // and AutoSize makes its width the width of one tile of the background.
    m_striscia = Add<forms::PictureBox>("PicRiempiSfondo");
    m_striscia->SetVisible(false);
    m_striscia->SetBorderStyle(0);
    m_striscia->SetAutoRedraw(true);
    m_striscia->SetAutoSize(true);
    m_home = Add<forms::Image>("ImgHomeAtlanti");
    m_logo = Add<forms::Image>("ImgLogo");
    m_menu = Add<controls::ZELMenu2001>("ZELMenuAtlante");
    m_menu->Move(kMenuLeft, kMenuTop);
    m_chiudi = Add<controls::ToolbarZel2001>("ToolbarZelChiudiAmbiente");
}

void FrmHomeAtlanti::Wire() {
    OnLoad = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    OnUnload = [](int&) {};
    m_menu->ItemClick = [this](int item) { ZELMenuAtlante_ItemClick(item); };
    m_chiudi->ButtonClick = [this](int index) { ToolbarZelChiudiAmbiente_ButtonClick(index); };
}

// Raised at each load, because the page is unloaded and loaded again when another atlas is chosen.
void FrmHomeAtlanti::Form_Load() { m_prima_attivazione = true; }

void FrmHomeAtlanti::Form_Activate() {
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(*this); },
        [&] {
            // The close toolbar is set up once per load, at the first activation. The flag falls
            // after the setup, so if that fails the next activation tries again.
            if (!m_prima_attivazione) return;
            SistemaToolbarZelChiudiAmbiente(*m_chiudi);
            m_prima_attivazione = false;
        },
    });
}

// Rebuilds the page for another atlas: unloads the old one, stores the code, then composes the new
// one. The code must be stored before InizializzaForm, which picks the page from it. A refused
// disc still answers true, since the program goes on without the page; an interrupted disc change
// answers false.
Avanti FrmHomeAtlanti::SetCodiceAtlante(std::int32_t tipo_ambiente) {
    return RunSteps("CodiceAtlante", {
        // Directly, not through the queue: the page is rebuilt at once.
        [&] {
            if (IsLoaded()) Unload();
        },
        [&] { m_codice_atlante = tipo_ambiente; },
        [&] { return InizializzaForm(); },
    }) == Flow::Next;
}

Avanti FrmHomeAtlanti::InizializzaForm() {
    // Null for a code that has no page. The prefix is then empty and the disc step below ends the
    // composition.
    const PaginaHome* pagina = PaginaHomeDi(m_codice_atlante);
    const std::string prefisso = pagina ? pagina->prefisso : "";
    ImmaginiHome immagini;
    Avanti avanti = true;
    RunSteps("InizializzaForm", {
        [&] {
            // Showing the form loads it and creates the controls that the next steps fill. It is
            // hidden again at once, so the page appears when the last step shows it complete.
            Show(forms::Modal::No, PrincipaleCaricata() ? &FrmPrincipale::Instance() : nullptr);
            Hide();
        },
        [&] {
            // The page covers the full screen width. Its height is the main window's usable
            // height, or the whole screen's when that window is not loaded.
            const forms::ScreenObject& schermo = forms::Screen();
            const std::int32_t altezza = PrincipaleCaricata() ? FrmPrincipale::Instance().AltezzaUtile()
                                                              : schermo.Height();
            Move(0, 0, schermo.Width(), altezza);
        },
        // The page's own disc, by the environment's disc rule. Refused, the page would show
        // another disc's pictures or none: nothing is composed and the page goes.
        [&] {
            // An unknown page counts as refused without asking for any disc.
            const EsitoCambioCD disco = pagina ? AMBIENTE_RichiestaCDCorretto(m_codice_atlante, kSottoAmbienteNessuno)
                                               : EsitoCambioCD::Rifiutato;
            if (disco == EsitoCambioCD::Pronto) return Flow::Next;
            // At the program's end nothing more is touched.
            avanti = disco != EsitoCambioCD::Interrotto;
            // After a refusal avanti is true and the page is unloaded; after an interruption it is
            // false and the page is left as it is. Flow::Exit ends the composition in both cases,
            // so the final Show is not reached.
            if (avanti) UnloadFormPerBacoSP4(*this);
            return Flow::Exit;
        },
        [&] {
            // Runs after the disc step, since both the file test and the disc number must reflect
            // the disc now in use. The five picture names loaded below come from here.
            immagini = NomiImmaginiHome(prefisso, IsFile(RitornaPathNameCompletoDaNomeFile(NomeHomeJpg(prefisso))),
                                        gNumeroCDCorrente);
        },
        [&] { m_menu->SetPicture(0, RitornaBitmapDaFile(immagini.menu_normale)); },
        [&] { m_menu->SetPicture(2, RitornaBitmapDaFile(immagini.menu_evidenziato)); },
        [&] { m_home->SetPicture(RitornaBitmapDaFile(immagini.home)); },
        [&] { m_striscia->SetPicture(RitornaBitmapDaFile(immagini.striscia)); },
        [&] {
            // The strip's first pixel gives the colour above the home picture and its last pixel
            // the colour below. One pixel is subtracted because the scale size lies just outside
            // the image: with 15 units per pixel and a width of 150, the last column starts at
            // 135.
            const double pixel_x = m_striscia->UnitsPerPixelX();
            const double pixel_y = m_striscia->UnitsPerPixelY();
            m_colore_sopra = m_striscia->Point(0, 0);
            m_colore_sotto =
                m_striscia->Point(m_striscia->ScaleWidth() - pixel_x, m_striscia->ScaleHeight() - pixel_y);
        },
        [&] { CentraControlInControl(*this, *m_home); },
        [&] {
            // Replaces the vertical place given by the centring step; the horizontal one stays.
            // The bands and tiles below read this top, so they must be drawn after it.
            const forms::ScreenObject& schermo = forms::Screen();
            m_home->SetTop(TopImmagineHome(static_cast<std::int32_t>(ScaleHeight()), m_home->Height(),
                                           schermo.Height(), schermo.TwipsPerPixelY()));
        },
        [&] { Line(0, 0, Width(), m_home->Top(), static_cast<gfx::Color>(m_colore_sopra), forms::LineKind::FilledBox); },
        [&] {
            // Fills from the picture's lower edge to the bottom of the form. With a top of 1500
            // and a height of 9000 on a form 12000 high, the band runs from 10500 to 12000.
            Line(0, m_home->Top() + m_home->Height(), Width(), Height(), static_cast<gfx::Color>(m_colore_sotto),
                 forms::LineKind::FilledBox);
        },
        [&] {
            // Without a strip picture there is nothing to tile, and the two colour bands remain
            // the whole background.
            const forms::Picture& striscia = m_striscia->GetPicture();
            if (!striscia) return;
            // Repeats the strip across the form at the home picture's height. The image control
            // lies above the form's drawing, so the tiles show at its sides.
            for (std::int32_t x : PosizioniTessere(Width(), m_striscia->Width())) {
                PaintPicture(striscia, x, m_home->Top());
            }
        },
        [&] { m_logo->Move(0, 0); },
        [&] { m_logo->SetPicture(RitornaBitmapDaFile(immagini.logo)); },
        [&] { Show(); },
    });
    return avanti;
}

void FrmHomeAtlanti::ZELMenuAtlante_ItemClick(int item) {
    RunStep("ZELMenuAtlante_ItemClick", [&] { return ApriVoce(item); });
}

Avanti FrmHomeAtlanti::ApriVoce(int item) {
    // Turns the atlas and the clicked item into a plain description of what to do; the switch
    // below acts on it.
    const VoceHome voce = VoceHomeAtlanti(m_codice_atlante, item);
    Avanti avanti = true;
    switch (voce.azione) {
        // Returns directly and skips the common ending, because a simulation hides this page and
        // shows it again instead of unloading it.
        case AzioneHome::Simulazione: return AvviaSimulazione(voce.simulazione);
        case AzioneHome::ApriAmbiente:
            RunSteps("ZELMenuAtlante_ItemClick", {
                [&] {
                    if (voce.attesa) MostraAttesa(nullptr);
                },
                [&] {
                    // Zero leaves the background window's type as it was. Any other value must be
                    // set before the environment opens in the next step.
                    if (voce.tipo_finestra != 0) FrmSfondoAtlanti::Instance().SetTipoFinestra(voce.tipo_finestra);
                },
                [&] {
                    avanti = ProsegueDopoApertura(AMBIENTE_ApriAmbiente(voce.ambiente, voce.codice, true,
                                                                        kSottoAmbienteNessuno, nullptr, "", "", ""));
                    return Prosegue(avanti);
                },
            });
            break;
        case AzioneHome::IndiceCodici:
            RunSteps("ZELMenuAtlante_ItemClick", {
                [&] { MostraAttesa(nullptr); },
                [&] {
                    // Unlike the case above, the third argument is false here and the history
                    // entry is added by the step that follows.
                    avanti = ProsegueDopoApertura(AMBIENTE_ApriAmbiente(voce.ambiente, voce.codice, false,
                                                                        kSottoAmbienteNessuno, nullptr, "", "", ""));
                    return Prosegue(avanti);
                },
                [&] {
                    // Reached when the opening lets the caller go on: Prosegue ends the steps
                    // otherwise, and no entry is added.
                    HISTORY_ADDItem(gNumeroCDCorrente, voce.ambiente, "", voce.codice, voce.descrizione, true);
                },
            });
            break;
        case AzioneHome::Nessuna: break;
    }
    // After a stop the page is not touched again.
    if (!avanti) return false;
    // The opener takes the wait window down when it gets that far; a refusal before that
    // (short resources) must not leave it up over the program.
    if (voce.attesa) Attendere(false, nullptr, 0, false);
    // Queued rather than direct, because the call comes from a click on this page's own menu.
    UnloadFormPerBacoSP4(*this);
    return true;
}

// Runs a simulation with the page hidden and the main window disabled, then restores both. If the
// simulation answers stop, the wait window is still taken down, but the steps after it are skipped
// and neither window is touched again.
Avanti FrmHomeAtlanti::AvviaSimulazione(std::int16_t indice) {
    Avanti avanti = true;
    RunSteps("ZELMenuAtlante_ItemClick", {
        [&] { Hide(); },
        [&] {
            if (PrincipaleCaricata()) FrmPrincipale::Instance().SetEnabled(false);
        },
        [&] { Attendere(true, this, 0, false); },
        [&] { avanti = CFG_RunSimulation(indice, false); },
        // The wait window is no window's own: it goes on a stop too.
        [&] { Attendere(false, nullptr, 0, false); },
        [&] { return Prosegue(avanti); },
        [&] { Show(); },
        [&] {
            // Must come before the focus step, since a disabled window cannot take the focus.
            if (PrincipaleCaricata()) FrmPrincipale::Instance().SetEnabled(true);
        },
        [&] {
            if (PrincipaleCaricata()) SettaIlFocus(FrmPrincipale::Instance());
        },
    });
    return avanti;
}

void FrmHomeAtlanti::ToolbarZelChiudiAmbiente_ButtonClick(int /*index*/) {
    // Disabled first, so the page takes no further clicks while its unload waits in the queue.
    RunSteps("ToolbarZelChiudiAmbiente_ButtonClick", {
        [&] { SetEnabled(false); },
        [&] { UnloadFormPerBacoSP4(*this); },
    });
}

}  // namespace vek
