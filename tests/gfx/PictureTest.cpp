// Picture files: every format decoded, the written ones read back, damaged ones refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GfxTestUtil.h"
#include "PictureFiles.h"
#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"
#include "support/ErrorOf.h"
#include "support/FifoSenzaScrittore.h"
#include "support/ReadCalls.h"
#include "support/TempDir.h"

namespace vek::gfx {
namespace {

using test::Bytes;
using Pic = std::vector<std::string>;

// A 5 x 3 picture whose pixels are all different, so a flip or shift shows.
Bitmap Sample() {
    Bitmap bmp(5, 3);
    // Red runs from 10 to 170, green from 20 to 220 and blue from 200 down to 80, so no channel
    // leaves 0 to 255.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) bmp.SetPixel(x, y, Rgb(40 * x + 10, 100 * y + 20, 200 - 30 * x));
    return bmp;
}

// Compares red, green and blue separately, each within `tolerance` levels, and leaves the top byte
// of the colour out. Sizes are checked first, so both bitmaps are read inside their bounds; two
// empty bitmaps of equal size count as the same.
bool SamePixels(const Bitmap& a, const Bitmap& b, int tolerance = 0) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            if (std::abs(RedOf(p) - RedOf(q)) > tolerance || std::abs(GreenOf(p) - GreenOf(q)) > tolerance ||
                std::abs(BlueOf(p) - BlueOf(q)) > tolerance)
                return false;
        }
    return true;
}

Bitmap Decode(const Bytes& b) { return DecodePicture(b.data(), b.size()); }

// Gives the number of the error that decoding raises; the tests below take 0 to mean that the
// picture decoded.
int ErrorOf(const Bytes& b) {
    return vek::test::ErrorOf([&] { Decode(b); });
}

// Goes through a file in a temporary folder because SaveJpeg takes a path; the bytes are read back
// in binary mode so that none is translated.
Bytes JpegOf(const Bitmap& bmp) {
    vek::test::TempDir dir;
    SaveJpeg(bmp, (dir / "a.jpg").string());
    std::ifstream in(dir / "a.jpg", std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A smooth 16 x 16 picture: JPEG keeps it within a few levels.
Bitmap Smooth() {
    Bitmap bmp(16, 16);
    // Neighbouring pixels differ by 4 levels of red or 3 of green, with blue constant; there are
    // no sharp edges for JPEG to blur.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) bmp.SetPixel(x, y, Rgb(100 + 4 * x, 80 + 3 * y, 120));
    return bmp;
}

TEST(PictureTest, BmpAndPngRoundTripExactly) {
    Bitmap bmp = Sample();
    EXPECT_TRUE(SamePixels(Decode(EncodeBmp(bmp)), bmp));
    EXPECT_TRUE(SamePixels(Decode(EncodePng(bmp)), bmp));
}

TEST(PictureTest, BmpIsWrittenAsWindowsWritesIt) {
    Bytes b = EncodeBmp(Sample());
    ASSERT_EQ(b.size(), 14u + 40u + 3 * 16u);  // 5 pixels of 3 bytes padded to 16 per row
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[28], 24);  // bits per pixel
    // Bottom-up: the first stored pixel is the bottom-left one, blue first.
    Color bottom_left = Sample().GetPixel(0, 2);
    // The pixels start at byte 54, after headers of 14 and 40 bytes; each is stored blue, green,
    // red, so byte 56 is the red of the same pixel.
    EXPECT_EQ(b[54], BlueOf(bottom_left));
    EXPECT_EQ(b[56], RedOf(bottom_left));
}

TEST(PictureTest, JpegIsCloseAndTheSameBytesEveryTime) {
    Bytes first = JpegOf(Smooth()), second = JpegOf(Smooth());
    ASSERT_GT(first.size(), 100u);
    EXPECT_EQ(first, second);
    // FF D8 is the marker that opens every JPEG stream.
    EXPECT_EQ(first[0], 0xFF);
    EXPECT_EQ(first[1], 0xD8);
    EXPECT_TRUE(SamePixels(Decode(first), Smooth(), 8));
}

TEST(PictureTest, PngIsTheSameBytesEveryTime) { EXPECT_EQ(EncodePng(Sample()), EncodePng(Sample())); }

TEST(PictureTest, GifDecodesPlainAndInterlaced) {
    const std::vector<std::uint32_t> palette{0xFF0000, 0x00FF00, 0x0000FF, 0x000000};
    std::vector<int> indices;
    // The i / 4 term shifts each row against the one before: row 0 is 0, 3, 2, 1 and row 1 is 1,
    // 0, 3, 2. Neighbouring rows that change places therefore show.
    for (int i = 0; i < 4 * 9; ++i) indices.push_back((i * 7 + i / 4) % 4);
    // With nine rows the interlaced file stores them as 0, 8, 4, 2, 6, 1, 3, 5, 7, so each of the
    // four passes carries at least one row.
    for (bool interlaced : {false, true}) {
        Bitmap bmp = Decode(test::MakeGif(4, 9, palette, indices, interlaced));
        ASSERT_EQ(bmp.Width(), 4);
        ASSERT_EQ(bmp.Height(), 9);
        // Row yields the stored words, which are compared directly with the 0x00RRGGBB palette
        // entries, so the top byte has to be zero as well.
        for (int i = 0; i < 36; ++i)
            ASSERT_EQ(bmp.Row(i / 4)[i % 4], palette[indices[i]]) << "pixel " << i << " interlaced " << interlaced;
    }
}

TEST(PictureTest, GifLongerThanOneCodeTableDecodes) {
    // 800 pixels are more than MakeGif writes between two clear codes: it puts one at the start
    // and others before pixels 254, 508 and 762.
    std::vector<int> indices(40 * 20);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i % 3);
    Bitmap bmp = Decode(test::MakeGif(40, 20, {0x112233, 0x445566, 0x778899}, indices));
    const Color colours[] = {Rgb(0x11, 0x22, 0x33), Rgb(0x44, 0x55, 0x66), Rgb(0x77, 0x88, 0x99)};
    // Looks on both sides of a clear: 253 is the last pixel before one, 254 and 508 are the first
    // after one. 0 and 799 are the two ends of the picture.
    for (int i : {0, 253, 254, 255, 508, 799}) EXPECT_EQ(bmp.GetPixel(i % 40, i / 40), colours[i % 3]) << i;
}

