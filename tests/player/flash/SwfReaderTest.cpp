// The SWF reader and renderer without a window: the header, labels, the sound tags
// kept, texts and JPEG pictures drawn.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "player/flash/SwfWriter.h"
#include "player/flash/ScriptClocks.h"
#include "platform/player/flash/SwfPlayback.h"
#include "platform/player/flash/SwfRenderer.h"

namespace vek::player::test {
namespace {

// Without `out` the reports go to a local reporter and are dropped with it, so a test that cares
// about them must pass its own. Callers hand in the temporary from `w.Bytes()` and go on using the
// movie, so the movie must not point into `bytes`.
std::shared_ptr<const SwfMovie> Read(const std::vector<std::uint8_t>& bytes, CollectingReporter* out = nullptr) {
    CollectingReporter reporter;
    auto movie = ReadSwf(bytes.data(), bytes.size(), out ? *out : reporter);
    return movie;
}

// The colour (0xRRGGBB) of one pixel of `frame` drawn at the stage's own size.
std::uint32_t PixelOf(const std::shared_ptr<const SwfMovie>& movie, int frame, int x, int y) {
    SwfPlayback playback;
    // A clock of the tests' own, set before the movie is loaded, keeps real time out of the
    // drawing.
    playback.SetScriptClock(TestClock());
    playback.Load(movie);
    playback.Goto(frame);
    // The bounds are in twips, 20 to a pixel: a stage 100 pixels wide spans 2000 and gives a
    // bitmap 100 wide. `x` and `y` must lie inside it, as nothing here checks them.
    gfx::Bitmap bmp(static_cast<int>((movie->xmax - movie->xmin) / 20), static_cast<int>((movie->ymax - movie->ymin) / 20));
    // The renderer draws the main clip as the playback left it, so `Goto` has to come first.
    SwfRenderer(movie).Draw(bmp, playback.MainClip().get());
    return bmp.Row(y)[x] & 0xFFFFFF;
}

// Labels and actions belong to the frame that the next `ShowFrame` closes: "uno" goes to frame 0,
// both action blocks to frame 1 and "tre" to frame 2.
TEST(SwfReaderTest, HeaderFramesLabelsAndActions) {
    SwfWriter w(320, 240, 15, 7);
    w.Background(0x102030);
    w.Label("uno");
    w.ShowFrame();
    w.Actions(SwfWriter::Stop());
    w.Actions(SwfWriter::GotoFrame(0));
    w.ShowFrame();
    w.Label("tre");
    w.ShowFrame();
    CollectingReporter reporter;
    const auto movie = Read(w.Bytes(), &reporter);
    EXPECT_TRUE(reporter.entries.empty());
    EXPECT_EQ(movie->version, 7);
    EXPECT_EQ(movie->xmax, 320 * 20);
    EXPECT_EQ(movie->ymax, 240 * 20);
    EXPECT_DOUBLE_EQ(movie->frame_rate, 15.0);
    EXPECT_EQ(movie->header_frames, 3);
    ASSERT_EQ(movie->frames.size(), 3u);
    // The tag holds only red, green and blue; the reader is expected to add a full alpha byte.
    EXPECT_EQ(movie->background, 0xFF102030u);
    EXPECT_EQ(movie->frames[0].label, "uno");
    EXPECT_EQ(movie->frames[1].label, "");
    EXPECT_EQ(movie->frames[2].label, "tre");
    ASSERT_EQ(movie->frames[1].actions.size(), 2u) << "one block per DoAction";
    // 0x07 is the stop action's code and 0x81 that of go to frame, so the blocks also keep the
    // order they were written in.
    EXPECT_EQ(movie->frames[1].actions[0].bytes->front(), 0x07);
    EXPECT_EQ(movie->frames[1].actions[1].bytes->front(), 0x81);
}

TEST(SwfReaderTest, FractionalFrameRate) {
    SwfWriter w(100, 100, 12);
    w.ShowFrame();
    auto bytes = w.Bytes();
    // The rate is 8.8 fixed point after the stage rectangle: 12.5.
    const std::size_t rate_at = bytes.size() - 2 /*show*/ - 2 /*end*/ - 4;
    // The offset counts back from the end: two bytes of end tag, two of show frame, then two of
    // frame count and two of rate. Another tag in the movie would move it, and finding 12 in the
    // high byte proves that it still points at the rate.
    ASSERT_EQ(bytes[rate_at + 1], 12);
    // The low byte comes first and counts 256ths: 0x80 / 256 = 0.5, on top of the 12 in the high
    // byte.
    bytes[rate_at] = 0x80;
    EXPECT_DOUBLE_EQ(Read(bytes)->frame_rate, 12.5);
}

TEST(SwfReaderTest, SoundTagsAreKept) {
    SwfWriter w(100, 100, 12);
    // After the two-byte id, 0x2E packs the format in its high four bits (2, MP3), then the rate,
    // then a set bit for 16-bit samples and a clear one for mono. The sample count follows low
    // byte first, 0x1F40, and the last four bytes are the data.
    w.RawTag(14, {7, 0, 0x2E, 0x40, 0x1F, 0, 0, 0xFF, 0xFB, 0x90, 0x00});  // DefineSound id 7, MP3
    w.RawTag(18, {0x2E, 0x22, 0x40, 0x02});                              // stream head: MP3
    w.RawTag(15, {7, 0, 0});                                              // start sound 7
    w.RawTag(19, {0xFF, 0xFB, 0x90, 0x00});
    w.ShowFrame();
    w.RawTag(19, {0xFF, 0xFB, 0x90, 0x00});
    w.ShowFrame();
    const auto movie = Read(w.Bytes());
    ASSERT_EQ(movie->frames.size(), 2u);
    ASSERT_TRUE(movie->characters.count(7));
    const auto& sound = std::get<SwfSound>(*movie->characters.at(7));
    EXPECT_EQ(sound.format, 2);
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.bits, 16);
    EXPECT_EQ(sound.samples, 0x1F40u);
    EXPECT_EQ(sound.data.size(), 4u);
    EXPECT_EQ(movie->stream_format, 2);
    ASSERT_EQ(movie->frames[0].starts.size(), 1u);
    EXPECT_EQ(movie->frames[0].starts[0].id, 7);
    // Blocks are counted for each frame apart: one stands before each `ShowFrame`, so neither
    // frame may show 2.
    EXPECT_EQ(movie->frames[0].stream_blocks, 1);
    EXPECT_EQ(movie->frames[1].stream_blocks, 1);
}

TEST(SwfReaderTest, StaticAndEditTextsDrawTheirGlyphs) {
    SwfWriter w(200, 100, 12);
    w.Background(0xFFFFFF);
    w.SquareFont(1);
    // The text starts at x 10 with its baseline at y 40. The points below suit glyphs 20 pixels
    // apart: x 20 falls in the first, x 60 in the third, and x 80 is past the end at 70.
    w.Text(2, 1, 10, 40, 20, 3, 0x0000FF);
    w.EditText(3, 1, {10, 60, 190, 95}, 20, 0xFFFF0000, "A");
    w.Place(1, 2);
    w.Place(2, 3);
    w.ShowFrame();
    const auto movie = Read(w.Bytes());
    EXPECT_EQ(PixelOf(movie, 0, 20, 30), 0x0000FFu) << "the first glyph";
    EXPECT_EQ(PixelOf(movie, 0, 60, 30), 0x0000FFu) << "the third glyph";
    EXPECT_EQ(PixelOf(movie, 0, 80, 30), 0xFFFFFFu) << "past the text";
    EXPECT_EQ(PixelOf(movie, 0, 20, 45), 0xFFFFFFu) << "below the baseline";
    EXPECT_EQ(PixelOf(movie, 0, 20, 70), 0xFF0000u) << "the edit text's glyph";
}

TEST(SwfReaderTest, JpegPicturesWithAndWithoutAlpha) {
    vek::test::TempDir dir;
    gfx::SaveJpeg(gfx::Bitmap(16, 16, gfx::Rgb(0, 0, 255)), (dir / "p.jpg").string());
    const std::string text = vek::test::ReadText(dir / "p.jpg");
    const std::vector<std::uint8_t> jpeg(text.begin(), text.end());

    // Tag 21 is the character's id, low byte first, and then the JPEG file as it is.
    std::vector<std::uint8_t> jpeg2{1, 0};
    jpeg2.insert(jpeg2.end(), jpeg.begin(), jpeg.end());
    std::vector<std::uint8_t> jpeg3{2, 0};
    const auto size = static_cast<std::uint32_t>(jpeg.size());
    // Tag 35 puts the JPEG's length between the id and the picture, in four bytes with the lowest
    // first; the reader needs it to find where the alpha plane begins.
    for (int k = 0; k < 4; ++k) jpeg3.push_back(static_cast<std::uint8_t>(size >> (8 * k)));
    jpeg3.insert(jpeg3.end(), jpeg.begin(), jpeg.end());
    // One alpha byte for each pixel, 256 in all, packed; 0x80 is about half.
    const auto alpha = SwfWriter::Pack(std::vector<std::uint8_t>(16 * 16, 0x80));
    jpeg3.insert(jpeg3.end(), alpha.begin(), alpha.end());

    SwfWriter w(100, 50, 12);
    w.Background(0xFFFFFF);
    w.RawTag(21, jpeg2);
    w.RawTag(35, jpeg3);
    w.BitmapRectShape(3, {10, 10, 26, 26}, 1);
    w.BitmapRectShape(4, {50, 10, 66, 26}, 2);
    w.Place(1, 3);
    w.Place(2, 4);
    w.ShowFrame();
    const auto movie = Read(w.Bytes());
    const std::uint32_t opaque = PixelOf(movie, 0, 18, 18);
    // JPEG loses a little colour, so the checks leave a margin instead of asking for pure blue.
    EXPECT_LT((opaque >> 16) & 0xFF, 16u);
    EXPECT_GT(opaque & 0xFF, 235u);
    const std::uint32_t half = PixelOf(movie, 0, 58, 18);  // half-transparent blue over white
    // Half of the white shows through: 255 * (255 - 128) / 255 = 127 in red, while blue is full in
    // both picture and background.
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 127, 12);
    EXPECT_GT(half & 0xFF, 235u);
}

