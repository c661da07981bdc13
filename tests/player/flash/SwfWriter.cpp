// The tests' SWF writer, over the sample edition's SWF helpers.
#include "player/flash/SwfWriter.h"

#include <cmath>
#include <numbers>

#include "platform/base/Utf8.h"

namespace vek::player::test {

namespace swf = vek::sample::swf;

// Builds a Flash movie in memory, tag by tag. The methods that add content pack tag bodies,
// directly or through the sample edition's helpers, and hand them to RawTag, which appends them to
// m_tags. The order of calls is therefore the order in the movie: a character has to be defined
// before it is placed, and what is written belongs to the frame that the next ShowFrame closes.
// Bytes wraps the tags and the frame count so far into a file and changes nothing, so writing can
// go on after it.
SwfWriter::SwfWriter(int width, int height, int frame_rate, int version)
    : m_width(width), m_height(height), m_rate(frame_rate), m_version(version) {}

void SwfWriter::RawTag(int code, const std::vector<std::uint8_t>& body) { swf::PutTag(m_tags, code, body); }

void SwfWriter::Background(std::uint32_t rgb) {
    swf::Packer p;
    p.Argb(rgb, false);
    RawTag(9, p.out);
}

void SwfWriter::RectShape(int id, Box box, std::uint32_t argb) {
    RawTag(32, swf::BoxShape(id, box, swf::SolidFill(argb, true)));
}

void SwfWriter::GradientRectShape(int id, Box box, std::uint32_t from, std::uint32_t to) {
    RawTag(32, swf::BoxShape(id, box, swf::GradientFill(box, from, to)));
}

void SwfWriter::BitmapRectShape(int id, Box box, int bitmap_id) {
    RawTag(32, swf::BoxShape(id, box, swf::BitmapFill(box, bitmap_id)));
}

void SwfWriter::LosslessBitmap(int id, int width, int height, const std::vector<std::uint32_t>& argb, bool alpha) {
    std::vector<std::uint8_t> raw;
    for (std::uint32_t c : argb) {
        // Without alpha the top byte is ignored: 0x00FF0000 is written with alpha 255, and the tag
        // becomes 20, the opaque kind, in place of 36. `argb` needs width times height pixels.
        const std::uint32_t a = alpha ? c >> 24 : 255;
        swf::PutPixel(raw, c, a, static_cast<std::uint8_t>(a));
    }
    RawTag(alpha ? 36 : 20, swf::LosslessBody(id, width, height, raw));
}

void SwfWriter::MorphRect(int id, Box from, std::uint32_t from_argb, Box to, std::uint32_t to_argb) {
    RawTag(46, swf::MorphBox(id, from, from_argb, to, to_argb));
}

void SwfWriter::Button(int id, int up, int over, int down, int hit, const std::vector<std::uint8_t>& on_release) {
    RawTag(34, swf::Button2(id, up, over, down, hit, on_release));
}

void SwfWriter::Sprite(int id, int character, int frames, int step) {
    RawTag(39, swf::SpriteBody(id, character, frames, step));
}

void SwfWriter::SquareFont(int id) {
    RawTag(10, swf::FontBody(id, swf::SquareGlyph(51)));
    RawTag(13, swf::FontInfo(id, "Q"));
}

void SwfWriter::Text(int id, int font, int x, int y, int height, int count, std::uint32_t rgb) {
    RawTag(11, swf::StaticText(id, font, x, y, height, count, rgb, false));
}

void SwfWriter::EditText(int id, int font, Box box, int height, std::uint32_t argb, const std::string& text) {
    RawTag(37, swf::EditText(id, font, box, height, argb, text));
}

void SwfWriter::Place(int depth, int id, int dx, int dy, std::optional<double> ratio, std::optional<int> clip_depth) {
    RawTag(26, swf::PlaceObject2({depth, id, false, dx, dy, ratio, clip_depth}));
}

void SwfWriter::PlaceEx(int depth, int id, const std::string& name, int dx, int dy,
                        std::optional<std::array<int, 8>> cxform, const std::vector<ClipEvent>& events,
                        std::optional<int> clip_depth) {
    swf::Packer p;
    // Each flag announces a field, and the fields follow below in the order the format fixes, so a
    // flag and its field must change together. A named place with events and nothing else optional
    // gives 0x02 + 0x04 + 0x20 + 0x80 = 0xA6.
    p.Byte(0x02 | 0x04 | (cxform ? 0x08 : 0) | (name.empty() ? 0 : 0x20) | (clip_depth ? 0x40 : 0) |
           (events.empty() ? 0 : 0x80));
    p.Word(depth);
    p.Word(id);
    swf::PutMatrix(p, 1, 1, dx * 20, dy * 20);
    if (cxform) {
        // One width serves all eight values, so the widest decides: a multiplier of 256 needs 10
        // bits with its sign, and a 0 beside it takes 10 too. The width itself is stored in 4
        // bits, so it can't pass 15.
        int n = 1;
        for (int v : *cxform) n = std::max(n, swf::BitsFor(v));
        p.Put(1, 1);
        p.Put(1, 1);
        p.Put(static_cast<std::uint32_t>(n), 4);
        for (int v : *cxform) p.PutSigned(v, n);
        p.Pad();
    }
    if (!name.empty()) {
        p.Append(std::vector<std::uint8_t>(name.begin(), name.end()));
        p.Byte(0);
    }
    if (clip_depth) p.Word(*clip_depth);
    if (!events.empty()) {
        std::uint32_t all = 0;
        for (const auto& e : events) all |= e.events;
        // Flash 5 movies write the flags in 16 bits, later ones in 32.
        auto flags = [&](std::uint32_t v) {
            if (m_version >= 6) p.Dword(v);
            else p.Word(static_cast<int>(v & 0xFFFF));
        };
        p.Word(0);
        flags(all);
        for (const auto& e : events) {
            flags(e.events);
            const bool key = (e.events & kSwfEventKeyPress) != 0;
            // The length counts the end byte and, for a key press, the key byte ahead of the
            // actions: 3 action bytes with a key give 5.
            p.Dword(static_cast<std::uint32_t>(e.actions.size() + 1 + (key ? 1 : 0)));
            if (key) p.Byte(e.key);
            p.Append(e.actions);
            p.Byte(0);
        }
        flags(0);
    }
    RawTag(26, p.out);
}

void SwfWriter::Export(int id, const std::string& name) {
    swf::Packer p;
    p.Word(1);
    p.Word(id);
    p.Append(std::vector<std::uint8_t>(name.begin(), name.end()));
    p.Byte(0);
    RawTag(56, p.out);
}

// Copies the tags and the count of closed frames from `contents`, not its size, rate or version.
// PlaceEx picks its flag width by its own writer's version, so `contents` needs the same version
// as this movie.
void SwfWriter::Sprite(int id, const SwfWriter& contents) {
    swf::Packer p;
    p.Word(id);
    p.Word(contents.m_frames);
    p.Append(contents.m_tags);
    p.Word(0);  // the end tag
    RawTag(39, p.out);
}

void SwfWriter::ButtonWith(int id, int up, int over, int down, int hit, const std::vector<Condition>& conditions) {
    swf::Packer p;
    p.Word(id);
    p.Byte(0);
    const auto records = swf::ButtonRecords(up, over, down, hit, true);
    // The offset to the actions counts from its own two bytes: 30 bytes of records give 32. 0 says
    // there are none.
    p.Word(conditions.empty() ? 0 : static_cast<int>(records.size()) + 2);
    p.Append(records);
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const auto& c = conditions[i];
        const bool last = i + 1 == conditions.size();
        // Distance to the next condition: this field, the conditions and the end byte are 5 bytes,
        // so 4 action bytes give 9. The last one holds 0, which tells a reader that no more
        // follow.
        p.Word(last ? 0 : static_cast<int>(c.actions.size()) + 5);
        p.Word(c.conditions);
        p.Append(c.actions);
        p.Byte(0);
    }
    RawTag(34, p.out);
}

