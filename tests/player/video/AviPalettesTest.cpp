// The palettes of an 8-bit AVI file over its frames, read through the file's index: the
// changes that our writer puts as real writers do, listed in the index or only in the
// stream's header, an index that points to a change where none lies, and a hostile file
// whose palette changes before every frame, of which only a bounded number of palettes
// is kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/player/video/detail/AviPalettes.h"
#include "player/video/RealeMedia.h"

namespace vek::player::test {
namespace {

using namespace std::chrono_literals;
using detail::kMostPalettes;
using detail::PaletteIndexAt;
using detail::PaletteTimeline;

// The header's palette as the codec data ends with it (blue, green, red, unused each):
// index 1 is `colour`, the rest black.
std::vector<std::uint8_t> HeaderPalette(const Rgb& colour) {
    std::vector<std::uint8_t> bytes(256 * 4, 0);
    bytes[4] = colour[2];
    bytes[5] = colour[1];
    bytes[6] = colour[0];
    return bytes;
}

std::uint32_t Argb(const Rgb& c) {
    return 0xFF000000u | std::uint32_t{c[0]} << 16 | std::uint32_t{c[1]} << 8 | c[2];
}

struct Read {
    PaletteTimeline timeline;
    int seeks = 0;
};

// Writes `bytes` and reads the palettes of its stream 0, counting the reader's seeks.
Read ReadPalettesOf(const std::string& bytes, const Rgb& first) {
    vek::test::TempDir dir;
    const std::string path = (dir / "tavolozza.avi").string();
    vek::test::WriteText(path, bytes);
    StallingReader reader(detail::OpenFileReader(path), 0, 0ms);
    const std::vector<std::uint8_t> header = HeaderPalette(first);
    Read read;
    read.timeline = detail::ReadAviPalettes(reader, 0, header, 8);
    read.seeks = reader.seeks;
    return read;
}

// The colour of index 1 at `frame`.
std::uint32_t ColourAt(const PaletteTimeline& t, std::int64_t frame) {
    return t.palettes.at(PaletteIndexAt(t, frame)).colours[1];
}

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

TEST(AviPalettesTest, TheChangesAreFoundThroughTheIndexOrByWalkingWhenOnlyTheHeaderSaysSo) {
    constexpr int kFrames = 3000;
    const struct {
        const char* name;
        ChangesListed listed;
        int most_seeks;
    } kCases[] = {
        // The layout's few chunks, the index, and each change: not one seek a frame.
        {"listed", ChangesListed::Yes, 12},
        {"not listed", ChangesListed::No, 2 * kFrames + 16},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Read read =
            ReadPalettesOf(PaletteChangingAvi(8, 2, kFrames, {kRed, kGreen, kBlue}, {1000, 2500}, c.listed), kRed);
        const PaletteTimeline& t = read.timeline;
        EXPECT_EQ(t.frames, kFrames);
        ASSERT_EQ(t.palettes.size(), 3u);
        const struct {
            std::int64_t frame;
            Rgb colour;
        } kAt[] = {{0, kRed}, {999, kRed}, {1000, kGreen}, {2499, kGreen}, {2500, kBlue}, {kFrames - 1, kBlue}};
        for (const auto& at : kAt) EXPECT_EQ(ColourAt(t, at.frame), Argb(at.colour)) << "frame " << at.frame;
        // A change of one entry keeps the others: index 0 stays black.
        EXPECT_EQ(t.palettes.back().colours[0], 0xFF000000u);
        EXPECT_LE(read.seeks, c.most_seeks);
        if (c.listed == ChangesListed::No) {
            EXPECT_GT(read.seeks, kFrames);  // walked, as the header asks
        }
    }
}

TEST(AviPalettesTest, AChangeTheIndexPutsWhereNoneLiesEndsWhatIsKnownBeforeIt) {
    std::string bytes = PaletteChangingAvi(8, 2, 3000, {kRed, kGreen, kBlue}, {1000, 2500});
    // The index's second change points 16 bytes into the picture after it.
    const std::size_t index = bytes.rfind("idx1");
    ASSERT_NE(index, std::string::npos);
    const std::size_t entry = bytes.find("00pc", bytes.find("00pc", index) + 4);
    ASSERT_NE(entry, std::string::npos);
    bytes[entry + 8] = static_cast<char>(bytes[entry + 8] + 16);
    const PaletteTimeline t = ReadPalettesOf(bytes, kRed).timeline;
    EXPECT_EQ(t.frames, 2500);
    EXPECT_EQ(ColourAt(t, 999), Argb(kRed));
    EXPECT_EQ(ColourAt(t, 2499), Argb(kGreen));
}

TEST(AviPalettesTest, AFileWhosePaletteNeverChangesKeepsTheHeadersPaletteAndIsNotWalked) {
    const Read read = ReadPalettesOf(PaletteChangingAvi(8, 2, 3000, {kRed}, {}), kRed);
    ASSERT_EQ(read.timeline.palettes.size(), 1u);
    EXPECT_EQ(read.timeline.palettes[0].colours[1], Argb(kRed));
    EXPECT_LE(read.seeks, 8);
}

TEST(AviPalettesTest, AHostileFileWhosePaletteChangesBeforeEveryFrameKeepsABoundedNumberOfPalettes) {
    // A change before each of 5,000 frames of 4 x 1 pixels: about 300 KB, which would
    // otherwise hold 5 MB of palettes (and a file of 15 MB, some 500 MB).
    constexpr int kFrames = 5000;
    std::vector<Rgb> colours;
    std::vector<int> changes;
    colours.push_back(kRed);
    for (int f = 0; f < kFrames; ++f) {
        colours.push_back({static_cast<std::uint8_t>(f), static_cast<std::uint8_t>(f >> 8), 7});
        changes.push_back(f);
    }
    for (const ChangesListed listed : {ChangesListed::Yes, ChangesListed::No}) {
        SCOPED_TRACE(listed == ChangesListed::Yes ? "listed" : "walked");
        const Read read = ReadPalettesOf(PaletteChangingAvi(4, 1, kFrames, colours, changes, listed), kRed);
        const PaletteTimeline& t = read.timeline;
        EXPECT_EQ(t.palettes.size(), kMostPalettes);
        // The frames up to the last palette kept are known, and right; the later ones not.
        ASSERT_LT(t.frames, kFrames);
        EXPECT_EQ(t.frames, static_cast<std::int64_t>(kMostPalettes));
        for (const std::int64_t f : {std::int64_t{0}, std::int64_t{1234}, t.frames - 1}) {
            EXPECT_EQ(ColourAt(t, f), Argb(colours[static_cast<std::size_t>(f) + 1])) << "frame " << f;
        }
    }
}

}  // namespace
}  // namespace vek::player::test
