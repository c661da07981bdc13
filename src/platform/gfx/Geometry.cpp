// Rectangles and the fixed table of system colours.
#include <algorithm>
#include <array>

#include "platform/gfx/Gfx.h"

namespace vek::gfx {

Rect Rect::Intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    if (r.IsEmpty()) return {};
    return r;
}

Rect Rect::Union(const Rect& o) const {
    if (IsEmpty()) return o.IsEmpty() ? Rect{} : o;
    if (o.IsEmpty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

std::vector<Rect> RectMinus(const Rect& rect, const Rect& hole) {
    const Rect h = rect.Intersect(hole);
    if (h.IsEmpty()) return {rect};
    std::vector<Rect> out;
    out.reserve(4);
    for (const Rect& part : {Rect{rect.left, rect.top, rect.right, h.top}, Rect{rect.left, h.top, h.left, h.bottom},
                             Rect{h.right, h.top, rect.right, h.bottom}, Rect{rect.left, h.bottom, rect.right, rect.bottom}}) {
        if (!part.IsEmpty()) out.push_back(part);
    }
    return out;
}

namespace {

// The "Windows Standard" scheme of Windows 98, indexed by the COLOR_* number.
constexpr std::array<Color, 31> kSystemColors = {
    Rgb(192, 192, 192),  // 0  scroll bar
    Rgb(0, 128, 128),    // 1  desktop
    Rgb(0, 0, 128),      // 2  active caption
    Rgb(128, 128, 128),  // 3  inactive caption
    Rgb(192, 192, 192),  // 4  menu
    Rgb(255, 255, 255),  // 5  window
    Rgb(0, 0, 0),        // 6  window frame
    Rgb(0, 0, 0),        // 7  menu text
    Rgb(0, 0, 0),        // 8  window text
    Rgb(255, 255, 255),  // 9  caption text
    Rgb(192, 192, 192),  // 10 active border
    Rgb(192, 192, 192),  // 11 inactive border
    Rgb(128, 128, 128),  // 12 application workspace
    Rgb(0, 0, 128),      // 13 highlight
    Rgb(255, 255, 255),  // 14 highlight text
    Rgb(192, 192, 192),  // 15 button face
    Rgb(128, 128, 128),  // 16 button shadow
    Rgb(128, 128, 128),  // 17 grey text
    Rgb(0, 0, 0),        // 18 button text
    Rgb(192, 192, 192),  // 19 inactive caption text
    Rgb(255, 255, 255),  // 20 button highlight
    Rgb(0, 0, 0),        // 21 3D dark shadow
    Rgb(192, 192, 192),  // 22 3D light
    Rgb(0, 0, 0),        // 23 tooltip text
    Rgb(255, 255, 225),  // 24 tooltip background
    Rgb(192, 192, 192),  // 25 (unused)
    Rgb(0, 0, 128),      // 26 hot-tracked item
    Rgb(16, 132, 208),   // 27 active caption gradient
    Rgb(181, 181, 181),  // 28 inactive caption gradient
    Rgb(0, 0, 128),      // 29 menu highlight
    Rgb(192, 192, 192),  // 30 menu bar
};

}  // namespace

Color ResolveColor(Color c) {
    if ((c & 0x80000000u) == 0) return c & 0x00FFFFFFu;
    std::uint32_t index = c & 0xFFu;
    if (index < kSystemColors.size()) return kSystemColors[index];
    return Rgb(0, 0, 0);
}

}  // namespace vek::gfx
