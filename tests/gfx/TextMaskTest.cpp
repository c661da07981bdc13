// Text drawn on bitmaps from cached glyph masks must be the very pixels cairo draws for
// the same call: every case is drawn both ways and compared word by word.
#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "GfxTestUtil.h"
#include "platform/base/Utf8.h"
#include "platform/gfx/Gfx.h"
#include "platform/gfx/detail/FontFace.h"
#include "platform/gfx/detail/GlyphMask.h"
#include "platform/gfx/detail/TextPaint.h"

namespace vek::gfx {
namespace {

class TextMaskTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitializeFonts(test::FontsConfig()); }
};

constexpr int kWidth = 220, kHeight = 70;

// A background of varied pixels, some with the alpha byte text leaves, so a pixel drawn
// or left alone by mistake shows.
Bitmap Background(int width = kWidth, int height = kHeight) {
    Bitmap bmp(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t v = (static_cast<std::uint32_t>(x * 37 + y * 101) * 2654435761u) >> 8;
            bmp.Row(y)[x] = (v & 0xFFFFFFu) | ((x + y) % 7 == 0 ? 0xFF000000u : 0u);
        }
    return bmp;
}

struct Draw {
    Font font;
    std::string text;
    int x = 2, y = 2;
    Color fore = Rgb(200, 10, 30);
    std::optional<Color> back{};
    std::optional<Rect> clip{};
    Point origin{};
};

void DrawWithDc(Dc& dc, const Draw& d) {
    dc.SetOrigin(d.origin);
    if (d.clip) dc.SetClip(*d.clip);
    else dc.ClearClip();
    dc.SetFont(d.font);
    dc.TextOut(d.x, d.y, d.text, d.fore, d.back);
}

// The same call drawn entirely through cairo.
void DrawWithCairo(Bitmap& bmp, const Draw& d) {
    Rect clip = bmp.Bounds();
    if (d.clip) clip = clip.Intersect(*d.clip);
    if (clip.IsEmpty() || d.text.empty()) return;
    auto face = detail::FontFace::Get(d.font);
    detail::CairoTextOut(bmp, clip, {*face, d.font, d.x + d.origin.x, d.y + d.origin.y, d.text, d.fore, d.back});
}

std::string Describe(const Draw& d) {
    std::ostringstream os;
    os << d.font.name << " " << d.font.size << (d.font.bold ? " bold" : "") << (d.font.italic ? " italic" : "")
       << (d.font.underline ? " underline" : "") << (d.font.strikeout ? " strikeout" : "") << " '" << d.text
       << "' at " << d.x << "," << d.y << " origin " << d.origin.x << "," << d.origin.y;
    if (d.clip) os << " clip " << d.clip->left << "," << d.clip->top << "," << d.clip->right << "," << d.clip->bottom;
    if (d.back) os << " on a back colour";
    return os.str();
}

// Compares every pixel word of the two bitmaps; answers how many differ and the first.
std::string Differences(const Bitmap& got, const Bitmap& want) {
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x)
            if (got.Row(y)[x] != want.Row(y)[x] && count++ == 0)
                first << " first at " << x << "," << y << ": " << std::hex << got.Row(y)[x] << " for " << want.Row(y)[x];
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ;" + first.str();
}

void ExpectSameAsCairo(const Draw& d, Bitmap start = Background()) {
    Bitmap got = start, want = start;
    Dc dc(got);
    DrawWithDc(dc, d);
    DrawWithCairo(want, d);
    EXPECT_EQ(Differences(got, want), "") << Describe(d);
}

// The ways a glyph's rows can be filled here: run by run always, and as masked stores
// where the processor has them. Each must give cairo's pixels.
std::vector<bool> GlyphFills() {
    static const bool masked = detail::MaskedGlyphStores();
    return masked ? std::vector<bool>{false, true} : std::vector<bool>{false};
}

class GlyphFill {
public:
    explicit GlyphFill(bool masked) : m_trace(__FILE__, __LINE__, masked ? "masked stores" : "run by run") {
        detail::MaskedGlyphStores() = masked;
    }
    ~GlyphFill() { detail::MaskedGlyphStores() = m_saved; }

private:
    bool m_saved = detail::MaskedGlyphStores();
    ::testing::ScopedTrace m_trace;
};

Font MakeFont(const char* name, double size, bool bold = false, bool italic = false, bool underline = false,
              bool strikeout = false) {
    Font f;
    f.name = name;
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    f.strikeout = strikeout;
    return f;
}