// Splits a JPEG stream as old writers did: its quantisation and Huffman tables in one
// stream of their own, the rest of the picture in another.
std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> SplitJpeg(const std::vector<std::uint8_t>& jpeg) {
    // Both streams need a start marker of their own, so the loop begins past the source's, at byte
    // 2.
    std::vector<std::uint8_t> tables{0xFF, 0xD8}, image{0xFF, 0xD8};
    std::size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        const int marker = jpeg[at + 1];
        // The length is stored high byte first and counts its own two bytes but not the marker's
        // two, hence the `2 + length` in the copy and the step.
        const std::size_t length = (jpeg[at + 2] << 8) | jpeg[at + 3];
        if (marker == 0xDA) break;  // the scan: the rest belongs to the picture
        // 0xDB marks quantisation tables and 0xC4 Huffman tables; other segments, such as the
        // frame header, stay with the picture.
        auto& to = marker == 0xDB || marker == 0xC4 ? tables : image;
        to.insert(to.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at),
                  jpeg.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
        at += 2 + length;
    }
    // Scan data is not divided into segments with lengths, so everything from the scan marker on
    // is copied whole, the source's end marker included.
    image.insert(image.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.end());
    tables.push_back(0xFF);
    tables.push_back(0xD9);
    return {tables, image};
}

