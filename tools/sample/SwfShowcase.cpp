// The showcase movie: every tag kind the player reads, in one compressed SWF 6.
#include "SwfShowcase.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace vek::sample {

namespace {

// Fields most significant bit first, bytes little-endian, as the format packs them.
class Packer {
public:
    void Put(std::uint32_t value, int bits) {
        while (bits-- > 0) {
            m_acc = static_cast<std::uint8_t>((m_acc << 1) | ((value >> bits) & 1u));
            if (++m_fill == 8) Flush();
        }
    }
    void PutSigned(int value, int bits) { Put(static_cast<std::uint32_t>(value) & ((1u << bits) - 1), bits); }
    void Byte(int v) {
        Pad();
        out.push_back(static_cast<std::uint8_t>(v));
    }
    void Word(int v) {
        Byte(v & 0xFF);
        Byte((v >> 8) & 0xFF);
    }
    void Dword(std::uint32_t v) {
        Word(static_cast<int>(v & 0xFFFF));
        Word(static_cast<int>(v >> 16));
    }
    void Rgb(std::uint32_t c) {
        Byte((c >> 16) & 0xFF);
        Byte((c >> 8) & 0xFF);
        Byte(c & 0xFF);
    }
    void Rgba(std::uint32_t argb) {
        Rgb(argb);
        Byte(argb >> 24);
    }
    void Append(const std::vector<std::uint8_t>& bytes) {
        Pad();
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    void Text(const std::string& s) {
        for (char c : s) Byte(static_cast<unsigned char>(c));
        Byte(0);
    }
    void Pad() {
        if (m_fill) {
            m_acc = static_cast<std::uint8_t>(m_acc << (8 - m_fill));
            Flush();
        }
    }
    std::vector<std::uint8_t> out;

private:
    void Flush() {
        out.push_back(m_acc);
        m_acc = 0;
        m_fill = 0;
    }
    std::uint8_t m_acc = 0;
    int m_fill = 0;
};

struct Box {
    int left, top, right, bottom;  // pixels
};

int BitsFor(int v) {
    int n = 1;
    while (v < -(std::int64_t{1} << (n - 1)) || v >= (std::int64_t{1} << (n - 1))) ++n;
    return n;
}

void PutRect(Packer& p, Box b) {
    const int xmin = b.left * 20, xmax = b.right * 20, ymin = b.top * 20, ymax = b.bottom * 20;
    const int n = std::max({BitsFor(xmin), BitsFor(xmax), BitsFor(ymin), BitsFor(ymax)});
    p.Put(static_cast<std::uint32_t>(n), 5);
    p.PutSigned(xmin, n);
    p.PutSigned(xmax, n);
    p.PutSigned(ymin, n);
    p.PutSigned(ymax, n);
    p.Pad();
}

// A matrix of scale (sx, sy) and a translation in pixels.
void PutMatrix(Packer& p, double sx, double sy, int tx, int ty) {
    if (sx != 1 || sy != 1) {
        const int fx = static_cast<int>(std::lround(sx * 65536)), fy = static_cast<int>(std::lround(sy * 65536));
        const int n = std::max(BitsFor(fx), BitsFor(fy));
        p.Put(1, 1);
        p.Put(static_cast<std::uint32_t>(n), 5);
        p.PutSigned(fx, n);
        p.PutSigned(fy, n);
    } else {
        p.Put(0, 1);
    }
    p.Put(0, 1);
    const int n = std::max(BitsFor(tx * 20), BitsFor(ty * 20));
    p.Put(static_cast<std::uint32_t>(n), 5);
    p.PutSigned(tx * 20, n);
    p.PutSigned(ty * 20, n);
    p.Pad();
}

void PutEdge(Packer& p, int dx, int dy) {
    const int n = std::max({BitsFor(dx), BitsFor(dy), 2});
    p.Put(1, 1);
    p.Put(1, 1);
    p.Put(static_cast<std::uint32_t>(n - 2), 4);
    p.Put(1, 1);
    p.PutSigned(dx, n);
    p.PutSigned(dy, n);
}

// A box's outline, fill style 1 on (and line style 1 with `line`), then the end record.
void PutBoxOutline(Packer& p, Box b, bool with_styles, bool line = false) {
    const int x = b.left * 20, y = b.top * 20, w = (b.right - b.left) * 20, h = (b.bottom - b.top) * 20;
    p.Put(0, 1);
    p.Put(with_styles ? (line ? 0x0D : 0x05) : 0x01, 5);
    const int n = std::max(BitsFor(x), BitsFor(y));
    p.Put(static_cast<std::uint32_t>(n), 5);
    p.PutSigned(x, n);
    p.PutSigned(y, n);
    if (with_styles) p.Put(1, 1);  // fill style 1
    if (line) p.Put(1, 1);         // line style 1
    PutEdge(p, w, 0);
    PutEdge(p, 0, h);
    PutEdge(p, -w, 0);
    PutEdge(p, 0, -h);
    p.Put(0, 6);
    p.Pad();
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& in) {
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, in.data(), static_cast<uLong>(in.size()), 9) != Z_OK) {
        throw std::runtime_error("compress failed");
    }
    out.resize(size);
    return out;
}

