// Picture drawing for the sample edition (see Pictures.h).
#include "Pictures.h"

#include <algorithm>
#include <vector>

namespace vek::sample {

using gfx::Bitmap;
using gfx::Color;
using gfx::Dc;
using gfx::Rgb;

namespace {

struct DiscColours {
    Color primary, secondary;
};

const DiscColours kDiscColours[10] = {
    {Rgb(96, 96, 96), Rgb(200, 200, 200)},   {Rgb(128, 0, 32), Rgb(240, 200, 160)},
    {Rgb(160, 64, 0), Rgb(250, 220, 170)},   {Rgb(120, 80, 20), Rgb(235, 215, 170)},
    {Rgb(0, 90, 140), Rgb(180, 220, 240)},   {Rgb(0, 100, 60), Rgb(190, 230, 200)},
    {Rgb(40, 110, 20), Rgb(210, 235, 180)},  {Rgb(90, 30, 120), Rgb(220, 200, 240)},
    {Rgb(30, 60, 130), Rgb(200, 210, 240)},  {Rgb(20, 20, 70), Rgb(210, 190, 120)},
};

Color Mix(Color a, Color b, int t256) {
    auto m = [t256](int x, int y) { return x + (y - x) * t256 / 256; };
    return Rgb(m(gfx::RedOf(a), gfx::RedOf(b)), m(gfx::GreenOf(a), gfx::GreenOf(b)), m(gfx::BlueOf(a), gfx::BlueOf(b)));
}

Color SeedColour(unsigned seed, int shift) {
    unsigned x = seed * 2654435761u + static_cast<unsigned>(shift) * 40503u;
    x ^= x >> 13;
    return Rgb(60 + static_cast<int>(x % 150), 60 + static_cast<int>((x >> 8) % 150),
               60 + static_cast<int>((x >> 16) % 150));
}

void CentredText(Dc& dc, const gfx::Rect& r, const std::string& text, Color colour) {
    const auto size = dc.MeasureText(text);
    dc.TextOut(r.left + (r.Width() - size.cx) / 2, r.top + (r.Height() - size.cy) / 2, text, colour);
}

// Fits a font size so that `text` fits `width` pixels.
void FitFont(Dc& dc, const std::string& name, double size, bool bold, const std::string& text, int width) {
    for (; size > 6; size -= 1) {
        dc.SetFont({name, size, bold, false, false, false});
        if (dc.MeasureText(text).cx <= width) return;
    }
}

// Small glyphs for the strip cells: arrows, crosses and squares.
void Glyph(Dc& dc, Glifo kind, const gfx::Rect& cell, Color c) {
    const int cx = (cell.left + cell.right) / 2;
    const int cy = (cell.top + cell.bottom) / 2;
    const int r = std::max(2, std::min(cell.Width(), cell.Height()) / 3);
    switch (kind) {
        case Glifo::Su: dc.Polygon({{cx - r, cy + r / 2}, {cx + r, cy + r / 2}, {cx, cy - r}}, c, c); break;
        case Glifo::Giu: dc.Polygon({{cx - r, cy - r / 2}, {cx + r, cy - r / 2}, {cx, cy + r}}, c, c); break;
        case Glifo::Sinistra: dc.Polygon({{cx + r / 2, cy - r}, {cx + r / 2, cy + r}, {cx - r, cy}}, c, c); break;
        case Glifo::Destra: dc.Polygon({{cx - r / 2, cy - r}, {cx - r / 2, cy + r}, {cx + r, cy}}, c, c); break;
        case Glifo::Croce:
            dc.Line(cx - r, cy - r, cx + r + 1, cy + r + 1, c, 2);
            dc.Line(cx + r, cy - r, cx - r - 1, cy + r + 1, c, 2);
            break;
        case Glifo::Quadrato: dc.FrameRect({cx - r, cy - r, cx + r + 1, cy + r + 1}, c, 2); break;
    }
}

}  // namespace

Color DiscPrimary(int disc) { return kDiscColours[std::clamp(disc, 0, 9)].primary; }
Color DiscSecondary(int disc) { return kDiscColours[std::clamp(disc, 0, 9)].secondary; }

Bitmap LabelledPicture(int width, int height, const std::string& title, const std::string& subtitle, unsigned seed,
                       int bottom_free) {
    const Color top = SeedColour(seed, 1);
    const Color bottom = Mix(SeedColour(seed, 2), Rgb(255, 255, 255), 96);
    Bitmap bmp(width, height, top);
    Dc dc(bmp);
    for (int y = 0; y < height; ++y) dc.FillRect({0, y, width, y + 1}, Mix(top, bottom, y * 256 / std::max(1, height)));
    // A few shapes so the picture is not a plain card.
    const Color shape = Mix(SeedColour(seed, 3), Rgb(255, 255, 255), 64);
    dc.Ellipse({width / 10, height / 2, width / 10 + height / 3, height / 2 + height / 3}, shape, Rgb(0, 0, 0));
    dc.Polygon({{width * 6 / 10, height * 9 / 10}, {width * 8 / 10, height * 5 / 10}, {width * 95 / 100, height * 9 / 10}},
               Mix(shape, Rgb(0, 0, 0), 80), Rgb(0, 0, 0));
    dc.FrameRect(bmp.Bounds(), Rgb(0, 0, 0), 2);
    // The title, wrapped onto as many lines as it needs, in a band at the top.
    dc.SetFont({"Arial", std::clamp(height / 16.0, 8.0, 20.0), true, false, false, false});
    std::vector<std::string> lines;
    std::string line;
    std::size_t pos = 0;
    while (pos < title.size()) {
        const auto space = title.find(' ', pos);
        const std::string word = title.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && dc.MeasureText(candidate).cx > width - 28) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        pos = space == std::string::npos ? title.size() : space + 1;
    }
    if (!line.empty()) lines.push_back(line);
    const int line_height = dc.MeasureText("Ag").cy;
    const gfx::Rect band{8, 8, width - 8, 8 + 8 + line_height * static_cast<int>(lines.size())};
    dc.FillRect(band, Rgb(255, 255, 240));
    dc.FrameRect(band, Rgb(60, 60, 60));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int top = band.top + 4 + line_height * static_cast<int>(i);
        CentredText(dc, {band.left, top, band.right, top + line_height}, lines[i], Rgb(0, 0, 0));
    }
    if (!subtitle.empty()) {
        FitFont(dc, "Arial", std::clamp(height / 20.0, 7.0, 14.0), false, subtitle, width - 16);
        const gfx::Rect sub{8, height - bottom_free - std::max(18, height / 8), width - 8, height - bottom_free};
        dc.FillRect(sub, Rgb(255, 255, 255));
        CentredText(dc, sub, subtitle, Rgb(40, 40, 40));
    }
    return bmp;
}

