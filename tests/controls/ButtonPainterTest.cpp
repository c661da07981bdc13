// The button's look as pure functions: colour arithmetic, strip cells and pixels of faces.
#include "controls/ButtonPainter.h"

#include <gtest/gtest.h>

#include "ControlsFixture.h"

namespace vek::controls {
namespace {

// Checks the painter at two levels. The colour and strip functions are called with plain numbers,
// while DisegnaPulsante draws an AspettoPulsante onto a small in-memory bitmap whose pixels are
// then read back. StripLook and TextLook build the two kinds of look, one showing a cell of a
// bitmap strip and one a caption on a coloured face; tests change single fields from there.
// Colours hold red in the lowest byte, so 0x0000FF is red.
constexpr std::int32_t kWhite = 0xFFFFFF;

TEST(ButtonColours, ColoreMedioBlendsPerChannelDroppingTheRemainder) {
    struct Case {
        std::int32_t a, b;
        int wa, wb;
        std::int32_t expected;
    } cases[] = {
        {0x000000, 0xFFFFFF, 1, 1, 0x7F7F7F},
        {0x0000FF, 0x000000, 1, 1, 0x00007F},
        {0x123456, 0x123456, 7, 3, 0x123456},   // a colour with itself stays itself
        {0x0000FF, 0xFF0000, 3, 1, 0x3F00BF},   // red 255*3/4, blue 255/4
        {0x000000, 0xFFFFFF, 0, 200, 0xFFFFFF},  // weights past 16-bit products still work
        {0x0000FF, 0x000000, 40000, 1, 0x0000FE},
    };
    // Weights are relative to their sum, and each channel is cut down, not rounded: red 255 with
    // weights 40000 and 1 gives 255 * 40000 / 40001, just under 255, hence 0xFE.
    for (const Case& c : cases) {
        EXPECT_EQ(ColoreMedio(c.a, c.b, c.wa, c.wb), c.expected) << std::hex << c.a << " " << c.b;
    }
}

TEST(ButtonColours, SystemColoursAreResolvedBeforeBlending) {
    // The set high bit marks a system colour and makes the value negative as a 32-bit integer.
    // Blending it with itself must give the resolved colour, so the lookup has to come before the
    // arithmetic.
    const std::int32_t system = static_cast<std::int32_t>(0x80000005u);  // window background
    const gfx::Color resolved = gfx::ResolveColor(0x80000005u);
    EXPECT_EQ(ColoreMedio(system, system, 1, 1), static_cast<std::int32_t>(resolved));
    const Canali c = RgbColore(system);
    EXPECT_EQ(c.r, gfx::RedOf(resolved));
    EXPECT_EQ(c.b, gfx::BlueOf(resolved));
}

TEST(ButtonColours, MediaArrayColoriIsMinusOneWhenANeighbourIsOutside) {
    // The first entry carries the weight and its four neighbours count once each: (0 * 1 + 255 *
    // 4) / 5 = 204, or 0xCC.
    EXPECT_EQ(MediaArrayColori({0x000000, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}, 1), 0x0000CC);
    EXPECT_EQ(MediaArrayColori({0x000000, 0x0000FF, -1, 0x0000FF, 0x0000FF}, 1), -1);
    EXPECT_EQ(MediaArrayColori({0x0000FF, 0x000000}, 3), 0x0000BF);  // (0 + 255*3) / 4
}

TEST(ButtonColours, RingsFadeTowardTheBackground) {
    const Anelli a = ColoriAnelli(kWhite, 0, kWhite, 3);
    EXPECT_EQ(a.chiari, (std::vector<std::int32_t>{kWhite, kWhite, kWhite}));
    // The steps from black to white halve the remaining distance: 0, then 255 / 2 = 127, then (127
    // + 255) / 2 = 191.
    EXPECT_EQ(a.scuri, (std::vector<std::int32_t>{0x000000, 0x7F7F7F, 0xBFBFBF}));
    EXPECT_EQ(ColoriAnelli(0, 0, 0, 500).chiari.size(), static_cast<std::size_t>(kMaxAnelli));
    EXPECT_TRUE(ColoriAnelli(0, 0, 0, 0).chiari.empty());
}

TEST(ButtonStrip, CellForPicksColumnFromTheLeftAndRowByState) {
    struct Case {
        int column, stato;
        gfx::Rect expected;
    } cases[] = {
        {1, 0, {0, 0, 10, 10}},
        {1, 2, {0, 20, 10, 30}},
        {4, 3, {30, 30, 40, 40}},
        {0, 1, {0, 10, 10, 20}},  // a stored column 0 never reaches left of the strip
    };
    // Columns count from 1 and rows from 0, so column 4 in state 3 starts at (4 - 1) * 10 = 30
    // across and 3 * 10 = 30 down.
    for (const Case& c : cases) EXPECT_EQ(CellFor(c.column, c.stato, 10, 10), c.expected) << c.column << "," << c.stato;
}

// The look keeps only the address of the strip, so the bitmap must outlive it. The 16-pixel size
// is the 10-pixel cell plus three border rings on both sides.
AspettoPulsante StripLook(const gfx::Bitmap& strip, int stato) {
    AspettoPulsante a;
    a.larghezza = 16;
    a.altezza = 16;
    a.stato = stato;
    a.strip = &strip;
    a.cella_larghezza = 10;
    a.cella_altezza = 10;
    a.colonna = 2;
    a.colore_sfondo[0] = kWhite;
    return a;
}

// The sixteen cells have distinct colours, so one pixel read from a face tells which column and
// row were copied.
gfx::Bitmap Strip() {
    gfx::Bitmap strip(40, 40);
    gfx::Dc dc(strip);
    for (int c = 1; c <= 4; ++c)
        for (int r = 0; r < 4; ++r) dc.FillRect(gfx::Rect::FromXYWH((c - 1) * 10, r * 10, 10, 10), test::CellColour(c, r));
    return strip;
}

TEST(ButtonFace, EachStateShowsItsStripCellInsideTheBorder) {
    const gfx::Bitmap strip = Strip();
    for (int stato = 0; stato <= 3; ++stato) {
        gfx::Bitmap face(16, 16, 0x00FF00);
        gfx::Dc dc(face);
        DisegnaPulsante(dc, StripLook(strip, stato));
        // A 10 x 10 cell fills the inside of a 16 x 16 button with 3 rings.
        EXPECT_EQ(face.GetPixel(3, 3), test::CellColour(2, stato)) << stato;
        // The inside runs from pixel 3 to 3 + 10 - 1 = 12, so the two corners prove both the
        // cell's offset and its extent.
        EXPECT_EQ(face.GetPixel(12, 12), test::CellColour(2, stato)) << stato;
        // The 3D border, on a white face colour: white outside top-left, then black,
        // 127-grey and 191-grey from outside in at the bottom-right; swapped when pressed.
        const gfx::Color white = gfx::Rgb(255, 255, 255);
        const bool pressed = stato == 2;
        EXPECT_EQ(face.GetPixel(0, 0), pressed ? 0u : white);
        EXPECT_EQ(face.GetPixel(2, 5), pressed ? gfx::Rgb(191, 191, 191) : white);
        EXPECT_EQ(face.GetPixel(8, 15), pressed ? white : 0u);
        EXPECT_EQ(face.GetPixel(8, 14), pressed ? white : gfx::Rgb(127, 127, 127));
        EXPECT_EQ(face.GetPixel(13, 8), pressed ? white : gfx::Rgb(191, 191, 191));
    }
}

TEST(ButtonFace, WithoutThe3DBorderTheCellIsTheButtonsOwnSize) {
    const gfx::Bitmap strip = Strip();
    AspettoPulsante a = StripLook(strip, 1);
    a.modo3d = false;
    a.larghezza = a.altezza = 10;
    // Used as a cell width, 99 would put column 2 beyond the 40-pixel strip and the colour checks
    // would fail.
    a.cella_larghezza = 99;  // ignored without the border
    gfx::Bitmap face(10, 10, 0x00FF00);
    gfx::Dc dc(face);
    DisegnaPulsante(dc, a);
    EXPECT_EQ(face.GetPixel(0, 0), test::CellColour(2, 1));
    EXPECT_EQ(face.GetPixel(9, 9), test::CellColour(2, 1));
}

TEST(ButtonFace, ARowBelowTheStripLeavesTheFaceAsItWas) {
    const gfx::Bitmap strip = Strip();
    gfx::Bitmap face(16, 16, 0x00FF00);
    gfx::Dc dc(face);
    // Row 5 would start at 5 * 10 = 50, past the strip's 40 pixels, so nothing is copied over the
    // green.
    DisegnaPulsante(dc, StripLook(strip, 5));
    EXPECT_EQ(face.GetPixel(8, 8), 0x00FF00u);
}

// No strip is set, which selects the caption drawing. Each state has its own face colour, so a
// single pixel tells which entry was used.
AspettoPulsante TextLook(int stato) {
    AspettoPulsante a;
    a.larghezza = 60;
    a.altezza = 20;
    a.stato = stato;
    a.caption = "Ok";
    a.font = {"Arial", 9};
    a.colore_sfondo[0] = 0x800000;
    a.colore_sfondo[1] = 0x008000;
    a.colore_sfondo[2] = 0x000080;
    a.colore_sfondo[3] = 0x808080;
    for (auto& t : a.colore_testo) t = kWhite;
    a.colore_bordo = 0x00FFFF;
    return a;
}

TEST(ButtonFace, ColouredFaceTakesTheStateColours) {
    struct Case {
        int stato;
        gfx::Color face;
    } cases[] = {{0, 0x800000}, {1, 0x008000}, {2, 0x000080}, {3, 0x808080}, {7, 0x800000}};
    for (const Case& c : cases) {
        gfx::Bitmap face(60, 20);
        gfx::Dc dc(face);
        DisegnaPulsante(dc, TextLook(c.stato));
        EXPECT_EQ(face.GetPixel(5, 10), c.face) << c.stato;
    }
}

TEST(ButtonFace, NoStripAndNoCaptionDrawsNothing) {
    AspettoPulsante a = TextLook(0);
    a.caption.clear();
    gfx::Bitmap face(60, 20, 0x123456);
    gfx::Dc dc(face);
    DisegnaPulsante(dc, a);
    for (int x = 0; x < 60; x += 7) EXPECT_EQ(face.GetPixel(x, 0), 0x123456u);
}

TEST(ButtonFace, FlatBorderIsInTheBorderColour) {
    AspettoPulsante a = TextLook(0);
    a.modo3d = false;
    a.bordo = 1;
    gfx::Bitmap face(60, 20);
    gfx::Dc dc(face);
    DisegnaPulsante(dc, a);
    EXPECT_EQ(face.GetPixel(0, 0), 0x00FFFFu);
    EXPECT_EQ(face.GetPixel(59, 19), 0x00FFFFu);
    EXPECT_EQ(face.GetPixel(1, 1), 0x800000u);
}

TEST(ButtonFace, PressedSwapsThe3DBorderAndMovesTheCaption) {
    gfx::Bitmap face(60, 20);
    gfx::Dc dc(face);
    DisegnaPulsante(dc, TextLook(2));
    EXPECT_EQ(face.GetPixel(0, 0), 0u);                   // dark top-left
    EXPECT_EQ(face.GetPixel(59, 19), gfx::Rgb(255, 255, 255));  // light bottom-right
    const gfx::Size text{20, 14};
    // The pressed shift of two pixels left and one up belongs to the 3D look; the flat button
    // keeps the normal position.
    const gfx::Point normal = PosizioneCaption(TextLook(0), text);
    const gfx::Point pressed = PosizioneCaption(TextLook(2), text);
    EXPECT_EQ(pressed.x, normal.x - 2);
    EXPECT_EQ(pressed.y, normal.y - 1);
    AspettoPulsante flat = TextLook(2);
    flat.modo3d = false;
    EXPECT_EQ(PosizioneCaption(flat, text), normal);
}

TEST(ButtonFace, GradientRowsRunFromStartToEndColour) {
    AspettoPulsante a = TextLook(0);
    // An empty caption would draw nothing at all, so a blank one is used to get the face without
    // glyphs on it.
    a.caption = " ";
    a.gradiente = true;
    // Without rings, row 0 already belongs to the gradient. Row 10 of 20 then holds 200 * 10 / 20
    // = 100 of red.
    a.bordo = 0;
    a.gradiente_iniziale = 0x000000;
    a.gradiente_finale = 0x0000C8;  // red 200
    gfx::Bitmap face(60, 20, 0x00FF00);
    gfx::Dc dc(face);
    DisegnaPulsante(dc, a);
    EXPECT_EQ(face.GetPixel(10, 0), 0x000000u);
    EXPECT_EQ(face.GetPixel(10, 10), gfx::Rgb(100, 0, 0));
}

TEST(ButtonFace, SmoothingKeepsGlyphPixelsAndSoftensTheirNeighbours) {
    AspettoPulsante a = TextLook(0);
    // No border, so ring colours can't be counted as blended pixels below.
    a.bordo = 0;
    a.antialiasing = true;
    a.caption = "I";
    a.font = {"Arial", 14, true};
    gfx::Bitmap face(60, 20);
    gfx::Dc dc(face);
    DisegnaPulsante(dc, a);
    int glyph = 0, between = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 60; ++x) {
            const gfx::Color c = face.GetPixel(x, y);
            if (c == gfx::Rgb(255, 255, 255)) ++glyph;
            else if (c != 0x800000u) ++between;
        }
    }
    EXPECT_GT(glyph, 0);
    EXPECT_GT(between, 0);  // the blend around the glyph
}

}  // namespace
}  // namespace vek::controls