class Movie {
public:
    void Tag(int code, const std::vector<std::uint8_t>& body) { Put(m_tags, code, body); }
    static void Put(std::vector<std::uint8_t>& out, int code, const std::vector<std::uint8_t>& body) {
        Packer p;
        // Blocks and pictures always take the long form, as authoring tools write them.
        if (body.size() < 0x3F && code != 19 && code != 6 && code != 21 && code != 35 && code != 20 && code != 36) {
            p.Word((code << 6) | static_cast<int>(body.size()));
        } else {
            p.Word((code << 6) | 0x3F);
            p.Dword(static_cast<std::uint32_t>(body.size()));
        }
        out.insert(out.end(), p.out.begin(), p.out.end());
        out.insert(out.end(), body.begin(), body.end());
    }
    void ShowFrame() {
        Tag(1, {});
        ++m_frames;
    }
    int Frames() const { return m_frames; }

    std::vector<std::uint8_t> Bytes(int version) const {
        Packer head;
        PutRect(head, {0, 0, kShowcaseWidth, kShowcaseHeight});
        head.Byte(0);
        head.Byte(kShowcaseRate);
        head.Word(m_frames);
        std::vector<std::uint8_t> body = head.out;
        body.insert(body.end(), m_tags.begin(), m_tags.end());
        Put(body, 0, {});
        const auto total = static_cast<std::uint32_t>(body.size() + 8);
        std::vector<std::uint8_t> out{'C', 'W', 'S', static_cast<std::uint8_t>(version)};
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>((total >> (8 * k)) & 0xFF));
        const auto packed = Deflate(body);
        out.insert(out.end(), packed.begin(), packed.end());
        return out;
    }

private:
    std::vector<std::uint8_t> m_tags;
    int m_frames = 0;
};

// DefineShape of the given version (1 to 4): a box filled solid, with a line on version 4.
std::vector<std::uint8_t> SolidBox(int id, int version, Box b, std::uint32_t argb) {
    Packer p;
    p.Word(id);
    PutRect(p, b);
    if (version == 4) {
        PutRect(p, b);  // the edges' bounds
        p.Byte(0);
    }
    p.Byte(1);
    p.Byte(0x00);
    if (version >= 3) p.Rgba(argb);
    else p.Rgb(argb);
    p.Byte(version == 4 ? 1 : 0);
    if (version == 4) {
        p.Word(40);    // two pixels wide
        p.Byte(0);     // round caps and joins, no fill
        p.Byte(0);
        p.Rgba(0xFF000000);
    }
    p.Put(1, 4);
    p.Put(version == 4 ? 1 : 0, 4);
    PutBoxOutline(p, b, true, version == 4);
    return p.out;
}

std::vector<std::uint8_t> GradientBox(int id, Box b, std::uint32_t from, std::uint32_t to) {
    Packer p;
    p.Word(id);
    PutRect(p, b);
    p.Byte(1);
    p.Byte(0x10);
    // The gradient square (32768 twips wide) scaled onto the box, left to right.
    const double sx = (b.right - b.left) * 20 / 32768.0, sy = (b.bottom - b.top) * 20 / 32768.0;
    PutMatrix(p, sx, sy, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
    p.Byte(2);
    p.Byte(0);
    p.Rgba(from);
    p.Byte(255);
    p.Rgba(to);
    p.Byte(0);
    p.Put(1, 4);
    p.Put(0, 4);
    PutBoxOutline(p, b, true);
    return p.out;
}

// A box filled with a picture, one picture pixel a stage pixel, clipped.
std::vector<std::uint8_t> PictureBox(int id, Box b, int bitmap) {
    Packer p;
    p.Word(id);
    PutRect(p, b);
    p.Byte(1);
    p.Byte(0x41);
    p.Word(bitmap);
    PutMatrix(p, 20, 20, b.left, b.top);
    p.Byte(0);
    p.Put(1, 4);
    p.Put(0, 4);
    PutBoxOutline(p, b, true);
    return p.out;
}

std::vector<std::uint8_t> Morph(int id, Box from, std::uint32_t from_argb, Box to, std::uint32_t to_argb) {
    Packer p;
    p.Word(id);
    PutRect(p, from);
    PutRect(p, to);
    Packer styles;
    styles.Byte(1);
    styles.Byte(0x00);
    styles.Rgba(from_argb);
    styles.Rgba(to_argb);
    styles.Byte(0);
    styles.Put(1, 4);
    styles.Put(0, 4);
    PutBoxOutline(styles, from, true);
    p.Dword(static_cast<std::uint32_t>(styles.out.size()));
    p.Append(styles.out);
    Packer end;
    end.Put(0, 4);
    end.Put(0, 4);
    PutBoxOutline(end, to, false);
    p.Append(end.out);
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
            auto pm = [a](std::uint32_t v) { return static_cast<std::uint8_t>((v * a + 127) / 255); };
            raw.push_back(alpha ? static_cast<std::uint8_t>(a) : 0);
            raw.push_back(pm((rgb >> 16) & 0xFF));
            raw.push_back(pm((rgb >> 8) & 0xFF));
            raw.push_back(pm(rgb & 0xFF));
        }
    }
    Packer p;
    p.Word(id);
    p.Byte(5);
    p.Word(32);
    p.Word(32);
    p.Append(Deflate(raw));
    return p.out;
}

