// The showcase movie: every tag kind the player reads, in one compressed SWF 6.
#include "SwfShowcase.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "SwfBits.h"

namespace vek::sample {

using namespace swf;

namespace {

class Movie {
public:
    void Tag(int code, const std::vector<std::uint8_t>& body) {
        // Blocks and pictures always take the long form, as authoring tools write them.
        const bool long_form = code == 19 || code == 6 || code == 21 || code == 35 || code == 20 || code == 36;
        PutTag(m_tags, code, body, long_form);
    }
    void ShowFrame() {
        Tag(1, {});
        ++m_frames;
    }
    int Frames() const { return m_frames; }

    std::vector<std::uint8_t> Bytes(int version) const {
        return MovieFile(kShowcaseWidth, kShowcaseHeight, kShowcaseRate, m_frames, m_tags, version, true, 9);
    }

private:
    std::vector<std::uint8_t> m_tags;
    int m_frames = 0;
};

// DefineShape of the given version (1 to 4): a box filled solid, with a line on version 4.
std::vector<std::uint8_t> SolidBox(int id, int version, Box b, std::uint32_t argb) {
    if (version < 4) return BoxShape(id, b, SolidFill(argb, version >= 3));
    Packer p;
    p.Word(id);
    PutRect(p, b);
    PutRect(p, b);  // the edges' bounds
    p.Byte(0);
    p.Byte(1);
    p.Append(SolidFill(argb, true));
    p.Byte(1);
    p.Word(40);  // two pixels wide
    p.Byte(0);   // round caps and joins, no fill
    p.Byte(0);
    p.Argb(0xFF000000, true);
    p.Put(1, 4);
    p.Put(1, 4);
    PutBoxOutline(p, b, true, true);
    return p.out;
}

// The JPEG's tables (quantisation and Huffman) and the rest, as DefineBits and JPEGTables
// keep them apart.
std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> SplitJpeg(const std::vector<std::uint8_t>& j) {
    std::vector<std::uint8_t> tables{0xFF, 0xD8}, image{0xFF, 0xD8};
    std::size_t at = 2;
    while (at + 4 <= j.size()) {
        const int marker = j[at + 1];
        if (marker == 0xDA) {
            image.insert(image.end(), j.begin() + static_cast<std::ptrdiff_t>(at), j.end());
            break;
        }
        const std::size_t length = (std::size_t{j[at + 2]} << 8) | j[at + 3];
        auto& to = marker == 0xDB || marker == 0xC4 ? tables : image;
        to.insert(to.end(), j.begin() + static_cast<std::ptrdiff_t>(at),
                  j.begin() + static_cast<std::ptrdiff_t>(std::min(j.size(), at + 2 + length)));
        at += 2 + length;
    }
    tables.push_back(0xFF);
    tables.push_back(0xD9);
    return {tables, image};
}

// A 32 x 32 picture of four coloured quarters; `alpha` fades it from the left.
std::vector<std::uint8_t> Lossless(int id, bool alpha) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const std::uint32_t rgb = (x < 16) == (y < 16) ? 0x2060C0 : 0xE0A020;
            const std::uint32_t a = alpha ? static_cast<std::uint32_t>(128 + x * 4) : 255;
            PutPixel(raw, rgb, a, alpha ? static_cast<std::uint8_t>(a) : 0);
        }
    }
    return LosslessBody(id, 32, 32, raw, 9);
}

Place At(int depth, int id, int dx = 0, int dy = 0, std::optional<double> ratio = std::nullopt) {
    Place pl;
    pl.depth = depth;
    pl.id = id;
    pl.dx = dx;
    pl.dy = dy;
    pl.ratio = ratio;
    return pl;
}

std::vector<std::uint8_t> Ended(std::vector<std::uint8_t> actions) {
    actions.push_back(0);
    return actions;
}

// The MPEG audio frames of an MP3 file (layer III, as the sample's tool writes them).
std::vector<std::vector<std::uint8_t>> MpegFrames(const std::vector<std::uint8_t>& mp3) {
    static const int kMpeg1[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int kMpeg2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int kRates[3] = {44100, 48000, 32000};
    std::vector<std::vector<std::uint8_t>> frames;
    std::size_t at = 0;
    while (at + 4 <= mp3.size()) {
        const std::uint8_t* h = mp3.data() + at;
        const bool mpeg1 = ((h[1] >> 3) & 3) == 3;
        const int bitrate = h[2] >> 4, rate = (h[2] >> 2) & 3;
        if (h[0] != 0xFF || (h[1] & 0xE6) != 0xE2 || bitrate == 0 || bitrate == 15 || rate == 3) {
            throw std::runtime_error("the streamed sound is not MPEG layer III");
        }
        const int hz = kRates[rate] / (mpeg1 ? 1 : 2);
        const std::size_t length =
            static_cast<std::size_t>((mpeg1 ? 144 : 72) * (mpeg1 ? kMpeg1 : kMpeg2)[bitrate] * 1000 / hz + ((h[2] >> 1) & 1));
        frames.emplace_back(mp3.begin() + static_cast<std::ptrdiff_t>(at),
                            mp3.begin() + static_cast<std::ptrdiff_t>(std::min(mp3.size(), at + length)));
        at += length;
    }
    return frames;
}

}  // namespace

