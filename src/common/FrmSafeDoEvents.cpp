// The guard window of SafeDoEvents.
#include "common/FrmSafeDoEvents.h"

#include "common/FailureProtocol.h"
#include "platform/forms/Application.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {

namespace {
constexpr int kDesignWidthTwips = 6585;
constexpr int kDesignHeightTwips = 3195;
}  // namespace

FrmSafeDoEvents::FrmSafeDoEvents() : forms::PumpGuardForm("FrmSafeDoEvents") { SetName("FrmSafeDoEvents"); }

FrmSafeDoEvents& FrmSafeDoEvents::Instance() { return forms::DefaultInstance<FrmSafeDoEvents>::Get(); }

void FrmSafeDoEvents::Design() {
    SetCaption("Form utilizzata dalla procedura SafeDoEvents");
    SetShowInTaskbar(false);
    // The reader cannot see the guard, nor answer it: a click made while it pumps (a medium
    // that takes its time to close) is theirs, and comes once the guard has gone.
    SetHoldsInputWhileModal(true);
    Move(Left(), Top(), kDesignWidthTwips, kDesignHeightTwips);
    m_timer1 = Add<forms::Timer>("Timer1");
    m_timer1->SetInterval(500);
    m_timer1->SetEnabled(true);
}

void FrmSafeDoEvents::Wire() {
    OnLoad = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    m_timer1->Tick = [this] { Timer1_Timer(); };
}

void FrmSafeDoEvents::Form_Load() {
    RunSteps("Form_Load", {
        [&] {
            // Outside the screen, keeping its size.
            const forms::Application& app = forms::Application::Get();
            const double screen_height = static_cast<double>(app.ScreenSize().cy) * app.TwipsPerPixel();
            Move(-Width(), screen_height + 100);
        },
        // Returns when the window has unloaded itself (or been unloaded). Owned by the
        // window that was active, which takes the input back as it goes: a pump that comes
        // at any moment (a medium's end, say) leaves the focus where the reader had it.
        [&] { Show(forms::Modal::Yes, forms::Application::Get().ActiveForm()); },
    });
}

void FrmSafeDoEvents::Form_Activate() {
    std::int16_t passes = 0;
    RunSteps("Form_Activate", {
        [&] {
            m_timer1->SetEnabled(false);
            m_timer1->SetInterval(1000);
            m_timer1->SetEnabled(true);
        },
        [&] { passes = m_num_do_events; },  // read once
        [&] {
            for (std::int16_t i = 0; i < passes; ++i) {
                forms::DoEvents();
                // A handler of this pass unloaded the window: the pump ends here.
                if (!IsLoaded()) return Flow::Exit;
            }
            return Flow::Next;
        },
        [&] { Unload(); },
    });
}

void FrmSafeDoEvents::Timer1_Timer() {
    RunStep("Timer1_Timer", [&] { Unload(); });
}

bool AttivazioneDellaPompa() {
    const forms::Form* attiva = forms::Application::Get().ActiveForm();
    return attiva != nullptr && attiva == &FrmSafeDoEvents::Instance();
}

}  // namespace vek