// One square glyph standing for 'A', in the 1024-unit em square.
std::vector<std::uint8_t> SquareGlyph() {
    Packer glyph;
    glyph.Put(1, 4);
    glyph.Put(0, 4);
    PutBoxOutline(glyph, {0, -40, 40, 0}, true);
    return glyph.out;
}

std::vector<std::uint8_t> StaticText(int id, int font, int x, int y, int height, int count, std::uint32_t argb,
                                     bool rgba) {
    Packer p;
    p.Word(id);
    PutRect(p, {x, y - height, x + height * count, y});
    PutMatrix(p, 1, 1, 0, 0);
    p.Byte(8);   // glyph index bits
    p.Byte(16);  // advance bits
    p.Byte(0x8F);
    p.Word(font);
    if (rgba) p.Rgba(argb);
    else p.Rgb(argb);
    p.Word(x * 20);
    p.Word(y * 20);
    p.Word(height * 20);
    p.Byte(count);
    for (int i = 0; i < count; ++i) {
        p.Put(0, 8);
        p.PutSigned(height * 20, 16);
    }
    p.Pad();
    p.Byte(0);
    return p.out;
}

struct Place {
    int depth = 0;
    std::optional<int> id;
    bool move = false;
    int dx = 0, dy = 0;
    std::optional<double> ratio;
    std::optional<int> clip;
};

Place At(int depth, int id, int dx = 0, int dy = 0, std::optional<double> ratio = std::nullopt) {
    Place pl;
    pl.depth = depth;
    pl.id = id;
    pl.dx = dx;
    pl.dy = dy;
    pl.ratio = ratio;
    return pl;
}

std::vector<std::uint8_t> PlaceObject2(const Place& pl) {
    Packer p;
    p.Byte(0x04 | (pl.move ? 0x01 : 0) | (pl.id ? 0x02 : 0) | (pl.ratio ? 0x10 : 0) | (pl.clip ? 0x40 : 0));
    p.Word(pl.depth);
    if (pl.id) p.Word(*pl.id);
    PutMatrix(p, 1, 1, pl.dx, pl.dy);
    if (pl.ratio) p.Word(static_cast<int>(*pl.ratio * 65535 + 0.5));
    if (pl.clip) p.Word(*pl.clip);
    return p.out;
}

std::vector<std::uint8_t> ButtonRecords(int up, int over, int down, bool with_cxform) {
    Packer records;
    const std::pair<int, int> states[] = {{up, 1}, {over, 2}, {down, 4}, {up, 8}};
    int depth = 1;
    for (const auto& [character, bit] : states) {
        records.Byte(bit);
        records.Word(character);
        records.Word(depth++);
        PutMatrix(records, 1, 1, 0, 0);
        if (with_cxform) records.Byte(0);
    }
    records.Byte(0);
    return records.out;
}

std::vector<std::uint8_t> Ended(std::vector<std::uint8_t> actions) {
    actions.push_back(0);
    return actions;
}

std::vector<std::uint8_t> GotoFrame(int frame) {
    return {0x81, 2, 0, static_cast<std::uint8_t>(frame & 0xFF), static_cast<std::uint8_t>(frame >> 8)};
}

