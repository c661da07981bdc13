// Our writer of 8-bit RLE AVI files whose palette changes, and their frames' pictures.
#include "player/video/RlePaletteAvi.h"

#include <algorithm>
#include <array>

#include "player/video/RiffWriter.h"

namespace vek::player::test {

namespace {

using Rgb = std::array<std::uint8_t, 3>;
using Colours = std::array<Rgb, 256>;

// Entries changed together: the first, and the colours from it on.
struct Entries {
    int first;
    std::vector<Rgb> colours;
};

constexpr int kBandRows = 6;
constexpr int kBarTop = 20;
constexpr int kBarRows = 8;
constexpr int kBarWidth = 8;
constexpr int kSoundRate = 8000;  // 8-bit mono
constexpr int kSoundBytesAFrame = kSoundRate / 10;

Colours HeaderColours() {
    Colours colours{};
    for (int i = 0; i < 256; ++i) colours[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)};
    colours[1] = {200, 40, 40};
    colours[2] = {40, 200, 40};
    colours[3] = {40, 40, 200};
    return colours;
}

// The chunks of change `k` (0 to 2).
std::vector<Entries> ChangeChunks(RleChanges changes, int k) {
    if (changes == RleChanges::Whole) {
        Entries all{0, {}};
        for (int i = 0; i < 256; ++i) {
            all.colours.push_back({static_cast<std::uint8_t>(i * 7 + 80 * (k + 1)),
                                   static_cast<std::uint8_t>(i * 11 + 50 * (k + 1)),
                                   static_cast<std::uint8_t>(i * 3 + 120 * (k + 1))});
        }
        return {all};
    }
    switch (k) {
        case 0: return {{1, {{250, 200, 0}}}, {3, {{0, 120, 250}}}};
        case 1: return {{1, {{120, 0, 160}}}};
        default: return {{2, {{0, 250, 250}}}};
    }
}

int BarLeft(int frame) { return frame * 5 % (kRleWidth - kBarWidth); }

// The ground is grained: colour 1 but for every seventh pixel or so, of one of the
// colours from 16 on, which no partial change touches. A stamp at the left of rows 40 to
// 43 takes another colour from 4 to 7 every 20 frames (each a key frame).
int IndexAt(int x, int y, int frame) {
    if (y < kBandRows) return 3;
    if (y >= 40 && y < 44 && x < 8) return 4 + frame / 20 % 4;
    const int left = BarLeft(frame);
    if (y >= kBarTop && y < kBarTop + kBarRows && x >= left && x < left + kBarWidth) return 2;
    const unsigned grain = static_cast<unsigned>(x * 7919 + y * 104729) % 1013u;
    return grain % 7 == 0 ? 16 + static_cast<int>(grain % 200) : 1;
}

// Display row `y` of `frame` in RLE8's absolute mode (runs of pixels given as they are,
// each run padded to an even length), then the end of the row.
std::string RleRow(int y, int frame) {
    static_assert(kRleWidth >= 3);
    std::string out;
    for (int x = 0; x < kRleWidth;) {
        // At most 255 a run, none shorter than 3 (shorter ones are escapes).
        const int rest = kRleWidth - x;
        const int run = rest <= 255 ? rest : rest - 255 < 3 ? 252 : 255;
        out += {'\0', static_cast<char>(run)};
        for (int i = 0; i < run; ++i) out.push_back(static_cast<char>(IndexAt(x + i, y, frame)));
        if (run % 2) out.push_back('\0');
        x += run;
    }
    return out + std::string{'\0', '\0'};
}

// Pixels `from` to `to` (excluded, at least 3) of display row `y` of `frame` in absolute mode.
std::string RleSpan(int y, int frame, int from, int to) {
    std::string out = {'\0', static_cast<char>(to - from)};
    for (int x = from; x < to; ++x) out.push_back(static_cast<char>(IndexAt(x, y, frame)));
    if ((to - from) % 2) out.push_back('\0');
    return out;
}

// An inter frame that codes what changed since the frame before alone: in each of the
// bar's rows, from the left of the two bars to the right of the two, moving over the rest.
std::string RleChanges(int frame) {
    const int from = std::min(BarLeft(frame - 1), BarLeft(frame));
    const int to = std::max(BarLeft(frame - 1), BarLeft(frame)) + kBarWidth;
    const int bottom = kBarTop + kBarRows - 1;
    std::string out = {'\0', '\2', static_cast<char>(from), static_cast<char>(kRleHeight - 1 - bottom)};
    for (int y = bottom; y >= kBarTop; --y) {
        if (y != bottom) out += {'\0', '\0', '\0', '\2', static_cast<char>(from), '\0'};
        out += RleSpan(y, frame, from, to);
    }
    return out + std::string{'\0', '\1'};
}

// A key frame codes every row, bottom up; any other moves up to the bar's lowest row and
// codes the bar's rows alone, or what changed alone.
std::string RlePicture(int frame, int key_every, RleInter inter) {
    std::string out;
    int top = 0;
    int bottom = kRleHeight - 1;
    if (frame % key_every != 0 && inter == RleInter::Changes) return RleChanges(frame);
    if (frame % key_every != 0) {
        top = kBarTop;
        bottom = kBarTop + kBarRows - 1;
        out += {'\0', '\2', '\0', static_cast<char>(kRleHeight - 1 - bottom)};
    }
    for (int y = bottom; y >= top; --y) out += RleRow(y, frame);
    return out + std::string{'\0', '\1'};
}

std::string StreamHeader(const std::string& type, const std::string& handler, std::uint32_t flags,
                         std::uint32_t scale, std::uint32_t rate, std::uint32_t length, std::uint32_t sample_size) {
    std::string strh = type + handler;
    for (std::uint32_t v : {flags, 0u, 0u, scale, rate, 0u, length, 0u, 0xFFFFFFFFu, sample_size}) Put32(strh, v);
    for (int v : {0, 0, kRleWidth, kRleHeight}) Put16(strh, static_cast<std::uint16_t>(v));
    return strh;
}

}  // namespace

