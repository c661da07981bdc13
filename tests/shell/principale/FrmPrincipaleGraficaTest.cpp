// The main window's skin on the headless screen: the menu bar laid out for 800 and 1024
// pixels on two discs, saved as principale-*.png in the build's screenshots.
#include "PrincipaleFixture.h"
#include "controls/ZELMenu2001.h"
#include "platform/forms/Application.h"
#include "search/FrmRicerca2002.h"
#include "shell/FrmMenu2002.h"
#include "startup/CambioCD.h"

#include <filesystem>

namespace vek {
namespace {

// The disc to start from and the screen size in pixels. The checks multiply by 15 to get the twips
// in which the window's positions are kept.
struct CasoSchermo {
    int disco;
    int larghezza;
    int altezza;
};

class FrmPrincipaleGraficaTest : public test::PrincipaleFixture, public ::testing::WithParamInterface<CasoSchermo> {};

TEST_P(FrmPrincipaleGraficaTest, SkinAndMenuBarFitTheScreen) {
    const CasoSchermo& c = GetParam();
    Avvia(c.disco, {c.larghezza, c.altezza});
    FrmPrincipale& principale = MostraPrincipale();
    // Painting is forced here so that both the saved picture and the pixels read further down come
    // from a finished screen.
    driver->App().PaintNow();
    const std::string nome =
        "principale-" + std::to_string(c.larghezza) + "x" + std::to_string(c.altezza) + "-cd" + std::to_string(c.disco);
    EXPECT_TRUE(std::filesystem::exists(driver->SaveScreenshotNamed(nome)));

    EXPECT_EQ(principale.GlAltezzaBarraMenu, 40 * 15) << "the height of the pressed-state bar picture";
    // The useful height is what remains below the bar, less one pixel. On an 800 by 600 screen
    // that is 600 - 40 - 1 = 559 pixels, or 8385 twips.
    EXPECT_EQ(principale.AltezzaUtile(), (c.altezza - 40 - 1) * 15);

    // The centre group is centred, the main-menu button at the right edge.
    const auto& pos = principale.PosizioniCorrentiPulsanti();
    // 3975 is the width of the centre group in twips: from 318 to 528 + 55 = 583 pixels, so 265 *
    // 15. The division drops the half twip: at 800 pixels (12000 - 3975) / 2 gives 4012, at 1024
    // it gives 5692.
    const int g = (c.larghezza * 15 - 3975) / 2;
    EXPECT_EQ(pos[1].Left, g);
    // The group moves as a block, so item 5 keeps its 210 pixels from item 1. At 800 pixels that
    // is 4012 + 3150 = 7162.
    EXPECT_EQ(pos[5].Left, g + (528 - 318) * 15);
    // The button starts at 600 in a bar picture 800 pixels wide, and it keeps those 200 pixels
    // from the right edge at any tested width.
    EXPECT_EQ(pos[6].Left, (c.larghezza - 200) * 15);
    for (int i = 0; i < 7; ++i) {
        const forms::Label& lbl = *principale.LblPulsantiMenu(i);
        EXPECT_TRUE(lbl.Visible()) << i;
        // A computed position need not be a whole number of pixels (4012 / 15 is about 267.5),
        // while a label on the screen may be moved to one. A difference of up to 14 twips is still
        // less than a pixel.
        EXPECT_NEAR(lbl.Left(), pos[i].Left, 14) << "button " << i << ", to the pixel";
        // The tag holds the button's state as text: "0" for up and "-1" for pressed.
        EXPECT_EQ(lbl.Tag(), "0") << "button " << i << " is drawn up";
    }

    // Each button shows its own up-state picture where its hot area lies.
    const forms::Picture su = principale.PicBarraMenu(0)->GetPicture();
    // The picture is dereferenced in the loop below, so a missing one must end the test here.
    ASSERT_TRUE(su);
    const auto& partenza = principale.PosizioniPartenzaPulsanti();
    for (int i = 0; i < 7; ++i) {
        // The same spot, 6 pixels in and 3 down, is read at the starting position in the picture
        // and at the current position on the screen. For button 1 at 800 pixels that is x = 318 +
        // 6 = 324 in the picture and 267 + 6 = 273 on the screen.
        const int sx = partenza[i].Left / 15 + 6, sy = partenza[i].Top / 15 + 3;
        EXPECT_EQ(driver->PixelAt(pos[i].Left / 15 + 6, pos[i].Top / 15 + 3), su->GetPixel(sx, sy)) << "button " << i;
    }

    // The quick-search box: visible over its field, wider from 1024 pixels up.
    const forms::TextBox& casella = *principale.TxtRicerca();
    EXPECT_TRUE(casella.Visible());
    EXPECT_EQ(casella.Left(), 93 * 15);
    EXPECT_EQ(casella.Top(), 17 * 15);
    // 101 pixels is the box's starting width. The change to 172 comes at exactly 1024 pixels, not
    // in proportion to the screen.
    EXPECT_EQ(casella.Width(), (c.larghezza >= 1024 ? 172 : 101) * 15);

    // The round menu stands centred across the window; the DVD has none, so none shows.
    const controls::ZELMenu2001& menu = *principale.ZELMnuElementoCentrale();
    // The limit is the disc number: of the discs tested here, 1 has a round menu and 9 does not.
    // Position and item count are checked only where the menu shows.
    EXPECT_EQ(menu.Visible(), c.disco < 8);
    if (c.disco < 8) {
        EXPECT_EQ(menu.Left(), (c.larghezza * 15 - menu.Width()) / 2);
        EXPECT_GT(menu.ListCount(), 0);
    }

    // The search and main-menu windows were loaded once, and are hidden.
    EXPECT_TRUE(FrmRicerca2002::Instance().IsLoaded());
    EXPECT_FALSE(FrmRicerca2002::Instance().Visible());
    EXPECT_TRUE(FrmMenu2002::Instance().IsLoaded());
    EXPECT_FALSE(FrmMenu2002::Instance().Visible());
}

INSTANTIATE_TEST_SUITE_P(Schermi, FrmPrincipaleGraficaTest,
                         ::testing::Values(CasoSchermo{1, 800, 600}, CasoSchermo{9, 800, 600},
                                           CasoSchermo{1, 1024, 768}, CasoSchermo{9, 1024, 768}),
                         [](const ::testing::TestParamInfo<CasoSchermo>& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores, which gives "Disco1_800". The height is left out,
                             // since no two rows share both disc and width; a row that did would
                             // need it added.
                             return "Disco" + std::to_string(info.param.disco) + "_" +
                                    std::to_string(info.param.larghezza);
                         });

class FrmPrincipaleSkinTest : public test::PrincipaleFixture {};

TEST_F(FrmPrincipaleSkinTest, MainMenuAndSearchOpenFromTheBar) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    // The click gives the box the focus, so the typed text goes there and opens the search window.
    // The click on button 6 then opens the main menu with the search still open, and both buttons
    // have to stay pressed.
    driver->Click(*principale.TxtRicerca());
    driver->Type("Roma");
    driver->Click(Pulsante(6));
    driver->App().PaintNow();
    EXPECT_TRUE(std::filesystem::exists(driver->SaveScreenshotNamed("principale-1024x768-cd9-menu-ricerca")));
    EXPECT_EQ(principale.LblPulsantiMenu(0)->Tag(), "-1");
    EXPECT_EQ(principale.LblPulsantiMenu(6)->Tag(), "-1");
    // The pressed buttons show the pressed-state picture.
    const forms::Picture giu = principale.PicBarraMenu(1)->GetPicture();
    ASSERT_TRUE(giu);
    const auto& pos = principale.PosizioniCorrentiPulsanti();
    // In the bar picture the menu button starts at (600, 12), so the pixel compared is (606, 15).
    // On the screen the x follows the button's current position, while y stays the same.
    EXPECT_EQ(driver->PixelAt(pos[6].Left / 15 + 6, 12 + 3), giu->GetPixel(600 + 6, 12 + 3));
}

TEST_F(FrmPrincipaleSkinTest, RepaintingTheSameDiscAtTheSameWidthDoesNothing) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    // A mark on the persistent surface that any repainting would cover.
    principale.Line(6000, 6000, 6150, 6150, gfx::Rgb(1, 2, 3), forms::LineKind::FilledBox);
    // Success is reported although nothing is painted. Doing nothing is a valid result here, as it
    // is when the window is not maximised.
    ASSERT_TRUE(principale.InizializzaGrafica());
    driver->App().PaintNow();
    EXPECT_EQ(driver->PixelAt(403, 403), gfx::Rgb(1, 2, 3));
}