std::vector<std::uint8_t> GotoLabel(const std::string& label) {
    std::vector<std::uint8_t> a{0x8C, static_cast<std::uint8_t>((label.size() + 1) & 0xFF),
                                static_cast<std::uint8_t>((label.size() + 1) >> 8)};
    a.insert(a.end(), label.begin(), label.end());
    a.push_back(0);
    return a;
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
        p.Rgb(0xF4F0E8);
        m.Tag(9, p.out);
    }
    // Shapes of the four versions, a gradient and a morph along the top.
    m.Tag(2, SolidBox(1, 1, {10, 10, 60, 60}, 0xFFC03020));
    m.Tag(22, SolidBox(2, 2, {70, 10, 120, 60}, 0xFF20A040));
    m.Tag(32, GradientBox(3, {130, 10, 230, 60}, 0xFF2040C0, 0xFFF0D020));
    m.Tag(83, SolidBox(4, 4, {240, 10, 290, 60}, 0xFF8030A0));
    m.Tag(46, Morph(5, {300, 10, 340, 60}, 0xFFC03020, {300, 10, 390, 60}, 0xFF2040C0));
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
        p.Append(Deflate(alpha));
        m.Tag(35, p.out);
    }
    m.Tag(20, Lossless(9, false));
    m.Tag(36, Lossless(10, true));
    for (int i = 0; i < 5; ++i) {
        const int left = 10 + 50 * i;
        const int size = i < 3 ? std::max(1, std::min(in.jpeg_width, 32)) : 32;
        m.Tag(32, PictureBox(11 + i, {left, 80, left + size, 80 + size}, 6 + i));
    }
    // Fonts and texts.
    const auto glyph = SquareGlyph();
    {
        Packer p;
        p.Word(16);
        p.Word(2);
        p.Append(glyph);
        m.Tag(10, p.out);
        Packer info;
        info.Word(16);
        info.Byte(4);
        for (char c : std::string("Vek1")) info.Byte(c);
        info.Byte(0);
        info.Byte('A');
        m.Tag(13, info.out);
    }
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
    {
        Packer p;
        p.Word(20);
        PutRect(p, {200, 140, 390, 175});
        p.Byte(0x80 | 0x08 | 0x04 | 0x01);  // text, read-only, colour, font
        p.Byte(0);
        p.Word(17);
        p.Word(20 * 20);
        p.Rgba(0xFFC03020);
        p.Byte(0);  // no variable
        for (char c : std::string("AA")) p.Byte(c);
        p.Byte(0);
        m.Tag(37, p.out);
    }
    // A sprite of four frames moving the green box, with its own (empty) stream head.
    {
        Packer p;
        p.Word(21);
        p.Word(4);
        std::vector<std::uint8_t> tags;
        Movie::Put(tags, 18, {0x06, 0x16, 0x2D, 0x07});
        for (int f = 0; f < 4; ++f) {
            Place pl;
            pl.depth = 1;
            pl.move = f > 0;
            if (f == 0) pl.id = 2;
            pl.dx = f * 5;
            Movie::Put(tags, 26, PlaceObject2(pl));
            Movie::Put(tags, 1, {});
        }
        Movie::Put(tags, 0, {});
        p.Append(tags);
        m.Tag(39, p.out);
    }
    // Buttons: a grey face lighter under the pointer and darker pressed.
    m.Tag(32, SolidBox(30, 3, {0, 0, 80, 30}, 0xFF909090));
    m.Tag(32, SolidBox(31, 3, {0, 0, 80, 30}, 0xFFD0D0D0));
    m.Tag(32, SolidBox(32, 3, {0, 0, 80, 30}, 0xFF404040));
    {
        Packer p;
        p.Word(22);
        p.Append(ButtonRecords(30, 31, 32, false));
        auto actions = GotoFrame(10);
        actions.push_back(0x04);  // next frame
        actions.push_back(0x05);  // previous frame
        p.Append(Ended(actions));
        m.Tag(7, p.out);
    }
    {
        Packer p;
        p.Word(23);
        p.Byte(0);
        const auto records = ButtonRecords(30, 31, 32, true);
        p.Word(static_cast<int>(records.size()) + 2);
        p.Append(records);
        p.Word(0);
        p.Word(0x0008);  // released over the button
        auto actions = GotoLabel("inizio");
        actions.push_back(0x06);  // play
        p.Append(Ended(actions));
        m.Tag(34, p.out);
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
            Packer p;
            p.Word(2);
            p.Word(30);
            PutMatrix(p, 1, 1, 130, 180);
            p.Put(1, 1);
            p.Put(1, 1);
            p.Put(10, 4);
            for (int v : {256, 128, 128}) p.PutSigned(v, 10);
            for (int v : {60, 0, 0}) p.PutSigned(v, 10);
            p.Pad();
            m.Tag(4, p.out);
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