Bitmap ButtonStrip(int disc, int columns, int rows, int cell_w, int cell_h, const std::vector<Glifo>& da_sinistra) {
    Bitmap bmp(columns * cell_w, rows * cell_h, DiscSecondary(disc));
    Dc dc(bmp);
    const Color face[6] = {DiscSecondary(disc), Mix(DiscSecondary(disc), Rgb(255, 255, 255), 128),
                           DiscPrimary(disc),   Rgb(192, 192, 192),
                           Rgb(210, 210, 210),  Rgb(180, 180, 180)};
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            const gfx::Rect cell = gfx::Rect::FromXYWH(col * cell_w, row * cell_h, cell_w, cell_h);
            dc.FillRect(cell, face[row % 6]);
            dc.FrameRect(cell, row == 2 ? Rgb(255, 255, 255) : Rgb(64, 64, 64));
            const Color ink = row == 2 ? Rgb(255, 255, 255) : row >= 3 ? Rgb(127, 127, 127) : DiscPrimary(disc);
            const std::size_t colonna = static_cast<std::size_t>(col);
            const Glifo glifo = colonna < da_sinistra.size() ? da_sinistra[colonna] : static_cast<Glifo>(col % 6);
            Glyph(dc, glifo, cell, ink);
        }
    }
    return bmp;
}

Bitmap PictureMenu(int disc, const std::vector<std::string>& items, int width, int band_height, bool highlighted,
                   bool round) {
    const int height = static_cast<int>(items.size()) * band_height + 2;
    // A round menu stands on a panel of the disc's main colour.
    const Color background = round ? DiscPrimary(disc) : Rgb(255, 255, 255);
    Bitmap bmp(width, height, background);
    Dc dc(bmp);
    const int inner = width - 1;  // the last column carries the item markers
    if (round) dc.Ellipse({0, 0, inner, height}, DiscSecondary(disc), Rgb(255, 255, 255));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int top = 1 + static_cast<int>(i) * band_height;
        // A round menu's bands leave the ellipse's sides showing and still hold the longest
        // name of a main-menu item.
        const gfx::Rect band{round ? inner / 10 : 2, top + 1, round ? inner * 9 / 10 : inner - 2, top + band_height - 1};
        dc.FillRect(band, highlighted ? DiscPrimary(disc) : DiscSecondary(disc));
        dc.FrameRect(band, DiscPrimary(disc));
        dc.SetFont({"Arial", 9, true, false, false, false});
        CentredText(dc, band, items[i], highlighted ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
        if (!highlighted) {
            // Marker: alternating colours so touching items stay apart.
            dc.FillRect({inner, top, width, top + band_height}, i % 2 ? Rgb(255, 0, 0) : Rgb(0, 0, 255));
        }
    }
    // First row and last row of the marker column stay background.
    dc.SetPixel(inner, 0, background);
    dc.FillRect({inner, height - 1, width, height}, background);
    return bmp;
}

