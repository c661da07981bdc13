// The palettes of an 8-bit AVI file over its frames. Found between the chunks the index
// lists: the changes our writer puts as real writers do, listed in the index or not,
// said by the stream's header or not, inside 'rec ' lists padded with junk, after a chunk
// of an odd size left unpadded; only the stretches before the frame asked for are read, a
// change that cannot be read ends what is known, and a hostile file whose palette changes
// before every frame keeps a bounded number of palettes. Without an index: the movie
// list walked chunk after chunk, no further than a step past the frame asked for, and
// the frames past the end of a file cut short in the last palette found.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/player/video/detail/AviPalettes.h"
#include "player/video/RealeMedia.h"
#include "player/video/RiffWriter.h"

namespace vek::player::test {
namespace {

using namespace std::chrono_literals;
using detail::AviPalettes;
using detail::kMostPalettes;
using detail::ListedChunk;
using detail::Palette;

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

std::uint32_t Le32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s.at(at + i));
    return v;
}

// What a reader of the file's index keeps of it, as FFmpeg's does: every chunk of a
// stream but the palette changes, by its place in the file (the index counts from the
// movie list's type); the pictures of stream 0 numbered in turn.
struct Index {
    std::vector<ListedChunk> listed;
    std::int64_t movie_from = 0;
};
Index IndexOf(const std::string& avi) {
    Index index;
    const std::size_t movi = avi.find("movi");
    const std::size_t idx1 = avi.rfind("idx1");
    if (movi == std::string::npos || idx1 == std::string::npos) throw std::invalid_argument("IndexOf");
    index.movie_from = static_cast<std::int64_t>(movi) + 4;
    std::int64_t frame = 0;
    for (std::size_t at = idx1 + 8; at + 16 <= idx1 + 8 + Le32(avi, idx1 + 4); at += 16) {
        const std::string code = avi.substr(at, 4);
        if (code[0] < '0' || code[0] > '9' || code.substr(2) == "pc") continue;
        const std::int64_t from = static_cast<std::int64_t>(movi) + Le32(avi, at + 8);
        const std::int64_t size = Le32(avi, at + 12);
        const bool picture = code == "00db" || code == "00dc";
        index.listed.push_back({from, size, picture ? frame++ : -1});
    }
    return index;
}

// A file written to a folder of its own, read through a reader that counts its seeks.
struct Written {
    vek::test::TempDir dir;
    std::unique_ptr<StallingReader> reader;
    explicit Written(const std::string& bytes) {
        const std::string path = (dir / "tavolozza.avi").string();
        vek::test::WriteText(path, bytes);
        reader = std::make_unique<StallingReader>(detail::OpenFileReader(path), 0, nullptr);
    }
};

// The palettes of stream 0 of a file whose movie list's first chunk is at `movie_from`.
AviPalettes PalettesOf(const Rgb& first, std::int64_t movie_from = 0) {
    const std::vector<std::uint8_t> header = HeaderPalette(first);
    std::optional<AviPalettes> palettes = AviPalettes::Of(header, 8, 0, movie_from);
    if (!palettes) throw std::logic_error("no palette");
    return std::move(*palettes);
}

// Without an index: where the movie list's first chunk starts.
std::int64_t MovieFrom(const std::string& avi) { return static_cast<std::int64_t>(avi.find("movi")) + 4; }

// The palettes of stream 0 of `bytes`, found through its index as far as `frame`.
struct Found {
    AviPalettes palettes;
    int seeks = 0;
};
Found FindUpTo(const std::string& bytes, const Rgb& first, std::int64_t frame) {
    Written file(bytes);
    Index index = IndexOf(bytes);
    Found found{PalettesOf(first)};
    found.palettes.UseIndex(std::move(index.listed), index.movie_from);
    found.palettes.FindUpTo(frame, *file.reader, {});
    found.seeks = file.reader->seeks;
    return found;
}

// The colour of index 1 at `frame`, or 0 when it is not known.
std::uint32_t ColourAt(const AviPalettes& p, std::int64_t frame) {
    const Palette* palette = p.At(frame);
    return palette ? (*palette)[1] : 0;
}

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