TEST(PictureTest, BmpVariantsDecode) {
    const std::vector<std::uint32_t> palette{0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
    // The middle row is 3, 3, 3, 0, which RLE stores as the pairs (3, 3) and (1, 0), so real runs
    // are decoded as well as single pixels. The three rows differ, so a vertical flip shows.
    const std::vector<int> indices{0, 1, 1, 2, 3, 3, 3, 0, 1, 1, 2, 2};  // 4 x 3
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"1 bit", test::MakePaletteBmp(4, 3, 1, palette, {0, 1, 1, 0, 1, 1, 1, 0, 1, 1, 0, 0})},
        {"4 bit", test::MakePaletteBmp(4, 3, 4, palette, indices)},
        {"8 bit", test::MakePaletteBmp(4, 3, 8, palette, indices)},
        {"8 bit RLE", test::MakePaletteBmp(4, 3, 8, palette, indices, true)},
        {"8 bit top-down", test::MakePaletteBmp(4, 3, 8, palette, indices, false, true)},
    };
    for (const Case& c : cases) {
        Bitmap bmp = Decode(c.file);
        ASSERT_EQ(bmp.Width(), 4) << c.name;
        ASSERT_EQ(bmp.Height(), 3) << c.name;
        // One bit can hold only the indices 0 and 1, so that case has a list of its own, the same
        // as in its file. It is picked by name: renaming the case means changing this test too.
        // The reference keeps the temporary vector alive for the whole pass.
        const std::vector<int>& expected =
            std::string(c.name) == "1 bit" ? std::vector<int>{0, 1, 1, 0, 1, 1, 1, 0, 1, 1, 0, 0} : indices;
        for (int i = 0; i < 12; ++i) EXPECT_EQ(bmp.Row(i / 4)[i % 4], palette[expected[i]]) << c.name << " pixel " << i;
    }
}

