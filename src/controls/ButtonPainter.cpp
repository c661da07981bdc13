// The look of a drawn button.
#include "controls/ButtonPainter.h"

#include <algorithm>

namespace vek::controls {
namespace {

// Paints a button face from an AspettoPulsante, either by copying a cell of an icon strip or by
// drawing background, caption and border. DisegnaPulsante picks the way, and a strip takes
// precedence over a caption. Colours travel as 32-bit integers and pass through Risolto before
// they are drawn or split into channels; in the pixel averaging, -1 stands for "no colour".
// Nothing is kept between calls, but the order of painting matters, since later steps cover or
// read earlier ones.
constexpr std::int32_t kBianco = 0xFFFFFF;
constexpr std::int32_t kNero = 0;

gfx::Color Risolto(std::int32_t c) { return gfx::ResolveColor(static_cast<gfx::Color>(c)); }

// Red sits in the lowest byte: (255, 0, 0) gives 255 and (0, 0, 255) gives 0xFF0000.
std::int32_t DaCanali(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// A state outside 0 to 3 takes the colours of state 0, which keeps the index within the four
// states.
int Indice(int stato) { return stato >= 0 && stato <= 3 ? stato : 0; }

// Fills the inclusive span of one row or column.
void Riga(gfx::Dc& dc, int y, int x1, int x2, gfx::Color c) {
    // FillRect leaves out the right and bottom edges, hence the + 1 on an inclusive span.
    if (x2 >= x1) dc.FillRect({x1, y, x2 + 1, y + 1}, c);
}
void Colonna(gfx::Dc& dc, int x, int y1, int y2, gfx::Color c) {
    if (y2 >= y1) dc.FillRect({x, y1, x + 1, y2 + 1}, c);
}

}  // namespace

Canali RgbColore(std::int32_t colour) {
    const gfx::Color c = Risolto(colour);
    return {gfx::RedOf(c), gfx::GreenOf(c), gfx::BlueOf(c)};
}

std::int32_t ColoreMedio(std::int32_t a, std::int32_t b, int wa, int wb) {
    const int somma = wa + wb;
    // Weights that add up to 0 would divide by zero; the first colour is answered alone.
    if (somma == 0) return DaCanali(RgbColore(a).r, RgbColore(a).g, RgbColore(a).b);
    const Canali ca = RgbColore(a);
    // Each channel is averaged separately and truncated: white and black at 1 to 1 give 127, not
    // 128.
    const Canali cb = RgbColore(b);
    return DaCanali((ca.r * wa + cb.r * wb) / somma, (ca.g * wa + cb.g * wb) / somma,
                    (ca.b * wa + cb.b * wb) / somma);
}

std::int32_t MediaArrayColori(const std::vector<std::int32_t>& colours, int w) {
    if (colours.empty()) return -1;
    for (std::size_t i = 1; i < colours.size(); ++i) {
        // One missing neighbour voids the whole average. The centre, at index 0, is not tested
        // here, so the caller must rule it out first.
        if (colours[i] == -1) return -1;
    }
    const int n = static_cast<int>(colours.size());
    // The total weight: w for the centre and 1 for each of the other n - 1 colours.
    const int divisore = n + w - 1;
    if (divisore <= 0) return -1;
    const Canali centro = RgbColore(colours[0]);
    int r = centro.r * w, g = centro.g * w, b = centro.b * w;
    for (std::size_t i = 1; i < colours.size(); ++i) {
        const Canali c = RgbColore(colours[i]);
        r += c.r;
        g += c.g;
        b += c.b;
    }
    return DaCanali(r / divisore, g / divisore, b / divisore);
}

gfx::Rect CellFor(int column, int stato, int cell_w, int cell_h) {
    // Columns count from 1 and states from 0. Column 5 in state 2 with cells of 19 x 18 starts at
    // x = 76, y = 36; a column below 1 is read as the first.
    const int col = std::max(column, 1);
    return gfx::Rect::FromXYWH((col - 1) * cell_w, stato * cell_h, cell_w, cell_h);
}

Anelli ColoriAnelli(std::int32_t chiaro, std::int32_t scuro, std::int32_t sfondo, int count) {
    Anelli out;
    count = std::clamp(count, 0, kMaxAnelli);
    for (int k = 0; k < count; ++k) {
        if (k == 0) {
            out.chiari.push_back(chiaro);
            out.scuri.push_back(scuro);
        } else {
            // Each ring lies halfway between the previous one and the background, so white over
            // black fades 255, 127, 63.
            out.chiari.push_back(ColoreMedio(out.chiari.back(), sfondo, 1, 1));
            out.scuri.push_back(ColoreMedio(out.scuri.back(), sfondo, 1, 1));
        }
    }
    return out;
}

std::int32_t SfondoPerStato(const AspettoPulsante& a) { return a.colore_sfondo[Indice(a.stato)]; }
std::int32_t TestoPerStato(const AspettoPulsante& a) { return a.colore_testo[Indice(a.stato)]; }

gfx::Point PosizioneCaption(const AspettoPulsante& a, gfx::Size text) {
    gfx::Point p{(a.larghezza - text.cx) / 2, (a.altezza - text.cy) / 2};
    // In state 2 a 3D caption shifts left and up: text 40 wide on a face 100 wide starts at 28
    // instead of 30.
    if (a.stato == 2 && a.modo3d) {
        p.x -= 2;
        p.y -= 1;
    }
    return p;
}

void DisegnaContorno(gfx::Dc& dc, gfx::Size size, const AspettoPulsante& a, std::int32_t sfondo) {
    std::int32_t chiaro = a.colore_bordo;
    std::int32_t scuro = a.colore_bordo;
    if (a.modo3d && a.gradiente) {
        chiaro = a.gradiente_iniziale;
        scuro = a.gradiente_finale;
    } else if (a.modo3d) {
        // State 2 swaps the light and dark sides. The gradient branch above comes first and does
        // not look at the state.
        chiaro = a.stato == 2 ? kNero : kBianco;
        scuro = a.stato == 2 ? kBianco : kNero;
    }
    const Anelli anelli = ColoriAnelli(chiaro, scuro, sfondo, a.bordo);
    const int p = size.cx;
    const int q = size.cy;
    for (int i = 1; i <= static_cast<int>(anelli.chiari.size()); ++i) {
        const gfx::Color l = Risolto(anelli.chiari[i - 1]);
        const gfx::Color d = Risolto(anelli.scuri[i - 1]);
        // The light top row and left column stop one pixel short, leaving those corners to the
        // dark sides. On a 19 x 18 face the first ring has its top row at x 0 to 17 and its right
        // column at x = 18, y 0 to 17.
        Riga(dc, i - 1, i - 1, p - i - 1, l);
        Colonna(dc, i - 1, i - 1, q - i - 1, l);
        Riga(dc, q - i, i - 1, p - i - 1, d);
        Colonna(dc, p - i, i - 1, q - i, d);
    }
}

namespace {

void DisegnaGradiente(gfx::Dc& dc, const AspettoPulsante& a) {
    const int b = std::max(a.bordo, 0);
    const int n = a.altezza - 2 * b;
    if (n < 0) return;
    for (int i = 0; i <= n; ++i) {
        // A face exactly twice the border high has one row: the start colour.
        const std::int32_t c = n == 0 ? a.gradiente_iniziale : ColoreMedio(a.gradiente_iniziale, a.gradiente_finale, n - i, i);
        if (a.larghezza - b > b) dc.FillRect({b, b + i, a.larghezza - b, b + i + 1}, Risolto(c));
    }
}

// Prints the caption, then softens the background pixels that touch its glyphs. Every
// pixel of the caption box is read before any is written.
void ScriviInAntialiasing(gfx::Dc& dc, const std::string& text, gfx::Point at, gfx::Size size,
                          std::int32_t testo, std::int32_t sfondo) {
    dc.TextOut(at.x, at.y, text, Risolto(testo));
    const auto leggi = [&](int x, int y) {
        const gfx::Color c = dc.GetPixel(x, y);
        // GetPixel answers 0xFFFFFFFF for a pixel it cannot read, which becomes the -1 that
        // MediaArrayColori rejects.
        return c == 0xFFFFFFFFu ? std::int32_t{-1} : static_cast<std::int32_t>(c);
    };
    // One extra column and row take in the background just right of and below the measured text.
    const int w = size.cx + 1;
    const int h = size.cy + 1;
    std::vector<std::int32_t> valori(static_cast<std::size_t>(w) * h, -1);
    for (int dx = 0; dx < w; ++dx) {
        for (int dy = 0; dy < h; ++dy) {
            const int x = at.x + dx;
            const int y = at.y + dy;
            const std::int32_t pixel = leggi(x, y);
            // Pixels in the text colour stay untouched, so the glyphs keep their full strength.
            if (pixel == -1 || pixel == testo) continue;
            // All five pixels weigh the same: a white pixel with one black neighbour and three
            // white ones becomes 1020 / 5 = 204 in each channel.
            valori[static_cast<std::size_t>(dx) * h + dy] =
                MediaArrayColori({pixel, leggi(x, y - 1), leggi(x, y + 1), leggi(x - 1, y), leggi(x + 1, y)}, 1);
        }
    }
    for (int dx = 0; dx < w; ++dx) {
        for (int dy = 0; dy < h; ++dy) {
            const std::int32_t v = valori[static_cast<std::size_t>(dx) * h + dy];
            // Where a pixel and its neighbours are all plain background, the average is the
            // background again and needs no writing.
            if (v != -1 && v != sfondo) dc.SetPixel(at.x + dx, at.y + dy, Risolto(v));
        }
    }
}

}  // namespace

void DisegnaPulsante(gfx::Dc& dc, const AspettoPulsante& a) {
    const gfx::Size size{a.larghezza, a.altezza};
    if (a.strip) {
        int dx = 0, dy = 0, cw = a.larghezza, ch = a.altezza;
        if (a.modo3d) {
            // The border is drawn first here, and the icon is then copied inside it, shifted by
            // the border's width. Without 3D there is no border, and the cell is as large as the
            // button.
            DisegnaContorno(dc, size, a, a.colore_sfondo[0]);
            dx = dy = std::max(a.bordo, 0);
            cw = a.cella_larghezza;
            ch = a.cella_altezza;
        }
        // Only the part of the cell that lies on the strip is copied; the rest of the face
        // keeps what it had.
        const gfx::Rect cella = CellFor(a.colonna, a.stato, cw, ch);
        // With a strip 90 wide, a cell from 76 to 95 is cut to 14 columns; the offsets below keep
        // them in their place on the face.
        const gfx::Rect dentro = cella.Intersect(a.strip->Bounds());
        if (!dentro.IsEmpty()) {
            dc.BitBlt(dx + dentro.left - cella.left, dy + dentro.top - cella.top, dentro.Width(), dentro.Height(),
                      *a.strip, dentro.left, dentro.top);
        }
        return;
    }
    // With neither strip nor caption nothing is painted, not even the background.
    if (a.caption.empty()) return;
    const std::int32_t sfondo = SfondoPerStato(a);
    const std::int32_t testo = TestoPerStato(a);
    if (a.gradiente) {
        DisegnaGradiente(dc, a);
    } else {
        dc.FillRect({0, 0, a.larghezza, a.altezza}, Risolto(sfondo));
    }
    // The font must be set before measuring, because the measured size centres the caption.
    dc.SetFont(a.font);
    const gfx::Size misura = dc.MeasureText(a.caption);
    const gfx::Point at = PosizioneCaption(a, misura);
    // The softening reads pixels back from the surface, so the background has to be painted by
    // now.
    if (a.antialiasing) {
        ScriviInAntialiasing(dc, a.caption, at, misura, testo, sfondo);
    } else {
        dc.TextOut(at.x, at.y, a.caption, Risolto(testo));
    }
    // Drawn last, so the border covers any background or caption that reaches under it.
    DisegnaContorno(dc, size, a, sfondo);
}

}  // namespace vek::controls