const char* const kFaces[] = {"Arial",     "Times New Roman", "MS Sans Serif", "Tahoma",   "Courier New",
                              "Verdana",   "Arial Narrow",    "MS Serif",      "Courier",  "Small Fonts",
                              "System",    "Fixedsys",        "Wingdings",     "Symbol",   "Webdings",
                              "Marlett",   "Lucida Blackletter", "NessunCarattereCosì"};

TEST_F(TextMaskTest, EveryFaceSizeAndStyleDrawsCairosPixels) {
    const std::string texts[] = {"Agqé Wy", "àèìòù ÀÉÈ çñß «»ÿ", "\x21\x4A\xFC\xE8 \x91\xA7", "fff|jj\\//"};
    int overstruck = 0;
    for (const bool masked : GlyphFills()) {
        GlyphFill fill(masked);
        for (const char* name : kFaces)
            for (double size : {6.0, 8.25, 10.0, 12.0, 18.0, 28.0})
                for (int style = 0; style < 4; ++style) {
                    Font f = MakeFont(name, size, style & 1, style & 2, style == 3, style == 1);
                    overstruck += detail::FontFace::Get(f)->Overstrike();
                    for (const std::string& text : texts) ExpectSameAsCairo({f, text});
                }
    }
    EXPECT_GT(overstruck, 0) << "no face drawn bold by overstriking was covered";
}

TEST_F(TextMaskTest, SymbolCodesAndPrivateUseCodesDrawTheSymbolGlyphs) {
    std::string private_use;
    for (char32_t cp : {0xF04A, 0xF06C, 0xF0FC, 0xF021}) text::AppendUtf8(private_use, cp);
    for (const char* name : {"Wingdings", "Symbol", "Marlett"}) {
        Font f = MakeFont(name, 14);
        ASSERT_NE(detail::FontFace::Get(f)->GlyphFor('l').index, 0u) << name;
        ExpectSameAsCairo({f, "JKLlmn\xFC\xFB"});
        ExpectSameAsCairo({f, private_use});
    }
}

TEST_F(TextMaskTest, PositionsClipsAndBackColoursDrawCairosPixels) {
    const Font italic = MakeFont("Times New Roman", 24, false, true, true, true);
    const Font bold_bitmap = MakeFont("MS Sans Serif", 8.25, true, false, true, false);
    const Font plain = MakeFont("Arial", 10, false, false, false, true);
    const std::optional<Color> none;
    const Color system_window_text = 0x80000008u, system_highlight = 0x8000000Du;
    struct Placement {
        int x, y;
        std::optional<Rect> clip;
        Point origin;
        std::optional<Color> back;
    };
    const Placement placements[] = {
        {2, 2, {}, {}, none},
        {2, 2, {}, {}, Rgb(0, 0, 255)},
        {-7, 3, {}, {}, Rgb(0, 255, 0)},            // partly off the left
        {5, -9, {}, {}, Rgb(0, 255, 0)},            // partly off the top
        {180, 20, {}, {}, Rgb(0, 255, 0)},          // partly off the right
        {10, 55, {}, {}, Rgb(0, 255, 0)},           // partly off the bottom
        {-600, 10, {}, {}, Rgb(0, 255, 0)},         // wholly off the left
        {10, 400, {}, {}, none},                    // wholly below
        {-20, -20, {}, {10, 12}, Rgb(1, 2, 3)},     // a negative position under an origin
        {30, 30, {}, {-25, -22}, none},             // a negative origin
        {4, 4, Rect{12, 9, 47, 21}, {}, Rgb(250, 250, 0)},  // cut through the glyphs on every side
        {4, 4, Rect{-30, -30, 25, 25}, {}, none},   // a clip partly off the bitmap
        {4, 4, Rect{5, 5, 5, 40}, {}, Rgb(9, 9, 9)},  // an empty clip
        {4, 4, Rect{300, 0, 400, 60}, {}, none},    // a clip wholly off the bitmap
        {4, 4, Rect{0, 0, 220, 70}, {3, 3}, system_highlight},
        {4, 4, Rect{6, 0, 7, 70}, {}, Rgb(0, 0, 255)},  // a one-pixel column
        {4, 4, Rect{0, 19, 220, 20}, {}, none},     // a one-pixel row
    };
    for (const bool masked : GlyphFills()) {
        GlyphFill fill(masked);
        for (const Font& f : {italic, bold_bitmap, plain})
            for (const Placement& p : placements)
                for (Color fore : {Rgb(0, 0, 0), Rgb(255, 255, 255), system_window_text})
                    ExpectSameAsCairo({f, "Wfèj Tiy_", p.x, p.y, fore, p.back, p.clip, p.origin});
    }
}