TEST_F(FrmPrincipaleSkinTest, PressedButtonsStayPressedAcrossADiscChange) {
    Avvia(1);
    FrmPrincipale& principale = MostraPrincipale();
    // The search button is pressed before the change and button 6 is left up, so that both states
    // can be followed onto the new disc's bar.
    principale.MostraRicerca(true);
    ASSERT_EQ(principale.LblPulsantiMenu(0)->Tag(), "-1");
    const forms::Picture su_disco1 = principale.PicBarraMenu(0)->GetPicture();
    // Drive D must hold disc 3 before the change is asked for; the request is then expected to
    // come back as Pronto at once.
    DriveD("CdImages/CD3");
    ASSERT_EQ(CambioCDGlobale({3}, false), EsitoCambioCD::Pronto);
    ASSERT_EQ(gNumeroCDCorrente, 3);
    driver->App().PaintNow();
    // A different picture proves that the bar really was loaded again. Without this check, an
    // unchanged skin would pass the button checks below.
    EXPECT_NE(principale.PicBarraMenu(0)->GetPicture(), su_disco1) << "the new disc's bar";
    EXPECT_EQ(principale.LblPulsantiMenu(0)->Tag(), "-1");
    EXPECT_EQ(principale.LblPulsantiMenu(6)->Tag(), "0");
    const forms::Picture giu = principale.PicBarraMenu(1)->GetPicture();
    ASSERT_TRUE(giu);
    // The search button does not move with the screen width, so (26, 15) is the same point on the
    // screen and in the picture.
    EXPECT_EQ(driver->PixelAt(20 + 6, 12 + 3), giu->GetPixel(20 + 6, 12 + 3)) << "drawn from the pressed picture";
}

TEST_F(FrmPrincipaleSkinTest, NotMaximisedPaintsNothing) {
    Avvia(9);
    FrmPrincipale& principale = FrmPrincipale::Instance();
    principale.Load();
    // State 0 is a normal window, neither maximised nor minimised. The call below then succeeds
    // but loads no bar picture, leaves the bar height at 0 and keeps the search box hidden.
    principale.SetWindowState(0);
    ASSERT_TRUE(principale.InizializzaGrafica());
    EXPECT_EQ(principale.GlAltezzaBarraMenu, 0);
    EXPECT_FALSE(principale.PicBarraMenu(0)->GetPicture());
    EXPECT_FALSE(principale.TxtRicerca()->Visible());
}

}  // namespace
}  // namespace vek
