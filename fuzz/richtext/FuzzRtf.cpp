// Fuzzes the RTF reader, then reads back what the writer makes of the result: the text
// and every character's format must survive, and nothing may crash or run away.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/gfx/Gfx.h"
#include "platform/richtext/RichTextEngine.h"
#include "platform/richtext/detail/Rtf.h"

using namespace vek::richtext::detail;

namespace {

// Character attributes, and paragraph attributes where they mean something: on breaks.
bool SameFormat(const Document& a, const Format& fa, const Document& b, const Format& fb, bool with_paragraph) {
    Format x = fa, y = fb;
    if (!with_paragraph) {
        x.SetParagraph(Format{});
        y.SetParagraph(Format{});
    }
    if (a.fonts[x.font] != b.fonts[y.font]) return false;
    if (a.tab_sets[x.tabs] != b.tab_sets[y.tabs]) return false;
    x.font = y.font = 0;
    x.tabs = y.tabs = 0;
    return x == y;
}

bool SameParagraph(const Document& a, const Format& fa, const Document& b, const Format& fb) {
    Format x, y;
    x.SetParagraph(fa);
    y.SetParagraph(fb);
    if (a.tab_sets[x.tabs] != b.tab_sets[y.tabs]) return false;
    x.tabs = y.tabs = 0;
    return x == y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rtf(reinterpret_cast<const char*>(data), size);
    vek::NullReporter reporter;
    RtfContext ctx = DefaultRtfContext();
    ctx.decode_pictures = size % 2 == 0;  // half the runs also decode pictures
    Document first = ReadRtf(rtf, ctx, reporter).doc;

    std::string written = WriteRtf(first, 0, first.Length());
    RtfContext ctx2 = DefaultRtfContext();
    ctx2.decode_pictures = false;
    Document second = ReadRtf(written, ctx2, reporter).doc;
    if (first.text != second.text) std::abort();
    for (std::size_t i = 0; i < first.Length(); ++i)
        if (!SameFormat(first, first.At(i), second, second.At(i), IsBreakChar(first.text[i]))) std::abort();
    if (!SameParagraph(first, first.formats[first.end_format], second, second.formats[second.end_format]))
        std::abort();

    // The same input as a fragment pasted into the middle of a document.
    vek::richtext::RichTextEngine engine;
    engine.SetFText("{\\rtf1 before after}");
    engine.SetSelStart(7);
    engine.SetSelRTF(rtf);
    engine.SetSelStart(0);
    engine.SetSelLength(engine.TextLength());
    (void)engine.SelRTF();

    // Laid out at a width the input picks, painted, hit-tested and walked with the keys.
    engine.Move(0, 0, 160 * 15, 80 * 15);
    engine.SetFormattingWidth(static_cast<int>(size % 200) * 15);
    engine.SetWordWrap(size % 3 != 0);
    vek::gfx::Bitmap screen(160, 80);
    vek::gfx::Dc dc(screen);
    engine.SetSelStart(engine.TextLength() / 2);
    engine.SetFocus(true);
    engine.Paint(dc);
    for (int y = -10; y < 90; y += 25)
        for (int x = -10; x < 170; x += 45) {
            (void)engine.PositionFromPoint({x, y});
            (void)engine.LinkAtPoint({x, y});
        }
    for (int key : {34, 40, 39, 35, 33, 38, 37, 36}) engine.KeyDown(key, key % 2);
    engine.Paint(dc);
    return 0;
}