// Five- and six-bit channels must be stretched to the full range, not just shifted. In the 555
// case blue 16 gives 16 * 255 / 31 = 131.6, so 132, where a shift by three would give 128 and turn
// the maximum 31 into 248. Without masks 16 bits are read as 555; the 565 file brings its three
// masks. In the 32-bit file the top byte is ignored: 0xFF123456 reads as 0x12, 0x34, 0x56.
TEST(PictureTest, HighColourBmpScalesChannelsToEightBits) {
    struct Case {
        const char* name;
        Bytes file;
        Color expected[3];
    } cases[] = {
        {"16 bit 555", test::MakeTrueColourBmp(3, 1, 16, {0x7C00, 0x03E0, 0x0010}),
         {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 132)}},
        {"16 bit 565", test::MakeTrueColourBmp(3, 1, 16, {0xF800, 0x07E0, 0x001F}, {0xF800, 0x07E0, 0x001F}),
         {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255)}},
        {"32 bit", test::MakeTrueColourBmp(3, 1, 32, {0xFF123456, 0x00ABCDEF, 0x00000001}),
         {Rgb(0x12, 0x34, 0x56), Rgb(0xAB, 0xCD, 0xEF), Rgb(0, 0, 1)}},
    };
    for (const Case& c : cases) {
        Bitmap bmp = Decode(c.file);
        ASSERT_EQ(bmp.Width(), 3) << c.name;
        for (int x = 0; x < 3; ++x) EXPECT_EQ(bmp.GetPixel(x, 0), c.expected[x]) << c.name << " pixel " << x;
    }
}

// Every format's valid file, cut short anywhere, is refused with error 481.
TEST(PictureTest, TruncatedPicturesAreRefused) {
    struct Case {
        const char* name;
        Bytes file;
        std::size_t spare;  // trailing bytes a decoder never needs
    } cases[] = {
        {"bmp", EncodeBmp(Sample()), 0},
        {"png", EncodePng(Sample()), 0},
        {"jpeg", JpegOf(Smooth()), 0},
        {"gif", test::MakeGif(4, 4, {0xFF0000, 0x0000FF}, std::vector<int>(16, 1)), 1},  // the trailer
        {"rle", test::MakePaletteBmp(4, 3, 8, {0, 0xFFFFFF}, std::vector<int>(12, 1), true), 2},  // end mark
    };
    for (const Case& c : cases) {
        // Cuts that lose only spare bytes are not tried: with a spare of 1 the longest cut is two
        // bytes short of the file. Adding to n instead of subtracting from the size keeps the
        // unsigned arithmetic from wrapping.
        for (std::size_t n = 0; n + c.spare < c.file.size(); ++n) {
            Bytes cut(c.file.begin(), c.file.begin() + n);
            ASSERT_EQ(ErrorOf(cut), vberr::kInvalidPicture) << c.name << " cut at " << n;
        }
        // The whole file must decode; otherwise the refusals above could come from a file that was
        // invalid from the start.
        EXPECT_EQ(ErrorOf(c.file), 0) << c.name;
    }
}

// Any single damaged byte either is refused or gives a picture of a sane size; never a crash.
// (A damaged size field of a BMP may legitimately ask for a huge picture, which takes long
// to allocate: those bytes are left to DamagedHeadersAreRefused and the fuzzer.)
TEST(PictureTest, FlippedBytesNeverCrash) {
    struct Case {
        Bytes file;
        bool bmp;
    } cases[] = {
        {EncodeBmp(Sample()), true},
        {EncodePng(Sample()), false},
        {JpegOf(Smooth()), false},
        {test::MakeGif(4, 4, {0xFF0000, 0x0000FF}, std::vector<int>(16, 1)), false},
        {test::MakePaletteBmp(4, 3, 8, {0, 0xFFFFFF}, std::vector<int>(12, 1), true), true},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.file.size(); ++i) {
            if (c.bmp && i >= 18 && i < 26) continue;  // width and height
            // The masks flip the lowest bit, the highest bit and all eight; none is zero, so the
            // byte always changes.
            for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
                Bytes damaged = c.file;
                damaged[i] ^= mask;
                try {
                    Bitmap bmp = Decode(damaged);
                    // The product is taken in 64 bits because two large int sides could overflow
                    // before the comparison.
                    EXPECT_LE(static_cast<long long>(bmp.Width()) * bmp.Height(), 8192LL * 8192);
                } catch (const VbError& e) {
                    // A VbError with another number fails here; an exception of another type
                    // leaves the test body, which googletest also reports as a failure.
                    ASSERT_EQ(e.number, vberr::kInvalidPicture) << "byte " << i;
                }
            }
        }
    }
}

