// The round menu of each CD, the whole program headless on a private copy of the sample
// edition: the menu on the screen has one band for each item the disc's round menu runs,
// and each band names what it runs there. The names are read from the screen's pixels and
// compared with the name drawn alone in the menu's face.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ProgrammaSuDisco.h"
#include "ScrittaSulloSchermo.h"
#include "atlases/FrmAtlanteStandard.h"
#include "controls/ZELMenu2001.h"
#include "platform/gfx/Gfx.h"
#include "shell/FrmPrincipale.h"

namespace vek {
namespace {

// `testo` as the round menu's face draws it.
std::vector<std::string> ScrittaDi(const std::string& testo) {
    return test::ScrittaDi(testo, {"Arial", 9, true, false, false, false});
}

struct MenuDelDisco {
    int disco;
    std::vector<std::string> voci;  // what each item runs on that disc, as the main menu names it
};
std::ostream& operator<<(std::ostream& out, const MenuDelDisco& m) { return out << "disc " << m.disco; }

class MenuCentraleE2eTest : public test::ProgrammaSuDisco {};
class VociMenuCentraleTest : public MenuCentraleE2eTest, public ::testing::WithParamInterface<MenuDelDisco> {};

TEST_P(VociMenuCentraleTest, EachBandNamesWhatItsItemRunsOnThatDisc) {
    const MenuDelDisco& m = GetParam();
    AvviaSulDisco(m.disco);
    driver.SaveScreenshotNamed("menu-centrale-cd" + std::to_string(m.disco));
    controls::ZELMenu2001& menu = *FrmPrincipale::Instance().ZELMnuElementoCentrale();
    ASSERT_TRUE(menu.Visible());
    ASSERT_EQ(menu.ListCount(), static_cast<int>(m.voci.size())) << "no band that runs nothing";
    const gfx::Rect r = menu.ScreenRect();
    for (std::size_t i = 0; i < m.voci.size(); ++i) {
        const controls::ItemMenu& voce = menu.Items()[i];
        const gfx::Rect banda{r.left, r.top + voce.Inizio / 15, r.right, r.top + (voce.Fine + 1) / 15};
        EXPECT_EQ(test::Scritta(driver.Screen(), banda, gfx::Rgb(0, 0, 0)), ScrittaDi(m.voci[i]))
            << "item " << i << " should read \"" << m.voci[i] << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(
    MenuCentraleE2eTest, VociMenuCentraleTest,
    ::testing::Values(
        MenuDelDisco{1, {"Biodiversità", "Corpo umano", "Tempo: scienze", "Simulazioni", "Tavola periodica"}},
        MenuDelDisco{2, {"Fonti energetiche", "Simulazioni", "Tempo: scienze"}},
        MenuDelDisco{3, {"Atlante dell'arte", "Capolavori della pittura", "Tempo: arte e musica"}},
        MenuDelDisco{4, {"Antologia della poesia", "Antologia del teatro", "Audioteca letteraria", "Mitologia",
                         "Tempo: letteratura"}},
        MenuDelDisco{5, {"Ere geologiche", "Atlante geopolitico", "Carte tematiche"}},
        MenuDelDisco{6, {"Atlante storico", "Carte dinamiche", "Visite archeologiche", "Tempo: storia"}},
        MenuDelDisco{7, {"Sport", "Atlante della musica", "Tempo: sport"}}),
    [](const ::testing::TestParamInfo<MenuDelDisco>& info) { return "cd" + std::to_string(info.param.disco); });

// The band that reads "Atlante della musica" on disc 7 opens the music atlas.
TEST_F(MenuCentraleE2eTest, TheBandNamedAfterTheMusicAtlasOpensIt) {
    AvviaSulDisco(7);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    ClickMenuCentrale(1);
    driver.AdvanceClock(1000);
    EXPECT_TRUE(Caricata("FrmAtlanteStandard"));
    EXPECT_EQ(FrmAtlanteStandard::Instance().PrefissoAtlanteCorrente(), "AMUS");
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

}  // namespace
}  // namespace vek
