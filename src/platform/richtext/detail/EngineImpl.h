// The engine's state, shared by its source files.
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/richtext/RichTextEngine.h"
#include "platform/richtext/detail/Document.h"
#include "platform/richtext/detail/Layout.h"
#include "platform/richtext/detail/Rtf.h"

namespace vek::richtext {

struct RichTextEngine::Impl {
    detail::Document doc;
    detail::RtfContext ctx = detail::DefaultRtfContext();
    NullReporter null_reporter;
    Reporter* reporter = &null_reporter;

    std::size_t sel_start = 0;
    std::size_t sel_length = 0;
    std::size_t anchor = 0;          // the fixed end while the mouse drags
    bool dragging = false;
    // What text typed at an empty selection takes, when set there explicitly.
    std::optional<std::uint32_t> pending_format;
    int next_link = 1;

    detail::FontCache fonts;
    detail::Layout layout;
    bool layout_dirty = true;
    int formatting_width = 0;        // twips; 0 until set
    int margin_left = 0, margin_right = 0;
    int scroll_top_px = 0;
    std::vector<std::size_t> pending_visible;  // caret positions to bring into view, in order

    std::string header_text, footer_text;

    // Helpers.
    std::size_t Len() const { return doc.Length(); }
    std::size_t SelEnd() const { return sel_start + sel_length; }
    std::uint32_t InsertionFormat() const;
    void ReplaceSelection(const detail::Document& fragment, std::optional<std::uint32_t> final_format);
    void Edited();
    // Applies `change` to every character of the selection (or to the typing format).
    template <typename F>
    void ChangeCharacters(F change);
    const detail::Format& FormatAtSelection() const;
    // Lays out at least down to `until_y` (everything by default).
    void EnsureLayout(int width_px, bool wrap, int until_y = INT_MAX);
    void ResolveScroll(int view_height_px);
};

}  // namespace vek::richtext
