// The main menu over the main window: opened from the menu bar, an item chosen with the
// mouse, the menu leaving when another window is clicked; screenshots of the open menu on
// two discs, saved as shell-menu-principale-cd<n>.png.
#if defined(VEK_HAVE_TEST_SUPPORT) && defined(VEK_HAVE_SAMPLE_EDITION)
#include "shell/principale/PrincipaleFixture.h"

#include "shell/FrmMenu2002.h"
#include "shell/LayoutBarraMenu.h"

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
    driver->MoveTo(Voce(5));
    driver->Pump();
    driver->App().PaintNow();
    driver->SaveScreenshotNamed("shell-menu-principale-cd" + std::to_string(GetParam()));

    driver->Click(Voce(5));  // the geopolitical atlas, on disc 5 and the DVD
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 6);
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

INSTANTIATE_TEST_SUITE_P(Dischi, MenuSuPrincipaleTest, ::testing::Values(5, 9));

}  // namespace
}  // namespace vek
#endif
