// The palettes of an 8-bit AVI file over its frames. Found between the chunks the index
// lists: the changes our writer puts as real writers do, listed in the index or not,
// said by the stream's header or not, inside 'rec ' lists padded with junk, after a chunk
// of an odd size left unpadded; only the stretches before the frame asked for are read, a
// change that cannot be read ends what is known, and a hostile file whose palette changes
// before every frame keeps a bounded number of palettes. Recorded from the reading: every
// frame read straight from the start, nothing that a seek back reads again until the
// reading gets past where it had got to, and nothing more after a jump forward over what
// it never read.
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

AviPalettes PalettesOf(const Rgb& first) {
    const std::vector<std::uint8_t> header = HeaderPalette(first);
    std::optional<AviPalettes> palettes = AviPalettes::Of(header, 8, 0);
    if (!palettes) throw std::logic_error("no palette");
    return std::move(*palettes);
}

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
        SCOPED_TRACE("recorded");
        AviPalettes p = PalettesOf(kRed);
        for (int f = 0; f < kFrames; ++f) {
            Palette given{};
            given[1] = Argb(colours[static_cast<std::size_t>(f) + 1]);
            p.Read(f, 100 * f, given.data());
        }
        expect_bounded(p);
        EXPECT_FALSE(p.Records());
    }
}

// The reading's packets: frame number, the place of its chunk, and the colour of index 1
// it carries (none: no palette with it).
struct Packet {
    std::int64_t frame;
    std::int64_t at;
    std::optional<Rgb> colour;
};
void Give(AviPalettes& p, const std::vector<Packet>& packets) {
    for (const Packet& packet : packets) {
        Palette given{};
        if (packet.colour) given[1] = Argb(*packet.colour);
        p.Read(packet.frame, packet.at, packet.colour ? given.data() : nullptr);
        p.ReachedTo(packet.at + 100);
    }
}

TEST(AviPalettesTest, TheReadingIsRecordedWhereItCanBeTrusted) {
    // Frames of 100 bytes from byte 1000; green from frame 3, blue from frame 6.
    const auto at = [](std::int64_t frame) { return 1000 + 100 * frame; };
    const std::vector<Packet> kStraight = {{0, at(0), kRed}, {1, at(1), {}},     {2, at(2), {}},
                                           {3, at(3), kGreen}, {4, at(4), {}}, {5, at(5), {}}};
    {
        SCOPED_TRACE("straight from the start");
        AviPalettes p = PalettesOf(kBlue);
        Give(p, kStraight);
        EXPECT_EQ(p.Known(), 6);
        EXPECT_TRUE(p.Records());
        const Rgb kColours[] = {kRed, kRed, kRed, kGreen, kGreen, kGreen};
        for (int f = 0; f < 6; ++f) EXPECT_EQ(ColourAt(p, f), Argb(kColours[f])) << "frame " << f;
    }
    {
        SCOPED_TRACE("a seek back");
        AviPalettes p = PalettesOf(kBlue);
        Give(p, kStraight);
        // The reading had got as far as frame 8, the packets after frame 5 kept back.
        p.ReachedTo(at(9));
        p.Sought(at(1), false);
        // Read again, the packets carry a palette made on the one in force where the
        // reading had got to, not the one of their own frame: none of it is taken, nor
        // any of the frames it had read and not given.
        Give(p, {{1, at(1), kBlue}, {2, at(2), {}}, {3, at(3), kBlue}, {4, at(4), {}}, {5, at(5), {}},
                 {6, at(6), kRed}, {7, at(7), {}}, {8, at(8), {}}});
        EXPECT_EQ(p.Known(), 6);
        EXPECT_EQ(ColourAt(p, 1), Argb(kRed));
        EXPECT_EQ(ColourAt(p, 4), Argb(kGreen));
        // Past where it had got to, the reading is trusted again.
        Give(p, {{9, at(9), kBlue}, {10, at(10), {}}});
        EXPECT_EQ(p.Known(), 11);
        EXPECT_EQ(ColourAt(p, 8), Argb(kGreen));
        EXPECT_EQ(ColourAt(p, 10), Argb(kBlue));
    }
    const struct {
        const char* name;
        std::int64_t to;
        bool read_unseen;
    } kUntrusted[] = {
        {"a jump over bytes never read", at(9), false},
        {"a seek that read packets of its own", at(2), true},
    };
    for (const auto& c : kUntrusted) {
        SCOPED_TRACE(c.name);
        AviPalettes p = PalettesOf(kBlue);
        Give(p, kStraight);
        p.Sought(c.to, c.read_unseen);
        EXPECT_FALSE(p.Records());
        Give(p, {{9, at(9), kBlue}, {10, at(10), {}}});
        EXPECT_EQ(p.Known(), 6);
        EXPECT_EQ(p.At(9), nullptr);
    }
}

}  // namespace
}  // namespace vek::player::test
