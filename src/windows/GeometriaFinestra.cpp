// The frame's, the splitter's and the window rules' arithmetic.
#include "windows/GeometriaFinestra.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/TextHelpers.h"

namespace vek {

// nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4. The value must fit 32 bits once rounded, since the cast
// has no defined result beyond them.
std::int32_t ArrotondaPari(double value) {
    return static_cast<std::int32_t>(std::nearbyint(value));
}

// The operands are rounded before the division, so 7.5 by 2 is 8 / 2 = 4, and -7 by 2 gives -3. A
// divisor that rounds to zero, 0.5 included, answers 0 instead of dividing.
std::int32_t DivisioneIntera(double a, double b) {
    const std::int64_t x = static_cast<std::int64_t>(std::nearbyint(a));
    const std::int64_t y = static_cast<std::int64_t>(std::nearbyint(b));
    if (y == 0) return 0;
    return static_cast<std::int32_t>(x / y);
}

// Left and top are settled first because width and height subtract them. With 15 twips per pixel,
// a 4-pixel border, no side borders and a shown bar of 450, left is 60, top is 60 + 435 = 495, and
// an outer width of 6000 leaves 5880.
AreaClient CalcolaAreaClient(const MisureCornice& m) {
    AreaClient a;
    a.left = ArrotondaPari(m.tx * m.bordo_px + m.tx * m.bordo_sinistro_px);
    // The 15 is fixed in twips, whatever the resolution.
    double t = m.mostra_barra_finestra ? m.ty * m.bordo_px + (m.altezza_barra_finestra - 15) : m.ty * m.bordo_px;
    // The top is rounded here and again after the band is added, so fractions don't accumulate:
    // 0.5 and then 0.5 more give 0, not 1.
    std::int32_t top = ArrotondaPari(t);
    if (m.bacchettone_con_testo) top = ArrotondaPari(top + m.altezza_bacchettone);
    a.top = top;
    a.width = ArrotondaPari(m.larghezza - m.tx * m.bordo_px - a.left - m.tx * m.bordo_destro_px);
    if (a.width < m.tx) a.width = ArrotondaPari(m.tx);
    // This starts from the rounded top, band included. A visible bottom bar then takes its own
    // height and two pixels more.
    double h = m.altezza - m.ty * m.bordo_px - a.top;
    if (m.barra_sotto_visibile) h = h - m.altezza_barra_sotto - 2 * m.ty;
    a.height = ArrotondaPari(h);
    if (a.height < m.ty) a.height = ArrotondaPari(m.ty);
    return a;
}

// The order matters: the title bar is placed first, the client area is worked out from its new
// height, and the other inner parts are placed from that area.
Layout CalcolaLayout(const InputLayout& in) {
    const MisureCornice& m = in.misure;
    const double tx = m.tx, ty = m.ty;
    const double sp = m.bordo_px, s = m.bordo_sinistro_px, d = m.bordo_destro_px;
    const double w = m.larghezza, h = m.altezza;
    Layout l;

    l.barra_finestra = in.barra_finestra;
    if (m.mostra_barra_finestra) {
        l.barra_finestra = {sp * tx, sp * ty, w - 2 * sp * tx, 30 * ty};
        l.barra_finestra_visibile = true;
    } else {
        // The hidden bar is pushed up until its lower edge meets the border: with a 4-pixel border
        // and a height of 450, top is 60 - 450 = -390 and the edge lies at 60. The band below is
        // placed from that edge, so it needs no case of its own.
        l.barra_finestra.top = sp * ty - in.barra_finestra.height;
        l.barra_finestra_visibile = false;
    }
    l.grip_basso = {0, h - sp * ty, w, sp * ty};
    l.grip_destro = {w - sp * tx, 0, sp * tx, h};
    l.grip_angolo = {w - 12 * tx, h - 12 * ty, 12 * tx, 12 * ty};

    // The input still carries the bar's old height. Without this copy the client area would lag
    // one layout behind a changed bar.
    MisureCornice dopo = m;
    dopo.altezza_barra_finestra = l.barra_finestra.height;
    const AreaClient area = CalcolaAreaClient(dopo);

    l.bacchettone = {static_cast<double>(area.left), l.barra_finestra.top + l.barra_finestra.height + ty,
                     area.width + tx, 30 * ty};
    l.testo_bacchettone = {l.bacchettone.left + 3 * tx,
                           l.bacchettone.top + DivisioneIntera(l.bacchettone.height - in.sottotitolo_altezza, 2),
                           l.bacchettone.width - 6 * tx, in.sottotitolo_altezza};
    // The gap right of the toolbar shrinks as the side borders grow. Without them, an area of 5880
    // and a toolbar of 1200 give 5880 - 1200 - 150 = 4530.
    l.toolbar_left = area.width - in.toolbar_larghezza - (10 - d - s) * tx;
    l.toolbar_top = DivisioneIntera(l.barra_finestra.height - in.toolbar_altezza, 2);
    l.fill_titolo = {0, 0, area.width + (d + s + 1) * tx, l.barra_finestra.height + 2 * ty};
    l.titolo_left = area.left;
    l.titolo_top = DivisioneIntera(l.barra_finestra.height - in.titolo_altezza, 2) + ty;

    l.barra_sotto_visibile = false;
    if (m.barra_sotto_visibile) {
        l.barra_sotto_visibile = true;
        const double hb = m.altezza_barra_sotto;
        // The bar's lower edge reaches one pixel past the top of the bottom grip.
        l.barra_sotto = {static_cast<double>(area.left), h - hb - (sp - 1) * ty, static_cast<double>(area.width), hb};
        // A hint too wide for one line gets the whole bar, so that it can wrap; a shorter one is
        // centred at its own height.
        if (in.test_larghezza >= area.width) {
            l.testo_barra_sotto = l.barra_sotto;
        } else {
            l.testo_barra_sotto = {l.barra_sotto.left, l.barra_sotto.top + (hb - in.test_altezza) / 2,
                                   l.barra_sotto.width, in.test_altezza};
        }
    }
    return l;
}

// The offset is in twips while the pointer is in pixels, so the pointer is converted first: 100
// pixels at 15, less an offset of 200, put the top at 1300.
PosizioneTrascinamento CalcolaSpostamento(std::int32_t pointer_x_px, std::int32_t pointer_y_px,
                                          std::int32_t scostamento_x, std::int32_t scostamento_y, double tx,
                                          double ty, double altezza_schermo, double altezza_finestra,
                                          std::int32_t liberi_sopra_px, std::int32_t liberi_sotto_px) {
    const std::int64_t new_top = ArrotondaPari(pointer_y_px * ty - scostamento_y);
    const std::int64_t max_top = ArrotondaPari(altezza_schermo - liberi_sotto_px * ty - altezza_finestra);
    const std::int64_t min_top = ArrotondaPari(liberi_sopra_px * ty);
    const std::int64_t new_left = ArrotondaPari(pointer_x_px * tx - scostamento_x);
    PosizioneTrascinamento p;
    p.left = static_cast<std::int32_t>(new_left);
    if (min_top <= new_top && new_top <= max_top) {
        p.top = static_cast<std::int32_t>(new_top);
    } else if (new_top < min_top) {
        p.top = static_cast<std::int32_t>(min_top);
    } else {
        p.top = static_cast<std::int32_t>(max_top);
    }
    return p;
}

EsitoRidimensiona RegoleRidimensiona(const InputRidimensiona& in) {
    EsitoRidimensiona e;
    e.dx = in.dx;
    e.dy = in.dy;
    const double tx = in.tx, ty = in.ty;
    const std::int64_t w = in.larghezza_px, h = in.altezza_px;

    // With a title of 1500, a toolbar of 1200 and a 4-pixel border at 15 twips, the 155 pixels
    // win: 2325 + 1200 + 120 = 3645.
    std::int64_t minima = ArrotondaPari(std::max(in.larghezza_titolo, 155 * tx) + in.larghezza_toolbar +
                                        2.0 * in.bordo_px * tx);
    // The stored minimum is both value and upper limit, so raising it depends on Limita letting
    // the lower limit win.
    e.dimensione_minima = Limita(in.dimensione_minima, ArrotondaPari(300 * tx), in.dimensione_minima);
    minima = Limita(static_cast<std::int32_t>(minima), e.dimensione_minima, ArrotondaPari(4800 * tx));
    // The movement is corrected, not the size: for a minimum of 300 pixels, a width of 400 and a
    // dx of -150, dx becomes -100.
    if (minima / tx > static_cast<double>(w + e.dx)) e.dx = ArrotondaPari(minima / tx - w);
    if (h + e.dy < 150) e.dy = static_cast<std::int32_t>(150 - h);

    const double disponibile = std::nearbyint(in.altezza_schermo - in.top_finestra - ty * in.liberi_sotto_px);
    if (in.larghezza_schermo / tx < static_cast<double>(w + e.dx)) e.dx = ArrotondaPari(in.larghezza_schermo / tx - w);
    if (disponibile / ty < static_cast<double>(h + e.dy)) e.dy = ArrotondaPari(disponibile / ty - h);
    return e;
}

std::int32_t LimitaSpostamentoSplitter(std::int32_t delta, std::int32_t posizione, double origine_host,
                                       std::int32_t limite_minimo, std::int32_t limite_massimo, double tpp) {
    if (limite_minimo != -1) {
        const std::int32_t q = DivisioneIntera(origine_host + limite_minimo, tpp);
        // The sum is made in 64 bits so that a large movement cannot overflow before it is
        // limited. With a host at 1500, a minimum of 1500 and 15 twips per pixel, q is 200; a bar
        // at 220 moved by -50 gets -20.
        if (static_cast<std::int64_t>(posizione) + delta < q) delta = q - posizione;
    }
    if (limite_massimo != -1) {
        const std::int32_t q = DivisioneIntera(origine_host + limite_massimo, tpp);
        if (static_cast<std::int64_t>(posizione) + delta > q) delta = q - posizione;
    }
    return delta;
}

PosizioniIniziali CalcolaPosizioniIniziali(double larghezza_schermo, double altezza_schermo, double tppx,
                                           std::int32_t barra_menu, std::int32_t altezza_utile) {
    PosizioniIniziali p;
    // On a screen 15360 wide at 15 twips per pixel, this left is 7830 and the width below is 7230,
    // which leaves 20 pixels at the right edge. The media rectangle runs from 300 to 7530, 20
    // pixels short of this one.
    p.lemma.Left = ArrotondaPari(larghezza_schermo + 20 * tppx) / 2;
    p.lemma.Top = ArrotondaPari(55 * tppx);
    p.lemma.Height = ArrotondaPari(altezza_schermo - 110 * tppx);
    p.lemma.Width = ArrotondaPari((ArrotondaPari(larghezza_schermo) / 2) - 30 * tppx);
    p.media.Left = ArrotondaPari(20 * tppx);
    p.media.Top = ArrotondaPari(55 * tppx);
    p.media.Height = ArrotondaPari((ArrotondaPari(altezza_schermo) / 2) - 82.5 * tppx);
    p.media.Width = p.lemma.Width;
    p.struttura_lemma.Left = ArrotondaPari(5 * tppx);
    p.struttura_lemma.Top = barra_menu;
    p.struttura_lemma.Height = static_cast<std::int32_t>(static_cast<std::int64_t>(altezza_utile) - barra_menu);
    p.struttura_lemma.Width = ArrotondaPari(262 * tppx);
    return p;
}

// The rounded difference is halved toward zero; a window larger than the screen gets a negative
// position.
std::int32_t Centrato(double schermo, double size) {
    return ArrotondaPari(schermo - size) / 2;
}

}  // namespace vek
