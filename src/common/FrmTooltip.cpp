// The shared tooltip window.
#include "common/FrmTooltip.h"

#include <cmath>

#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "platform/forms/Application.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {

namespace {
gfx::Color Colore(double c) { return static_cast<gfx::Color>(std::llround(c)); }
}  // namespace

FrmTooltip::FrmTooltip() : forms::Form("FrmTooltip") { SetName("FrmTooltip"); }

FrmTooltip& FrmTooltip::Instance() {
    return forms::DefaultInstance<FrmTooltip>::Get();
}

void FrmTooltip::Design() {
    SetBorderStyle(0);
    SetShowInTaskbar(false);
    SetControlBox(false);
    SetVisible(false);
    Move(Left(), Top(), 2355, 495);
    SetFontName("Arial");
    SetFontSize(9.75);
    SetFontBold(true);
    m_label = Add<forms::Label>("lblToolTip");
    m_label->SetFontName("Arial");
    m_label->SetFontSize(9.75);
    m_label->SetFontBold(true);
    m_label->SetAutoSize(true);
}

void FrmTooltip::Wire() {
    OnLoad = [this] { Form_Load(); };
    MouseMove = [this](int, int, double, double) { Form_MouseMove(); };
    m_label->MouseMove = [this](int, int, double, double) { Form_MouseMove(); };
}

void FrmTooltip::Form_Load() {
    const forms::Application& app = forms::Application::Get();
    const int tx = app.TwipsPerPixel();
    const int ty = app.TwipsPerPixel();
    const int screen_w = app.ScreenSize().cx * tx;
    RunSteps("Form_Load", {
        [&] { m_label->Move(tx, ty); },
        [&] {
            m_label->SetWordWrap(false);
            m_label->SetAutoSize(true);
            m_label->SetCaption(m_text);
        },
        [&] {
            SetBackColor(Colore(ColoreBordoFinestraTooltip()));
            m_label->SetBackColor(Colore(ColoreSfondoFinestraTooltip()));
            m_label->SetForeColor(
                Colore(m_abilitato ? ColoreTestoFinestraTooltip() : ColoreTestoDisabilitatoFinestraTooltip()));
        },
        [&] {
            // The window system keeps a window narrower than the screen.
            Move(Left(), Top(), std::min(m_label->Width() + 2 * tx, screen_w), m_label->Height() + 2 * ty);
        },
        [&] {
            if (Width() >= m_label->Width()) return;
            // Too wide for the screen: as many label heights as the width ratio's whole
            // part plus one, in a window 20 pixels narrower than the screen.
            const int width = screen_w - 20 * tx;
            const int righe = m_label->Width() / width + 1;
            Move(Left(), Top(), width, m_label->Height() * righe + 2 * ty);
            m_label->SetAutoSize(false);
            m_label->Move(tx, ty, ScaleWidth() - 2 * tx, ScaleHeight() - 2 * ty);
            m_label->SetWordWrap(true);
            m_label->SetCaption("");
            m_label->SetCaption(m_text);
        },
        [&] {
            if (Left() + Width() > screen_w) Move(screen_w - Width());
        },
    });
}

void FrmTooltip::Form_MouseMove() {
    RunStep("Form_MouseMove", [&] { UnloadFormPerBacoSP4(*this); });
}

void FrmTooltip::SetMyToolTipString(const std::string& text) {
    RunSteps("MyToolTipString", {
        [&] { m_text = " " + TrimSpazi(text) + " "; },
        [&] {
            if (!IsLoaded()) {
                Load();  // the set-up puts the text into the label and sizes the window
                return;
            }
            m_label->SetCaption(m_text);
        },
    });
}

// Also recolours a loaded window: a toolbar showing the same text again for a disabled
// button reuses the loaded window, and must not show it in the enabled colour.
void FrmTooltip::SetAbilitato(bool on) {
    RunSteps("Abilitato", {
        [&] { m_abilitato = on; },
        [&] {
            if (IsLoaded() && m_label) {
                m_label->SetForeColor(
                    Colore(m_abilitato ? ColoreTestoFinestraTooltip() : ColoreTestoDisabilitatoFinestraTooltip()));
            }
        },
    });
}

void FrmTooltip::SetsToolTip(const std::string& text) {
    RunStep("sToolTip", [&] { m_s_tooltip = text; });
}

}  // namespace vek
