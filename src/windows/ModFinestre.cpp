// Window services: the shared tooltip.
#include "windows/ModFinestre.h"

#include "common/FailureProtocol.h"
#include "common/FrmTooltip.h"
#include "platform/forms/Application.h"
#include "platform/forms/WindowApi.h"

namespace vek {

void MostraToolTip(const std::string& text) {
    RunSteps("MostraToolTip", {
        [&] {
            FrmTooltip& tip = FrmTooltip::Instance();
            const std::string testo = TrimSpazi(text);
            if (tip.IsLoaded() && tip.Visible() && TrimSpazi(tip.MyToolTipString()) == testo) {
                tip.ZOrder(forms::vbBringToFront);
                return;
            }
            if (tip.IsLoaded()) tip.Unload();
            tip.SetAbilitato(true);
            tip.SetMyToolTipString(testo);
            const forms::Application& app = forms::Application::Get();
            const int tpp = app.TwipsPerPixel();
            const gfx::Point p = forms::win::GetCursorPos();
            const int width = static_cast<int>(tip.TextWidth(" " + testo + " ")) + 2 * tpp;
            int left = p.x * tpp;
            const int screen_w = app.ScreenSize().cx * tpp;
            if (left + width > screen_w) left = screen_w - width;
            tip.Move(left, (p.y + 25) * tpp, width);
            tip.ShowNoActivate();
        },
    });
}

void HideToolTip() {
    RunSteps("HideToolTip", {
        [&] {
            FrmTooltip& tip = FrmTooltip::Instance();
            if (!tip.IsLoaded()) tip.Load();
            tip.SetVisible(false);
        },
    });
}

}  // namespace vek
