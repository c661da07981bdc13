// A text read from the screen's pixels, to compare with the same text drawn alone in a
// font: one line of '#' and '.' for each row of the smallest box that holds the pixels of
// one colour.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::test {

// The pixels drawn in `colore` inside `riquadro` of `immagine`.
inline std::vector<std::string> Scritta(const gfx::Bitmap& immagine, const gfx::Rect& riquadro, gfx::Color colore) {
    int sinistra = riquadro.right, destra = riquadro.left - 1, sopra = riquadro.bottom, sotto = riquadro.top - 1;
    for (int y = riquadro.top; y < riquadro.bottom; ++y) {
        for (int x = riquadro.left; x < riquadro.right; ++x) {
            if (immagine.GetPixel(x, y) != colore) continue;
            sinistra = std::min(sinistra, x);
            destra = std::max(destra, x);
            sopra = std::min(sopra, y);
            sotto = std::max(sotto, y);
        }
    }
    std::vector<std::string> righe;
    for (int y = sopra; y <= sotto; ++y) {
        std::string riga;
        for (int x = sinistra; x <= destra; ++x) riga += immagine.GetPixel(x, y) == colore ? '#' : '.';
        righe.push_back(riga);
    }
    return righe;
}

// `testo` drawn alone in `font`.
inline std::vector<std::string> ScrittaDi(const std::string& testo, const gfx::Font& font) {
    const gfx::Color nero = gfx::Rgb(0, 0, 0);
    gfx::Bitmap foglio(800, 60, gfx::Rgb(255, 255, 255));
    {
        gfx::Dc dc(foglio);
        dc.SetFont(font);
        dc.TextOut(4, 4, testo, nero);
    }
    return Scritta(foglio, {0, 0, foglio.Width(), foglio.Height()}, nero);
}

}  // namespace vek::test
