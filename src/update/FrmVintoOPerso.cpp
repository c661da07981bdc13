// The prize-draw result window.
#include "update/FrmVintoOPerso.h"

#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "platform/forms/Application.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/system/Drives.h"
#include "shell/FrmMenu2002.h"
#include "shell/FrmPrincipale.h"
#include "startup/CfgSettings.h"
#include "startup/StartupGlobals.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {

// Shows the picture of a prize-draw result and, if nothing was won, lets the reader turn the
// screen off for later starts. NomeFile must come before loading, because Form_Load takes the
// picture and the layout from what it stored. Form_Load also shows the window and disables the
// main one, and Form_Activate then sets up the button. The button's handler saves the choice and
// unloads, whereupon Form_QueryUnload enables the main window again and gives it the focus.
constexpr const char* kValorePromozione = "NonVisualizzaPromozione";

void ImpostaFontArial(forms::Control& c) {
    c.SetFontName("Arial");
    c.SetFontSize(8.25);
}

}  // namespace

FrmVintoOPerso::FrmVintoOPerso() : forms::Form("FrmVintoOPerso") {}

FrmVintoOPerso& FrmVintoOPerso::Instance() { return forms::DefaultInstance<FrmVintoOPerso>::Get(); }

bool FrmVintoOPerso::HasInstance() { return forms::DefaultInstance<FrmVintoOPerso>::Exists(); }

void FrmVintoOPerso::NomeFile(const std::string& sNomeFile, bool bHaiVinto) {
    RunStep("NomeFile", [&] {
        m_nome_file = sNomeFile;
        m_hai_vinto = bHaiVinto;
    });
}

void FrmVintoOPerso::Design() {
    SetBorderStyle(0);
    SetShowInTaskbar(false);
    SetBackColor(forms::vbWindowBackground);
    // 9600 x 7200 twips is 640 x 480 pixels at 15 twips to the pixel; Form_Load sets the size
    // again with the actual factor.
    Move(0, 0, 9600, 7200);

    m_pulsante = std::make_shared<PulsanteZel2001>();
    m_pulsante->SetName("PulsanteZel");
    AddChild(m_pulsante);
    m_pulsante->Move(8430, 6840);

    m_chk = Add<forms::CheckBox>("ChkMostraLaSchermata");
    m_chk->Move(270, 6900, 195, 225);
    ImpostaFontArial(*m_chk);
    // The box starts checked, so pressing "Ok" without touching it stores nothing.
    m_chk->SetValue(forms::vbChecked);

    m_lbl = Add<forms::Label>("lblMostraLaSchermata");
    m_lbl->Move(540, 6900);
    // The text is a label of its own, apart from the narrow check box, so that the picture shows
    // through behind it.
    m_lbl->SetBackStyle(forms::vbTransparent);
    ImpostaFontArial(*m_lbl);
    m_lbl->SetAutoSize(true);
    m_lbl->SetCaption("Mostra questa schermata all'avvio del programma");
}

void FrmVintoOPerso::Wire() {
    OnLoad = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    QueryUnload = [this](int&, int) { Form_QueryUnload(); };
    m_pulsante->Click = [this] { PulsanteZel_Click(); };
}

void FrmVintoOPerso::Form_Load() {
    const auto& app = forms::Application::Get();
    const int px_x = app.TwipsPerPixel();
    const int px_y = app.TwipsPerPixel();
    RunSteps("Form_Load", {
        [&] { SetPicture(forms::LoadPicture(system::ResolvePath(m_nome_file).string())); },
        [&] {
            // On the won screen the hidden check box keeps its checked value, so PulsanteZel_Click
            // writes no setting there.
            if (!m_hai_vinto) return;
            m_lbl->SetVisible(false);
            m_chk->SetVisible(false);
        },
        // The horizontal factor serves both sides.
        [&] {
            SetWidth(640.0 * px_x);
            SetHeight(480.0 * px_x);
        },
        [&] { Centrami(*this); },
        [&] {
            // The factor cancels out, leaving the height in pixels. On a 600-pixel screen the
            // window goes 10 pixels lower; this has to follow Centrami, which sets the Top being
            // shifted.
            const float altezza = static_cast<float>(app.ScreenSize().cy) * px_y / static_cast<float>(px_y);
            if (altezza < 620) SetTop(Top() + 10.0 * px_y);
        },
        [&] { Show(forms::Modal::No, FrmPrincipale::HasInstance() ? &FrmPrincipale::Instance() : nullptr); },
        [&] {
            // The menu is hidden only if it is already loaded, so this step does not bring one
            // into being.
            if (FrmMenu2002::HasInstance() && IsFinestraLoaded(&FrmMenu2002::Instance())) {
                FrmMenu2002::Instance().SetVisible(false);
            }
        },
        [&] {
            // The window is shown non-modally, so the main window has to be disabled by hand;
            // Form_QueryUnload is the counterpart.
            if (FrmPrincipale::HasInstance()) FrmPrincipale::Instance().SetEnabled(false);
        },
    });
}

void FrmVintoOPerso::Form_Activate() {
    // Automatic redrawing is off while the properties change and a single Refresh closes the
    // sequence, so the button is not redrawn at every step. The colours are those of the current
    // disc, and at() throws if its number is outside the table.
    RunSteps("Form_Activate", {
        [&] { m_pulsante->SetAutoRefresh(false); },
        [&] { ImpostaColoriOggettoConColoriCD(*m_pulsante, gColoriCD.at(gNumeroCDCorrente), false); },
        [&] { m_pulsante->SetAltezzaInPixel(17); },
        [&] { m_pulsante->SetLarghezzaInPixel(70); },
        [&] { m_pulsante->SetTipoPulsante(0); },
        [&] { m_pulsante->SetCaption("Ok"); },
        [&] { m_pulsante->SetGestioneDirettaMouse(true); },
        [&] { m_pulsante->SetAutoRefresh(true); },
        [&] { m_pulsante->Refresh(); },
    });
}

void FrmVintoOPerso::PulsanteZel_Click() {
    RunSteps("PulsanteZel_Click", {
        [&] {
            // The check box is read before the unload. Only the cleared state is written; a
            // checked box leaves the stored setting as it is.
            if (m_chk->Value() == forms::vbUnchecked) SalvaDatoNelRegistry(kValorePromozione, "1");
        },
        [&] { UnloadFormPerBacoSP4(*this); },
    });
}

void FrmVintoOPerso::Form_QueryUnload() {
    RunSteps("Form_QueryUnload", {
        [&] {
            // Enabling must come before the focus step, since Windows gives no keyboard focus to a
            // disabled window.
            if (FrmPrincipale::HasInstance()) FrmPrincipale::Instance().SetEnabled(true);
        },
        [&] {
            if (FrmPrincipale::HasInstance()) SettaIlFocus(FrmPrincipale::Instance());
        },
    });
}

}  // namespace vek
