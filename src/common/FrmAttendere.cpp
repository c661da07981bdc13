// The wait window.
#include "common/FrmAttendere.h"

#include "common/BitmapCondivise.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/ModGrafica.h"
#include "platform/forms/Application.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {
namespace {
// The window stands this far above the middle of the screen, twips.
constexpr int kSopraIlCentro = 320;
}  // namespace

FrmAttendere::FrmAttendere() : forms::Form("FrmAttendere") {
    SetName("FrmAttendere");
    // It only passes over the reader's work: as it goes, the window the reader was using is
    // active again, not whichever lies on top.
    SetGivesActivationBack(true);
    // The reader's clicks and keys made while it is up wait for it to go, and then reach the
    // windows they were made on, in order: none of them runs inside the work it covers.
    SetHoldsInputWhileUp(true);
}

FrmAttendere& FrmAttendere::Instance() { return forms::DefaultInstance<FrmAttendere>::Get(); }

bool FrmAttendere::HasInstance() { return forms::DefaultInstance<FrmAttendere>::Exists(); }

void FrmAttendere::Design() {
    SetBorderStyle(0);
    SetShowInTaskbar(false);
    SetEnabled(false);
    SetBackColor(forms::vbWindowBackground);
    Move(Left(), Top(), 3030, 1665);

    m_flood = Add<QX_Flood>("QX_Flood1");
    m_flood->Move(420, 1080, 2235, 165);
    m_flood->SetVisible(false);

    m_label = Add<forms::Label>("LblAttendere");
    m_label->SetCaption("Attendere...");
    m_label->SetFontName("Arial");
    m_label->SetFontSize(9);
    m_label->SetFontBold(true);
    m_label->SetAlignment(forms::vbCenter);
    m_label->SetBackStyle(forms::vbTransparent);
    m_label->Move(0, 0, 3030, 255);
}

void FrmAttendere::Wire() {
    OnLoad = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
}

void FrmAttendere::Form_Load() {
    RunSteps("Form_Load", {
        [&] {
            ImpostaColoriOggettoConColoriCD(*m_flood, ColoriCDCorrenti(), false);
            m_flood->Refresh();
        },
        [&] {
            m_label->SetForeColor(gfx::Rgb(255, 255, 255));
            m_label->Move(0, (ScaleHeight() - m_label->Height()) / 2, ScaleWidth());
            m_label->ZOrder(forms::vbBringToFront);
        },
        [&] {
            if (m_max > 0) {
                m_flood->SetVisible(true);
                m_flood->SetMaxValore(m_max);
                double zero = 0;
                m_flood->SetPosizione(zero);
            } else {
                m_flood->SetVisible(false);
            }
        },
        [&] {
            SetAutoRedraw(true);
            SetPicture(CaricaBitmapCondivisa("0_attendere.bmp"));
        },
        [&] {
            const forms::Application& app = forms::Application::Get();
            const int tpp = app.TwipsPerPixel();
            Move((app.ScreenSize().cx * tpp - Width()) / 2, (app.ScreenSize().cy * tpp - Height()) / 2 - kSopraIlCentro);
        },
        [&] { DisegnaBordoControllo(*this, true); },
    });
}

void FrmAttendere::Form_Activate() {
    RunSteps("Form_Activate", {
        [&] { Refresh(); },
        [&] { m_label->Refresh(); },
        [&] { ZOrder(forms::vbBringToFront); },
    });
}

void FrmAttendere::SetMaxValoreFloodFill(double valore) {
    RunSteps("MaxValoreFloodFill", {
        [&] { m_max = valore; },
        [&] {
            if (!IsLoaded()) Load();  // the load already applies the new maximum
            if (valore == 0) {
                if (m_flood->Visible()) m_flood->SetVisible(false);
                return;
            }
            if (!m_flood->Visible()) m_flood->SetVisible(true);
            m_flood->SetMaxValore(valore);
        },
    });
}

double FrmAttendere::ValoreFloodFill() {
    double valore = 0;
    RunStep("ValoreFloodFill", [&] {
        if (!IsLoaded()) Load();
        valore = m_flood->Posizione();
    });
    return valore;
}

void FrmAttendere::SetValoreFloodFill(double valore) {
    RunStep("ValoreFloodFill", [&] {
        if (!IsLoaded()) Load();
        double copia = valore;
        m_flood->SetPosizione(copia);
        m_flood->Refresh();
    });
}

}  // namespace vek
