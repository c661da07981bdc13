// The object atlas window's layout as plain functions: the left column (page tree above a
// horizontal bar, the media panel below it), the vertical bar and the text pane on the
// right, each atlas with its own shares, and the limits within which the user drags the
// two bars. Twips throughout; no window is needed to use them.
#pragma once

#include <cstdint>

#include "windows/GeometriaFinestra.h"

namespace vek {

// The parts of the column and of the width an atlas gives its panes: the media panel's
// share of the column's height and the column's share of the frame's free width.
// Single-precision fractions, as the layout has always used them.
struct QuoteAtlante {
    float media = 0;
    float colonna = 0;
};

// Poetry (17): media 1/3, column 2/5; theatre (18): 2/3, 2/5; any other atlas: 2/3, 3/5;
// no background window loaded: both 0.
QuoteAtlante QuoteAtlanteDaSfondo(bool sfondo_caricato, std::int32_t tipo_finestra_sfondo);

// The panes as they stand and as the layout leaves them. The functions below read the
// inputs and the rectangles they need, and write back what they move.
struct PannelliAtlante {
    // Inputs.
    std::int32_t larghezza_finestra = 0;  // the window's inner width and height
    std::int32_t altezza_finestra = 0;
    RettangoloTwips area;                 // the frame's ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight
    std::int32_t pixel_x = 15;            // twips per pixel
    std::int32_t pixel_y = 15;
    bool testo_visibile = false;          // the text pane holds a text

    // The panes.
    RettangoloTwips sfondo;        // the reference shape S
    RettangoloTwips contenitore;   // the column's layout box C
    RettangoloTwips albero;        // the page tree
    RettangoloTwips media;         // the media panel
    RettangoloTwips barra_orizzontale;
    bool barra_orizzontale_visibile = false;
    RettangoloTwips barra_verticale;  // its width is its own and is never changed here
    RettangoloTwips testo;

    // The drag limits of the two bars, in twips from the window's top or left edge.
    std::int32_t barra_orizzontale_minimo = 0;
    std::int32_t barra_orizzontale_massimo = 0;
    std::int32_t barra_verticale_minimo = 0;
    std::int32_t barra_verticale_massimo = 0;

    // Set while the user's drop of the vertical bar is to decide the column's width; every
    // window layout clears it.
    bool barra_verticale_spostata = false;
    // How many times the column was laid out (the layout box's size changed by a pixel or
    // more, or the horizontal bar was dropped).
    int colonne_disposte = 0;
};

// The whole window: the vertical bar kept 100 pixels inside the frame, the column by the
// shares (or up to the bar just dropped), the horizontal bar at its share, the column laid
// out again when its box changes size, the vertical bar, the drag limits and the text pane
// from the bar's right edge to the frame's right edge. Sizes that would come out below 0
// are 0.
void DisponiFinestraAtlante(PannelliAtlante& p, const QuoteAtlante& quote);

// The column under the horizontal bar as it stands: the media panel from just below the
// bar to the column's foot, the tree above it, and the horizontal bar's drag limits.
void DisponiColonnaAtlante(PannelliAtlante& p);

// The vertical bar at the column's right edge, as tall as the column while the text pane
// shows, else as tall as the tree.
void PosizionaBarraVerticaleAtlante(PannelliAtlante& p);

// The horizontal bar dropped at `top`: the column follows it and the vertical bar too.
void SpostaBarraOrizzontaleAtlante(PannelliAtlante& p, std::int32_t top);

// The vertical bar dropped at `left`: the whole window is laid out with the column ending
// there (within the bar's clamp).
void SpostaBarraVerticaleAtlante(PannelliAtlante& p, const QuoteAtlante& quote, std::int32_t left);

}  // namespace vek