// A clip edge at every row and column the text spans, on each side in turn.
void ExpectClipEdgesLikeCairo(const Font& f) {
    Bitmap bmp(1, 1);
    Dc measure(bmp);
    measure.SetFont(f);
    const Size cell = measure.MeasureText("Wgfèj");
    const int x = 10, y = 8;
    for (int k = -4; k <= cell.cx + 4; ++k) {
        ExpectSameAsCairo({f, "Wgfèj", x, y, Rgb(0, 0, 0), Rgb(0, 0, 255), Rect{x + k, 0, kWidth, kHeight}});
        ExpectSameAsCairo({f, "Wgfèj", x, y, Rgb(0, 0, 0), std::nullopt, Rect{0, 0, x + k, kHeight}});
    }
    for (int k = -4; k <= cell.cy + 4; ++k) {
        ExpectSameAsCairo({f, "Wgfèj", x, y, Rgb(0, 0, 0), std::nullopt, Rect{0, y + k, kWidth, kHeight}});
        ExpectSameAsCairo({f, "Wgfèj", x, y, Rgb(0, 0, 0), Rgb(0, 0, 255), Rect{0, 0, kWidth, y + k}});
    }
}

TEST_F(TextMaskTest, AClipEdgeAtEveryRowAndColumnOfTheTextDrawsCairosPixels) {
    const Font fonts[] = {MakeFont("Times New Roman", 18, false, true), MakeFont("MS Sans Serif", 8.25, true)};
    for (const bool masked : GlyphFills()) {
        GlyphFill fill(masked);
        for (const Font& f : fonts) ExpectClipEdgesLikeCairo(f);
    }
}

// Italic and script glyphs reach past their advance on both sides; the clip, not the
// cell, bounds them.
TEST_F(TextMaskTest, GlyphsOverhangingTheirCellAreClippedOnlyByTheClip) {
    for (const char* name : {"Times New Roman", "Lucida Blackletter", "Arial"}) {
        Font f = MakeFont(name, 28, true, true);
        Bitmap bmp(1, 1);
        Dc measure(bmp);
        measure.SetFont(f);
        const Size cell = measure.MeasureText("fjf");
        const std::optional<Rect> the_cell = Rect{20, 10, 20 + cell.cx, 10 + cell.cy};
        for (const std::optional<Rect>& clip : {std::optional<Rect>{}, the_cell})
            ExpectSameAsCairo({f, "fjf", 20, 10, Rgb(0, 0, 0), std::nullopt, clip});
    }
}

TEST_F(TextMaskTest, AnEmptyTextDrawsNothingEvenItsBackColour) {
    Draw d{MakeFont("Arial", 12, false, false, true, true), "", 3, 3, Rgb(0, 0, 0), Rgb(0, 0, 255)};
    Bitmap start = Background(), got = start;
    Dc dc(got);
    DrawWithDc(dc, d);
    EXPECT_EQ(Differences(got, start), "");
}

TEST_F(TextMaskTest, TheSameTextDrawnAgainGivesTheSamePixels) {
    Draw d{MakeFont("Tahoma", 11), "Enciclopedia è più"};
    ExpectSameAsCairo(d);  // masks rendered
    ExpectSameAsCairo(d);  // masks reused
    d.x = 37;
    d.y = 21;
    ExpectSameAsCairo(d);  // reused at another origin
}

// More distinct glyphs than a face keeps: the cache empties and fills again, a single text
// holding more than it keeps still draws whole, and every text stays cairo's.
TEST_F(TextMaskTest, TheBoundedGlyphCacheEmptiesAndStillDrawsCairosPixels) {
    const Font f = MakeFont("Lucida Bright Math Symbol", 9);
    auto face = detail::FontFace::Get(f);
    std::vector<char32_t> cps;
    for (char32_t cp = 0x20; cp < 0x10000; ++cp)
        if (face->GlyphFor(cp).index != 0) cps.push_back(cp);
    if (cps.size() < detail::GlyphMaskCache::kCapacity + 200)
        GTEST_SKIP() << "the math face's stand-in (fonts-stix) is missing";

    std::string all;
    int all_width = 0;
    for (std::size_t i = 0; i < cps.size(); i += 16) {
        std::string chunk;
        for (std::size_t k = i; k < std::min(cps.size(), i + 16); ++k) {
            text::AppendUtf8(chunk, cps[k]);
            all_width += face->GlyphFor(cps[k]).advance;
        }
        all += chunk;
        ExpectSameAsCairo({f, chunk});
        EXPECT_LE(face->Masks().Size(), detail::GlyphMaskCache::kCapacity + 16);
    }
    // One text longer than the cache, drawn over a wide bitmap in a single call.
    Draw d{f, all, 0, 2};
    ExpectSameAsCairo(d, Background(all_width + 10, 20));
    ExpectSameAsCairo(d, Background(all_width + 10, 20));
}