Bitmap MenuBar(int disc, bool pressed) {
    // 800 x 40, the buttons where the program's bar layout expects them: the search button
    // and the search field on the left, the history, close, help and exit buttons as one
    // centre group (318 to 583), the main-menu button in the right part (600 to 780). The
    // first 19 columns are plain: the program tiles them as the bar's background.
    struct Button {
        int left, width;
        const char* caption;  // null: a history arrow
        int arrow;            // -1 back, 1 forward
    };
    static const Button kButtons[] = {{20, 58, "TROVA", 0},   {318, 41, nullptr, -1}, {363, 41, nullptr, 1},
                                      {408, 55, "CHIUDI", 0}, {468, 55, "AIUTO", 0},  {528, 55, "ESCI", 0},
                                      {600, 180, "MENU PRINCIPALE", 0}};
    const int width = 800, height = 40;
    Bitmap bmp(width, height, DiscPrimary(disc));
    Dc dc(bmp);
    for (int y = 0; y < height; ++y) {
        dc.FillRect({0, y, width, y + 1}, Mix(DiscPrimary(disc), Rgb(0, 0, 0), y * 3));
    }
    dc.FillRect({0, height - 2, width, height}, Mix(DiscSecondary(disc), Rgb(255, 255, 255), 96));
    // The search field's frame (the program's box lies inside it) and the grooves that lead
    // to the centre group.
    dc.FillRect(gfx::Rect::FromXYWH(91, 15, 105, 22), Rgb(255, 255, 255));
    dc.FrameRect(gfx::Rect::FromXYWH(91, 15, 105, 22), Mix(DiscPrimary(disc), Rgb(0, 0, 0), 128));
    for (int x = 222; x < 312; x += 6) dc.FillRect({x, 23, x + 3, 26}, Mix(DiscPrimary(disc), Rgb(255, 255, 255), 90));
    dc.SetFont({"Arial", 8, true, false, false, false});
    const Color face = pressed ? DiscSecondary(disc) : Mix(DiscPrimary(disc), Rgb(255, 255, 255), 70);
    const Color ink = pressed ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
    for (const Button& b : kButtons) {
        const gfx::Rect r = gfx::Rect::FromXYWH(b.left, 12, b.width, 25);
        dc.FillRect(r, face);
        dc.FrameRect(r, pressed ? Rgb(0, 0, 0) : Rgb(255, 255, 255));
        const gfx::Rect text = r.Offset(pressed ? 1 : 0, pressed ? 1 : 0);
        if (b.caption) {
            CentredText(dc, text, b.caption, ink);
        } else {
            const int cx = (text.left + text.right) / 2, cy = (text.top + text.bottom) / 2;
            dc.Polygon({{cx + 7 * b.arrow, cy}, {cx - 6 * b.arrow, cy - 7}, {cx - 6 * b.arrow, cy + 7}}, ink, ink);
        }
    }
    return bmp;
}

Bitmap MapPicture(int width, int height, const std::string& title, const std::vector<MapRegion>& regions,
                  unsigned seed) {
    Bitmap bmp(width, height, Rgb(160, 200, 240));  // sea
    Dc dc(bmp);
    dc.SetFont({"Arial", 9, true, false, false, false});
    int k = 0;
    for (const auto& r : regions) {
        const gfx::Rect rect{r.x1, r.y1, r.x2, r.y2};
        const Color fill = Mix(SeedColour(seed, ++k), Rgb(230, 220, 170), 160);
        if (r.outline.empty()) {
            dc.Ellipse(rect, fill, Rgb(80, 60, 30));
        } else {
            dc.Polygon(r.outline, fill, Rgb(80, 60, 30));
        }
        CentredText(dc, rect, r.name, Rgb(0, 0, 0));
    }
    dc.SetFont({"Arial", 14, true, false, false, false});
    dc.TextOut(10, 8, title, Rgb(0, 0, 60));
    dc.FrameRect(bmp.Bounds(), Rgb(0, 0, 0), 2);
    return bmp;
}

}  // namespace vek::sample
