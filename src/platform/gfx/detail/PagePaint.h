// Drawing on a printed page: the Dc operations as cairo paths on the 96-dpi grid.
// Coordinates are device pixels with the origin already applied.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::gfx::detail {

void PageFill(Dc::Impl& dc, const Rect& r, Color c);
void PageLine(Dc::Impl& dc, int x1, int y1, int x2, int y2, Color c, int width, PenStyle style);
void PageFrame(Dc::Impl& dc, const Rect& r, Color c, int width, PenStyle style);
void PagePolygon(Dc::Impl& dc, const std::vector<Point>& pts, std::optional<Color> fill,
                 std::optional<Color> border, FillMode mode);
void PageEllipse(Dc::Impl& dc, const Rect& r, std::optional<Color> fill, std::optional<Color> border);
// Paints src_rect of src scaled onto dst; pixels equal to `key` are left out when given.
void PageImage(Dc::Impl& dc, const Rect& dst, const Bitmap& src, const Rect& src_rect,
               std::optional<Color> key = std::nullopt, const Bitmap* mask = nullptr, Point mask_at = {});

}  // namespace vek::gfx::detail
