// The wait bracket.
#include "common/Mod2000.h"

#include "common/FailureProtocol.h"
#include "common/FrmAttendere.h"
#include "common/FrmSafeDoEvents.h"
#include "common/MessagePresenter.h"
#include "platform/forms/Application.h"

namespace vek {
namespace {
// Asks IsLoaded first, so a pump window that is not up is left alone. Both directions of Attendere
// run this.
void ChiudiPompa() {
    FrmSafeDoEvents& pompa = FrmSafeDoEvents::Instance();
    if (pompa.IsLoaded()) pompa.Unload();
}
}  // namespace

void Attendere(bool on, forms::Form* owner, double massimo, bool mostra_tempo_residuo) {
    if (!on) {
        // The off branch keeps no count of earlier calls: two calls with `on` true are undone by
        // one with false.
        RunSteps("Attendere", {
            [&] { ChiudiPompa(); },
            [&] {
                // HasInstance is tested before Instance, so an off that finds no wait window yet
                // never goes through Instance.
                if (FrmAttendere::HasInstance() && FrmAttendere::Instance().IsLoaded()) FrmAttendere::Instance().Unload();
            },
            [&] { Presenter().SetMousePointer(vbDefault); },
        });
        return;
    }
    FrmAttendere& attesa = FrmAttendere::Instance();
    // The maximum is set before the window shows, the remaining-time flag after. IgnoraErrori
    // swallows a failing Show, so the steps after it must not count on the window being visible.
    RunSteps("Attendere", {
        [&] { Presenter().SetMousePointer(vbHourglass); },
        [&] { ChiudiPompa(); },
        [&] { attesa.SetMaxValoreFloodFill(massimo); },
        [&] { IgnoraErrori([&] { attesa.Show(forms::Modal::No, owner); }); },
        [&] { attesa.QX_Flood1().SetMostraTempoResiduo(mostra_tempo_residuo); },
        // The owner's work goes on without returning to the message loop: paint now.
        [&] {
            attesa.Refresh();
            forms::Application::Get().PaintNow();
        },
    });
}

}  // namespace vek
