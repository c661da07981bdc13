// Fills as movies from other programs hold them: bitmap fills under the colour
// transform of the object that shows them, gradients whose stops come in any order or
// not at all, and DefineBitsJPEG3 pictures with their alpha plane.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TempDir.h"
#include "player/flash/SwfWriter.h"
#include "player/flash/ScriptClocks.h"
#include "platform/player/flash/SwfPlayback.h"
#include "platform/player/flash/SwfRenderer.h"
#include "sample/SwfBits.h"

namespace vek::player::test {
namespace {

namespace swf = vek::sample::swf;

// The colour (0xRRGGBB) of one pixel of the movie's first frame at its own size.
std::uint32_t PixelOf(const std::vector<std::uint8_t>& bytes, int x, int y) {
    NullReporter reporter;
    const auto movie = ReadSwf(bytes.data(), bytes.size(), reporter);
    SwfPlayback playback;
    playback.SetScriptClock(TestClock());
    playback.Load(movie);
    gfx::Bitmap bmp(static_cast<int>(movie->xmax / 20), static_cast<int>(movie->ymax / 20));
    SwfRenderer(movie).Draw(bmp, playback.MainClip().get());
    return bmp.Row(y)[x] & 0xFFFFFF;
}

int Red(std::uint32_t c) { return static_cast<int>(c >> 16); }
int Green(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(std::uint32_t c) { return static_cast<int>(c & 0xFF); }

TEST(SwfRiempimentiTest, BitmapFillsTakeTheirObjectsColourTransform) {
    const struct {
        const char* what;
        std::array<int, 8> cxform;  // multipliers (1/256) then additions: red, green, blue, alpha
        std::uint32_t expected;
    } cases[] = {
        {"red taken out, green added", {0, 256, 256, 256, 0, 255, 0, 0}, 0x00FF00},
        {"halved", {128, 128, 128, 256, 0, 0, 0, 0}, 0x800000},
        {"half transparent over white", {256, 256, 256, 128, 0, 0, 0, 0}, 0xFF7F7F},
    };
    for (const auto& c : cases) {
        SwfWriter w(100, 50, 12);
        w.Background(0xFFFFFF);
        w.LosslessBitmap(1, 10, 10, std::vector<std::uint32_t>(100, 0xFFFF0000), false);
        w.BitmapRectShape(2, {10, 10, 20, 20}, 1);
        w.PlaceEx(1, 2, "", 0, 0, c.cxform);
        w.ShowFrame();
        const std::uint32_t got = PixelOf(w.Bytes(), 15, 15);
        EXPECT_NEAR(Red(got), Red(c.expected), 2) << c.what;
        EXPECT_NEAR(Green(got), Green(c.expected), 2) << c.what;
        EXPECT_NEAR(Blue(got), Blue(c.expected), 2) << c.what;
    }
}

// A linear gradient fill across a 256-pixel box with the stops given as written.
std::vector<std::uint8_t> GradientMovie(const std::vector<std::pair<int, std::uint32_t>>& stops) {
    swf::Box box{0, 0, 256, 20};
    swf::Packer fill;
    fill.Byte(0x10);
    swf::PutMatrix(fill, 256 * 20 / 32768.0, 20 * 20 / 32768.0, 128 * 20, 10 * 20);
    fill.Byte(static_cast<int>(stops.size()));
    for (const auto& [ratio, argb] : stops) {
        fill.Byte(ratio);
        fill.Argb(argb, true);
    }
    SwfWriter w(256, 20, 12);
    w.Background(0x808080);
    w.RawTag(32, swf::BoxShape(1, box, fill.out));
    w.Place(1, 1);
    w.ShowFrame();
    return w.Bytes();
}

TEST(SwfRiempimentiTest, GradientStopsInAnyOrder) {
    // Black at 0 and white at 255, written high stop first.
    const auto falling = GradientMovie({{255, 0xFFFFFFFF}, {0, 0xFF000000}});
    EXPECT_LT(Red(PixelOf(falling, 3, 10)), 16);
    EXPECT_GT(Red(PixelOf(falling, 252, 10)), 240);
    EXPECT_NEAR(Red(PixelOf(falling, 128, 10)), 128, 8);
    // A repeated ratio: a hard step from red to blue at the middle, in the written order.
    const auto step = GradientMovie({{0, 0xFFFF0000}, {128, 0xFFFF0000}, {128, 0xFF0000FF}, {255, 0xFF0000FF}});
    EXPECT_GT(Red(PixelOf(step, 120, 10)), 240);
    EXPECT_GT(Blue(PixelOf(step, 136, 10)), 240);
    // Stops out of order around a repeated ratio keep the order they were written in.
    const auto mixed = GradientMovie({{255, 0xFF0000FF}, {128, 0xFFFF0000}, {0, 0xFFFF0000}, {128, 0xFF0000FF}});
    EXPECT_GT(Red(PixelOf(mixed, 120, 10)), 240);
    EXPECT_GT(Blue(PixelOf(mixed, 136, 10)), 240);
}

TEST(SwfRiempimentiTest, AGradientWithoutStopsDrawsNothing) {
    const auto none = GradientMovie({});
    for (int x : {3, 128, 252}) EXPECT_EQ(PixelOf(none, x, 10), 0x808080u) << x;
}

// A Flash 8 shape: a green box with a 10-pixel line of mitred joins filled with a
// gradient of the stops given.
std::vector<std::uint8_t> GradientLineMovie(const std::vector<std::pair<int, std::uint32_t>>& stops) {
    const swf::Box box{40, 20, 160, 80};
    swf::Packer p;
    p.Word(1);
    swf::PutRect(p, box);
    swf::PutRect(p, box);
    p.Byte(0);
    p.Byte(1);
    p.Append(swf::SolidFill(0xFF00FF00, true));
    p.Byte(1);
    p.Word(200);
    p.Byte(0x28);  // mitred joins, filled
    p.Byte(0);
    p.Word(3 << 8);  // the miter limit
    p.Byte(0x10);
    swf::PutMatrix(p, 1, 1, 0, 0);
    p.Byte(static_cast<int>(stops.size()));
    for (const auto& [ratio, argb] : stops) {
        p.Byte(ratio);
        p.Argb(argb, true);
    }
    p.Put(1, 4);
    p.Put(1, 4);
    swf::PutBoxOutline(p, box, true, true);
    SwfWriter w(200, 100, 12, 8);
    w.Background(0xFFFFFF);
    w.RawTag(83, p.out);
    w.Place(1, 1);
    w.ShowFrame();
    return w.Bytes();
}

TEST(SwfRiempimentiTest, AGradientLineTakesItsLowestStop) {
    const struct {
        const char* what;
        std::vector<std::pair<int, std::uint32_t>> stops;
        std::uint32_t line;
    } cases[] = {
        {"in rising order", {{0, 0xFF0000FF}, {255, 0xFFFF0000}}, 0x0000FF},
        {"written high stop first", {{255, 0xFFFF0000}, {0, 0xFF0000FF}}, 0x0000FF},
        {"without stops", {}, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        const auto movie = GradientLineMovie(c.stops);
        EXPECT_EQ(PixelOf(movie, 37, 50), c.line) << c.what;
        EXPECT_EQ(PixelOf(movie, 100, 50), 0x00FF00u) << c.what << ": the box, read past its line style";
    }
}

// A JPEG file made by `make`, as DefineBitsJPEG3 with an alpha plane of 0x80.
std::vector<std::uint8_t> Jpeg3Movie(const std::vector<std::uint8_t>& jpeg) {
    std::vector<std::uint8_t> tag{1, 0};
    const auto size = static_cast<std::uint32_t>(jpeg.size());
    for (int k = 0; k < 4; ++k) tag.push_back(static_cast<std::uint8_t>(size >> (8 * k)));
    tag.insert(tag.end(), jpeg.begin(), jpeg.end());
    const auto alpha = SwfWriter::Pack(std::vector<std::uint8_t>(16 * 16, 0x80));
    tag.insert(tag.end(), alpha.begin(), alpha.end());
    SwfWriter w(50, 50, 12);
    w.Background(0xFFFFFF);
    w.RawTag(35, tag);
    w.BitmapRectShape(2, {10, 10, 26, 26}, 1);
    w.Place(1, 2);
    w.ShowFrame();
    return w.Bytes();
}

std::vector<std::uint8_t> Bytes(const std::filesystem::path& p) {
    const std::string s = vek::test::ReadText(p);
    return {s.begin(), s.end()};
}

TEST(SwfRiempimentiTest, Jpeg3KeepsItsAlphaPlane) {
    vek::test::TempDir dir;
    // Half a picture over white: a grey one (its blue gone grey) or a blue one.
    const auto check = [](const std::string& name, const std::vector<std::uint8_t>& jpeg) {
        const std::uint32_t c = PixelOf(Jpeg3Movie(jpeg), 18, 18);
        EXPECT_NEAR(Red(c), name == "grigio.jpg" ? 0x80 + 0x7F * 0x1D / 0xFF : 127, 16) << name;
        EXPECT_GT(Red(c), 100) << name << ": the white shows through";
    };
    // A blue picture of 16 x 16 of our own writer's, as it is and as old writers left it,
    // with an end and a start marker before the picture: these need no other program.
    gfx::SaveJpeg(gfx::Bitmap(16, 16, gfx::Rgb(0, 0, 255)), (dir / "nostro.jpg").string());
    auto ours = Bytes(dir / "nostro.jpg");
    check("ours", ours);
    ours.insert(ours.begin(), {0xFF, 0xD9, 0xFF, 0xD8});
    check("with the old writers' markers", ours);
    // Then ffmpeg's, in colour and in grey.
    for (const auto& [name, format] : {std::pair<const char*, const char*>{"ffmpeg.jpg", "yuvj420p"},
                                       {"grigio.jpg", "gray"}}) {
        const std::string command = "ffmpeg -v error -y -f lavfi -i color=c=blue:s=16x16 -frames:v 1 -pix_fmt " +
                                    std::string(format) + " '" + (dir / name).string() + "'";
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "the ffmpeg program is needed for ffmpeg's pictures";
        check(name, Bytes(dir / name));
    }
}

}  // namespace
}  // namespace vek::player::test
