// The "Chiudi ambiente" toolbar: one button however often it is set up, its buttons'
// shape, the disc's colour and its place near the screen's top right corner.
#include "common/SistemaToolbarZelChiudiAmbiente.h"

#include "HeadlessDriver.h"
#include "common/ColoriCD.h"
#include "common/FrmTooltip.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/MessagePresenter.h"
#include "controls/ToolbarZel2001.h"
#include "platform/forms/Form.h"
#include "shell/FrmPrincipale.h"
#include "startup/StartupGlobals.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// Each test gets its own headless display, a scripted user behind the message boxes, a current
// disc with a known colour, and a hidden toolbar on a page of 1024 by 768 pixels. Members are
// destroyed in reverse order, so toolbar and page go before the driver that was set up ahead of
// them.
class SistemaToolbarZelChiudiAmbienteTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessagePresenter(&user);
        gNumeroCDCorrente = 4;
        // The colour goes in entry 4 because the current disc number picks the entry, and the
        // colour test reads the same one.
        gColoriCD[4].ColorePrincipale = RGB(10, 120, 200);
        pagina = std::make_shared<forms::Form>("FrmPagina");
        pagina->SetName("FrmPagina");
        pagina->SetBorderStyle(0);
        // Form sizes are in twips, 15 to the pixel: 15360 by 11520. At 0,0 and without a border,
        // page positions and screen positions agree.
        pagina->Move(0, 0, 1024 * 15, 768 * 15);
        pagina->Show();
        toolbar = std::make_shared<controls::ToolbarZel2001>();
        toolbar->SetName("ToolbarZelChiudiAmbiente");
        // Starts hidden, so a visible toolbar later proves that the call itself showed it.
        toolbar->SetVisible(false);
        pagina->AddChild(toolbar);
        driver.Pump();
    }
    // The presenter is a pointer to this fixture's member, so it must be taken back before the
    // member dies.
    void TearDown() override { SetMessagePresenter(nullptr); }

    testsupport::HeadlessDriver driver;
    ScriptedMessagePresenter user;
    std::shared_ptr<forms::Form> pagina;
    std::shared_ptr<controls::ToolbarZel2001> toolbar;
};

TEST_F(SistemaToolbarZelChiudiAmbienteTest, CalledTwiceItLeavesOneButton) {
    SistemaToolbarZelChiudiAmbiente(*toolbar);
    SistemaToolbarZelChiudiAmbiente(*toolbar);
    // Stops the test here on a wrong count, since the next line dereferences button 1; buttons
    // count from 1.
    ASSERT_EQ(toolbar->NumPulsanti(), 1);
    const controls::PulsanteZel2001& pulsante = *toolbar->Pulsante(1);
    EXPECT_EQ(pulsante.ToolTip(), "Chiudi ambiente");
    EXPECT_EQ(pulsante.NumPulsanteInBitmapDaDestra(), 5);
    EXPECT_EQ(pulsante.NumStatiPulsante(), 4);
    EXPECT_EQ(pulsante.TipoPulsante(), controls::kPulsantePush);
    EXPECT_EQ(pulsante.CodiceGruppo(), 1);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(SistemaToolbarZelChiudiAmbienteTest, ItTakesTheSharedStripTooltipsAndDiscColours) {
    SistemaToolbarZelChiudiAmbiente(*toolbar);
    // Compared by address: the toolbar must use the main window's own picture box, not a copy.
    EXPECT_EQ(toolbar->PictureBoxContenentePulsanti(), FrmPrincipale::Instance().PicPulsantiIconeVarie().get());
    EXPECT_EQ(toolbar->FormPerToolTip(), &FrmTooltip::Instance());
    EXPECT_EQ(toolbar->AltezzaPulsantiInPixel(), 18);
    EXPECT_EQ(toolbar->LarghezzaPulsantiInPixel(), 19);
    EXPECT_EQ(toolbar->DistanzaTraIPulsantiInPixel(), 1);
    EXPECT_EQ(toolbar->PosizioneToolTipPulsanti(), controls::kToolTipSotto);
    EXPECT_TRUE(toolbar->AutoRefresh());
    // The disc's colour passes through ColoreControllo before it reaches the toolbar, so the raw
    // RGB value is not what is compared.
    EXPECT_EQ(toolbar->BackColor(), ColoreControllo(gColoriCD[4].ColorePrincipale));
}

TEST_F(SistemaToolbarZelChiudiAmbienteTest, ItStandsFivePixelsFromTheScreensTopRightCornerAndShows) {
    SistemaToolbarZelChiudiAmbiente(*toolbar);
    EXPECT_TRUE(toolbar->Visible());
    // One button of 19 pixels: the toolbar is as wide.
    ASSERT_EQ(toolbar->Width(), 19 * 15);
    // 15360 - 285 - 75 = 15000 twips, which is pixel 1000; adding the 19 pixels of width gives the
    // right edge of 1019 checked below.
    EXPECT_EQ(toolbar->Left(), 1024 * 15 - 19 * 15 - 5 * 15);
    EXPECT_EQ(toolbar->Top(), 5 * 15);
    // On the screen: its last column 5 pixels from the right edge, its first row 5 from the top.
    const gfx::Rect r = toolbar->ScreenRect();
    EXPECT_EQ(r.right, 1024 - 5);
    EXPECT_EQ(r.top, 5);
}

}  // namespace
}  // namespace vek
