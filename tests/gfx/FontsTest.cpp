// Our font configuration: every Windows face maps to its stand-in; private font files
// are found by family name while registered and forgotten after.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "support/FifoSenzaScrittore.h"
#include "GfxTestUtil.h"
#include "support/TempDir.h"
#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"
#include "platform/gfx/detail/FontFace.h"

namespace vek::gfx {
namespace {

// The configuration is loaded once for the suite and shared by its tests. A test that registers a
// font must therefore remove it again, or later lookups would find it.
class FontsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitializeFonts(test::FontsConfig()); }
};

// Returns the family of the face really opened, not the name asked for, so a fallback shows in the
// answer.
std::string FamilyFor(const std::string& name, bool bold = false, bool italic = false) {
    Font f;
    f.name = name;
    f.bold = bold;
    f.italic = italic;
    return detail::FontFace::Get(f)->Family();
}

TEST_F(FontsTest, WindowsFacesMapToTheirStandIns) {
    // The second entry shows that letter case does not count, and the last that an unknown name
    // falls back to Liberation Sans. The private font tests below rely on that fallback.
    struct Case {
        const char* windows;
        const char* stand_in;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Times New Roman", "Liberation Serif"},
        {"Times", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"MS Sans Serif", "MS Sans Serif"},
        {"Symbol", "Symbol"},
        {"Wingdings", "Wingdings"},
        {"Tahoma", "Tahoma"},
        {"System", "System"},
        {"Lucida Bright Math Symbol", "STIXGeneral"},
        {"Lucida Bright Math Italic", "STIXGeneral"},
        {"Lucida Bright Math Extension", "STIXSizeOneSym"},
        {"Lucida Blackletter", "STIXGeneral"},
        {"Vek", "Liberation Sans"},  // a private face that is not registered
    };
    for (const Case& c : cases) EXPECT_EQ(FamilyFor(c.windows), c.stand_in) << c.windows;
}

TEST_F(FontsTest, SymbolFontDrawsItsOwnGlyphsForPlainCodes) {
    // Both bitmaps get the same letter at the same size and place, so the face name is the one
    // thing that can make them differ.
    Bitmap a(40, 30, Rgb(255, 255, 255)), b(40, 30, Rgb(255, 255, 255));
    Dc da(a), db(b);
    Font f;
    f.size = 14;
    f.name = "Symbol";
    da.SetFont(f);
    f.name = "Arial";
    db.SetFont(f);
    da.TextOut(0, 0, "a", Rgb(0, 0, 0));  // alpha in the symbol font
    db.TextOut(0, 0, "a", Rgb(0, 0, 0));
    EXPECT_GT(da.CharAdvance('a'), 0);
    EXPECT_NE(test::Rows(a), test::Rows(b));
}

TEST_F(FontsTest, WingdingsPlainCodesReachTheSymbolTable) {
    Font f;
    f.name = "Wingdings";
    auto face = detail::FontFace::Get(f);
    // Glyph 0 is the font's missing-character glyph, so any other index means the code was found.
    EXPECT_NE(face->GlyphFor('l').index, 0u);  // the round bullet
    // Symbol fonts keep their characters at 0xF000 plus the plain code: 'l' is 0x6C, hence 0xF06C.
    // Both ways of asking must end at one glyph.
    EXPECT_EQ(face->GlyphFor('l').index, face->GlyphFor(0xF06C).index);
}

TEST_F(FontsTest, BoldBitmapFaceIsOverstruckOnePixelWider) {
    Font f;  // MS Sans Serif, whose stand-in has bitmaps only
    Bitmap a(80, 20, Rgb(255, 255, 255)), b(80, 20, Rgb(255, 255, 255));
    Dc da(a), db(b);
    da.SetFont(f);
    f.bold = true;
    db.SetFont(f);
    // Each of the five letters of "Salve" advances one pixel more, hence + 5.
    EXPECT_EQ(db.MeasureText("Salve").cx, da.MeasureText("Salve").cx + 5);
    da.TextOut(0, 0, "Salve", Rgb(0, 0, 0));
    db.TextOut(0, 0, "Salve", Rgb(0, 0, 0));
    int thin = 0, thick = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) {
            // Pure black pixels alone are counted, which suits a bitmap face with no grey edges.
            thin += a.GetPixel(x, y) == Rgb(0, 0, 0);
            thick += b.GetPixel(x, y) == Rgb(0, 0, 0);
        }
    // Overstriking widens upright strokes, so bold needs over a third more ink: with 60 thin
    // pixels, more than 80.
    EXPECT_GT(thick, thin + thin / 3);
}

TEST_F(FontsTest, MissingConfigurationIsAnError) {
    // The failed load must throw without dropping the configuration in use, since it is not loaded
    // again for the tests that follow.
    EXPECT_THROW(InitializeFonts("/nonexistent/fonts.conf"), VbError);
    EXPECT_EQ(FamilyFor("Arial"), "Liberation Sans");  // the loaded configuration stays
}

