// The main menu over the main window: opened from the menu bar, an item chosen with the
// mouse, the menu leaving when another window is clicked; screenshots of the open menu on
// two discs, saved as shell-menu-principale-cd<n>.png.
#include "shell/principale/PrincipaleFixture.h"

#include "media/FlashZEL2001.h"
#include "platform/system/Drives.h"
#include "shell/frmFinestraHelp.h"
#include "shell/FrmMenu2002.h"
#include "shell/LayoutBarraMenu.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vek {
namespace {

class MenuSuPrincipaleTest : public test::PrincipaleFixture, public ::testing::WithParamInterface<int> {
protected:
    // The middle of item `n`'s band on the screen.
    gfx::Point Voce(int n) {
        const controls::ZELMenu2001& zel = *FrmMenu2002::Instance().ZELMenu();
        const controls::ItemMenu& banda = zel.Items()[static_cast<std::size_t>(n)];
        const gfx::Point o = zel.ScreenOrigin();
        return {o.x + 40, o.y + (banda.Inizio + banda.Fine) / 2 / 15};
    }
};

TEST_P(MenuSuPrincipaleTest, AnItemChosenFromTheMenuBarOpensItsEnvironment) {
    Avvia(GetParam());
    FrmPrincipale& principale = MostraPrincipale();
    driver->Click(Pulsante(kItemMenu));
    FrmMenu2002& menu = FrmMenu2002::Instance();
    ASSERT_TRUE(menu.Visible());
    // The music atlas: item 7 on disc 7, item 8 on the DVD (whose item 6 is its own).
    const int musica = GetParam() == 9 ? 8 : 7;
    driver->MoveTo(Voce(musica));
    driver->Pump();
    driver->App().PaintNow();
    driver->SaveScreenshotNamed("shell-menu-principale-cd" + std::to_string(GetParam()));

    driver->Click(Voce(musica));
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 8);
    EXPECT_EQ(aperture[0].codice, "1");
    EXPECT_FALSE(menu.Visible());
    EXPECT_EQ(principale.LblPulsantiMenu(kItemMenu)->Tag(), "0");
    EXPECT_TRUE(user.showings.empty());
}

TEST_P(MenuSuPrincipaleTest, ClickingTheMainWindowPutsTheMenuAway) {
    Avvia(GetParam());
    FrmPrincipale& principale = MostraPrincipale();
    driver->Click(Pulsante(kItemMenu));
    FrmMenu2002& menu = FrmMenu2002::Instance();
    ASSERT_TRUE(menu.Visible());
    driver->Click({900, 700});
    EXPECT_FALSE(menu.Visible());
    EXPECT_EQ(principale.LblPulsantiMenu(kItemMenu)->Tag(), "0");
    EXPECT_TRUE(aperture.empty());
}

TEST_P(MenuSuPrincipaleTest, AReferenceProgramItemStartsTheProgramFromTheDisc) {
    Avvia(GetParam());
    // A stand-in runner of Windows programs that writes down what it was asked to run.
    const std::filesystem::path eseguito = env.Root() / "eseguito.txt";
    const std::filesystem::path runner = env.Root() / "runner.sh";
    std::ofstream(runner) << "#!/bin/sh\necho \"$@\" > \"" << eseguito.string() << "\"\n";
    std::filesystem::permissions(runner, std::filesystem::perms::owner_all);
    registry::Default().SetSetting("ExeRunner", runner.string());
    MostraPrincipale();
    driver->Click(Pulsante(kItemMenu));
    driver->Click(Voce(GetParam() == 9 ? 9 : 8));  // the sport program
    ASSERT_TRUE(std::filesystem::exists(eseguito));
    std::ifstream in(eseguito);
    const std::string riga((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(riga.find("ASPO_Sport.EXE"), std::string::npos) << riga;
    EXPECT_FALSE(FrmMenu2002::Instance().Visible());
    EXPECT_TRUE(aperture.empty());
    EXPECT_TRUE(user.showings.empty());
}

TEST_P(MenuSuPrincipaleTest, TheHelpButtonPlaysTheHomePageUntilTheMainWindowIsClicked) {
    Avvia(GetParam());
    MostraPrincipale();
    driver->Click(Pulsante(4));
    frmFinestraHelp& help = frmFinestraHelp::Instance();
    ASSERT_TRUE(help.IsLoaded());
    EXPECT_TRUE(help.Visible());
    const std::string pagina = std::to_string(GetParam()) + "_HELP_HomeMenuRicerca.swf";
    EXPECT_TRUE(help.GmsNomeFile().ends_with("\\" + pagina)) << help.GmsNomeFile();
    ASSERT_NE(help.ShockwaveSigla()->FlashZEL(), nullptr);
    EXPECT_EQ(help.ShockwaveSigla()->FlashZEL()->NomeFile(), system::ResolvePath(help.GmsNomeFile()).string()) << "the movie was started";
    driver->App().PaintNow();
    driver->SaveScreenshotNamed("shell-help-principale-cd" + std::to_string(GetParam()));

    // A click on the main window: the help is queued, and the main window's unload timer
    // takes it away.
    driver->Click({20, 700});
    driver->AdvanceClock(50);
    EXPECT_FALSE(help.IsLoaded());
    EXPECT_TRUE(user.showings.empty());
}

INSTANTIATE_TEST_SUITE_P(Dischi, MenuSuPrincipaleTest, ::testing::Values(7, 9));

}  // namespace
}  // namespace vek