// Fonts registered or loaded again between two draws through the same context: the second
// draw uses the face resolved anew, never masks of the face it replaced.
TEST_F(TextMaskTest, AFontChangeBetweenDrawsUsesTheNewFacesGlyphs) {
    const std::filesystem::path serif = "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf";
    if (!std::filesystem::exists(serif)) GTEST_SKIP() << "fonts-liberation is not installed";
    std::ifstream in(serif, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "Liberation Serif", to = "Glifitest Serifa";
    std::string from16, to16;
    for (std::size_t i = 0; i < from.size(); ++i) {
        from16 += std::string(1, '\0') + from[i];
        to16 += std::string(1, '\0') + to[i];
    }
    for (auto [a, b] : {std::pair{from, to}, std::pair{from16, to16}})
        for (std::size_t at = bytes.find(a); at != std::string::npos; at = bytes.find(a, at + 1))
            bytes.replace(at, a.size(), b);
    const auto path = std::filesystem::temp_directory_path() / ("vek_glifitest_" + std::to_string(::getpid()) + ".ttf");
    std::ofstream(path, std::ios::binary) << bytes;

    const Draw d{MakeFont("Glifitest Serifa", 20), "Abgefì"};
    Bitmap before = Background(), after = Background(), want_before = Background(), want_after = Background();
    Dc dc_before(before);
    DrawWithDc(dc_before, d);
    DrawWithCairo(want_before, d);
    EXPECT_EQ(Differences(before, want_before), "");

    Dc dc(after);
    DrawWithDc(dc, d);  // the stand-in face, its masks cached
    after = Background();
    ASSERT_EQ(AddFontResource(path.string()), 1);
    DrawWithDc(dc, d);
    DrawWithCairo(want_after, d);
    EXPECT_EQ(Differences(after, want_after), "");
    EXPECT_NE(Differences(after, before), "") << "the registered face should draw other glyphs";

    EXPECT_TRUE(RemoveFontResource(path.string()));
    std::filesystem::remove(path);
    InitializeFonts(test::FontsConfig());
    after = Background();
    DrawWithDc(dc, d);
    EXPECT_EQ(Differences(after, want_before), "");
}

TEST_F(TextMaskTest, AGlyphWithPartialCoverageHasNoExactMask) {
    auto face = detail::FontFace::Get(MakeFont("Arial", 16));
    const unsigned long index = face->GlyphFor('S').index;
    const detail::GlyphMask sharp = detail::RenderGlyphMask(face->Scaled(), index);
    EXPECT_TRUE(sharp.exact);
    EXPECT_FALSE(sharp.runs.empty());

    // The same outlines smoothed: cairo's own face, asked for grey antialiasing.
    cairo_font_face_t* toy = cairo_toy_font_face_create(face->Family().c_str(), CAIRO_FONT_SLANT_NORMAL,
                                                        CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_matrix_t font_matrix, ctm;
    cairo_scaled_font_get_font_matrix(face->Scaled(), &font_matrix);
    cairo_matrix_init_identity(&ctm);
    cairo_scaled_font_t* smooth = cairo_scaled_font_create(toy, &font_matrix, &ctm, options);
    cairo_font_options_destroy(options);
    cairo_glyph_t glyph{index, 0, 0};
    cairo_text_extents_t ext;
    cairo_scaled_font_glyph_extents(smooth, &glyph, 1, &ext);
    ASSERT_GT(ext.width, 0) << "the smoothed face has no 'S' at that index";
    EXPECT_FALSE(detail::RenderGlyphMask(smooth, index).exact);
    cairo_scaled_font_destroy(smooth);
    cairo_font_face_destroy(toy);
}

}  // namespace
}  // namespace vek::gfx
