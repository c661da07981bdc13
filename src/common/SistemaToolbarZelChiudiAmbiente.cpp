// The "Chiudi ambiente" toolbar.
#include "common/SistemaToolbarZelChiudiAmbiente.h"

#include <cmath>

#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FrmTooltip.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "controls/ToolbarZel2001.h"
#include "platform/forms/AppObject.h"
#include "shell/FrmPrincipale.h"

namespace vek {
namespace {

// Prepares the one-button toolbar for closing the environment, places it in the screen's top right
// corner and shows it. Repainting is held back while pictures, tooltip, sizes, colours and button
// are set. Placement follows, because it needs the toolbar's width, and the toolbar is made
// visible last.
constexpr int kMarginePixel = 5;  // from the screen's right and top edges

}  // namespace

void SistemaToolbarZelChiudiAmbiente(controls::ToolbarZel2001& toolbar) {
    RunSteps("SistemaToolbarZelChiudiAmbiente", {
        [&] { toolbar.SetAutoRefresh(false); },
        [&] { toolbar.SetPictureBoxContenentePulsanti(FrmPrincipale::Instance().PicPulsantiIconeVarie()); },
        [&] { toolbar.SetFormPerToolTip(&FrmTooltip::Instance()); },
        [&] {
            toolbar.SetAltezzaPulsantiInPixel(18);
            toolbar.SetLarghezzaPulsantiInPixel(19);
            toolbar.SetDistanzaTraIPulsantiInPixel(1);
            toolbar.SetPosizioneToolTipPulsanti(controls::kToolTipSotto);
        },
        [&] { ImpostaColoriOggettoConColoriCD(toolbar, ColoriCDCorrenti(), false); },
        [&] {
            // Added only to an empty toolbar, so calling this again does not produce a second
            // button.
            if (toolbar.NumPulsanti() == 0) toolbar.AddButton(5, 4, controls::kPulsantePush, 1, "Chiudi ambiente");
        },
        [&] {
            toolbar.SetAutoRefresh(true);
            toolbar.Refresh();
        },
        [&] {
            const forms::ScreenObject& schermo = forms::Screen();
            // Worked in twips: a 15360 wide screen, a 285 wide toolbar and 5 pixels of 15 twips
            // give a left edge of 15000.
            toolbar.SetLeft(std::round(static_cast<double>(schermo.Width()) - toolbar.Width() -
                                       kMarginePixel * schermo.TwipsPerPixelX()));
            toolbar.SetTop(kMarginePixel * schermo.TwipsPerPixelY());
        },
        [&] { toolbar.SetVisible(true); },
    });
}

}  // namespace vek
