// The shared low-level writing of Flash movies.
#include "SwfBits.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace vek::sample::swf {

// Packs bit fields and bytes with Packer and builds tag bodies, tag headers and the whole movie
// file from them. The body builders return plain byte vectors; PutTag puts a header before such a
// body, and MovieFile sets the stage header before the collected tags, ends them and compresses
// the result if asked. The state to watch is Packer's partly filled byte: Byte, Word and Append
// pad it out first, but reading `out` directly does not. A run of bit fields must therefore end in
// Pad before `out` is read, as the rectangle, matrix and outline writers do themselves.
void Packer::Put(std::uint32_t value, int bits) {
    while (bits-- > 0) {
        m_acc = static_cast<std::uint8_t>((m_acc << 1) | ((value >> bits) & 1u));
        if (++m_fill == 8) Flush();
    }
}

void Packer::Argb(std::uint32_t c, bool alpha) {
    Byte((c >> 16) & 0xFF);
    Byte((c >> 8) & 0xFF);
    Byte(c & 0xFF);
    if (alpha) Byte(c >> 24);
}

void Packer::Append(const std::vector<std::uint8_t>& bytes) {
    Pad();
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Fills the low end with zeros: pending bits 101 become 0xA0. With nothing pending it adds no
// byte, so Byte can call it every time.
void Packer::Pad() {
    if (m_fill) {
        m_acc = static_cast<std::uint8_t>(m_acc << (8 - m_fill));
        Flush();
    }
}

void Packer::Flush() {
    out.push_back(m_acc);
    m_acc = 0;
    m_fill = 0;
}

// The 64-bit powers keep the comparison exact up to the ends of int. For example 31 needs 6 bits,
// 32 needs 7 and -32 again 6.
int BitsFor(int v) {
    int n = 1;
    while (v < -(std::int64_t{1} << (n - 1)) || v >= (std::int64_t{1} << (n - 1))) ++n;
    return n;
}

void PutRect(Packer& p, Box b) {
    const int xmin = b.left * 20, xmax = b.right * 20, ymin = b.top * 20, ymax = b.bottom * 20;
    // One width serves all four sides: {10, 10, 60, 60} reaches 1200 twips, so 12 bits each, 53
    // bits in all, padded to 7 bytes.
    const int n = std::max({BitsFor(xmin), BitsFor(xmax), BitsFor(ymin), BitsFor(ymax)});
    p.Put(static_cast<std::uint32_t>(n), 5);
    p.PutSigned(xmin, n);
    p.PutSigned(xmax, n);
    p.PutSigned(ymin, n);
    p.PutSigned(ymax, n);
    p.Pad();
}

void PutMatrix(Packer& p, double sx, double sy, int tx, int ty) {
    // A scale of exactly 1 costs a single zero bit, so the matrix of no change takes 9 bits,
    // padded to two bytes.
    if (sx != 1 || sy != 1) {
        // Scales are 16.16 fixed point: 20 becomes 1310720, which needs 22 bits.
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
    const int n = std::max(BitsFor(tx), BitsFor(ty));
    p.Put(static_cast<std::uint32_t>(n), 5);
    p.PutSigned(tx, n);
    p.PutSigned(ty, n);
    p.Pad();
}

// Leaves the last byte unpadded, because the next record continues at the very next bit. The width
// less two must fit four bits, so each delta is limited to 17 bits, or 65535 twips.
void PutEdge(Packer& p, int dx, int dy) {
    const int n = std::max({BitsFor(dx), BitsFor(dy), 2});
    p.Put(1, 1);
    p.Put(1, 1);
    p.Put(static_cast<std::uint32_t>(n - 2), 4);
    p.Put(1, 1);
    p.PutSigned(dx, n);
    p.PutSigned(dy, n);
}

void PutBoxOutline(Packer& p, Box b, bool with_styles, bool line) {
    const int x = b.left * 20, y = b.top * 20, w = (b.right - b.left) * 20, h = (b.bottom - b.top) * 20;
    p.Put(0, 1);
    // The flags from the high bit are new styles, line style, fill style 1, fill style 0 and move,
    // so 0x0D sets line, fill 1 and move.
    p.Put(with_styles ? (line ? 0x0D : 0x05) : 0x01, 5);  // the styles and a move, or a move only
    const int n = std::max(BitsFor(x), BitsFor(y));
    p.Put(static_cast<std::uint32_t>(n), 5);
    p.PutSigned(x, n);
    p.PutSigned(y, n);
    // The index is one bit wide, so the caller must have declared one fill index bit before the
    // outline.
    if (with_styles) p.Put(1, 1);  // fill style 1, one bit wide
    // `line` goes with `with_styles`, as only then do the flags announce this bit.
    if (line) p.Put(1, 1);         // line style 1
    // Right, down, left, up: with y growing downwards the inside lies to the right of each edge,
    // the side fill style 1 paints.
    PutEdge(p, w, 0);
    PutEdge(p, 0, h);
    PutEdge(p, -w, 0);
    PutEdge(p, 0, -h);
    p.Put(0, 6);
    p.Pad();
}

void PutTag(std::vector<std::uint8_t>& out, int code, const std::vector<std::uint8_t>& body, bool long_form) {
    Packer p;
    // A length of 0x3F marks the long header, so the short one holds at most 62 bytes: code 26
    // with 6 bytes gives the word 0x0686.
    if (!long_form && body.size() < 0x3F) {
        p.Word((code << 6) | static_cast<int>(body.size()));
    } else {
        p.Word((code << 6) | 0x3F);
        p.Dword(static_cast<std::uint32_t>(body.size()));
    }
    out.insert(out.end(), p.out.begin(), p.out.end());
    out.insert(out.end(), body.begin(), body.end());
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& in, int level) {
    // The bound covers the worst case, so one call is enough; compress2 then replaces `size` with
    // the real length, to which the buffer is cut.
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, in.data(), static_cast<uLong>(in.size()), level) != Z_OK) {
        throw std::runtime_error("compress failed");
    }
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> MovieFile(int width, int height, int rate, int frames, const std::vector<std::uint8_t>& tags,
                                    int version, bool compressed, int level) {
    Packer head;
    PutRect(head, {0, 0, width, height});
    head.Byte(0);
    head.Byte(rate);
    head.Word(frames);
    std::vector<std::uint8_t> body = head.out;
    body.insert(body.end(), tags.begin(), tags.end());
    // The end tag is added here, so `tags` must come without one.
    PutTag(body, 0, {});
    // The length is that of the unpacked movie plus the eight leading bytes, even when the body is
    // compressed.
    const auto total = static_cast<std::uint32_t>(body.size() + 8);
    std::vector<std::uint8_t> out{static_cast<std::uint8_t>(compressed ? 'C' : 'F'), 'W', 'S',
                                  static_cast<std::uint8_t>(version)};
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>((total >> (8 * k)) & 0xFF));
    const auto payload = compressed ? Deflate(body, level) : body;
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Nothing in the style tells whether the alpha is there, so `alpha` must suit the version of the
// shape tag that will hold it.
std::vector<std::uint8_t> SolidFill(std::uint32_t argb, bool alpha) {
    Packer fill;
    fill.Byte(0x00);
    fill.Argb(argb, alpha);
    return fill.out;
}

std::vector<std::uint8_t> GradientFill(Box b, std::uint32_t from, std::uint32_t to) {
    // The gradient square (32768 twips wide) scaled onto the box, left to right.
    Packer fill;
    fill.Byte(0x10);
    const double sx = (b.right - b.left) * 20 / 32768.0, sy = (b.bottom - b.top) * 20 / 32768.0;
    // The gradient square is centred on the origin, so it moves to the box's centre: half the sum
    // of two sides times 20 twips is the sum times 10.
    PutMatrix(fill, sx, sy, (b.left + b.right) * 10, (b.top + b.bottom) * 10);
    fill.Byte(2);
    fill.Byte(0);
    fill.Argb(from, true);
    fill.Byte(255);
    fill.Argb(to, true);
    return fill.out;
}

std::vector<std::uint8_t> BitmapFill(Box b, int bitmap) {
    Packer fill;
    fill.Byte(0x41);
    fill.Word(bitmap);
    // A bitmap pixel counts as one twip in the fill's space, so a scale of 20 makes it one stage
    // pixel.
    PutMatrix(fill, 20, 20, b.left * 20, b.top * 20);
    return fill.out;
}

std::vector<std::uint8_t> BoxShape(int id, Box b, const std::vector<std::uint8_t>& fill_style) {
    Packer p;
    p.Word(id);
    PutRect(p, b);
    p.Byte(1);
    p.Append(fill_style);
    p.Byte(0);    // no line styles
    p.Put(1, 4);  // fill index bits
    p.Put(0, 4);  // line index bits
    PutBoxOutline(p, b, true);
    return p.out;
}

std::vector<std::uint8_t> MorphBox(int id, Box from, std::uint32_t from_argb, Box to, std::uint32_t to_argb) {
    Packer p;
    p.Word(id);
    PutRect(p, from);
    PutRect(p, to);
    Packer styles;
    styles.Byte(1);
    styles.Byte(0x00);
    styles.Argb(from_argb, true);
    styles.Argb(to_argb, true);
    styles.Byte(0);  // no line styles
    styles.Put(1, 4);
    styles.Put(0, 4);
    PutBoxOutline(styles, from, true);
    // This size lets a reader skip the start styles and edges to reach the end edges, so they are
    // packed apart first.
    p.Dword(static_cast<std::uint32_t>(styles.out.size()));
    p.Append(styles.out);
    Packer end;
    // The end outline picks no styles, hence no index bits; it has the same edges in the same
    // order as the start, so they pair up.
    end.Put(0, 4);
    end.Put(0, 4);
    PutBoxOutline(end, to, false);
    p.Append(end.out);
    return p.out;
}

void PutPixel(std::vector<std::uint8_t>& raw, std::uint32_t rgb, std::uint32_t alpha, std::uint8_t first) {
    // Adding 127 rounds to the nearest: 200 at alpha 128 gives 100, and alpha 255 leaves the
    // colour unchanged.
    auto pm = [alpha](std::uint32_t v) { return static_cast<std::uint8_t>((v * alpha + 127) / 255); };
    raw.push_back(first);
    raw.push_back(pm((rgb >> 16) & 0xFF));
    raw.push_back(pm((rgb >> 8) & 0xFF));
    raw.push_back(pm(rgb & 0xFF));
}

// `raw` must hold width x height pixels of four bytes, row by row; this is not checked. Only the
// pixels are compressed.
std::vector<std::uint8_t> LosslessBody(int id, int width, int height, const std::vector<std::uint8_t>& raw, int level) {
    Packer p;
    p.Word(id);
    p.Byte(5);  // 32-bit pixels
    p.Word(width);
    p.Word(height);
    p.Append(Deflate(raw, level));
    return p.out;
}

std::vector<std::uint8_t> SquareGlyph(int size) {
    Packer glyph;
    glyph.Put(1, 4);
    glyph.Put(0, 4);
    // The top is negative because y grows downwards from the baseline. The outline multiplies by
    // 20, so a size of 40 gives a square of 800 units.
    PutBoxOutline(glyph, {0, -size, size, 0}, true);
    return glyph.out;
}

std::vector<std::uint8_t> FontBody(int id, const std::vector<std::uint8_t>& glyph) {
    Packer p;
    p.Word(id);
    // Offsets count from the start of the offset table, which is this one word, so the glyph
    // begins at 2.
    p.Word(2);  // the one glyph's offset
    p.Append(glyph);
    return p.out;
}

std::vector<std::uint8_t> FontInfo(int id, const std::string& name) {
    Packer info;
    info.Word(id);
    info.Byte(static_cast<int>(name.size()));
    for (char c : name) info.Byte(static_cast<unsigned char>(c));
    info.Byte(0);
    info.Byte('A');
    return info.out;
}

std::vector<std::uint8_t> StaticText(int id, int font, int x, int y, int height, int count, std::uint32_t argb,
                                     bool alpha) {
    Packer p;
    p.Word(id);
    PutRect(p, {x, y - height, x + height * count, y});
    PutMatrix(p, 1, 1, 0, 0);
    // These two widths must match the fields written for each glyph below.
    p.Byte(8);   // glyph index bits
    p.Byte(16);  // advance bits
    // The flags announce a font, a colour and both offsets; the fields must follow in this order,
    // the height after the offsets.
    p.Byte(0x8F);
    p.Word(font);
    p.Argb(argb, alpha);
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

std::vector<std::uint8_t> EditText(int id, int font, Box b, int height, std::uint32_t argb, const std::string& text) {
    Packer p;
    p.Word(id);
    PutRect(p, b);
    p.Byte(0x80 | 0x08 | 0x04 | 0x01);  // text, read-only, colour, font
    p.Byte(0);
    p.Word(font);
    p.Word(height * 20);
    p.Argb(argb, true);
    p.Byte(0);  // no variable
    // The text ends at the first zero byte, so it must not contain one.
    p.Append(std::vector<std::uint8_t>(text.begin(), text.end()));
    p.Byte(0);
    return p.out;
}

std::vector<std::uint8_t> PlaceObject2(const Place& pl) {
    Packer p;
    // The optionals are tested for presence, not value, so a ratio of 0.0 is still written. The
    // matrix is always sent, so a move with dx and dy of 0 returns the object to its unshifted
    // position.
    p.Byte(0x04 | (pl.move ? 0x01 : 0) | (pl.id ? 0x02 : 0) | (pl.ratio ? 0x10 : 0) | (pl.clip ? 0x40 : 0));
    p.Word(pl.depth);
    if (pl.id) p.Word(*pl.id);
    PutMatrix(p, 1, 1, pl.dx * 20, pl.dy * 20);
    if (pl.ratio) p.Word(static_cast<int>(*pl.ratio * 65535 + 0.5));
    if (pl.clip) p.Word(*pl.clip);
    return p.out;
}

std::vector<std::uint8_t> PlaceObject1(int id, int depth, int dx, int dy, const int (&mul)[3], const int (&add)[3]) {
    Packer p;
    p.Word(id);
    p.Word(depth);
    PutMatrix(p, 1, 1, dx * 20, dy * 20);
    // One width serves all six values and is stored in four bits, so at most 15; multipliers of
    // 256 need 10.
    int n = 1;
    for (int i = 0; i < 3; ++i) n = std::max({n, BitsFor(mul[i]), BitsFor(add[i])});
    p.Put(1, 1);  // additions
    p.Put(1, 1);  // multipliers
    p.Put(static_cast<std::uint32_t>(n), 4);
    for (int v : mul) p.PutSigned(v, n);
    for (int v : add) p.PutSigned(v, n);
    p.Pad();
    return p.out;
}

std::vector<std::uint8_t> ButtonRecords(int up, int over, int down, int hit, bool with_cxform) {
    Packer records;
    const std::pair<int, int> states[] = {{up, 1}, {over, 2}, {down, 4}, {hit, 8}};
    int depth = 1;
    for (const auto& [character, bit] : states) {
        records.Byte(bit);
        records.Word(character);
        records.Word(depth++);
        PutMatrix(records, 1, 1, 0, 0);
        if (with_cxform) records.Byte(0);  // colour transform: nothing
    }
    records.Byte(0);
    return records.out;
}

std::vector<std::uint8_t> Button2(int id, int up, int over, int down, int hit,
                                  const std::vector<std::uint8_t>& on_release) {
    Packer p;
    p.Word(id);
    p.Byte(0);
    const auto records = ButtonRecords(up, over, down, hit, true);
    // The offset counts from its own field, so its two bytes are added: four records of 8 bytes
    // and the closing zero make 33, stored as 35.
    p.Word(static_cast<int>(records.size()) + 2);
    p.Append(records);
    std::vector<std::uint8_t> actions = on_release;
    // The end byte is added here, so `on_release` must come without one.
    actions.push_back(0);
    p.Word(0);       // the last condition
    p.Word(0x0008);  // released over the button
    p.Append(actions);
    return p.out;
}

std::vector<std::uint8_t> SpriteBody(int id, int character, int frames, int step,
                                     const std::vector<std::uint8_t>& head) {
    Packer p;
    p.Word(id);
    p.Word(frames);
    std::vector<std::uint8_t> tags = head;
    for (int f = 0; f < frames; ++f) {
        Place pl;
        pl.depth = 1;
        pl.move = f > 0;
        if (f == 0) pl.id = character;
        // Each offset is measured from the start: a step of 5 gives 0, 5, 10 and 15 pixels.
        pl.dx = f * step;
        PutTag(tags, 26, PlaceObject2(pl));
        PutTag(tags, 1, {});
    }
    PutTag(tags, 0, {});
    p.Append(tags);
    return p.out;
}

std::vector<std::uint8_t> GotoFrame(int frame) {
    return {0x81, 2, 0, static_cast<std::uint8_t>(frame & 0xFF), static_cast<std::uint8_t>(frame >> 8)};
}

// The length counts the closing zero too: a label of six letters is stored as 7.
std::vector<std::uint8_t> GotoLabel(const std::string& label) {
    std::vector<std::uint8_t> a{0x8C, static_cast<std::uint8_t>((label.size() + 1) & 0xFF),
                                static_cast<std::uint8_t>((label.size() + 1) >> 8)};
    for (char c : label) a.push_back(static_cast<std::uint8_t>(c));
    a.push_back(0);
    return a;
}

}  // namespace vek::sample::swf
