// The colour painter.
#include "common/ImpostaColoriOggettoConColoriCD.h"

#include "common/FailureProtocol.h"
#include "common/VbFunctions.h"

namespace vek {

gfx::Color ColoreControllo(double colore) {
    // System colours are negative as numbers and keep their high bit as colours.
    return static_cast<gfx::Color>(vb::CLng(colore));
}

void ImpostaColoriControlloDisegnato(ControlloDisegnato& controllo, const TipoColoriCD& colori,
                                     bool sfondo_colorato) {
    // The properties change with the automatic repaint off; one repaint at the end when it
    // was on.
    bool auto_refresh = false;
    RunSteps(kRoutineColoriCD, {
        [&] { auto_refresh = controllo.AutoRefresh(); },
        [&] { if (controllo.SpegniAutoRefreshDuranteColori()) controllo.SetAutoRefresh(false); },
    });
    controllo.ImpostaColoriCD(colori, sfondo_colorato);
    if (auto_refresh) {
        RunStep(kRoutineColoriCD, [&] { controllo.Refresh(); });
        IgnoraErrori([&] { controllo.SetAutoRefresh(true); });
    }
}

void ImpostaColoriOggettoConColoriCD(forms::Control& controllo, const TipoColoriCD& colori,
                                     bool sfondo_colorato) {
    if (auto* disegnato = dynamic_cast<ControlloDisegnato*>(&controllo)) {
        ImpostaColoriControlloDisegnato(*disegnato, colori, sfondo_colorato);
    }
    // Any other control keeps its own colours.
}

}  // namespace vek