TEST(PictureTest, DamagedHeadersAreRefused) {
    Bytes png = EncodePng(Sample());
    Bytes bad_crc = png;
    bad_crc[20] ^= 0x01;  // inside IHDR: its checksum no longer matches
    Bytes huge_bmp = EncodeBmp(Sample());
    // The width is stored low byte first, so these three bytes make 0x00FFFFFF while the file
    // still holds pixels for a width of 5.
    huge_bmp[18] = 0xFF;
    huge_bmp[19] = 0xFF;
    huge_bmp[20] = 0xFF;  // width 16 million
    Bytes bad_depth = EncodeBmp(Sample());
    bad_depth[28] = 7;
    // Besides the damaged files there are an empty input, plain text, and a GIF that announces
    // 65535 x 65535 pixels and ends straight after its header.
    const Bytes cases[] = {bad_crc, huge_bmp, bad_depth, Bytes{}, Bytes{'h', 'e', 'l', 'l', 'o'},
                           Bytes{'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0xF7}};
    for (const Bytes& b : cases) EXPECT_EQ(ErrorOf(b), vberr::kInvalidPicture);
}

TEST(PictureTest, FilesAreSavedAndLoaded) {
    vek::test::TempDir dir;
    SaveBmp(Sample(), (dir / "a.bmp").string());
    SavePng(Sample(), (dir / "a.png").string());
    SaveJpeg(Smooth(), (dir / "a.jpg").string());
    EXPECT_TRUE(SamePixels(LoadPicture((dir / "a.bmp").string()), Sample()));
    EXPECT_TRUE(SamePixels(LoadPicture((dir / "a.png").string()), Sample()));
    EXPECT_TRUE(SamePixels(LoadPicture((dir / "a.jpg").string()), Smooth(), 8));
    EXPECT_EQ(vek::test::ErrorOf([&] { LoadPicture((dir / "missing.bmp").string()); }), vberr::kFileNotFound);
    // The parent folders do not exist, and saving must report that as an error instead of creating
    // them.
    EXPECT_THROW(SavePng(Sample(), (dir / "no" / "such" / "dir.png").string()), VbError);
}

// A picture file is read in as few calls as the system allows, whatever its size (a slow
// drive answers each call late); one that cannot be read is reported as the layer's error.
struct FileDaLeggere {
    const char* nome;
    int lato;  // the picture's side, in pixels
};
// googletest finds this by argument-dependent lookup when it prints the parameter; without it the
// struct would appear as raw bytes, pointer included.
void PrintTo(const FileDaLeggere& f, std::ostream* os) { *os << f.nome; }

class LetturaImmagineTest : public ::testing::TestWithParam<FileDaLeggere> {};

TEST_P(LetturaImmagineTest, APictureFileIsReadInAtMostTwoCalls) {
    vek::test::TempDir dir;
    Bitmap grande(GetParam().lato, GetParam().lato);
    // At side 1200 the sum reaches 135,064,952, which fits an int but needs more than 24 bits;
    // SamePixels looks only at the three colour channels, so the excess in the top byte plays no
    // part.
    for (int y = 0; y < grande.Height(); ++y) {
        for (int x = 0; x < grande.Width(); ++x) grande.Row(y)[x] = static_cast<std::uint32_t>(x * 7919 + y * 104729);
    }
    SaveBmp(grande, (dir / "a.bmp").string());
    // Created after SaveBmp, so only the load is counted.
    vek::test::ReadCalls calls({dir.Path()});
    EXPECT_TRUE(SamePixels(LoadPicture((dir / "a.bmp").string()), grande));
    // Without a lower bound a counter that saw nothing would satisfy the limit below.
    EXPECT_GE(calls.Total(), 1) << "the read was seen";
    EXPECT_LE(calls.Total(), 2) << std::filesystem::file_size(dir / "a.bmp") << " bytes";
}

// At three bytes a pixel the sides give 192, 1,080,000 and 4,320,000 bytes of pixels, so reading
// in small blocks would exceed two calls on the larger ones. The last argument names the tests,
// and googletest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Dimensioni, LetturaImmagineTest,
                         ::testing::Values(FileDaLeggere{"piccola", 8}, FileDaLeggere{"un_mega", 600},
                                           FileDaLeggere{"quattro_mega", 1200}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(PictureTest, AFolderInPlaceOfAPictureIsAReadError) {
    vek::test::TempDir dir;
    std::filesystem::create_directory(dir / "a.bmp");
    // The name exists, so the answer differs from the kFileNotFound of a missing file.
    EXPECT_EQ(vek::test::ErrorOf([&] { LoadPicture((dir / "a.bmp").string()); }), vberr::kDeviceIoError);
}

TEST(PictureTest, APictureIsReadWholeWhateverSizeTheDriveTells) {
    vek::test::TempDir dir;
    Bitmap disegno(600, 600);
    for (int y = 0; y < disegno.Height(); ++y) {
        for (int x = 0; x < disegno.Width(); ++x) disegno.Row(y)[x] = static_cast<std::uint32_t>(x * 7919 + y * 104729);
    }
    SaveBmp(disegno, (dir / "a.bmp").string());
    vek::test::ReadCalls calls({dir.Path()});
    // The predicate accepts every path, and the size given is 2^40 bytes, against about a million
    // bytes of pixels. The picture must still come back whole. The 64-bit 1 is needed because
    // shifting a 32-bit int by 40 is undefined.
    calls.TellSizeWhere([](const std::string&) { return true; }, std::int64_t{1} << 40);
    EXPECT_TRUE(SamePixels(LoadPicture((dir / "a.bmp").string()), disegno));
    EXPECT_LE(calls.Total(), 2);
}

TEST(PictureTest, AFifoInPlaceOfAPictureIsAReadErrorToldAtOnce) {
    vek::test::TempDir dir;
    vek::test::FifoSenzaScrittore fifo(dir / "fifo.bmp");
    int errore = 0;
    // Opening a FIFO for reading normally blocks until a writer opens it, so the load runs through
    // Ritorna, whose result tells whether it came back. `errore` starts at 0, so a load that
    // raised nothing fails the last check.
    EXPECT_TRUE(fifo.Ritorna([&] { errore = vek::test::ErrorOf([&] { LoadPicture(fifo.Percorso().string()); }); }))
        << "the load waited for a writer";
    EXPECT_EQ(errore, vberr::kDeviceIoError);
}

}  // namespace
}  // namespace vek::gfx

namespace vek::gfx {
namespace {

// Writes the fuzz corpus (tiny valid files of each format) when VEK_WRITE_FUZZ_CORPUS
// names a folder; otherwise checks that the corpus in the source tree still decodes.
TEST(PictureCorpus, SeedsDecode) {
    const std::vector<std::uint32_t> palette{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    std::vector<int> indices;
    for (int i = 0; i < 6 * 5; ++i) indices.push_back((i * 5 + i / 6) % 4);
    const std::pair<const char*, Bytes> seeds[] = {
        {"sample.bmp", EncodeBmp(Sample())},
        {"sample.png", EncodePng(Sample())},
        {"smooth.jpg", JpegOf(Smooth())},
        {"plain.gif", test::MakeGif(6, 5, palette, indices)},
        {"interlaced.gif", test::MakeGif(6, 5, palette, indices, true)},
        {"palette4.bmp", test::MakePaletteBmp(6, 5, 4, palette, indices)},
        {"rle8.bmp", test::MakePaletteBmp(6, 5, 8, palette, indices, true)},
        {"mono.bmp", test::MakePaletteBmp(6, 5, 1, palette, std::vector<int>(30, 1), false, true)},
    };
    const char* out = std::getenv("VEK_WRITE_FUZZ_CORPUS");
    // The seeds are decoded from memory in both modes; setting the variable only adds the writing.
    for (const auto& [name, bytes] : seeds) {
        if (out) {
            std::ofstream(std::filesystem::path(out) / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        EXPECT_EQ(ErrorOf(bytes), 0) << name;
    }
    // This part also runs when seeds are being written, and reads the source tree's folder, not
    // the one named by the variable. A missing folder makes the iterator throw, which fails the
    // test.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VEK_SOURCE_DIR) + "/fuzz/gfx/corpus")) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // rfind with position 0 can match only at the start of the name, so this is a prefix test.
        if (entry.path().filename().string().rfind("crash-", 0) == 0) {
            int error = ErrorOf(bytes);  // inputs that once crashed: any answer but a crash
            EXPECT_TRUE(error == 0 || error == vberr::kInvalidPicture) << entry.path();
        } else {
            EXPECT_EQ(ErrorOf(bytes), 0) << entry.path();
        }
    }
}

}  // namespace
}  // namespace vek::gfx