void SwfWriter::ButtonSound(int id, const std::array<int, 4>& sounds) {
    swf::Packer p;
    p.Word(id);
    // All four ids are written, but a sound info follows only an id that is not 0: {0, 5, 0, 0}
    // makes a body of 11 bytes.
    for (int s : sounds) {
        p.Word(s);
        if (s) p.Byte(0);  // a sound info without options
    }
    RawTag(17, p.out);
}

namespace {

constexpr int kToneRate = 22050;

std::vector<std::uint8_t> Tone(double frequency, std::size_t samples, std::size_t from) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < samples; ++i) {
        // Time counts from sample `from` of the whole tone, not from this call's first sample, so
        // consecutive stream blocks of one frequency join without a jump in the wave.
        const double t = static_cast<double>(from + i) / kToneRate;
        const auto v = static_cast<std::int16_t>(std::lround(12000 * std::sin(2 * std::numbers::pi * frequency * t)));
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return out;
}

}  // namespace

void SwfWriter::ToneSound(int id, double frequency, double seconds) {
    const auto samples = static_cast<std::size_t>(seconds * kToneRate);
    swf::Packer p;
    p.Word(id);
    p.Byte(0x3A);  // PCM little-endian, 22050 Hz, 16 bits, mono
    p.Dword(static_cast<std::uint32_t>(samples));
    p.Append(Tone(frequency, samples, 0));
    RawTag(14, p.out);
}

