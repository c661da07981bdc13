// Helpers shared by the drawing tests: pictures written as strings of characters, one
// per pixel, so expected results read like the pixels they describe.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::gfx::test {

// '.' is white, '#' black, 'r' red, 'g' green, 'b' blue.
inline Color ColourOf(char c) {
    switch (c) {
        case '#': return Rgb(0, 0, 0);
        case 'r': return Rgb(255, 0, 0);
        case 'g': return Rgb(0, 255, 0);
        case 'b': return Rgb(0, 0, 255);
        default: return Rgb(255, 255, 255);
    }
}

inline char CharOf(Color c) {
    for (char k : std::string("#rgb."))
        if (ColourOf(k) == c) return k;
    return '?';
}

inline Bitmap Picture(const std::vector<std::string>& rows) {
    Bitmap bmp(static_cast<int>(rows.empty() ? 0 : rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) bmp.SetPixel(x, y, ColourOf(rows[y][x]));
    return bmp;
}

inline std::vector<std::string> Rows(const Bitmap& bmp) {
    std::vector<std::string> rows;
    for (int y = 0; y < bmp.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bmp.Width(); ++x) row += CharOf(bmp.GetPixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

inline std::string FontsConfig() { return std::string(VEK_SOURCE_DIR) + "/data/fonts/vek2002-fonts.conf"; }

}  // namespace vek::gfx::test
