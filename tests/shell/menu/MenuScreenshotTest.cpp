// The main menu on the headless screen, open with the pointer on an item, in the pictures
// of two discs; saved as shell-menu-cd<n>.png in the build's screenshots.
#include "MenuFixture.h"

#include "common/ColoriCD.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"

#include <filesystem>

namespace vek {
namespace {

class MenuScreenshotTest : public test::MenuFixture, public ::testing::WithParamInterface<int> {};

TEST_P(MenuScreenshotTest, TheOpenMenuHighlightsTheItemUnderThePointer) {
    gNumeroCDCorrente = static_cast<std::int16_t>(GetParam());
    auto sfondo = std::make_shared<forms::Form>("Sfondo");
    sfondo->SetBorderStyle(0);
    sfondo->Move(0, 0, 1024 * 15, 768 * 15);
    sfondo->SetBackColor(ColoreControllo(ColoriCDCorrenti().ColoreSfondo2));
    sfondo->Show();

    FrmMenu2002& menu = FrmMenu2002::Instance();
    menu.Move(300 * 15, 40 * 15);
    menu.Mostra(true);
    driver.Pump();
    controls::ZELMenu2001& zel = *menu.ZELMenu();
    ASSERT_GT(zel.ListCount(), 3);
    const controls::ItemMenu& banda = zel.Items()[3];
    const gfx::Point o = zel.ScreenOrigin();
    const int y = (banda.Inizio + banda.Fine) / 2 / 15;
    driver.MoveTo({o.x + 30, o.y + y});
    driver.Pump();
    driver.App().PaintNow();
    const std::string salvato = driver.SaveScreenshotNamed("shell-menu-cd" + std::to_string(GetParam()));
    EXPECT_TRUE(std::filesystem::exists(salvato));

    // The band under the pointer comes from the highlighted picture, the others from the
    // normal one.
    const forms::Picture normale = zel.GetPicture(0);
    const forms::Picture evidenziata = zel.GetPicture(2);
    ASSERT_NE(evidenziata, nullptr);
    const int x = 5;
    EXPECT_EQ(driver.PixelAt(o.x + x, o.y + y), evidenziata->GetPixel(x, y));
    const controls::ItemMenu& altra = zel.Items()[1];
    const int y_altra = (altra.Inizio + altra.Fine) / 2 / 15;
    EXPECT_EQ(driver.PixelAt(o.x + x, o.y + y_altra), normale->GetPixel(x, y_altra));
    EXPECT_NE(normale->GetPixel(x, y), evidenziata->GetPixel(x, y));
}

INSTANTIATE_TEST_SUITE_P(Dischi, MenuScreenshotTest, ::testing::Values(1, 3, 9));

}  // namespace
}  // namespace vek
