// Glyphs as the pixels they cover. Faces are drawn without antialiasing, hinted, at whole
// pixels, so a glyph covers each pixel fully or not at all, alike at every origin; it is
// rendered once through cairo and later drawn by filling its runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace vek::gfx::detail {

struct GlyphMask {
    // A horizontal run of covered pixels, relative to the pen on the baseline.
    struct Run {
        int dy;
        int left;
        int right;  // exclusive
    };
    std::vector<Run> runs;  // by rows from the top
    // The same pixels as one word a row, from `top` down: bit i of a row covers column
    // `left` + i. Only for glyphs at most kRowBits wide; empty for wider ones.
    static constexpr int kRowBits = 16;
    std::vector<std::uint16_t> rows;
    // The box the runs fill, relative to the pen on the baseline (empty without runs).
    int left = 0, top = 0, right = 0, bottom = 0;
    // False when cairo gave a pixel partial coverage (or ink past the rendered area):
    // such a glyph cannot be drawn from runs and its text goes through cairo instead.
    bool exact = true;
};

// Renders glyph `index` of `font` through cairo and records the pixels it covers.
GlyphMask RenderGlyphMask(cairo_scaled_font_t* font, unsigned long index);

// The masks of one face, filled lazily and bounded in number. The glyphs of the lower
// numbers (every Latin letter of the faces in use) are found by their number in a table,
// the others by a search.
class GlyphMaskCache {
public:
    static constexpr std::size_t kCapacity = 1024;
    static constexpr unsigned long kTabled = 4096;

    // Drops every mask once the cache is full. Called before a text's masks are looked
    // up, so the references For answers stay valid until the text is drawn.
    void MakeRoom() {
        if (m_size < kCapacity) return;
        m_tabled.clear();
        m_others.clear();
        m_size = 0;
    }
    const GlyphMask& For(cairo_scaled_font_t* font, unsigned long index) {
        if (index < m_tabled.size() && m_tabled[index]) [[likely]] return *m_tabled[index];
        return Add(font, index);
    }
    std::size_t Size() const { return m_size; }

private:
    const GlyphMask& Add(cairo_scaled_font_t* font, unsigned long index);

    std::vector<std::unique_ptr<const GlyphMask>> m_tabled;  // by number, below kTabled
    std::unordered_map<unsigned long, GlyphMask> m_others;
    std::size_t m_size = 0;
};

}  // namespace vek::gfx::detail
