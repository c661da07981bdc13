// The hidden credits window.
#include "update/FrmFinestraCreditsNascosti.h"

#include "common/FailureProtocol.h"
#include "platform/forms/Application.h"

namespace vek {
namespace {
std::shared_ptr<FrmFinestraCreditsNascosti>& Slot() {
    static std::shared_ptr<FrmFinestraCreditsNascosti> instance;
    return instance;
}
}  // namespace

FrmFinestraCreditsNascosti::FrmFinestraCreditsNascosti() : forms::Form("FrmFinestraCreditsNascosti") {}

FrmFinestraCreditsNascosti& FrmFinestraCreditsNascosti::Instance() {
    if (!Slot()) Slot() = std::make_shared<FrmFinestraCreditsNascosti>();
    return *Slot();
}

bool FrmFinestraCreditsNascosti::HasInstance() { return Slot() != nullptr; }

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