TEST(AviPalettesTest, TheChangesAreFoundBetweenTheListedChunksWhateverTheIndexAndTheHeaderSay) {
    constexpr int kFrames = 3000;
    const std::string listed = PaletteChangingAvi(8, 2, kFrames, {kRed, kGreen, kBlue}, {1000, 2500});
    const struct {
        const char* name;
        std::string bytes;
    } kCases[] = {
        {"listed", listed},
        {"not listed", PaletteChangingAvi(8, 2, kFrames, {kRed, kGreen, kBlue}, {1000, 2500}, ChangesListed::No)},
        {"neither listed nor said", WithoutChangesFlag(WithoutListedChanges(listed))},
        {"in padded records",
         PaletteChangingAvi(8, 2, kFrames, {kRed, kGreen, kBlue}, {1000, 2500}, ChangesListed::No,
                            Grouping::RecordsPadded)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Found found = FindUpTo(c.bytes, kRed, kFrames - 1);
        const AviPalettes& p = found.palettes;
        EXPECT_EQ(p.Known(), kFrames);
        EXPECT_FALSE(p.Finding());
        ASSERT_EQ(p.Timeline().palettes.size(), 3u);
        const struct {
            std::int64_t frame;
            Rgb colour;
        } kAt[] = {{0, kRed}, {999, kRed}, {1000, kGreen}, {2499, kGreen}, {2500, kBlue}, {kFrames - 1, kBlue}};
        for (const auto& at : kAt) EXPECT_EQ(ColourAt(p, at.frame), Argb(at.colour)) << "frame " << at.frame;
        // A change of one entry keeps the others: index 0 stays black.
        EXPECT_EQ(p.Timeline().palettes.back().colours[0], 0xFF000000u);
        // Each change's header, not one a frame; but the padded records leave junk
        // between every two frames, which has to be looked at.
        if (std::string(c.name) != "in padded records") {
            EXPECT_LE(found.seeks, 4);
        }
    }
}

TEST(AviPalettesTest, OnlyTheStretchesBeforeTheFrameAskedForAreRead) {
    constexpr int kFrames = 3000;
    const std::string bytes =
        PaletteChangingAvi(8, 2, kFrames, {kRed, kGreen, kBlue}, {1000, 2500}, ChangesListed::No);
    const struct {
        std::int64_t frame;
        int seeks;            // at most
        std::int64_t known;   // as far as the next change
        Rgb colour;
    } kCases[] = {
        {10, 0, 1000, kRed},
        {999, 0, 1000, kRed},
        {1000, 1, 2500, kGreen},
        {2000, 1, 2500, kGreen},
        {2500, 2, kFrames, kBlue},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.frame);
        const Found found = FindUpTo(bytes, kRed, c.frame);
        EXPECT_EQ(found.palettes.Known(), c.known);
        EXPECT_LE(found.seeks, c.seeks);
        EXPECT_EQ(ColourAt(found.palettes, c.frame), Argb(c.colour));
        EXPECT_EQ(found.palettes.At(c.known), nullptr);
    }
}

TEST(AviPalettesTest, AChangeThatCannotBeReadEndsWhatIsKnownBeforeIt) {
    const std::string whole = PaletteChangingAvi(8, 2, 3000, {kRed, kGreen, kBlue}, {1000, 2500});
    // The file ends within the second change, as a copy cut short does; its index, read
    // before the cut, still lists what came after.
    const std::size_t second = whole.find("00pc", whole.find("00pc") + 4);
    ASSERT_NE(second, std::string::npos);
    Written file(whole.substr(0, second + 10));
    Index index = IndexOf(whole);
    AviPalettes p = PalettesOf(kRed);
    p.UseIndex(std::move(index.listed), index.movie_from);
    p.FindUpTo(2999, *file.reader, {});
    EXPECT_FALSE(p.Finding());
    EXPECT_EQ(p.Known(), 2500);
    EXPECT_EQ(ColourAt(p, 999), Argb(kRed));
    EXPECT_EQ(ColourAt(p, 2499), Argb(kGreen));
    EXPECT_EQ(p.At(2500), nullptr);
}

TEST(AviPalettesTest, AChangeAfterAChunkOfAnOddSizeLeftUnpaddedIsFound) {
    // Pictures of 3 bytes, which some writers leave without their pad byte; a change of
    // index 1 to green before the second.
    const std::string picture = Chunk("00db", "\1\1\1").substr(0, 11);
    std::string change = {'\1', '\1', '\0', '\0', '\0', '\xFF', '\0', '\0'};
    std::string movi = "movi" + picture + Chunk("00pc", change) + picture + picture;
    std::string idx1;
    for (const std::size_t offset : {std::size_t{4}, std::size_t{15 + 16}, std::size_t{15 + 16 + 11}}) {
        idx1 += "00db";
        Put32(idx1, 0x10);
        Put32(idx1, static_cast<std::uint32_t>(offset));  // from the movie list's type
        Put32(idx1, 3);
    }
    const std::string bytes = Chunk("RIFF", "AVI " + Chunk("LIST", movi) + Chunk("idx1", idx1));
    const Found found = FindUpTo(bytes, kRed, 2);
    EXPECT_EQ(found.palettes.Known(), 3);
    EXPECT_EQ(ColourAt(found.palettes, 0), Argb(kRed));
    EXPECT_EQ(ColourAt(found.palettes, 1), Argb(kGreen));
    EXPECT_EQ(ColourAt(found.palettes, 2), Argb(kGreen));
}

TEST(AviPalettesTest, AFileWhosePaletteNeverChangesKeepsTheHeadersPaletteWithoutAnyRead) {
    const Found found = FindUpTo(PaletteChangingAvi(8, 2, 3000, {kRed}, {}), kRed, 2999);
    EXPECT_EQ(found.palettes.Known(), 3000);
    EXPECT_FALSE(found.palettes.Finding());
    ASSERT_EQ(found.palettes.Timeline().palettes.size(), 1u);
    EXPECT_EQ(ColourAt(found.palettes, 2999), Argb(kRed));
    EXPECT_EQ(found.seeks, 0);
}

