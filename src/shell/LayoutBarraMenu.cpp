// The menu-bar geometry of the main window, and the round menu's table.
#include "shell/LayoutBarraMenu.h"

namespace vek {

// Turns fixed pixel tables into bar positions in twips, and a round-menu item and disc into a
// main-menu index. The rectangles built here are the starting table that CalcolaLayoutBarraMenu
// takes as partenza, so both need the same horizontal twips per pixel.
std::array<RettangoloBarra, kNumItemBarra> PosizioniPartenzaPulsanti(int tpp_x, int tpp_y) {
    // Pixels, as drawn in the bar pictures.
    static constexpr int kTabella[kNumItemBarra][4] = {
        {20, 12, 58, 25},   {318, 12, 41, 25}, {363, 12, 41, 25}, {408, 12, 55, 25},
        {468, 12, 55, 25},  {528, 12, 55, 25}, {600, 12, 180, 25}, {93, 17, 101, 18},
    };
    std::array<RettangoloBarra, kNumItemBarra> tabella{};
    for (int i = 0; i < kNumItemBarra; ++i) {
        tabella[i] = {kTabella[i][0] * tpp_x, kTabella[i][1] * tpp_y, kTabella[i][2] * tpp_x, kTabella[i][3] * tpp_y};
    }
    return tabella;
}

LayoutBarraMenu CalcolaLayoutBarraMenu(const std::array<RettangoloBarra, kNumItemBarra>& partenza,
                                       std::int32_t larghezza_interna, std::int32_t larghezza_esterna_px,
                                       std::int32_t larghezza_barra, std::int32_t larghezza_iniziale_ricerca,
                                       int tpp_x) {
    LayoutBarraMenu layout;
    layout.correnti = partenza;
    // Division truncates, so the extra strip covers the remainder: 15360 twips at 15 per pixel
    // gives 15360 / 285 + 1 = 54. tpp_x must not be zero.
    layout.tessere_sfondo = larghezza_interna / (kPassoSfondoBarraPx * tpp_x) + 1;

    layout.xs = partenza[1].Left;
    layout.larghezza_centro = partenza[5].Left + partenza[5].Width - layout.xs;
    layout.g = (larghezza_interna - layout.larghezza_centro) / 2;
    // One shift for all five keeps their spacing. At 15 twips per pixel and 15360 inside, g is
    // (15360 - 3975) / 2 = 5692, so item 2 lands at 5445 - 4770 + 5692 = 6367.
    for (int i = 1; i <= 5; ++i) layout.correnti[i].Left = partenza[i].Left - layout.xs + layout.g;

    layout.xr = partenza[kItemMenu].Left;
    layout.larghezza_destra = larghezza_barra - layout.xr;
    // Keeps the picture's distance from its right edge, so a wider bar picture moves this button
    // left.
    layout.correnti[kItemMenu].Left = larghezza_interna - layout.larghezza_destra;

    layout.schermo_largo = larghezza_esterna_px >= kLarghezzaSchermoLargoPx;
    layout.correnti[kItemCasellaRicerca].Width =
        layout.schermo_largo ? larghezza_iniziale_ricerca + larghezza_iniziale_ricerca - kScartoCasellaRicercaPx * tpp_x
                             : larghezza_iniziale_ricerca;
    return layout;
}

std::int16_t IndiceMenuDaElementoCentrale(int item, int disc) {
    // Rows: round-menu items 0 to 4; columns: discs 1 to 7; -1 runs nothing.
    static constexpr std::int16_t kTabella[5][7] = {
        {1, 4, 0, 19, 3, 9, 8},
        {2, 22, 21, 18, 5, 32, 7},
        {13, 13, 10, 20, 31, 25, 14},
        {22, -1, -1, 6, -1, 15, -1},
        {24, -1, -1, 11, -1, -1, -1},
    };
    // Callers test for a negative result, because 0 is a valid index: item 0 on disc 3 returns it.
    if (item < 0 || item > 4 || disc < 1 || disc > 7) return -1;
    return kTabella[item][disc - 1];
}

}  // namespace vek
