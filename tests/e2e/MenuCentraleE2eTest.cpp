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
#include "articles/CLemma.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/VekTextCtrl.h"
#include "atlases/FrmAtlanteStandard.h"
#include "controls/ZELMenu2001.h"
#include "platform/gfx/Gfx.h"
#include "shell/FrmPrincipale.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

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

// Each item of a disc's round menu that opens an environment opens it from that disc: no
// question for another disc, an atlas or anthology shows the text of its first page, and
// the historical atlas and the thematic maps open their first map's text card beside them.
struct VoceDelDisco {
    int disco;
    int voce;
    const char* finestra;  // the window it opens
    const char* testo = nullptr;  // the code of the first page's or map's text, where it names one
};
void PrintTo(const VoceDelDisco& v, std::ostream* os) { *os << "disc " << v.disco << " item " << v.voce; }

class AmbientiMenuCentraleTest : public MenuCentraleE2eTest, public ::testing::WithParamInterface<VoceDelDisco> {};

TEST_P(AmbientiMenuCentraleTest, TheItemOpensWhatItsDiscHolds) {
    const VoceDelDisco& v = GetParam();
    AvviaSulDisco(v.disco);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    user.Answer(vbNo);
    ClickMenuCentrale(v.voce);
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed("menu-centrale-cd" + std::to_string(v.disco) + "-voce" + std::to_string(v.voce));
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
    EXPECT_EQ(gNumeroCDCorrente, v.disco);
    EXPECT_TRUE(Caricata(v.finestra)) << v.finestra;
    if (std::string(v.finestra) == "FrmAtlanteStandard") {
        FrmAtlanteStandard& atlante = FrmAtlanteStandard::Instance();
        EXPECT_FALSE(atlante.VekText()->alltext().Text().empty()) << "the page's text";
        if (v.testo) {
            EXPECT_EQ(atlante.LemmaAtlante()->CodiceCorrente(), v.testo);
        }
    }
    if (std::string(v.finestra) == "FrmAtlanteStorico") {
        ASSERT_TRUE(Caricata("FrmFinestraLemma2002")) << "the first map's text card";
        FrmFinestraLemma2002& scheda = FrmFinestraLemma2002::Instance();
        EXPECT_TRUE(scheda.Visible());
        EXPECT_EQ(CorniceDi(scheda).SottoTipoFinestra(), kSottoTipoSchedaAtlante);
        EXPECT_EQ(scheda.DatiLemmaCorrente().CodiceCorrente(), v.testo);
        EXPECT_FALSE(scheda.VekText()->alltext().Text().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    MenuCentraleE2eTest, AmbientiMenuCentraleTest,
    ::testing::Values(VoceDelDisco{1, 1, "FrmSfondoAtlanti"}, VoceDelDisco{1, 2, "FrmTimeline"},
                      VoceDelDisco{2, 2, "FrmTimeline"},
                      VoceDelDisco{3, 0, "FrmAtlanteStandard", "301201000000000"},  // the art atlas
                      VoceDelDisco{3, 1, "FrmMediateche"}, VoceDelDisco{3, 2, "FrmTimeline"},
                      VoceDelDisco{4, 0, "FrmAtlanteStandard"}, VoceDelDisco{4, 1, "FrmAtlanteStandard"},
                      VoceDelDisco{4, 2, "FrmMediateche"}, VoceDelDisco{4, 4, "FrmTimeline"},
                      VoceDelDisco{5, 1, "FrmAtlanteGeografico"},
                      VoceDelDisco{5, 2, "FrmAtlanteStorico", "301401000000000"},  // the thematic maps
                      VoceDelDisco{6, 0, "FrmAtlanteStorico", "301308000000000"},  // the historical atlas
                      VoceDelDisco{6, 1, "FrmMediateche"}, VoceDelDisco{6, 2, "FrmMediateche"},
                      VoceDelDisco{6, 3, "FrmTimeline"},
                      VoceDelDisco{7, 1, "FrmAtlanteStandard"}, VoceDelDisco{7, 2, "FrmTimeline"}),
    [](const ::testing::TestParamInfo<VoceDelDisco>& info) {
        return "cd" + std::to_string(info.param.disco) + "_voce" + std::to_string(info.param.voce);
    });

}  // namespace
}  // namespace vek
