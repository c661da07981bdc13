// Cinepak frames as damage leaves them, beside the whole frames they were: a frame is
// whole by its bytes exactly when the decoder paints the same picture from it whatever
// it held before (an earlier picture, and codebooks loaded by the frames before). Damage
// that leaves a block naming a codebook entry this frame did not load, or a first strip
// stating more bytes than the frame holds (which the decoder refuses, leaving the picture
// before), makes it a frame drawn over the one before. So does a frame carrying bytes
// after its header (as some writers put there) that the decoder does not pass over, or
// lacking those it does: the decoder decides which from the first frame it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/player/video/detail/AvVideoFile.h"
#include "platform/player/video/detail/WholePictures.h"
#include "player/video/CinepakFrames.h"
#include "player/video/CodecAvi.h"

namespace vek::player::test {
namespace {

constexpr int kWidth = 64, kHeight = 48;
constexpr int kBlocksAcross = kWidth / 4;

// A strip's blocks, every third from four V4 entries, the others from one V1 entry, each
// taking the next of the entries given in turn.
std::vector<CinepakBlock> Blocks(int rows, const std::vector<int>& v1, const std::vector<int>& v4) {
    std::vector<CinepakBlock> blocks;
    std::size_t next_v1 = 0, next_v4 = 0;
    const auto entry = [](const std::vector<int>& from, std::size_t& next) {
        return static_cast<std::uint8_t>(from[next++ % from.size()]);
    };
    for (int b = 0; b < kBlocksAcross * (rows / 4); ++b) {
        if (b % 3 == 0) {
            blocks.push_back({CinepakBlock::V4, {entry(v4, next_v4), entry(v4, next_v4), entry(v4, next_v4), entry(v4, next_v4)}});
        } else {
            blocks.push_back({CinepakBlock::V1, {entry(v1, next_v1)}});
        }
    }
    return blocks;
}

std::vector<int> UpTo(int count) {
    std::vector<int> entries;
    for (int i = 0; i < count; ++i) entries.push_back(i);
    return entries;
}

// The whole key frames damaged below: one strip of the whole picture; three strips, the
// second taking the first's codebooks as they are, the third adding two entries to V1;
// two strips each with codebooks of its own, the second loading a few chosen entries.
enum class Layout { OneStrip, InheritingStrips, OwnChosenEntries };
CinepakFrame KeyFrame(Layout layout) {
    const std::vector<CinepakCodebook> full = {FullCodebook(Book::V4, 8, 1), FullCodebook(Book::V1, 8, 2)};
    switch (layout) {
        case Layout::OneStrip: return {false, true, {{kHeight, full, Blocks(kHeight, UpTo(8), UpTo(8))}}};
        case Layout::InheritingStrips:
            return {false, true,
                    {{16, full, Blocks(16, UpTo(8), UpTo(8))},
                     {16, {}, Blocks(16, {7, 0, 5}, {6, 1})},
                     {16, {{Book::V1, true, {8, 9}, 3}}, Blocks(16, {8, 2, 9}, UpTo(8))}}};
        case Layout::OwnChosenEntries:
            return {true, true,
                    {{24, full, Blocks(24, UpTo(8), UpTo(8))},
                     {24, {{Book::V4, true, {4, 40}, 4}, {Book::V1, true, {3, 10, 200}, 5}},
                      Blocks(24, {3, 10, 200}, {40, 4})}}};
    }
    return {};
}

// A key frame that loads every entry of every strip's codebooks, from `seed`.
CinepakFrame Earlier(int seed) {
    CinepakFrame frame{true, true, {}};
    for (int s = 0; s < 3; ++s) {
        frame.strips.push_back({16, {FullCodebook(Book::V4, 256, seed + s), FullCodebook(Book::V1, 256, seed + 3 + s)},
                                Blocks(16, {seed * 7 + s, 255 - s}, {seed, 128 + s})});
    }
    return frame;
}

// What a frame carries after its 10-byte header, its stated size left as it was: nothing,
// two bytes, or the six the decoder knows.
enum class AfterHeader { Nothing, Two, KnownSix };
std::string Carrying(std::string frame, AfterHeader after) {
    constexpr std::size_t kHeader = 10;
    switch (after) {
        case AfterHeader::Nothing: return frame;
        case AfterHeader::Two: return frame.insert(kHeader, std::string(2, '\0'));
        case AfterHeader::KnownSix: return frame.insert(kHeader, std::string("\xFE\x00\x00\x06\x00\x00", 6));
    }
    return frame;
}

struct Damage {
    const char* name;
    Layout layout;
    void (*change)(CinepakFrame&);
    void (*bytes)(std::string&);
    bool whole;
    AfterHeader first = AfterHeader::Nothing;  // what the frame before carries, the file's first
};
void SetFirstStripSize(std::string& frame, std::uint32_t size) {
    for (int i = 0; i < 3; ++i) frame[static_cast<std::size_t>(11 + i)] = static_cast<char>(size >> (8 * (2 - i)) & 0xFF);
}
void CarryTwo(std::string& frame) { frame = Carrying(frame, AfterHeader::Two); }
void CarrySix(std::string& frame) { frame = Carrying(frame, AfterHeader::KnownSix); }
const Damage kDamages[] = {
    {"una_striscia", Layout::OneStrip, nullptr, nullptr, true},
    {"strisce_che_ereditano_i_codici", Layout::InheritingStrips, nullptr, nullptr, true},
    {"strisce_con_voci_proprie_scelte", Layout::OwnChosenEntries, nullptr, nullptr, true},
    {"v1_oltre_le_voci_caricate", Layout::OneStrip, [](CinepakFrame& f) { f.strips[0].blocks[1].entries[0] = 200; },
     nullptr, false},
    {"v4_oltre_le_voci_caricate", Layout::OneStrip, [](CinepakFrame& f) { f.strips[0].blocks[3].entries[2] = 8; },
     nullptr, false},
    {"striscia_che_eredita_una_voce_caricata_dopo", Layout::InheritingStrips,
     [](CinepakFrame& f) { f.strips[1].blocks[4].entries[0] = 9; }, nullptr, false},
    {"codici_propri_che_non_caricano_nulla", Layout::InheritingStrips, [](CinepakFrame& f) { f.own_codebooks = true; },
     nullptr, false},
    {"scelta_senza_una_voce_usata", Layout::OwnChosenEntries,
     [](CinepakFrame& f) { f.strips[1].codebooks[1].entries = {3, 200}; }, nullptr, false},
    {"prima_striscia_piu_lunga_del_fotogramma", Layout::OneStrip, nullptr,
     [](std::string& b) { SetFirstStripSize(b, static_cast<std::uint32_t>(b.size()) + 1); }, false},
    {"due_byte_dopo_l_intestazione_come_il_primo", Layout::OneStrip, nullptr, CarryTwo, true, AfterHeader::Two},
    {"sei_byte_noti_come_il_primo", Layout::InheritingStrips, nullptr, CarrySix, true, AfterHeader::KnownSix},
    {"due_byte_dopo_un_primo_senza", Layout::OneStrip, nullptr, CarryTwo, false},
    {"sei_byte_noti_dopo_un_primo_senza", Layout::OwnChosenEntries, nullptr, CarrySix, false},
    {"senza_byte_dopo_un_primo_con_due", Layout::OneStrip, nullptr, nullptr, false, AfterHeader::Two},
    {"senza_byte_dopo_un_primo_con_sei", Layout::InheritingStrips, nullptr, nullptr, false, AfterHeader::KnownSix},
    {"sei_byte_noti_dopo_un_primo_con_due", Layout::OneStrip, nullptr, CarrySix, false, AfterHeader::Two},
    {"due_byte_dopo_un_primo_con_sei", Layout::OwnChosenEntries, nullptr, CarryTwo, false, AfterHeader::KnownSix},
};
void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

std::string DamagedFrame(const Damage& d) {
    CinepakFrame frame = KeyFrame(d.layout);
    if (d.change) d.change(frame);
    std::string bytes = CinepakBytes(frame, kWidth, kHeight);
    if (d.bytes) d.bytes(bytes);
    return bytes;
}

// The last picture the decoder gives of a file of the two frames.
std::vector<gfx::Color> LastPicture(const vek::test::TempDir& dir, const std::string& first, const std::string& second) {
    const std::string path = (dir / "due-fotogrammi.avi").string();
    vek::test::WriteText(path, CodecAvi({"cvid", 24, kWidth, kHeight, {{first, true}, {second, true}}}));
    std::vector<gfx::Color> picture;
    auto file = detail::AvVideoFile::Open(path);
    for (auto frame = file->TakeDecodedFrame(); frame; frame = file->NextFrame()) {
        const gfx::Bitmap& b = *frame->picture;
        picture.clear();
        for (int y = 0; y < b.Height(); ++y) {
            for (int x = 0; x < b.Width(); ++x) picture.push_back(b.GetPixel(x, y) & 0xFFFFFF);
        }
    }
    return picture;
}

struct CinepakWholeTest : ::testing::TestWithParam<Damage> {};

TEST_P(CinepakWholeTest, WholeByItsBytesExactlyWhenTheDecoderPaintsItTheSameOverAnyEarlierFrame) {
    const Damage& d = GetParam();
    const std::string frame = DamagedFrame(d);
    const std::string one = Carrying(CinepakBytes(Earlier(1), kWidth, kHeight), d.first);
    const std::string another = Carrying(CinepakBytes(Earlier(2), kWidth, kHeight), d.first);
    // What the decoder decides from the first frame it reads.
    const auto skip = detail::CinepakHeaderSkip({reinterpret_cast<const std::uint8_t*>(one.data()), one.size()}, false);
    const auto* data = reinterpret_cast<const std::uint8_t*>(frame.data());
    EXPECT_EQ(detail::PaintsWholePicture(detail::PictureCoding::Cinepak, {data, frame.size()}, kWidth, kHeight, skip),
              d.whole);
    vek::test::TempDir dir;
    const std::vector<gfx::Color> over_one = LastPicture(dir, one, frame);
    const std::vector<gfx::Color> over_another = LastPicture(dir, another, frame);
    ASSERT_EQ(over_one.size(), static_cast<std::size_t>(kWidth * kHeight));
    EXPECT_EQ(over_one == over_another, d.whole) << "the decoder's picture depends on the frame before: "
                                                 << (over_one == over_another ? "no" : "yes");
}

INSTANTIATE_TEST_SUITE_P(Fotogrammi, CinepakWholeTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vek::player::test
