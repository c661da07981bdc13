// The hidden credits window.
#include "update/FrmFinestraCreditsNascosti.h"

#include "common/FailureProtocol.h"
#include "platform/forms/Application.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {
FrmFinestraCreditsNascosti::FrmFinestraCreditsNascosti() : forms::Form("FrmFinestraCreditsNascosti") {}

FrmFinestraCreditsNascosti& FrmFinestraCreditsNascosti::Instance() { return forms::DefaultInstance<FrmFinestraCreditsNascosti>::Get(); }

bool FrmFinestraCreditsNascosti::HasInstance() { return forms::DefaultInstance<FrmFinestraCreditsNascosti>::Exists(); }

void FrmFinestraCreditsNascosti::Design() {
    SetBorderStyle(0);
    SetShowInTaskbar(false);
    SetBackColor(gfx::Rgb(0, 0, 0));
    const auto& app = forms::Application::Get();
    Move(0, 0, app.ScreenSize().cx * app.TwipsPerPixel(), app.ScreenSize().cy * app.TwipsPerPixel());
}

void FrmFinestraCreditsNascosti::Wire() {
    // Hiding ends the modal showing.
    Click = [this] { RunStep("Form_Click", [&] { Hide(); }); };
    KeyDown = [this](int&, int) { RunStep("Form_KeyDown", [&] { Hide(); }); };
}

}  // namespace vek