TEST(SwfReaderTest, JpegWithTheMoviesSharedTables) {
    vek::test::TempDir dir;
    gfx::SaveJpeg(gfx::Bitmap(16, 16, gfx::Rgb(255, 0, 0)), (dir / "p.jpg").string());
    const std::string text = vek::test::ReadText(dir / "p.jpg");
    const auto [tables, image] = SplitJpeg({text.begin(), text.end()});
    std::vector<std::uint8_t> bits{1, 0};
    bits.insert(bits.end(), image.begin(), image.end());

    SwfWriter w(50, 50, 12);
    w.Background(0xFFFFFF);
    // Tag 8 has no id, as its tables serve the whole movie; the picture in tag 6 cannot be decoded
    // without them.
    w.RawTag(8, tables);
    w.RawTag(6, bits);
    w.BitmapRectShape(2, {10, 10, 26, 26}, 1);
    w.Place(1, 2);
    w.ShowFrame();
    CollectingReporter reporter;
    const auto movie = Read(w.Bytes(), &reporter);
    EXPECT_TRUE(reporter.entries.empty());
    const std::uint32_t c = PixelOf(movie, 0, 18, 18);
    EXPECT_GT((c >> 16) & 0xFF, 235u);
    EXPECT_LT(c & 0xFF, 16u);
}