void SwfWriter::ToneStreamHead() {
    swf::Packer p;
    p.Byte(0x0A);
    p.Byte(0x3A);
    // The same whole-number division as in ToneStreamBlock, so head and blocks agree: 22050 / 12
    // gives 1837 samples a frame.
    p.Word(kToneRate / m_rate);
    RawTag(18, p.out);
}

void SwfWriter::ToneStreamBlock(double frequency) {
    const std::size_t per_frame = static_cast<std::size_t>(kToneRate / m_rate);
    RawTag(19, Tone(frequency, per_frame, m_stream_samples));
    m_stream_samples += per_frame;
}

void SwfWriter::StartSound(int id) {
    swf::Packer p;
    p.Word(id);
    p.Byte(0);
    RawTag(15, p.out);
}

std::vector<std::uint8_t> SwfWriter::SoundTag(const SwfSound& sound, int id) {
    swf::Packer p;
    p.Word(id);
    // Format in the top four bits, then rate, sample size and stereo: format 2, rate 2, 16 bits,
    // mono gives 0x2A.
    p.Byte(sound.format << 4 | sound.rate << 2 | (sound.bits == 16 ? 2 : 0) | (sound.channels == 2 ? 1 : 0));
    p.Dword(sound.samples);
    p.Append(sound.data);
    return p.out;
}

void SwfWriter::SquareFont2(int id, const std::string& name, const std::string& characters, bool wide) {
    std::u32string chars;
    for (std::size_t i = 0; i < characters.size();) {
        // The loop has no step of its own: decoding moves `i` past the character, and a byte that
        // does not decode is skipped.
        if (const auto c = text::DecodeUtf8At(characters, i)) chars.push_back(*c);
        else ++i;
    }
    const auto glyph = swf::SquareGlyph(40);  // 800 of the 1024 units
    swf::Packer p;
    p.Word(id);
    p.Byte(0x80 | (wide ? 0x04 : 0));  // a layout; narrow offsets
    p.Byte(0);
    p.Byte(static_cast<int>(name.size()));
    p.Append(std::vector<std::uint8_t>(name.begin(), name.end()));
    p.Word(static_cast<int>(chars.size()));
    // Offsets count from the start of the offset table. Two characters make it 6 bytes, so with
    // glyphs of g bytes they start at 6 and 6 + g, and the code table at 6 + 2g. Each must fit in
    // 16 bits.
    const std::size_t table = chars.size() * 2 + 2;  // the offsets and the code table's offset
    for (std::size_t i = 0; i < chars.size(); ++i) p.Word(static_cast<int>(table + i * glyph.size()));
    p.Word(static_cast<int>(table + chars.size() * glyph.size()));
    for (std::size_t i = 0; i < chars.size(); ++i) p.Append(glyph);
    for (char32_t c : chars) {
        if (wide) p.Word(static_cast<int>(c));
        else p.Byte(text::ByteOf1252(c).value_or('?'));
    }
    p.Word(1024);  // ascent
    p.Word(0);     // descent
    p.Word(0);     // leading
    for (std::size_t i = 0; i < chars.size(); ++i) p.Word(1024);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        p.Put(0, 5);  // an empty bounds rectangle
        p.Pad();
    }
    p.Word(0);  // no kerning
    RawTag(48, p.out);
}

