// The main window's menu-bar geometry: where the seven bar buttons and the quick-search box
// sit inside the bar pictures, and where they go on a window of a given width. Pure
// arithmetic in twips; the main window paints and moves its controls from the answer.
#pragma once

#include <array>
#include <cstdint>

namespace vek {

// A rectangle in twips.
struct RettangoloBarra {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// Items 0 to 6 are the bar buttons (search, back, forward, close all, help, exit, main
// menu); item 7 is the quick-search box.
inline constexpr int kItemRicerca = 0;
inline constexpr int kItemMenu = 6;
inline constexpr int kItemCasellaRicerca = 7;
inline constexpr int kNumItemBarra = 8;
inline constexpr int kNumPulsantiBarra = 7;

// Pixels of the bar layout.
inline constexpr int kPassoSfondoBarraPx = 19;    // width of the tiled background strip
inline constexpr int kParteSinistraBarraPx = 201;  // the left part painted as it stands
inline constexpr int kScartoCasellaRicercaPx = 30;
inline constexpr int kLarghezzaSchermoLargoPx = 1024;

// The table of the buttons' rectangles inside the bar pictures (item 7: the search box on
// the window), at the given twips per pixel.
std::array<RettangoloBarra, kNumItemBarra> PosizioniPartenzaPulsanti(int tpp_x, int tpp_y);

struct LayoutBarraMenu {
    // Where each item stands on the window (twips); Width and Height of items 0 to 6 are
    // those of the starting table, item 7 carries the search box's width for this screen.
    std::array<RettangoloBarra, kNumItemBarra> correnti{};
    // Centre group (items 1 to 5): its left edge and width in the picture, and its Left on
    // the window.
    std::int32_t xs = 0;
    std::int32_t larghezza_centro = 0;
    std::int32_t g = 0;
    // Right part: from xr in the picture, w_destra wide, placed at the window's right edge.
    std::int32_t xr = 0;
    std::int32_t larghezza_destra = 0;
    // How many background strips cover the bar.
    int tessere_sfondo = 0;
    // True on screens of 1024 pixels or more: the search box is wider and two extra
    // patches of the bar are painted.
    bool schermo_largo = false;
};

// The layout for a window whose inner width is `larghezza_interna` twips and whose outer
// width is `larghezza_esterna_px` pixels, with an up-state bar picture
// `larghezza_barra` twips wide. `larghezza_iniziale_ricerca` is the search box's width of
// the starting table. On a wide screen the search box is the initial width plus the initial
// width less 30 pixels, whatever the earlier screen widths were.
LayoutBarraMenu CalcolaLayoutBarraMenu(const std::array<RettangoloBarra, kNumItemBarra>& partenza,
                                       std::int32_t larghezza_interna, std::int32_t larghezza_esterna_px,
                                       std::int32_t larghezza_barra, std::int32_t larghezza_iniziale_ricerca,
                                       int tpp_x);

// The main-menu index that round-menu item `item` runs while disc `disc` is current, or -1
// when that cell runs nothing.
std::int16_t IndiceMenuDaElementoCentrale(int item, int disc);

}  // namespace vek
