// The low-level writing of Flash movies, shared by the sample edition's showcase movie and
// the tests' movie writer: the bit packer, rectangles, matrices, box outlines, tag headers,
// zlib packing, and the bodies of the tags both write. Positions are pixels (20 twips each)
// unless a name says twips; colours are 0xAARRGGBB.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vek::sample::swf {

struct Box {
    int left, top, right, bottom;  // pixels
};

// zlib's own default compression level.
inline constexpr int kDefaultLevel = -1;

// Fields most significant bit first, bytes little-endian, as the format packs them.
class Packer {
public:
    void Put(std::uint32_t value, int bits);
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
    // Red, green, blue, then the alpha when `alpha`.
    void Argb(std::uint32_t c, bool alpha);
    void Append(const std::vector<std::uint8_t>& bytes);
    void Pad();

    std::vector<std::uint8_t> out;

private:
    void Flush();
    std::uint8_t m_acc = 0;
    int m_fill = 0;
};

// The fewest bits that hold `v` as a signed field.
int BitsFor(int v);

void PutRect(Packer& p, Box b);
// A matrix of scale (sx, sy) and a translation in twips.
void PutMatrix(Packer& p, double sx, double sy, int tx, int ty);
// A straight edge, in twips.
void PutEdge(Packer& p, int dx, int dy);
// A box's outline, fill style 1 on (and line style 1 with `line`) when `with_styles`, then
// the end record.
void PutBoxOutline(Packer& p, Box b, bool with_styles, bool line = false);

// A tag's header and body; the long header when the body needs it or `long_form` asks.
void PutTag(std::vector<std::uint8_t>& out, int code, const std::vector<std::uint8_t>& body, bool long_form = false);

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& in, int level = kDefaultLevel);

// The whole file of a movie: the header, the stage, rate and frame count, the tags and the
// end tag; zlib-packed after the first eight bytes ("CWS") when `compressed`.
std::vector<std::uint8_t> MovieFile(int width, int height, int rate, int frames, const std::vector<std::uint8_t>& tags,
                                    int version, bool compressed, int level = kDefaultLevel);

// Fill styles: solid (with the alpha when `alpha`), a linear gradient across the box left to
// right, a picture one picture pixel a stage pixel from the box's top-left corner, clipped.
std::vector<std::uint8_t> SolidFill(std::uint32_t argb, bool alpha);
std::vector<std::uint8_t> GradientFill(Box b, std::uint32_t from, std::uint32_t to);
std::vector<std::uint8_t> BitmapFill(Box b, int bitmap);
// DefineShape (1 to 3) of a box with one fill style and no line.
std::vector<std::uint8_t> BoxShape(int id, Box b, const std::vector<std::uint8_t>& fill_style);
// DefineMorphShape between two boxes filled solid.
std::vector<std::uint8_t> MorphBox(int id, Box from, std::uint32_t from_argb, Box to, std::uint32_t to_argb);

// One pixel of a lossless picture, its colour premultiplied by `alpha`; `first` is the
// pixel's first byte (its alpha in pictures with alpha, a pad byte in opaque ones).
void PutPixel(std::vector<std::uint8_t>& raw, std::uint32_t rgb, std::uint32_t alpha, std::uint8_t first);
// DefineBitsLossless (2) of 32-bit pixels.
std::vector<std::uint8_t> LosslessBody(int id, int width, int height, const std::vector<std::uint8_t>& raw,
                                       int level = kDefaultLevel);

// One square glyph `size` units wide standing on the baseline, in the 1024-unit em square.
std::vector<std::uint8_t> SquareGlyph(int size);
// DefineFont of one glyph, and its DefineFontInfo naming it, narrow codes, the glyph 'A'.
std::vector<std::uint8_t> FontBody(int id, const std::vector<std::uint8_t>& glyph);
std::vector<std::uint8_t> FontInfo(int id, const std::string& name);
// DefineText (2 with `alpha`) of `count` glyphs `height` pixels high, its baseline at (x, y),
// each advancing by `height` pixels.
std::vector<std::uint8_t> StaticText(int id, int font, int x, int y, int height, int count, std::uint32_t argb,
                                     bool alpha);
// DefineEditText, read-only, showing `text`.
std::vector<std::uint8_t> EditText(int id, int font, Box b, int height, std::uint32_t argb, const std::string& text);

struct Place {
    int depth = 0;
    std::optional<int> id;
    bool move = false;
    int dx = 0, dy = 0;  // pixels
    std::optional<double> ratio;
    std::optional<int> clip;
};
std::vector<std::uint8_t> PlaceObject2(const Place& pl);
// The first version's place, with a colour transform (multipliers in 1/256, then additions,
// for red, green and blue).
std::vector<std::uint8_t> PlaceObject1(int id, int depth, int dx, int dy, const int (&mul)[3], const int (&add)[3]);

// A button's records showing `up`, `over`, `down` by state, hit over `hit`; with a colour
// transform each (DefineButton2) when `with_cxform`.
std::vector<std::uint8_t> ButtonRecords(int up, int over, int down, int hit, bool with_cxform);
// DefineButton2 whose raw `on_release` actions run when a press is released over it.
std::vector<std::uint8_t> Button2(int id, int up, int over, int down, int hit,
                                  const std::vector<std::uint8_t>& on_release);
// DefineSprite whose frames each place (depth 1) `character`, moved right by `step` pixels a
// frame; `head` holds whole tags written before the first frame's.
std::vector<std::uint8_t> SpriteBody(int id, int character, int frames, int step,
                                     const std::vector<std::uint8_t>& head = {});

// Action bytes.
std::vector<std::uint8_t> GotoFrame(int frame);
std::vector<std::uint8_t> GotoLabel(const std::string& label);

}  // namespace vek::sample::swf
