// The tests' SWF writer, over the sample edition's SWF helpers.
#include "player/SwfWriter.h"

namespace vek::player::test {

namespace swf = vek::sample::swf;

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

void SwfWriter::Move(int depth, int dx, int dy) {
    RawTag(26, swf::PlaceObject2({depth, std::nullopt, true, dx, dy, std::nullopt, std::nullopt}));
}

void SwfWriter::Place1(int depth, int id, const int (&mul)[3], const int (&add)[3]) {
    RawTag(4, swf::PlaceObject1(id, depth, 0, 0, mul, add));
}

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

void SwfWriter::ShowFrame() {
    RawTag(1, {});
    ++m_frames;
}

std::vector<std::uint8_t> SwfWriter::Bytes(bool compressed) const {
    return swf::MovieFile(m_width, m_height, m_rate, m_frames, m_tags, m_version, compressed);
}

}  // namespace vek::player::test
