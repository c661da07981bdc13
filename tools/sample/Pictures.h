// Pictures of the sample edition, drawn in code: media pictures, skins and button strips,
// maps, timeline strips, the shared bitmaps of the installation. Every picture is legible:
// it names what it stands for. Drawing is deterministic.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::sample {

// Main and secondary colour of disc 1..9 (0x00BBGGRR).
gfx::Color DiscPrimary(int disc);
gfx::Color DiscSecondary(int disc);

// A framed picture with a title and a subtitle, in colours chosen from `seed`. The
// subtitle's band ends `bottom_free` pixels above the bottom edge (a window that writes
// over the picture's bottom keeps that strip clear).
gfx::Bitmap LabelledPicture(int width, int height, const std::string& title, const std::string& subtitle,
                            unsigned seed, int bottom_free = 8);

// The glyphs a strip's cells can carry.
enum class Glifo { Su, Giu, Sinistra, Destra, Croce, Quadrato };

// A strip of cells: `columns` x `rows` cells of `cell_w` x `cell_h`; column = button or
// icon, row = state (normal, hover, pressed, disabled...). A column draws the glyph that
// `da_sinistra` names for it, counted from the left as the program reads a strip's
// columns, whatever their name says (first entry: the first column); the other columns
// cycle through the glyphs.
gfx::Bitmap ButtonStrip(int disc, int columns, int rows, int cell_w, int cell_h,
                        const std::vector<Glifo>& da_sinistra = {});

// A picture menu: one band per item, labelled, with the item marker column at the right
// edge of the normal picture (`highlighted` draws the same bands in highlight colours).
gfx::Bitmap PictureMenu(int disc, const std::vector<std::string>& items, int width, int band_height,
                        bool highlighted, bool round);

// The menu bar, buttons up or pressed.
gfx::Bitmap MenuBar(int disc, bool pressed);

// A map with named regions (x1, y1, x2, y2 in pixels), drawn as ellipses in their box, or
// as the polygon of their outline when they have one.
struct MapRegion {
    int x1, y1, x2, y2;
    std::string name;
    std::vector<gfx::Point> outline = {};
};
gfx::Bitmap MapPicture(int width, int height, const std::string& title, const std::vector<MapRegion>& regions,
                       unsigned seed);

}  // namespace vek::sample
