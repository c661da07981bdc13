// The arithmetic of the window frame, the splitter and the window rules as plain functions:
// the frame's client rectangle, the placement of its parts, where a title-bar drag puts
// the window, the size rules of a border drag, the limits of a splitter drag and the
// default rectangles computed at start. No window is needed to use them.
//
// Units: positions and sizes in twips unless a name says pixels. Everything is worked in
// 32 bits or wider, so large screens never overflow.
#pragma once

#include <cstdint>

namespace vek {

// Nearest whole number, halves to the even neighbour (the old runtime's conversion).
std::int32_t ArrotondaPari(double value);
// a \ b: both operands rounded as above, then the quotient truncated toward zero.
std::int32_t DivisioneIntera(double a, double b);

// A rectangle in twips as the window procedures pass it.
struct RettangoloTwips {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const RettangoloTwips&) const = default;
};

// What the client rectangle of a frame depends on.
struct MisureCornice {
    double larghezza = 0;  // W, the frame's outer width
    double altezza = 0;    // H
    int bordo_px = 0;      // SpessoreBordoInPixel
    int bordo_sinistro_px = 0;
    int bordo_destro_px = 0;
    double tx = 15;  // twips per pixel
    double ty = 15;
    bool mostra_barra_finestra = false;
    double altezza_barra_finestra = 0;  // Ht, height of the title bar as it stands
    bool bacchettone_con_testo = false;  // TitoloBacchettone not empty
    double altezza_bacchettone = 0;      // Hs
    bool barra_sotto_visibile = false;
    double altezza_barra_sotto = 0;  // Hb
};

struct AreaClient {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight of the frame. The title bar counts by its
// setting, less a fixed 15 twips; the sub-title band counts by its text; width and height
// are never less than one pixel's worth.
AreaClient CalcolaAreaClient(const MisureCornice& m);

// The placement of the frame's parts for one layout run.
struct RettangoloD {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};
struct InputLayout {
    MisureCornice misure;
    double toolbar_larghezza = 0;
    double toolbar_altezza = 0;
    double titolo_altezza = 0;  // the title label's height (it sizes itself)
    double sottotitolo_altezza = 240;
    double test_larghezza = 0;  // the hint text's width on one line
    double test_altezza = 0;
    RettangoloD barra_finestra;  // the title bar as it stands (its Left/Width stay when hidden)
};
struct Layout {
    RettangoloD barra_finestra;
    bool barra_finestra_visibile = false;
    RettangoloD grip_basso, grip_destro, grip_angolo;
    RettangoloD bacchettone, testo_bacchettone;
    double toolbar_left = 0, toolbar_top = 0;  // inside the title bar
    RettangoloD fill_titolo;                   // inside the title bar
    double titolo_left = 0, titolo_top = 0;    // inside the title bar
    bool barra_sotto_visibile = false;
    RettangoloD barra_sotto, testo_barra_sotto;
};
// The whole layout, from the outer size and the parts' own sizes. The client area the
// layout uses is computed from the title bar's new height.
Layout CalcolaLayout(const InputLayout& in);

// A title-bar drag: where the window goes for a pointer position. Top is kept between a
// band of `liberi_sopra_px` pixels at the top of the screen and `liberi_sotto_px` at the
// bottom (the top band wins when the window is taller than the room); Left follows freely.
struct PosizioneTrascinamento {
    std::int32_t left = 0;
    std::int32_t top = 0;
};
PosizioneTrascinamento CalcolaSpostamento(std::int32_t pointer_x_px, std::int32_t pointer_y_px,
                                          std::int32_t scostamento_x, std::int32_t scostamento_y, double tx,
                                          double ty, double altezza_schermo, double altezza_finestra,
                                          std::int32_t liberi_sopra_px, std::int32_t liberi_sotto_px);

// One pass of a border drag's size rules, in pixels.
struct InputRidimensiona {
    std::int32_t larghezza_px = 0;  // W, H: the window at the start, in pixels
    std::int32_t altezza_px = 0;
    std::int32_t dx = 0;  // the pointer's movement along the followed axes
    std::int32_t dy = 0;
    double larghezza_titolo = 0;   // twips
    double larghezza_toolbar = 0;  // twips
    int bordo_px = 0;
    std::int32_t dimensione_minima = 0;  // the stored minimum width, twips (raised here)
    double tx = 15;
    double ty = 15;
    double larghezza_schermo = 0;  // twips
    double altezza_schermo = 0;    // twips
    double top_finestra = 0;       // twips
    std::int32_t liberi_sotto_px = 0;
};
struct EsitoRidimensiona {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t dimensione_minima = 0;  // the stored minimum after the pass
};
// Minimum width (title or 155 px, plus toolbar and two borders, within [stored minimum
// raised to 300 px, 4800 px]) and 150 px of height first; then the screen width and the
// room above the bottom band, which win on a screen too small for both.
EsitoRidimensiona RegoleRidimensiona(const InputRidimensiona& in);

// A splitter drag: the movement along its axis after the host's limits. `posizione` is the
// bar's near edge on the screen (pixels), `origine_host` the host's Left or Top (twips);
// a limit of -1 is off; the maximum is applied second and wins.
std::int32_t LimitaSpostamentoSplitter(std::int32_t delta, std::int32_t posizione, double origine_host,
                                       std::int32_t limite_minimo, std::int32_t limite_massimo, double tpp);

// The default rectangles the window rules compute at start.
struct PosizioneFinestra {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Height = 0;
    std::int32_t Width = 0;
    bool operator==(const PosizioneFinestra&) const = default;
};
struct PosizioniIniziali {
    PosizioneFinestra lemma;
    PosizioneFinestra media;
    PosizioneFinestra struttura_lemma;
};
// Every pixel constant is converted with the horizontal twips per pixel, as the program
// always did. `altezza_utile` and `barra_menu` are the main window's, in twips.
PosizioniIniziali CalcolaPosizioniIniziali(double larghezza_schermo, double altezza_schermo, double tppx,
                                           std::int32_t barra_menu, std::int32_t altezza_utile);

// The centred Left (or Top) of a window of `size` on a screen of `schermo`, twips.
std::int32_t Centrato(double schermo, double size);

}  // namespace vek
