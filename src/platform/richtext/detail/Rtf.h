// RTF in and out of the document model.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Reporter.h"
#include "platform/richtext/detail/Document.h"

namespace vek::richtext::detail {

// What the reader starts from and what it leaves. A fragment without a font or colour
// table of its own ("\cf15 §\f0") resolves its indices against these.
struct RtfContext {
    std::map<int, std::string> fonts;   // RTF font index -> face name
    std::vector<gfx::Color> colors;     // RTF colour index -> colour (index 0 is "auto")
    Format start;                       // the format text takes before any control word
    std::string start_font = "Times New Roman";  // its face (start.font is not used)
    std::vector<std::int32_t> start_tabs;        // its tab stops (start.tabs is not used)
    bool decode_pictures = true;
};
RtfContext DefaultRtfContext();

struct RtfResult {
    Document doc;
    Format final_format;  // the format in force at the end (ids into doc's tables)
    bool saw_font_table = false;
    bool saw_color_table = false;
};

// Never throws for bad input: unknown words are skipped, damage is reported and the text
// read so far is kept. `ctx` is updated with the tables the input declares.
// `storage`, when given, lends its buffers to the result (its content is dropped).
RtfResult ReadRtf(std::string_view rtf, RtfContext& ctx, Reporter& reporter, Document* storage = nullptr);

// The characters [pos, pos + count) as a complete RTF document (ASCII only).
std::string WriteRtf(const Document& doc, std::size_t pos, std::size_t count);

}  // namespace vek::richtext::detail
