// Text on a bitmap from cached glyph masks: every covered pixel becomes the fore colour,
// exactly as cairo draws these unantialiased faces, without a cairo context per call.
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gfx/detail/FontFace.h"
#include "platform/gfx/detail/GlyphMask.h"
#include "platform/gfx/detail/Pixels.h"
#include "platform/gfx/detail/TextPaint.h"

namespace vek::gfx::detail {

namespace {

// Text pixels carry an opaque alpha byte, as cairo writes them, so a text is the same
// byte for byte whichever path drew it.
std::uint32_t TextPixel(Color c) { return 0xFF000000u | ToPixel(c); }

void FillClipped(Bitmap& bmp, Rect r, const Rect& clip, std::uint32_t px) {
    r = r.Intersect(clip);
    for (int y = r.top; y < r.bottom; ++y) std::fill_n(bmp.Row(y) + r.left, r.Width(), px);
}

#if defined(__x86_64__)
// A narrow glyph's rows as one masked store each, whatever its pixels: a run a store
// costs a branch on each run's length, which a text's glyphs keep changing.
__attribute__((target("avx512f"))) void FillRowsMasked(Bitmap& bmp, const GlyphMask& mask, int pen, int baseline,
                                                       std::uint32_t px) {
    const __m512i colour = _mm512_set1_epi32(static_cast<int>(px));
    const int first = baseline + mask.top;
    for (std::size_t i = 0; i < mask.rows.size(); ++i) {
        std::uint32_t* at = bmp.Row(first + static_cast<int>(i)) + pen + mask.left;
        _mm512_mask_storeu_epi32(at, static_cast<__mmask16>(mask.rows[i]), colour);
    }
}
#endif

void FillMask(Bitmap& bmp, const GlyphMask& mask, int pen, int baseline, const Rect& clip, std::uint32_t px) {
    if (pen + mask.left >= clip.left && pen + mask.right <= clip.right && baseline + mask.top >= clip.top &&
        baseline + mask.bottom <= clip.bottom) {
#if defined(__x86_64__)
        if (!mask.rows.empty() && MaskedGlyphStores()) {
            FillRowsMasked(bmp, mask, pen, baseline, px);
            return;
        }
#endif
        // Wholly inside the clip, as most glyphs are: no run needs cutting.
        for (const GlyphMask::Run& run : mask.runs) {
            std::uint32_t* row = bmp.Row(baseline + run.dy) + pen;
            std::fill(row + run.left, row + run.right, px);
        }
        return;
    }
    for (const GlyphMask::Run& run : mask.runs) {
        const int y = baseline + run.dy;
        if (y < clip.top || y >= clip.bottom) continue;
        const int left = std::max(pen + run.left, clip.left), right = std::min(pen + run.right, clip.right);
        if (right > left) std::fill(bmp.Row(y) + left, bmp.Row(y) + right, px);
    }
}

struct PlacedMask {
    const GlyphMask* mask;
    int pen;
};

}  // namespace

bool& MaskedGlyphStores() {
#if defined(__x86_64__)
    static bool on = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0;
    }();
#else
    static bool on = false;
#endif
    return on;
}

bool MaskTextOut(Bitmap& bmp, const Rect& clip, const TextRun& run) {
    FontFace& face = run.face;
    GlyphMaskCache& masks = face.Masks();
    masks.MakeRoom();
    // Reused between calls: a paint draws hundreds of short texts.
    static thread_local std::vector<PlacedMask> placed;
    placed.clear();
    int pen = run.x;
    for (std::size_t i = 0; i < run.text.size();) {
        const FontFace::Glyph& g = face.GlyphFor(NextCodePoint(run.text, i));
        // A glyph of another face (a symbol its stand-in lacks) goes through cairo.
        if (g.from) return false;
        const GlyphMask& mask = masks.For(face.Scaled(), g.index);
        if (!mask.exact) return false;
        placed.push_back({&mask, pen});
        pen += g.advance;
    }
    const FontMetrics& m = face.Metrics();
    const int baseline = run.y + m.ascent;
    if (run.back) FillClipped(bmp, {run.x, run.y, pen, run.y + m.height}, clip, TextPixel(*run.back));
    const std::uint32_t px = TextPixel(run.fore);
    for (const PlacedMask& p : placed) FillMask(bmp, *p.mask, p.pen, baseline, clip, px);
    // A bold made from a bitmap face: the glyphs again, one pixel to the right.
    if (face.Overstrike())
        for (const PlacedMask& p : placed) FillMask(bmp, *p.mask, p.pen + 1, baseline, clip, px);
    const int width = pen - run.x;
    if (run.font.underline)
        FillClipped(bmp, Rect::FromXYWH(run.x, baseline + face.UnderlineOffset(), width, face.LineThickness()), clip, px);
    if (run.font.strikeout)
        FillClipped(bmp, Rect::FromXYWH(run.x, baseline - face.StrikeoutOffset(), width, face.LineThickness()), clip, px);
    return true;
}

}  // namespace vek::gfx::detail
