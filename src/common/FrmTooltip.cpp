// The shared tooltip window.
#include "common/FrmTooltip.h"

#include <algorithm>
#include <cmath>

#include "common/ColoriCD.h"
#include "platform/forms/Application.h"

namespace vek {

namespace {
gfx::Color Colore(double c) { return static_cast<gfx::Color>(std::llround(c)); }
}  // namespace

std::string TrimSpazi(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

FrmTooltip::FrmTooltip() : forms::Form("FrmTooltip") { SetName("FrmTooltip"); }

FrmTooltip& FrmTooltip::Instance() {
    static std::shared_ptr<FrmTooltip> instance = std::make_shared<FrmTooltip>();
    return *instance;
}

void FrmTooltip::Design() {
    SetShowInTaskbar(false);
    SetControlBox(false);
    SetVisible(false);
    m_label = Add<forms::Label>("lblToolTip");
    m_label->SetFontName("Arial");
    m_label->SetFontSize(9.75);
    m_label->SetFontBold(true);
    m_label->SetAutoSize(true);
    SetFontName("Arial");
    SetFontSize(9.75);
    SetFontBold(true);
}

void FrmTooltip::Wire() {
    OnLoad = [this] { Form_Load(); };
}

void FrmTooltip::Form_Load() {
    ApplicaColori();
    Adatta();
}

void FrmTooltip::ApplicaColori() {
    if (!m_label) return;
    SetBackColor(Colore(ColoreBordoFinestraTooltip()));
    m_label->SetBackColor(Colore(ColoreSfondoFinestraTooltip()));
    m_label->SetForeColor(Colore(m_abilitato ? ColoreTestoFinestraTooltip() : ColoreTestoDisabilitatoFinestraTooltip()));
}

// A one-pixel frame around the label; a text wider than the screen wraps into a window 20
// pixels narrower than the screen, and the window never passes the screen's right edge.
void FrmTooltip::Adatta() {
    const forms::Application& app = forms::Application::Get();
    const int tpp = app.TwipsPerPixel();
    const int screen_w = app.ScreenSize().cx * tpp;
    m_label->SetWordWrap(false);
    m_label->SetAutoSize(true);
    m_label->SetCaption(m_text);
    m_label->Move(tpp, tpp);
    if (m_label->Width() + 2 * tpp > screen_w) {
        m_label->SetAutoSize(false);
        m_label->SetWidth(screen_w - 20 * tpp - 2 * tpp);
        m_label->SetWordWrap(true);
        m_label->SetAutoSize(true);
    }
    const int width = m_label->Width() + 2 * tpp;
    const int height = m_label->Height() + 2 * tpp;
    int left = Left();
    if (left + width > screen_w) left = screen_w - width;
    Move(left, Top(), width, height);
}

void FrmTooltip::SetMyToolTipString(const std::string& text) {
    m_text = " " + TrimSpazi(text) + " ";
    if (!IsLoaded()) {
        Load();  // the load shows the text
        return;
    }
    Adatta();
}

void FrmTooltip::SetAbilitato(bool on) {
    m_abilitato = on;
    if (IsLoaded()) ApplicaColori();
}

}  // namespace vek