// A change before each of 5,000 frames of 4 x 1 pixels: about 300 KB, which would
// otherwise hold 5 MB of palettes (and a file of 15 MB, some 500 MB).
TEST(AviPalettesTest, AHostileFileWhosePaletteChangesBeforeEveryFrameKeepsABoundedNumberOfPalettes) {
    constexpr int kFrames = 5000;
    std::vector<Rgb> colours;
    std::vector<int> changes;
    colours.push_back(kRed);
    for (int f = 0; f < kFrames; ++f) {
        colours.push_back({static_cast<std::uint8_t>(f), static_cast<std::uint8_t>(f >> 8), 7});
        changes.push_back(f);
    }
    const auto expect_bounded = [&](const AviPalettes& p) {
        EXPECT_EQ(p.Timeline().palettes.size(), kMostPalettes);
        // The frames up to the last palette kept are known, and right; the later ones not.
        EXPECT_EQ(p.Known(), static_cast<std::int64_t>(kMostPalettes));
        for (const std::int64_t f : {std::int64_t{0}, std::int64_t{1234}, p.Known() - 1}) {
            EXPECT_EQ(ColourAt(p, f), Argb(colours[static_cast<std::size_t>(f) + 1])) << "frame " << f;
        }
    };
    for (const ChangesListed listed : {ChangesListed::Yes, ChangesListed::No}) {
        SCOPED_TRACE(listed == ChangesListed::Yes ? "listed" : "not listed");
        const Found found = FindUpTo(PaletteChangingAvi(4, 1, kFrames, colours, changes, listed), kRed, kFrames - 1);
        expect_bounded(found.palettes);
        EXPECT_FALSE(found.palettes.Finding());
    }
    {
        SCOPED_TRACE("without an index");
        const std::string bytes = WithoutIndex(PaletteChangingAvi(4, 1, kFrames, colours, changes));
        Written file(bytes);
        AviPalettes p = PalettesOf(kRed, MovieFrom(bytes));
        p.FindUpTo(kFrames - 1, *file.reader, {});
        expect_bounded(p);
        EXPECT_FALSE(p.Finding());
    }
}

TEST(AviPalettesTest, WithoutAnIndexTheMovieListIsWalkedNoFurtherThanAStepPastTheFrameAskedFor) {
    constexpr int kFrames = 3000;
    const struct {
        const char* name;
        std::string bytes;
        int chunks_a_frame;  // at least
    } kCases[] = {
        {"plain", WithoutIndex(PaletteChangingAvi(8, 2, kFrames, {kRed, kGreen, kBlue}, {1000, 2500})), 1},
        {"in padded records",
         WithoutIndex(PaletteChangingAvi(8, 2, kFrames, {kRed, kGreen, kBlue}, {1000, 2500}, ChangesListed::Yes,
                                         Grouping::RecordsPadded)),
         3},
    };
    for (const auto& c : kCases) {
        Written file(c.bytes);
        AviPalettes p = PalettesOf(kRed, MovieFrom(c.bytes));
        EXPECT_EQ(p.Known(), 0);
        const struct {
            std::int64_t frame;
            Rgb colour;
        } kAt[] = {{0, kRed}, {999, kRed}, {1000, kGreen}, {1001, kGreen}, {2499, kGreen}, {2500, kBlue}, {kFrames - 1, kBlue}};
        for (const auto& at : kAt) {
            SCOPED_TRACE(std::string(c.name) + ", frame " + std::to_string(at.frame));
            p.FindUpTo(at.frame, *file.reader, {});
            EXPECT_GT(p.Known(), at.frame);
            if (at.frame < kFrames - 1) {
                EXPECT_LE(p.Known(), at.frame + 1 + detail::kChunksAStep / c.chunks_a_frame);
            }
            EXPECT_EQ(ColourAt(p, at.frame), Argb(at.colour));
        }
        EXPECT_EQ(p.Known(), kFrames);
        EXPECT_FALSE(p.Finding());
    }
}

TEST(AviPalettesTest, WithoutAnIndexTheFramesPastTheEndOfAFileCutShortKeepTheLastPaletteFound) {
    const std::string whole = WithoutIndex(PaletteChangingAvi(8, 2, 3000, {kRed, kGreen, kBlue}, {1000, 2500}));
    // Cut within a picture some 500 frames after the first change.
    const std::size_t cut = whole.find("00db", whole.find("00pc") + 500 * 24) + 10;
    Written file(whole.substr(0, cut));
    AviPalettes p = PalettesOf(kRed, MovieFrom(whole));
    p.FindUpTo(2999, *file.reader, {});
    EXPECT_FALSE(p.Finding());
    EXPECT_GT(p.Known(), 1000);
    EXPECT_LT(p.Known(), 2500);
    EXPECT_EQ(ColourAt(p, 999), Argb(kRed));
    EXPECT_EQ(ColourAt(p, 1000), Argb(kGreen));
    const detail::PaletteTimeline& timeline = p.Timeline();
    EXPECT_EQ(timeline.palettes[detail::PaletteIndexAt(timeline, 2999)].colours[1], Argb(kGreen));
}

}  // namespace
}  // namespace vek::player::test
