// The tests' SWF writer.
#include "player/SwfWriter.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace vek::player::test {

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
    void Argb(std::uint32_t c, bool alpha) {
        Byte((c >> 16) & 0xFF);
        Byte((c >> 8) & 0xFF);
        Byte(c & 0xFF);
        if (alpha) Byte(c >> 24);
    }
    void Append(const std::vector<std::uint8_t>& bytes) {
        Pad();
        out.insert(out.end(), bytes.begin(), bytes.end());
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

int BitsFor(int v) {
    int n = 1;
    while (v < -(std::int64_t{1} << (n - 1)) || v >= (std::int64_t{1} << (n - 1))) ++n;
    return n;
}

void PutRect(Packer& p, int xmin, int xmax, int ymin, int ymax) {
    const int n = std::max({BitsFor(xmin), BitsFor(xmax), BitsFor(ymin), BitsFor(ymax)});
    p.Put(static_cast<std::uint32_t>(n), 5);
    p.PutSigned(xmin, n);
    p.PutSigned(xmax, n);
    p.PutSigned(ymin, n);
    p.PutSigned(ymax, n);
    p.Pad();
}

// A matrix of scale (sx, sy) and translation, in twips.
void PutMatrix(Packer& p, double sx, double sy, int tx, int ty) {
    if (sx != 1 || sy != 1) {
        const int fx = static_cast<int>(sx * 65536), fy = static_cast<int>(sy * 65536);
        const int n = std::max(BitsFor(fx), BitsFor(fy));
        p.Put(1, 1);
        p.Put(static_cast<std::uint32_t>(n), 5);
        p.PutSigned(fx, n);
        p.PutSigned(fy, n);
    } else {
        p.Put(0, 1);
    }
    p.Put(0, 1);
    const int n = std::max(BitsFor(tx), BitsFor(ty));
    p.Put(static_cast<std::uint32_t>(n), 5);
    p.PutSigned(tx, n);
    p.PutSigned(ty, n);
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

// The outline of a box with fill style 1 on (and line style 0), then the end record.
void PutBoxOutline(Packer& p, Box b, bool with_styles) {
    const int x = b.left * 20, y = b.top * 20, w = (b.right - b.left) * 20, h = (b.bottom - b.top) * 20;
    p.Put(0, 1);
    p.Put(with_styles ? 0x05 : 0x01, 5);  // fill style 1 and move, or move only
    const int n = std::max(BitsFor(x), BitsFor(y));
    p.Put(static_cast<std::uint32_t>(n), 5);
    p.PutSigned(x, n);
    p.PutSigned(y, n);
    if (with_styles) p.Put(1, 1);  // fill style 1, one bit wide
    PutEdge(p, w, 0);
    PutEdge(p, 0, h);
    PutEdge(p, -w, 0);
    PutEdge(p, 0, -h);
    p.Put(0, 6);
    p.Pad();
}

std::vector<std::uint8_t> BoxShape(int id, Box b, const std::vector<std::uint8_t>& fill_style) {
    Packer p;
    p.Word(id);
    PutRect(p, b.left * 20, b.right * 20, b.top * 20, b.bottom * 20);
    p.Byte(1);
    p.Append(fill_style);
    p.Byte(0);       // no line styles
    p.Put(1, 4);     // fill index bits
    p.Put(0, 4);     // line index bits
    PutBoxOutline(p, b, true);
    return p.out;
}

void PutTag(std::vector<std::uint8_t>& out, int code, const std::vector<std::uint8_t>& body) {
    Packer p;
    if (body.size() < 0x3F) {
        p.Word((code << 6) | static_cast<int>(body.size()));
    } else {
        p.Word((code << 6) | 0x3F);
        p.Dword(static_cast<std::uint32_t>(body.size()));
    }
    out.insert(out.end(), p.out.begin(), p.out.end());
    out.insert(out.end(), body.begin(), body.end());
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& in) {
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    std::vector<std::uint8_t> out(size);
    if (compress(out.data(), &size, in.data(), static_cast<uLong>(in.size())) != Z_OK) {
        throw std::runtime_error("compress failed");
    }
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> PlaceBody(int depth, std::optional<int> id, bool move, int dx, int dy,
                                    std::optional<double> ratio, std::optional<int> clip) {
    Packer p;
    int flags = 0x04 | (move ? 0x01 : 0) | (id ? 0x02 : 0) | (ratio ? 0x10 : 0) | (clip ? 0x40 : 0);
    p.Byte(flags);
    p.Word(depth);
    if (id) p.Word(*id);
    PutMatrix(p, 1, 1, dx * 20, dy * 20);
    if (ratio) p.Word(static_cast<int>(*ratio * 65535 + 0.5));
    if (clip) p.Word(*clip);
    return p.out;
}

}  // namespace

SwfWriter::SwfWriter(int width, int height, int frame_rate, int version)
    : m_width(width), m_height(height), m_rate(frame_rate), m_version(version) {}

void SwfWriter::RawTag(int code, const std::vector<std::uint8_t>& body) { PutTag(m_tags, code, body); }

void SwfWriter::Background(std::uint32_t rgb) {
    Packer p;
    p.Argb(rgb, false);
    RawTag(9, p.out);
}

void SwfWriter::RectShape(int id, Box box, std::uint32_t argb) {
    Packer fill;
    fill.Byte(0x00);
    fill.Argb(argb, true);
    RawTag(32, BoxShape(id, box, fill.out));
}

void SwfWriter::GradientRectShape(int id, Box box, std::uint32_t from, std::uint32_t to) {
    // The gradient square (32768 twips wide) scaled onto the box, left to right.
    Packer fill;
    fill.Byte(0x10);
    const double sx = (box.right - box.left) * 20 / 32768.0, sy = (box.bottom - box.top) * 20 / 32768.0;
    PutMatrix(fill, sx, sy, (box.left + box.right) * 10, (box.top + box.bottom) * 10);
    fill.Byte(2);
    fill.Byte(0);
    fill.Argb(from, true);
    fill.Byte(255);
    fill.Argb(to, true);
    RawTag(32, BoxShape(id, box, fill.out));
}

void SwfWriter::BitmapRectShape(int id, Box box, int bitmap_id) {
    // One bitmap pixel per screen pixel, its top-left corner at the box's.
    Packer fill;
    fill.Byte(0x41);
    fill.Word(bitmap_id);
    PutMatrix(fill, 20, 20, box.left * 20, box.top * 20);
    RawTag(32, BoxShape(id, box, fill.out));
}

void SwfWriter::LosslessBitmap(int id, int width, int height, const std::vector<std::uint32_t>& argb, bool alpha) {
    std::vector<std::uint8_t> raw;
    for (std::uint32_t c : argb) {
        const std::uint32_t a = alpha ? c >> 24 : 255;
        auto pm = [a](std::uint32_t v) { return static_cast<std::uint8_t>((v * a + 127) / 255); };
        raw.push_back(static_cast<std::uint8_t>(a));
        raw.push_back(pm((c >> 16) & 0xFF));
        raw.push_back(pm((c >> 8) & 0xFF));
        raw.push_back(pm(c & 0xFF));
    }
    Packer p;
    p.Word(id);
    p.Byte(5);
    p.Word(width);
    p.Word(height);
    p.Append(Deflate(raw));
    RawTag(alpha ? 36 : 20, p.out);
}

void SwfWriter::MorphRect(int id, Box from, std::uint32_t from_argb, Box to, std::uint32_t to_argb) {
    Packer p;
    p.Word(id);
    PutRect(p, from.left * 20, from.right * 20, from.top * 20, from.bottom * 20);
    PutRect(p, to.left * 20, to.right * 20, to.top * 20, to.bottom * 20);
    Packer styles;
    styles.Byte(1);
    styles.Byte(0x00);
    styles.Argb(from_argb, true);
    styles.Argb(to_argb, true);
    styles.Byte(0);  // no line styles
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
    RawTag(46, p.out);
}

void SwfWriter::Button(int id, int up, int over, int down, int hit, const std::vector<std::uint8_t>& on_release) {
    Packer p;
    p.Word(id);
    p.Byte(0);
    Packer records;
    const std::pair<int, int> states[] = {{up, 1}, {over, 2}, {down, 4}, {hit, 8}};
    int depth = 1;
    for (const auto& [character, bit] : states) {
        records.Byte(bit);
        records.Word(character);
        records.Word(depth++);
        PutMatrix(records, 1, 1, 0, 0);
        records.Byte(0);  // colour transform: nothing
    }
    records.Byte(0);
    p.Word(static_cast<int>(records.out.size()) + 2);
    p.Append(records.out);
    std::vector<std::uint8_t> actions = on_release;
    actions.push_back(0);
    p.Word(0);         // the last condition
    p.Word(0x0008);    // released over the button
    p.Append(actions);
    RawTag(34, p.out);
}

void SwfWriter::Sprite(int id, int character, int frames, int step) {
    Packer p;
    p.Word(id);
    p.Word(frames);
    std::vector<std::uint8_t> tags;
    for (int f = 0; f < frames; ++f) {
        PutTag(tags, 26, PlaceBody(1, f == 0 ? std::optional<int>(character) : std::nullopt, f > 0, f * step, 0,
                                   std::nullopt, std::nullopt));
        PutTag(tags, 1, {});
    }
    PutTag(tags, 0, {});
    p.Append(tags);
    RawTag(39, p.out);
}

void SwfWriter::SquareFont(int id) {
    Packer glyph;
    glyph.Put(1, 4);
    glyph.Put(0, 4);
    PutBoxOutline(glyph, {0, -51, 51, 0}, true);
    Packer p;
    p.Word(id);
    p.Word(2);  // the one glyph's offset
    p.Append(glyph.out);
    RawTag(10, p.out);
    Packer info;
    info.Word(id);
    info.Byte(1);
    info.Byte('Q');
    info.Byte(0);
    info.Byte('A');
    RawTag(13, info.out);
}

void SwfWriter::Text(int id, int font, int x, int y, int height, int count, std::uint32_t rgb) {
    Packer p;
    p.Word(id);
    PutRect(p, x * 20, (x + height * count) * 20, (y - height) * 20, y * 20);
    PutMatrix(p, 1, 1, 0, 0);
    p.Byte(8);   // glyph index bits
    p.Byte(16);  // advance bits
    p.Byte(0x8F);
    p.Word(font);
    p.Argb(rgb, false);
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
    RawTag(11, p.out);
}

void SwfWriter::EditText(int id, int font, Box box, int height, std::uint32_t argb, const std::string& text) {
    Packer p;
    p.Word(id);
    PutRect(p, box.left * 20, box.right * 20, box.top * 20, box.bottom * 20);
    p.Byte(0x80 | 0x08 | 0x04 | 0x01);  // text, read-only, colour, font
    p.Byte(0);
    p.Word(font);
    p.Word(height * 20);
    p.Argb(argb, true);
    p.Byte(0);  // no variable
    p.Append(std::vector<std::uint8_t>(text.begin(), text.end()));
    p.Byte(0);
    RawTag(37, p.out);
}

void SwfWriter::Place(int depth, int id, int dx, int dy, std::optional<double> ratio, std::optional<int> clip_depth) {
    RawTag(26, PlaceBody(depth, id, false, dx, dy, ratio, clip_depth));
}

void SwfWriter::Move(int depth, int dx, int dy) {
    RawTag(26, PlaceBody(depth, std::nullopt, true, dx, dy, std::nullopt, std::nullopt));
}

void SwfWriter::Place1(int depth, int id, const int (&mul)[3], const int (&add)[3]) {
    Packer p;
    p.Word(id);
    p.Word(depth);
    PutMatrix(p, 1, 1, 0, 0);
    int n = 1;
    for (int i = 0; i < 3; ++i) n = std::max({n, BitsFor(mul[i]), BitsFor(add[i])});
    p.Put(1, 1);
    p.Put(1, 1);
    p.Put(static_cast<std::uint32_t>(n), 4);
    for (int v : mul) p.PutSigned(v, n);
    for (int v : add) p.PutSigned(v, n);
    p.Pad();
    RawTag(4, p.out);
}

void SwfWriter::Remove1(int depth, int id) {
    Packer p;
    p.Word(id);
    p.Word(depth);
    RawTag(5, p.out);
}

void SwfWriter::Remove(int depth) {
    Packer p;
    p.Word(depth);
    RawTag(28, p.out);
}

void SwfWriter::Label(const std::string& label) {
    std::vector<std::uint8_t> body(label.begin(), label.end());
    body.push_back(0);
    RawTag(43, body);
}

void SwfWriter::Actions(const std::vector<std::uint8_t>& actions) {
    std::vector<std::uint8_t> body = actions;
    body.push_back(0);
    RawTag(12, body);
}

std::vector<std::uint8_t> SwfWriter::Pack(const std::vector<std::uint8_t>& bytes) { return Deflate(bytes); }

std::vector<std::uint8_t> SwfWriter::GotoLabel(const std::string& label) {
    std::vector<std::uint8_t> a{0x8C, static_cast<std::uint8_t>((label.size() + 1) & 0xFF),
                                static_cast<std::uint8_t>((label.size() + 1) >> 8)};
    a.insert(a.end(), label.begin(), label.end());
    a.push_back(0);
    return a;
}

void SwfWriter::ShowFrame() {
    RawTag(1, {});
    ++m_frames;
}

std::vector<std::uint8_t> SwfWriter::Bytes(bool compressed) const {
    Packer head;
    PutRect(head, 0, m_width * 20, 0, m_height * 20);
    head.Byte(0);
    head.Byte(m_rate);
    head.Word(m_frames);
    std::vector<std::uint8_t> body = head.out;
    body.insert(body.end(), m_tags.begin(), m_tags.end());
    PutTag(body, 0, {});
    const auto total = static_cast<std::uint32_t>(body.size() + 8);
    std::vector<std::uint8_t> out{static_cast<std::uint8_t>(compressed ? 'C' : 'F'), 'W', 'S',
                                  static_cast<std::uint8_t>(m_version)};
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>((total >> (8 * k)) & 0xFF));
    const auto payload = compressed ? Deflate(body) : body;
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

}  // namespace vek::player::test