TEST(SwfReaderTest, PicturesWiderOrHigherThan8192AreRefused) {
    vek::test::TempDir dir;
    struct Case {
        int width, height;
        bool kept;
    } cases[] = {{8192, 1, true}, {1, 8192, true}, {8193, 1, false}, {1, 8193, false}};
    for (const auto& c : cases) {
        gfx::SaveJpeg(gfx::Bitmap(c.width, c.height, gfx::Rgb(255, 0, 0)), (dir / "p.jpg").string());
        const std::string jpeg = vek::test::ReadText(dir / "p.jpg");
        std::vector<std::uint8_t> tag{1, 0};
        tag.insert(tag.end(), jpeg.begin(), jpeg.end());
        SwfWriter w(50, 50, 12);
        w.RawTag(21, tag);
        w.LosslessBitmap(2, c.width, c.height, std::vector<std::uint32_t>(static_cast<std::size_t>(c.width * c.height)), false);
        w.ShowFrame();
        const auto movie = Read(w.Bytes());
        // A refused picture is left out of the characters, while the movie itself is still read.
        EXPECT_EQ(movie->characters.count(1), c.kept ? 1u : 0u) << "JPEG " << c.width << "x" << c.height;
        EXPECT_EQ(movie->characters.count(2), c.kept ? 1u : 0u) << "lossless " << c.width << "x" << c.height;
    }
}

TEST(SwfReaderTest, FirstVersionPlaceWithColourTransformAndRemove) {
    SwfWriter w(100, 100, 12);
    w.Background(0xFFFFFF);
    w.RectShape(1, {0, 0, 50, 50}, 0xFFFF0000);
    w.RectShape(2, {50, 50, 100, 100}, 0xFF0000FF);
    // Multipliers are in 256ths and additions come after them: red 255 * 0 / 256 = 0, green 0 +
    // 255 = 255.
    w.Place1(1, 1, {0, 256, 256}, {0, 255, 0});  // red to nothing, green added: green
    // 255 * 128 / 256 is 127.5, expected as 0x80.
    w.Place1(2, 2, {256, 256, 128}, {0, 0, 0});  // blue halved
    w.ShowFrame();
    // Only the first shape goes; the second must stay in frame 1 with its colour transform, though
    // nothing places it again.
    w.Remove1(1, 1);
    w.ShowFrame();
    const auto movie = Read(w.Bytes());
    ASSERT_EQ(movie->frames.size(), 2u);
    EXPECT_EQ(PixelOf(movie, 0, 25, 25), 0x00FF00u);
    EXPECT_EQ(PixelOf(movie, 0, 75, 75), 0x000080u);
    EXPECT_EQ(PixelOf(movie, 1, 25, 25), 0xFFFFFFu);
    EXPECT_EQ(PixelOf(movie, 1, 75, 75), 0x000080u);
}

TEST(SwfReaderTest, FileCutShortKeepsItsWholeFrames) {
    SwfWriter w(100, 100, 12);
    w.RectShape(1, {0, 0, 10, 10}, 0xFFFF0000);
    w.Place(1, 1);
    w.ShowFrame();
    w.ShowFrame();
    // This move belongs to a third frame that is never closed once the file is cut, so it must not
    // count as a frame.
    w.Move(1, 5, 5);
    w.ShowFrame();
    auto bytes = w.Bytes();
    bytes.resize(bytes.size() - 4);  // the last show frame and the end tag are gone
    CollectingReporter reporter;
    const auto movie = Read(bytes, &reporter);
    EXPECT_EQ(movie->frames.size(), 2u);
}

}  // namespace
}  // namespace vek::player::test
