// The home pages' tables and numbers: what each menu item opens, which picture files a
// page takes, where the home picture stands and how many copies of the side strip are drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atlases/PagineHomeAtlanti.h"

namespace vek {
namespace {

// Pins the answers of the lookup functions behind the home pages, called directly with plain
// numbers, with no window or disc. In this first table the code has to be looked up, not worked
// out from the item: on page 7 item 4 gives "5" but item 5 gives "16". The rows with an empty code
// ask for an item past the listed ones, which still gets its page's environment and window type.
// The wait flag is true in just those rows whose window type is not 0.
TEST(PagineHomeAtlantiTest, EveryItemOpensItsEnvironmentOnItsCode) {
    const struct {
        std::int32_t pagina;
        int item;
        std::int32_t ambiente;
        const char* codice;
        std::int32_t tipo_finestra;
        bool attesa;
    } casi[] = {
        {5, 0, 6, "1", 0, false},          {5, 1, 6, "2", 0, false},          {5, 2, 6, "7", 0, false},
        {5, 3, 6, "", 0, false},
        {9, 0, 10, "CR203", 0, false},     {9, 1, 10, "GE205", 0, false},     {9, 2, 10, "TE322", 0, false},
        {9, 3, 10, "AL303", 0, false},     {9, 4, 10, "", 0, false},
        {7, 0, 8, "1", 15, true},          {7, 4, 8, "5", 15, true},          {7, 5, 8, "16", 15, true},
        {7, 6, 8, "", 15, true},
        {12, 0, 13, "1", 16, true},        {12, 3, 13, "4", 16, true},        {12, 11, 13, "12", 16, true},
        {16, 0, 17, "APOE040", 17, true},  {16, 1, 17, "APOE070", 17, true},  {16, 2, 17, "APOE015", 17, true},
        {16, 3, 17, "APOE008", 17, true},  {16, 4, 17, "APOE020", 17, true},  {16, 5, 17, "APOE056", 17, true},
        {16, 6, 17, "APOE039", 17, true},  {16, 7, 17, "APOE063", 17, true},  {16, 8, 17, "", 17, true},
        {18, 0, 19, "ATEA019", 18, true},  {18, 1, 19, "ATEA026", 18, true},  {18, 2, 19, "ATEA007", 18, true},
        {18, 3, 19, "ATEA005", 18, true},  {18, 4, 19, "", 18, true},
        // The human body goes through the opener too, on environment 15.
        {14, 0, 15, "100", 13, true},      {14, 1, 15, "200", 13, true},      {14, 2, 15, "300", 13, true},
    };
    for (const auto& c : casi) {
        const VoceHome v = VoceHomeAtlanti(c.pagina, c.item);
        // Names the failing row as page/item, for example "7/5".
        const std::string nome = std::to_string(c.pagina) + "/" + std::to_string(c.item);
        EXPECT_EQ(v.azione, AzioneHome::ApriAmbiente) << nome;
        EXPECT_EQ(v.ambiente, c.ambiente) << nome;
        EXPECT_EQ(v.codice, c.codice) << nome;
        EXPECT_EQ(v.tipo_finestra, c.tipo_finestra) << nome;
        EXPECT_EQ(v.attesa, c.attesa) << nome;
    }
}

// Item 4 lies past the four indexes: code and description come back empty, while the action,
// environment 21 and the wait flag stay the same.
TEST(PagineHomeAtlantiTest, CodeIndexesCarryTheirDescription) {
    const struct {
        int item;
        const char* codice;
        const char* descrizione;
    } casi[] = {
        {0, "CODI00870", "Indice sistematico dei codici"},
        {1, "CODI06613", "Indice della legislazione complementare"},
        {2, "CODI00871", "Indice analitico (civile)"},
        {3, "CODI05017", "Indice analitico (penale)"},
        {4, "", ""},
    };
    for (const auto& c : casi) {
        const VoceHome v = VoceHomeAtlanti(20, c.item);
        EXPECT_EQ(v.azione, AzioneHome::IndiceCodici) << c.item;
        EXPECT_EQ(v.ambiente, 21) << c.item;
        EXPECT_TRUE(v.attesa) << c.item;
        EXPECT_EQ(v.codice, c.codice) << c.item;
        EXPECT_EQ(v.descrizione, c.descrizione) << c.item;
    }
}

// The program's number is the item's own index, unchanged; 0 and 11 are the two ends of the
// twelve-item menu.
TEST(PagineHomeAtlantiTest, LaboratoryItemsStartTheProgramOfTheirIndex) {
    for (int item : {0, 8, 11}) {
        const VoceHome v = VoceHomeAtlanti(4, item);
        EXPECT_EQ(v.azione, AzioneHome::Simulazione);
        EXPECT_EQ(v.simulazione, item);
    }
    // Any other page only closes itself.
    EXPECT_EQ(VoceHomeAtlanti(6, 0).azione, AzioneHome::Nessuna);
    // Neither 6, an environment that page 5 opens, nor 0 has a home page, so no item of theirs has
    // an action.
    EXPECT_EQ(VoceHomeAtlanti(0, 0).azione, AzioneHome::Nessuna);
}

TEST(PagineHomeAtlantiTest, PrefixesOfThePages) {
    const std::pair<std::int32_t, const char*> casi[] = {{4, "Labo_"},  {5, "AGeo_"},  {7, "AMus_"},
                                                         {9, "ASto_"},  {12, "AArt_"}, {14, "ACor_"},
                                                         {16, "APoe_"}, {18, "ATea_"}, {20, "Codi_"}};
    for (const auto& [codice, prefisso] : casi) {
        // An ASSERT, because the next line reads through the pointer: a missing page ends the test
        // here instead of crashing it.
        ASSERT_NE(PaginaHomeDi(codice), nullptr) << codice;
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(PaginaHomeDi(codice)->prefisso, prefisso);
    }
    // Environments opened by menu items, such as 6, 8, 15 and 21, have no page of their own, and
    // callers get a null pointer for them.
    for (std::int32_t altro : {0, 6, 8, 15, 21}) EXPECT_EQ(PaginaHomeDi(altro), nullptr) << altro;
}

TEST(PagineHomeAtlantiTest, TheJpgHomeTakesTheJpgStripAndTheLogoFollowsTheDisc) {
    // The two inputs act apart: home_jpg changes the extension of the home picture and the strip
    // together, and cd changes only the logo, which has the page's prefix on disc 9 and the disc's
    // number on 7 and 1. The menu pictures are .bmp in each row.
    const struct {
        bool home_jpg;
        std::int32_t cd;
        const char* home;
        const char* striscia;
        const char* logo;
    } casi[] = {
        {true, 9, "AMus_Home.jpg", "AMus_Side.jpg", "AMus_LogoColor.bmp"},
        {false, 9, "AMus_Home.bmp", "AMus_Side.bmp", "AMus_LogoColor.bmp"},
        {true, 7, "AMus_Home.jpg", "AMus_Side.jpg", "7_LogoColor.bmp"},
        {false, 1, "AMus_Home.bmp", "AMus_Side.bmp", "1_LogoColor.bmp"},
    };
    for (const auto& c : casi) {
        const ImmaginiHome i = NomiImmaginiHome("AMus_", c.home_jpg, c.cd);
        EXPECT_EQ(i.menu_normale, "AMus_MenuN.bmp");
        EXPECT_EQ(i.menu_evidenziato, "AMus_MenuR.bmp");
        EXPECT_EQ(i.home, c.home);
        EXPECT_EQ(i.striscia, c.striscia);
        EXPECT_EQ(i.logo, c.logo);
    }
    EXPECT_EQ(NomeHomeJpg("Codi_"), "Codi_Home.jpg");
}

TEST(PagineHomeAtlantiTest, TheHomePictureIs86PixelsDownOnlyBelow768Lines) {
    // Client and picture heights and the result are in twips, at 15 to the pixel. Centring halves
    // the space left over: (11000 - 5400) / 2 = 2800. In the last row (5000 - 5401) / 2 is -200.5
    // and must give -200, so an odd negative difference loses its half towards zero.
    const struct {
        int schermo_px;
        std::int32_t client, immagine;
        std::int32_t top;
    } casi[] = {
        {600, 8000, 5400, 86 * 15},  // 800 x 600
        {767, 11000, 5400, 86 * 15},
        {768, 11000, 5400, 2800},    // centred
        {1024, 15000, 5400, 4800},
        {768, 5000, 5401, -200},     // a picture taller than the window still centres
    };
    for (const auto& c : casi) {
        EXPECT_EQ(TopImmagineHome(c.client, c.immagine, c.schermo_px * 15.0, 15.0), c.top) << c.schermo_px;
    }
    // Both figures are rounded before they are divided: a height a fraction of a twip short
    // of 768 lines counts as 768, and 15.4 twips per pixel as 15.
    EXPECT_EQ(TopImmagineHome(11000, 5400, 768 * 15.0 - 0.4, 15.0), 2800);
    // 11520 / 15 is 768 lines, so the picture is centred; dividing by 15.4 itself would give about
    // 748 and the fixed top.
    EXPECT_EQ(TopImmagineHome(11000, 5400, 768 * 15.0, 15.4), 2800);
    // 15.6 rounds to 16, and 11520 / 16 is 720 lines, below 768: the fixed top applies, and its 86
    // pixels are also turned into twips with the rounded 16.
    EXPECT_EQ(TopImmagineHome(11000, 5400, 768 * 15.0, 15.6), 86 * 16);
}

TEST(PagineHomeAtlantiTest, OneMoreStripCopyThanFitsWhole) {
    // The number of copies is the whole quotient plus one: 1000 / 300 gives 3, so four copies
    // start at 0, 300, 600 and 900, the last cut by the window's edge. A strip wider than the
    // window still gets its one copy at 0. A width of 0 must give an empty list, as no quotient
    // exists.
    const struct {
        std::int32_t finestra, striscia;
        std::vector<std::int32_t> posizioni;
    } casi[] = {
        {1000, 300, {0, 300, 600, 900}},
        // An exact multiple: the last copy lies wholly outside the window.
        {900, 300, {0, 300, 600, 900}},
        {200, 300, {0}},
        {1000, 0, {}},  // no strip, nothing tiled
    };
    // In the check after this loop, 15360 / 600 gives 25, hence 26 copies; the last starts at
    // pixel 1000 and covers the remaining 24.
    for (const auto& c : casi) EXPECT_EQ(PosizioniTessere(c.finestra, c.striscia), c.posizioni) << c.finestra;
    // 1024 pixels of 40-pixel strips: 26 copies.
    EXPECT_EQ(PosizioniTessere(1024 * 15, 40 * 15).size(), 26u);
}

}  // namespace
}  // namespace vek