std::string RlePaletteAvi(const RleFile& file, int key_every, RleInter inter) {
    const bool behind_sound = file.stream == RleStream::BehindSound;
    const std::string video = behind_sound ? "01" : "00";
    std::string avih;
    for (std::uint32_t v : {100000u, 0u, 0u, 0u /* no index */, static_cast<std::uint32_t>(kRleFrames), 0u,
                            behind_sound ? 2u : 1u, 0u, static_cast<std::uint32_t>(kRleWidth),
                            static_cast<std::uint32_t>(kRleHeight), 0u, 0u, 0u, 0u}) {
        Put32(avih, v);
    }
    std::string strf;
    for (std::uint32_t v : {40u, static_cast<std::uint32_t>(kRleWidth), static_cast<std::uint32_t>(kRleHeight)}) {
        Put32(strf, v);
    }
    Put16(strf, 1);  // planes
    Put16(strf, 8);  // bits a pixel
    for (std::uint32_t v : {1u /* RLE8 */, 0u, 0u, 0u, 256u, 0u}) Put32(strf, v);
    for (const Rgb& c : HeaderColours()) strf += {static_cast<char>(c[2]), static_cast<char>(c[1]), static_cast<char>(c[0]), '\0'};
    const std::uint32_t flags = file.flag == RleFlag::Said ? 0x00010000 : 0;
    std::string streams;
    if (behind_sound) {
        std::string wave;
        Put16(wave, 1);  // PCM
        Put16(wave, 1);  // mono
        Put32(wave, kSoundRate);
        Put32(wave, kSoundRate);
        Put16(wave, 1);  // block
        Put16(wave, 8);  // bits
        Put16(wave, 0);
        streams += List("strl", Chunk("strh", StreamHeader("auds", std::string(4, '\0'), 0, 1, kSoundRate,
                                                          kSoundBytesAFrame * kRleFrames, 1)) +
                                    Chunk("strf", wave));
    }
    streams += List("strl", Chunk("strh", StreamHeader("vids", "mrle", flags, 1, 10, kRleFrames, 0)) +
                                Chunk("strf", strf));
    const std::string hdrl = List("hdrl", Chunk("avih", avih) + streams);

    std::string movi;
    for (int f = 0; f < kRleFrames; ++f) {
        if (behind_sound) movi += Chunk("00wb", std::string(kSoundBytesAFrame, '\x80'));
        for (int k = 0; k < 3; ++k) {
            if (kRleChangedFrames[k] != f) continue;
            for (const Entries& e : ChangeChunks(file.changes, k)) {
                // The first entry, the number of entries (0: 256), no flags; red, green, blue, flags each.
                std::string change = {static_cast<char>(e.first), static_cast<char>(e.colours.size() & 0xFF), '\0', '\0'};
                for (const Rgb& c : e.colours) change += {static_cast<char>(c[0]), static_cast<char>(c[1]), static_cast<char>(c[2]), '\0'};
                movi += Chunk(video + "pc", change);
            }
        }
        movi += Chunk(video + "dc", RlePicture(f, key_every, inter));
    }
    return Chunk("RIFF", "AVI " + hdrl + List("movi", movi));
}

std::vector<gfx::Color> RleFramePicture(const RleFile& file, int frame) {
    Colours colours = HeaderColours();
    for (int k = 0; k < 3; ++k) {
        if (kRleChangedFrames[k] > frame) continue;
        for (const Entries& e : ChangeChunks(file.changes, k)) {
            std::copy(e.colours.begin(), e.colours.end(), colours.begin() + e.first);
        }
    }
    std::vector<gfx::Color> picture;
    picture.reserve(static_cast<std::size_t>(kRleWidth) * kRleHeight);
    for (int y = 0; y < kRleHeight; ++y) {
        for (int x = 0; x < kRleWidth; ++x) {
            const Rgb& c = colours[static_cast<std::size_t>(IndexAt(x, y, frame))];
            picture.push_back(gfx::Rgb(c[0], c[1], c[2]));
        }
    }
    return picture;
}

}  // namespace vek::player::test