// A copy of a Liberation font whose names are changed to "Vekfontest": a face no machine has.
std::filesystem::path MakePrivateFont(const std::string& copy = "") {
    std::ifstream in("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Both names are ten letters long. The font's tables refer to each other by offset and length,
    // so a replacement of another size would break the file.
    const std::string from = "Liberation", to = "Vekfontest";
    std::string from16, to16;
    for (std::size_t i = 0; i < from.size(); ++i) {
        // Font files may hold names in two-byte characters, high byte first, so 'L' is a zero byte
        // followed by 'L'. Both spellings are replaced below.
        from16 += std::string(1, '\0') + from[i];
        to16 += std::string(1, '\0') + to[i];
    }
    for (auto [a, b] : {std::pair{from, to}, std::pair{from16, to16}})
        for (std::size_t at = bytes.find(a); at != std::string::npos; at = bytes.find(a, at + 1))
            bytes.replace(at, a.size(), b);
    // The process number keeps parallel runs apart, and the suffix lets one test hold two copies.
    auto path = std::filesystem::temp_directory_path() /
                ("vekfontest_" + std::to_string(::getpid()) + copy + ".ttf");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is handed out.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST_F(FontsTest, PrivateFontIsFoundWhileRegistered) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"))
        GTEST_SKIP() << "fonts-liberation is not installed";
    auto path = MakePrivateFont();
    // The fallback is checked first; without it, the later match could come from a font already
    // installed.
    EXPECT_EQ(FamilyFor("Vekfontest Sans"), "Liberation Sans");
    // The result is the number of faces added, one for this file.
    EXPECT_EQ(AddFontResource(path.string()), 1);
    EXPECT_EQ(FamilyFor("Vekfontest Sans"), "Vekfontest Sans");
    EXPECT_TRUE(RemoveFontResource(path.string()));
    EXPECT_EQ(FamilyFor("Vekfontest Sans"), "Liberation Sans");
    // The registration was used up by the first removal, so a second finds nothing.
    EXPECT_FALSE(RemoveFontResource(path.string()));
    std::filesystem::remove(path);
}

// The same private face registered from one disc, then from another once the first is gone:
// text in it is drawn from the file that is there.
TEST_F(FontsTest, APrivateFontWhoseFileIsGoneGivesWayToTheSameFaceRegisteredAgain) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"))
        GTEST_SKIP() << "fonts-liberation is not installed";
    auto first = MakePrivateFont("_a");
    ASSERT_EQ(AddFontResource(first.string()), 1);
    // The file goes while its registration stays, which leaves a stale entry under the same family
    // name when the second copy is added.
    std::filesystem::remove(first);
    auto second = MakePrivateFont("_b");
    ASSERT_EQ(AddFontResource(second.string()), 1);
    Bitmap bmp(120, 30, Rgb(255, 255, 255));
    Dc dc(bmp);
    dc.SetFont({"Vekfontest Sans", 14, true, false, false, false});
    dc.TextOut(2, 2, "Titolo", Rgb(0, 0, 0));
    int inked = 0;
    // The family name alone would not prove that glyphs can be loaded, so the ink of the drawn
    // text is counted as well.
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) inked += bmp.GetPixel(x, y) == Rgb(0, 0, 0);
    EXPECT_GT(inked, 40);
    EXPECT_EQ(FamilyFor("Vekfontest Sans"), "Vekfontest Sans");
    // The entry of the vanished file is already gone by now, while the second is still there to be
    // removed.
    EXPECT_FALSE(RemoveFontResource(first.string()));
    EXPECT_TRUE(RemoveFontResource(second.string()));
    std::filesystem::remove(second);
}

TEST_F(FontsTest, RegisteringAFileThatIsNoFontFails) {
    auto path = std::filesystem::temp_directory_path() / ("vek_notafont_" + std::to_string(::getpid()) + ".ttf");
    std::ofstream(path) << "not a font";
    // A file with the wrong content and a missing file both give 0 faces instead of throwing, and
    // the failed attempt leaves nothing to remove.
    EXPECT_EQ(AddFontResource(path.string()), 0);
    EXPECT_EQ(AddFontResource("/nonexistent/font.ttf"), 0);
    EXPECT_FALSE(RemoveFontResource(path.string()));
    std::filesystem::remove(path);
}

// A FIFO nobody writes to in place of a disc's font: refused at once, nothing waiting for a
// writer.
TEST_F(FontsTest, AFifoInPlaceOfAFontIsRefusedAtOnce) {
    vek::test::TempDir dir;
    vek::test::FifoSenzaScrittore fifo(dir / "ZELAA.TTF");
    // Starts at -1 so that a registration that never came back cannot pass for one that answered
    // 0.
    int faces = -1;
    // Opening a FIFO for reading normally blocks until someone opens it for writing, so the call
    // runs under a helper that tells whether it came back.
    EXPECT_TRUE(fifo.Ritorna([&] { faces = AddFontResource(fifo.Percorso().string()); }))
        << "the font's registration waited for a writer";
    EXPECT_EQ(faces, 0);
    EXPECT_FALSE(RemoveFontResource(fifo.Percorso().string()));
}

}  // namespace
}  // namespace vek::gfx
