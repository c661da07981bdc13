// Which way the arrow drawn in a cell of a picture points, read from its ink: an arrow's
// base is the column of ink that runs down most of the cell, its tip, at the other end, a
// pixel or two high. The cell's corner pixel inside its one-pixel frame is the background.
#pragma once

#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::testsupport {

enum class Verso { Nessuno, Sinistra, Destra };

inline Verso VersoFreccia(const gfx::Bitmap& bmp, const gfx::Rect& cella) {
    const gfx::Color fondo = bmp.GetPixel(cella.left + 2, cella.top + 2);
    std::vector<int> inchiostro(static_cast<std::size_t>(cella.Width()), 0);  // ink pixels per column
    for (int x = 1; x + 1 < cella.Width(); ++x) {
        for (int y = 1; y + 1 < cella.Height(); ++y) {
            inchiostro[static_cast<std::size_t>(x)] += bmp.GetPixel(cella.left + x, cella.top + y) != fondo;
        }
    }
    int prima = 1, ultima = cella.Width() - 2;
    while (prima < ultima && inchiostro[static_cast<std::size_t>(prima)] == 0) ++prima;
    while (ultima > prima && inchiostro[static_cast<std::size_t>(ultima)] == 0) --ultima;
    if (prima >= ultima) return Verso::Nessuno;
    const int a = inchiostro[static_cast<std::size_t>(prima)], b = inchiostro[static_cast<std::size_t>(ultima)];
    if (b > a + 3) return Verso::Sinistra;
    if (a > b + 3) return Verso::Destra;
    return Verso::Nessuno;
}

}  // namespace vek::testsupport
