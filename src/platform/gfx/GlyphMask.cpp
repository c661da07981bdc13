// Rendering glyph masks once through cairo, so their shapes are cairo's own.
#include "platform/gfx/detail/GlyphMask.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vek::gfx::detail {

// Draws one glyph white on black through cairo on an off-screen surface and reads the result back
// as horizontal runs measured from the pen and baseline. Runs come with their bounding box and,
// for narrow glyphs, one bit row per scan line. A mask stays exact only while its pixels are fully
// on or off and clear of the surface's edge; MaskTextOut leaves text with an inexact mask to its
// caller. The cache renders a glyph when asked to add it and hands out a reference to the stored
// mask.
GlyphMask RenderGlyphMask(cairo_scaled_font_t* font, unsigned long index) {
    cairo_glyph_t glyph{index, 0, 0};
    cairo_text_extents_t ext;
    cairo_scaled_font_glyph_extents(font, &glyph, 1, &ext);
    // The ink box plus a margin wide enough for any rounding of it; ink that still reaches
    // the margin's outer edge may have been cut off, and the glyph is not trusted.
    const int pad = 2 + static_cast<int>(std::ceil((ext.width + ext.height) / 4));
    // For x_bearing 0.6, width 5 and height 8, pad is 2 + ceil(3.25) = 6, left is -6 and the
    // surface is 6 + 6 + 6 = 18 pixels wide.
    const int left = static_cast<int>(std::floor(ext.x_bearing)) - pad;
    const int top = static_cast<int>(std::floor(ext.y_bearing)) - pad;
    const int width = static_cast<int>(std::ceil(ext.x_bearing + ext.width)) + pad - left;
    const int height = static_cast<int>(std::ceil(ext.y_bearing + ext.height)) + pad - top;

    GlyphMask mask;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_scaled_font(cr, font);
    glyph.x = -left;
    glyph.y = -top;
    cairo_show_glyphs(cr, &glyph, 1);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // A failed surface gives no pixels to read, so the mask goes back without runs and inexact.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        mask.exact = false;
        return mask;
    }
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width;) {
            // The top byte of an RGB24 pixel is undefined in cairo, so it is left out of the
            // comparison.
            const std::uint32_t rgb = row[x] & 0xFFFFFFu;
            if (rgb == 0) {
                ++x;
                continue;
            }
            if (rgb != 0xFFFFFFu || y == 0 || y == height - 1 || x == 0) mask.exact = false;
            int end = x;
            while (end < width && (row[end] & 0xFFFFFFu) == 0xFFFFFFu) ++end;
            if (end == x) end = x + 1;  // a partly covered pixel: already marked inexact
            if (end == width) mask.exact = false;
            mask.runs.push_back({y + top, x + left, end + left});
            x = end;
        }
    }
    cairo_surface_destroy(surface);
    // Runs were added row by row, so the first and last give the vertical extent, while the sides
    // need a pass over them. A blank glyph such as a space keeps an empty mask.
    if (!mask.runs.empty()) {
        mask.left = mask.runs.front().left;
        mask.right = mask.runs.front().right;
        mask.top = mask.runs.front().dy;
        mask.bottom = mask.runs.back().dy + 1;
        for (const GlyphMask::Run& r : mask.runs) {
            mask.left = std::min(mask.left, r.left);
            mask.right = std::max(mask.right, r.right);
        }
        // Bit 0 is the leftmost ink column: with mask.left 1, a run from 1 to 4 sets 0b111. A
        // wider glyph leaves rows empty, which sends FillMask to the runs.
        if (mask.right - mask.left <= GlyphMask::kRowBits) {
            mask.rows.assign(static_cast<std::size_t>(mask.bottom - mask.top), 0);
            for (const GlyphMask::Run& r : mask.runs) {
                for (int x = r.left; x < r.right; ++x) {
                    mask.rows[static_cast<std::size_t>(r.dy - mask.top)] |=
                        static_cast<std::uint16_t>(1u << (x - mask.left));
                }
            }
        }
    }
    return mask;
}

const GlyphMask& GlyphMaskCache::Add(cairo_scaled_font_t* font, unsigned long index) {
    if (index < kTabled) {
        // The table gets its full size at once. Add expects an index not yet tabled: adding it
        // again would count it twice and free the mask that earlier references point to.
        if (m_tabled.size() <= index) m_tabled.resize(kTabled);
        ++m_size;
        m_tabled[index] = std::make_unique<const GlyphMask>(RenderGlyphMask(font, index));
        return *m_tabled[index];
    }
    auto it = m_others.find(index);
    if (it == m_others.end()) {
        it = m_others.emplace(index, RenderGlyphMask(font, index)).first;
        ++m_size;
    }
    return it->second;
}

}  // namespace vek::gfx::detail
