// The menu-bar layout at the two screen widths, and the round menu's table.
#include "shell/LayoutBarraMenu.h"

#include <gtest/gtest.h>

#include <array>

namespace vek {
namespace {

// Twips per pixel at 96 dots per inch: 1440 / 96.
constexpr int kTpp = 15;

// One screen width and the layout expected for it. The inner width is in twips and the outer one
// in pixels; the remaining positions and widths are in twips.
struct CasoLayout {
    const char* nome;
    std::int32_t larghezza_interna;  // twips
    std::int32_t larghezza_esterna_px;
    std::int32_t g;
    std::array<std::int32_t, 5> centro;  // items 1 to 5
    std::int32_t menu;                   // item 6
    std::int32_t casella_ricerca;        // item 7's width
    int tessere;
    bool largo;
};

class LayoutBarraMenuTest : public ::testing::TestWithParam<CasoLayout> {};

TEST_P(LayoutBarraMenuTest, PlacesTheButtonsForTheWidth) {
    const CasoLayout& c = GetParam();
    // The starting table is in the coordinates of the 800-pixel bar pictures. The layout moves
    // items from there, so at 800 pixels most of them stay within a pixel of where they began.
    const auto partenza = PosizioniPartenzaPulsanti(kTpp, kTpp);
    // The bar pictures are 800 pixels wide.
    const LayoutBarraMenu l =
        CalcolaLayoutBarraMenu(partenza, c.larghezza_interna, c.larghezza_esterna_px, 800 * kTpp,
                               partenza[kItemCasellaRicerca].Width, kTpp);
    EXPECT_EQ(l.xs, 318 * kTpp);
    // From the left of item 1 to the right of item 5: (528 + 55 - 318) * 15.
    EXPECT_EQ(l.larghezza_centro, 3975);
    EXPECT_EQ(l.g, c.g);
    // centro has no entry for item 0, so item i is found at i - 1.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(l.correnti[i].Left, c.centro[i - 1]) << "item " << i;
    EXPECT_EQ(l.correnti[kItemMenu].Left, c.menu);
    EXPECT_EQ(l.correnti[kItemMenu].Width, 2700);
    // The right-hand part of the picture, from the menu button's 600 to the edge at 800 pixels, is
    // 200 * 15 twips. It explains the button's position: 12000 - 3000 = 9000 on the narrow screen.
    EXPECT_EQ(l.larghezza_destra, 3000);
    EXPECT_EQ(l.correnti[kItemCasellaRicerca].Width, c.casella_ricerca);
    EXPECT_EQ(l.correnti[kItemCasellaRicerca].Left, 93 * kTpp);
    EXPECT_EQ(l.tessere_sfondo, c.tessere);
    EXPECT_EQ(l.schermo_largo, c.largo);
    // The search button and the menu button's Top never move.
    EXPECT_EQ(l.correnti[kItemRicerca].Left, 20 * kTpp);
    EXPECT_EQ(l.correnti[kItemMenu].Top, 12 * kTpp);
}

// "s1023" sits one pixel below the limit: its box keeps the starting 1515 twips (101 pixels) and
// it is not a wide screen, although its group is already centred at (15345 - 3975) / 2 = 5685. One
// pixel more widens the box to 172 pixels.
INSTANTIATE_TEST_SUITE_P(
    Schermi, LayoutBarraMenuTest,
    ::testing::Values(
        CasoLayout{"s800", 12000, 800, 4012, {4012, 4687, 5362, 6262, 7162}, 9000, 1515, 43, false},
        CasoLayout{"s1024", 15360, 1024, 5692, {5692, 6367, 7042, 7942, 8842}, 12360, 172 * kTpp, 54, true},
        CasoLayout{"s1023", 15345, 1023, 5685, {5685, 6360, 7035, 7935, 8835}, 12345, 1515, 54, false},
        CasoLayout{"s1280", 19200, 1280, 7612, {7612, 8287, 8962, 9862, 10762}, 16200, 172 * kTpp, 68, true}),
    [](const ::testing::TestParamInfo<CasoLayout>& info) { return std::string(info.param.nome); });

TEST(LayoutBarraMenu, SearchBoxDoesNotGrowFromOneWideScreenToTheNext) {
    const auto partenza = PosizioniPartenzaPulsanti(kTpp, kTpp);
    // The starting width is kept aside and passed at every call, never the result of the call
    // before.
    const std::int32_t iniziale = partenza[kItemCasellaRicerca].Width;
    std::int32_t larghezza = 0;
    // The widths go up, back to one already used, down below the limit and up again. The result
    // may depend on the current width alone: 172 pixels at 1024, 1280 and 1600, 101 at 800, and
    // 172 once more at 1152.
    for (std::int32_t px : {1024, 1280, 1600, 1024, 800, 1152}) {
        const LayoutBarraMenu l = CalcolaLayoutBarraMenu(partenza, px * kTpp, px, 800 * kTpp, iniziale, kTpp);
        larghezza = l.correnti[kItemCasellaRicerca].Width;
        EXPECT_EQ(larghezza, px >= 1024 ? 172 * kTpp : 101 * kTpp) << px << " pixels";
    }
}

TEST(LayoutBarraMenu, StartingTableInTwips) {
    const auto t = PosizioniPartenzaPulsanti(kTpp, kTpp);
    // Each row is left, top, width and height in pixels, and its position is the item's index: the
    // search button first, the menu button at 6 and the search box at 7. The first row therefore
    // expects 300, 180, 870 and 375 twips.
    const std::array<std::array<int, 4>, kNumItemBarra> attesa = {{{20, 12, 58, 25},
                                                                    {318, 12, 41, 25},
                                                                    {363, 12, 41, 25},
                                                                    {408, 12, 55, 25},
                                                                    {468, 12, 55, 25},
                                                                    {528, 12, 55, 25},
                                                                    {600, 12, 180, 25},
                                                                    {93, 17, 101, 18}}};
    for (int i = 0; i < kNumItemBarra; ++i) {
        EXPECT_EQ(t[i].Left, attesa[i][0] * kTpp) << i;
        EXPECT_EQ(t[i].Top, attesa[i][1] * kTpp) << i;
        EXPECT_EQ(t[i].Width, attesa[i][2] * kTpp) << i;
        EXPECT_EQ(t[i].Height, attesa[i][3] * kTpp) << i;
    }
}

TEST(ElementoCentrale, MainMenuIndexByItemAndDisc) {
    struct Caso {
        int item, disc;
        // -1 means that the item runs nothing. 0 is a valid index, reached by item 0 of disc 3, so
        // a caller must compare with -1 and not test for zero.
        std::int16_t indice;
    };
    // The same index can be reached from more than one disc: 13 comes from item 2 of both disc 1
    // and disc 2, and 22 from item 3 of disc 1 and item 1 of disc 2. An index therefore does not
    // tell which disc it came from.
    const Caso casi[] = {
        {0, 1, 1},   {1, 1, 2},   {2, 1, 13},  {3, 1, 22},  {4, 1, 24},  {0, 2, 4},   {1, 2, 22},  {2, 2, 13},
        {3, 2, -1},  {4, 2, -1},  {0, 3, 0},   {1, 3, 21},  {2, 3, 10},  {3, 3, -1},  {0, 4, 19},  {1, 4, 18},
        {2, 4, 20},  {3, 4, 6},   {4, 4, 11},  {0, 5, 3},   {1, 5, 5},   {2, 5, 31},  {3, 5, -1},  {0, 6, 9},
        {1, 6, 32},  {2, 6, 25},  {3, 6, 15},  {4, 6, -1},  {0, 7, 8},   {1, 7, 7},   {2, 7, 14},  {3, 7, -1},
        // Discs 8 and 9, other discs and items outside 0 to 4 run nothing.
        {0, 8, -1},  {2, 8, -1},  {0, 9, -1},  {4, 9, -1},  {0, 0, -1},  {0, 10, -1}, {5, 1, -1},  {-1, 1, -1},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(IndiceMenuDaElementoCentrale(c.item, c.disc), c.indice) << "item " << c.item << " disc " << c.disc;
    }
}

}  // namespace
}  // namespace vek
