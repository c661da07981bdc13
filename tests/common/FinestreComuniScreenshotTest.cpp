// The message box (also with a long path), the wait window with its progress bar and a
// tooltip on the headless screen, on the sample edition's pictures and in two discs'
// colours, saved as common-*.png in the build's screenshots.
#include "HeadlessDriver.h"
#include "MessaggioScript.h"
#include "TestEnvironment.h"
#include "common/ColoriCD.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/FineStampa.h"
#include "common/FrmAttendere.h"
#include "common/FrmMessaggio.h"
#include "common/FrmTooltip.h"
#include "common/MessagePresenter.h"
#include "common/Mod2000.h"
#include "common/ModMsgBox.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "startup/CfgSettings.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vek {
namespace {

class FinestreComuniScreenshotTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        env.UseEdition(sample::SharedSampleEdition(VEK_BINARY_DIR));
        registry::ResetDefault();
        system::SetDrives(nullptr);
        DimenticaCartelleInstallazione();  // an earlier case may have found other folders
        ASSERT_EQ(CFG_LeggiImpostazioni(registry::Default()).stato, StatoInstallazione::Corretta);
        SetPathVars();
        SetMessagePresenter(nullptr);
        gNumeroCDCorrente = static_cast<std::int16_t>(GetParam());
        // A full-screen backdrop in the disc's second background colour.
        sfondo = std::make_shared<forms::Form>("Sfondo");
        sfondo->SetBorderStyle(0);
        sfondo->Move(0, 0, 1024 * 15, 768 * 15);
        sfondo->SetBackColor(ColoreControllo(ColoriCDCorrenti().ColoreSfondo2));
        sfondo->Show();
    }
    void TearDown() override {
        system::SetDrives(nullptr);
        registry::ResetDefault();
    }
    std::string Nome(const std::string& base) const { return "common-" + base + "-cd" + std::to_string(GetParam()); }

    testsupport::TestEnvironment env;
    testsupport::HeadlessDriver driver;
    std::shared_ptr<forms::Form> sfondo;
};

TEST_P(FinestreComuniScreenshotTest, MessageBox) {
    std::string saved;
    driver.SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
        ASSERT_FALSE(test::RispondiAvvisoPlain(modal)) << "the sample edition has the box's picture";
        FrmMessaggio& box = FrmMessaggio::Instance();
        d.MoveTo(d.CenterOf(*box.ToolbarZel().Pulsante(1)));  // the first button under the pointer
        d.Pump();
        d.App().PaintNow();
        saved = d.SaveScreenshotNamed(Nome("messaggio"));

        const gfx::Point origin = box.FinestraZEL().ScreenOrigin();
        EXPECT_EQ(d.PixelAt(origin.x + 200, origin.y + 5), ColoreControllo(ColoriCDCorrenti().ColorePrincipale));
        d.Click(*box.ToolbarZel().Pulsante(1));
    });
    FrmMessaggio& box = FrmMessaggio::Instance();
    box.SetTitolo("Rozuvodazire Quendar Moravent 2002");
    box.SetMessaggio("Si desidera chiudere tutte le finestre aperte e tornare al menu principale?");
    box.SetTipoMsgBox(3);
    EXPECT_EQ(box.Mostra(), vbYes);
    EXPECT_TRUE(std::filesystem::exists(saved));
}

// A notice with a long path: the path breaks after its separators, within the box.
TEST_P(FinestreComuniScreenshotTest, MessageBoxWithALongPath) {
    std::string saved;
    driver.SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
        ASSERT_FALSE(test::RispondiAvvisoPlain(modal));
        FrmMessaggio& box = FrmMessaggio::Instance();
        d.Pump();
        d.App().PaintNow();
        saved = d.SaveScreenshotNamed(Nome("messaggio-percorso"));
        const gfx::Rect testo = box.LblTestoAvviso().ScreenRect();
        const gfx::Rect cornice = box.FinestraZEL().ScreenRect();
        EXPECT_GE(testo.left, cornice.left);
        EXPECT_LE(testo.right, cornice.right);
        d.Click(*box.ToolbarZel().Pulsante(1));
    });
    MSGBOX_Avviso(AvvisoStampaSalvata("/home/lettore/Documenti/Ricerche di scuola/Enciclopedia/Stampa Vek2002 (12).pdf"));
    EXPECT_TRUE(std::filesystem::exists(saved));
}

TEST_P(FinestreComuniScreenshotTest, WaitWindowWithProgressBarAndTooltip) {
    Attendere(true, sfondo.get(), 200);
    FrmAttendere::Instance().SetValoreFloodFill(124);
    FrmTooltip& tip = FrmTooltip::Instance();
    tip.SetAbilitato(true);
    tip.SetMyToolTipString("Vai alla pagina successiva");
    tip.Move(300 * 15, 150 * 15);
    tip.ShowNoActivate();
    driver.Pump();
    driver.App().PaintNow();
    const std::string saved = driver.SaveScreenshotNamed(Nome("attendere"));
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(FrmAttendere::Instance().QX_Flood1().Percentuale(), "62%");
    Attendere(false);
}

INSTANTIATE_TEST_SUITE_P(Dischi, FinestreComuniScreenshotTest, ::testing::Values(1, 3));

}  // namespace
}  // namespace vek