std::vector<std::uint8_t> BuildShowcaseSwf(const ShowcaseInputs& in) {
    Movie m;
    {
        Packer p;
        p.Argb(0xF4F0E8, false);
        m.Tag(9, p.out);
    }
    // Shapes of the four versions, a gradient and a morph along the top.
    m.Tag(2, SolidBox(1, 1, {10, 10, 60, 60}, 0xFFC03020));
    m.Tag(22, SolidBox(2, 2, {70, 10, 120, 60}, 0xFF20A040));
    m.Tag(32, BoxShape(3, {130, 10, 230, 60}, GradientFill({130, 10, 230, 60}, 0xFF2040C0, 0xFFF0D020)));
    m.Tag(83, SolidBox(4, 4, {240, 10, 290, 60}, 0xFF8030A0));
    m.Tag(46, MorphBox(5, {300, 10, 340, 60}, 0xFFC03020, {300, 10, 390, 60}, 0xFF2040C0));
    // Pictures: JPEG with shared tables, whole, with alpha; lossless opaque and with alpha.
    const auto [tables, image] = SplitJpeg(in.jpeg);
    m.Tag(8, tables);
    {
        Packer p;
        p.Word(6);
        p.Append(image);
        m.Tag(6, p.out);
    }
    {
        Packer p;
        p.Word(7);
        p.Append(in.jpeg);
        m.Tag(21, p.out);
    }
    {
        Packer p;
        p.Word(8);
        p.Dword(static_cast<std::uint32_t>(in.jpeg.size()));
        p.Append(in.jpeg);
        std::vector<std::uint8_t> alpha;
        for (int y = 0; y < in.jpeg_height; ++y) {
            for (int x = 0; x < in.jpeg_width; ++x) alpha.push_back(static_cast<std::uint8_t>(y * 255 / std::max(1, in.jpeg_height - 1)));
        }
        p.Append(Deflate(alpha, 9));
        m.Tag(35, p.out);
    }
    m.Tag(20, Lossless(9, false));
    m.Tag(36, Lossless(10, true));
    for (int i = 0; i < 5; ++i) {
        const int left = 10 + 50 * i;
        const int size = i < 3 ? std::max(1, std::min(in.jpeg_width, 32)) : 32;
        const Box b{left, 80, left + size, 80 + size};
        m.Tag(32, BoxShape(11 + i, b, BitmapFill(b, 6 + i)));
    }
    // Fonts and texts.
    const auto glyph = SquareGlyph(40);
    m.Tag(10, FontBody(16, glyph));
    m.Tag(13, FontInfo(16, "Vek1"));
    {
        Packer p;
        p.Word(17);
        p.Byte(0);  // narrow offsets and codes, no layout
        p.Byte(0);
        p.Byte(4);
        for (char c : std::string("Vek2")) p.Byte(c);
        p.Word(1);
        p.Word(4);                                              // the glyph, after the two offsets
        p.Word(4 + static_cast<int>(glyph.size()));             // the code table
        p.Append(glyph);
        p.Byte('A');
        m.Tag(48, p.out);
        Packer info;
        info.Word(17);
        info.Byte(4);
        for (char c : std::string("Vek2")) info.Byte(c);
        info.Byte(0x01);  // wide codes
        info.Byte(1);     // language
        info.Word('A');
        m.Tag(62, info.out);
    }
    m.Tag(11, StaticText(18, 16, 10, 170, 20, 3, 0xFF000000, false));
    m.Tag(33, StaticText(19, 17, 100, 170, 20, 4, 0xFF2040C0, true));
    m.Tag(37, EditText(20, 17, {200, 140, 390, 175}, 20, 0xFFC03020, "AA"));
    // A sprite of four frames moving the green box, with its own (empty) stream head.
    {
        std::vector<std::uint8_t> head;
        PutTag(head, 18, {0x06, 0x16, 0x2D, 0x07});
        m.Tag(39, SpriteBody(21, 2, 4, 5, head));
    }
    // Buttons: a grey face lighter under the pointer and darker pressed.
    m.Tag(32, SolidBox(30, 3, {0, 0, 80, 30}, 0xFF909090));
    m.Tag(32, SolidBox(31, 3, {0, 0, 80, 30}, 0xFFD0D0D0));
    m.Tag(32, SolidBox(32, 3, {0, 0, 80, 30}, 0xFF404040));
    {
        Packer p;
        p.Word(22);
        p.Append(ButtonRecords(30, 31, 32, 30, false));
        auto actions = GotoFrame(10);
        actions.push_back(0x04);  // next frame
        actions.push_back(0x05);  // previous frame
        p.Append(Ended(actions));
        m.Tag(7, p.out);
    }
    {
        auto actions = GotoLabel("inizio");
        actions.push_back(0x06);  // play
        m.Tag(34, Button2(23, 30, 31, 32, 30, actions));
    }
    // Event sounds: ADPCM at 11025 Hz, PCM at 22050 Hz (a short 880 Hz beep), MP3.
    {
        Packer p;
        p.Word(24);
        p.Byte(0x16);
        p.Dword(static_cast<std::uint32_t>(in.event_adpcm.size() * 2));  // about four bits a sample
        p.Append(in.event_adpcm);
        m.Tag(14, p.out);
    }
    {
        Packer p;
        p.Word(25);
        p.Byte(0x3A);
        const int samples = 22050 / 4;
        p.Dword(samples);
        for (int i = 0; i < samples; ++i) {
            const double v = std::sin(2 * M_PI * 880.0 * i / 22050.0) * 0.25 * 32767;
            p.Word(static_cast<int>(std::lround(v)) & 0xFFFF);
        }
        m.Tag(14, p.out);
    }
    const auto event_frames = MpegFrames(in.event_mp3);
    {
        Packer p;
        p.Word(26);
        p.Byte(0x2A);
        p.Dword(static_cast<std::uint32_t>(event_frames.size() * 576));
        p.Word(0);  // seek samples
        p.Append(in.event_mp3);
        m.Tag(14, p.out);
    }
    // The streamed sound: the MPEG frames shared out over the movie's frames.
    const auto stream = MpegFrames(in.stream_mp3);
    const double samples_per_frame = 22050.0 / kShowcaseRate;
    m.Tag(45, {0x0A, 0x2A, static_cast<std::uint8_t>(1837 & 0xFF), static_cast<std::uint8_t>(1837 >> 8), 0, 0});
    std::size_t next_mpeg = 0;

    for (int f = 0; f < kShowcaseFrames; ++f) {
        const bool last = f == kShowcaseFrames - 1;
        if (f == 0) {
            m.Tag(43, {'i', 'n', 'i', 'z', 'i', 'o', 0});
            for (int id = 1; id <= 4; ++id) m.Tag(26, PlaceObject2(At(id, id)));
            m.Tag(26, PlaceObject2(At(5, 5, 0, 0, 0.0)));
            for (int id = 11; id <= 15; ++id) m.Tag(26, PlaceObject2(At(id, id)));
            for (int id = 18; id <= 20; ++id) m.Tag(26, PlaceObject2(At(id, id)));
            m.Tag(26, PlaceObject2(At(21, 21, 200, 200)));
            m.Tag(26, PlaceObject2(At(22, 22, 10, 220)));
            // The first version's place, tinted red, and a clip over the sprite.
            m.Tag(4, PlaceObject1(2, 30, 130, 180, {256, 128, 128}, {60, 0, 0}));
            m.Tag(15, {24, 0, 0});
            m.Tag(12, Ended({0x06}));
        } else {
            Place morph;
            morph.depth = 5;
            morph.move = true;
            morph.ratio = f / double(kShowcaseFrames - 1);
            m.Tag(26, PlaceObject2(morph));
        }
        if (f == 6) m.Tag(5, {2, 0, 30, 0});
        if (f == 12) m.Tag(15, {25, 0, 0});
        if (f == 18) m.Tag(28, {19, 0});
        if (f == 24) {
            m.Tag(26, PlaceObject2(At(19, 19)));
            m.Tag(15, {26, 0, 0});
        }
        if (last) {
            m.Tag(43, {'f', 'i', 'n', 'e', 0});
            m.Tag(26, PlaceObject2(At(23, 23, 110, 220)));
            m.Tag(12, Ended({0x07}));
        }
        // This frame's share of the stream; the last frame takes what is left.
        std::size_t until = static_cast<std::size_t>(std::ceil((f + 1) * samples_per_frame / 576.0));
        if (last) until = stream.size();
        until = std::min(until, stream.size());
        Packer block;
        block.Word(static_cast<int>((until - std::min(until, next_mpeg)) * 576));
        block.Word(0);
        for (; next_mpeg < until; ++next_mpeg) block.Append(stream[next_mpeg]);
        m.Tag(19, block.out);
        m.ShowFrame();
    }
    return m.Bytes(6);
}

}  // namespace vek::sample
