// Filtered scaling of a bitmap through cairo.
#include <cairo.h>

#include "platform/gfx/Gfx.h"

namespace vek::gfx {

Bitmap ScaleFiltered(const Bitmap& src, int width, int height) {
    if (width <= 0 || height <= 0 || src.IsEmpty()) return Bitmap();
    Bitmap out(width, height);
    // cairo reads the pixels in place: the bitmap's rows are cairo's RGB24 rows.
    cairo_surface_t* from = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(src.Data())), CAIRO_FORMAT_RGB24, src.Width(),
        src.Height(), src.StrideBytes());
    cairo_surface_t* to = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.Data()),
                                                              CAIRO_FORMAT_RGB24, width, height, out.StrideBytes());
    if (cairo_surface_status(from) == CAIRO_STATUS_SUCCESS && cairo_surface_status(to) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = cairo_create(to);
        cairo_scale(cr, static_cast<double>(width) / src.Width(), static_cast<double>(height) / src.Height());
        cairo_set_source_surface(cr, from, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // Edge pixels are repeated outwards, so the border is not darkened by the outside.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(to);
    }
    cairo_surface_destroy(to);
    cairo_surface_destroy(from);
    // cairo may leave the unused top byte set; the bitmap's pixels keep it clear.
    std::uint32_t* p = out.Data();
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) p[i] &= 0x00FFFFFFu;
    return out;
}

}  // namespace vek::gfx