void SwfWriter::DeviceFont(int id, const std::string& name) {
    swf::Packer p;
    p.Word(id);
    p.Byte(0);
    p.Byte(0);
    p.Byte(static_cast<int>(name.size()));
    p.Append(std::vector<std::uint8_t>(name.begin(), name.end()));
    p.Word(0);
    p.Word(0);  // the code table's offset
    RawTag(48, p.out);
}

void SwfWriter::EditField(int id, int font, Box box, int height, std::uint32_t argb, const std::string& raw_text,
                          const std::string& variable, bool outlines, std::optional<int> input) {
    Field(id, font, box, height, argb, raw_text, variable, outlines ? 0x01 : 0x00, input);
}

void SwfWriter::BorderedField(int id, int font, Box box, int height, std::uint32_t argb, const std::string& raw_text) {
    Field(id, font, box, height, argb, raw_text, "", 0x08, std::nullopt);
}

void SwfWriter::HtmlField(int id, int font, Box box, int height, std::uint32_t argb, const std::string& html,
                          const std::string& variable, bool outlines) {
    Field(id, font, box, height, argb, html, variable, 0x02 | (outlines ? 0x01 : 0x00) | 0x40, std::nullopt);
}

// Writes the flags, then the fields they announce, in the format's order. A read-only field
// without wrap has 0xAD as its first byte; an `input` of 10 makes it 0xA7, and an `input` of 0
// makes it 0xA5, editable with no maximum written.
void SwfWriter::Field(int id, int font, Box box, int height, std::uint32_t argb, const std::string& raw_text,
                      const std::string& variable, int second_flags, std::optional<int> input) {
    swf::Packer p;
    p.Word(id);
    swf::PutRect(p, box);
    // text, word wrap for HTML fields, multiline, read-only (or a maximum length), colour, font
    p.Byte(0x80 | ((second_flags & 0x40) ? 0x40 : 0) | 0x20 | (input ? 0x00 : 0x08) | 0x04 |
           (input && *input > 0 ? 0x02 : 0x00) | 0x01);
    // 0x40 only asked for word wrap, which the first byte already carries, so it is masked out
    // here.
    p.Byte(second_flags & 0x0B);
    p.Word(font);
    p.Word(height * 20);
    p.Argb(argb, true);
    if (input && *input > 0) p.Word(*input);
    p.Append(std::vector<std::uint8_t>(variable.begin(), variable.end()));
    p.Byte(0);
    p.Append(std::vector<std::uint8_t>(raw_text.begin(), raw_text.end()));
    p.Byte(0);
    RawTag(37, p.out);
}

void SwfWriter::Move(int depth, int dx, int dy) {
    RawTag(26, swf::PlaceObject2({depth, std::nullopt, true, dx, dy, std::nullopt, std::nullopt}));
}

void SwfWriter::MoveAs(int depth, int id, int dx, int dy) {
    RawTag(26, swf::PlaceObject2({depth, id, true, dx, dy, std::nullopt, std::nullopt}));
}

void SwfWriter::Place1(int depth, int id, const int (&mul)[3], const int (&add)[3]) {
    RawTag(4, swf::PlaceObject1(id, depth, 0, 0, mul, add));
}

// Tag 5 stores the character before the depth, the reverse of the parameters; tag 28 in Remove
// needs the depth alone.
void SwfWriter::Remove1(int depth, int id) {
    swf::Packer p;
    p.Word(id);
    p.Word(depth);
    RawTag(5, p.out);
}

void SwfWriter::Remove(int depth) {
    swf::Packer p;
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

std::vector<std::uint8_t> SwfWriter::Pack(const std::vector<std::uint8_t>& bytes) { return swf::Deflate(bytes); }

// Counts as it writes, since the file header and a sprite made from this writer both take m_frames
// as their frame count. A tag 1 sent straight through RawTag would not be counted.
void SwfWriter::ShowFrame() {
    RawTag(1, {});
    ++m_frames;
}

int SwfWriter::Frames() const { return m_frames; }

std::vector<std::uint8_t> SwfWriter::Bytes(bool compressed) const {
    return swf::MovieFile(m_width, m_height, m_rate, m_frames, m_tags, m_version, compressed);
}

}  // namespace vek::player::test
