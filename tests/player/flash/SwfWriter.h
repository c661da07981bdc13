// A small writer of Flash movies for the tests: rectangles filled solid, with a gradient
// or a bitmap, a morph between two rectangles, buttons, sprites, places, labels and
// frame actions. Positions are pixels (20 twips each); colours 0xAARRGGBB.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/player/flash/SwfMovie.h"
#include "sample/SwfBits.h"

namespace vek::player::test {

using Box = vek::sample::swf::Box;

class SwfWriter {
public:
    SwfWriter(int width, int height, int frame_rate, int version = 6);

    void Background(std::uint32_t rgb);
    void RectShape(int id, Box box, std::uint32_t argb);
    void GradientRectShape(int id, Box box, std::uint32_t from, std::uint32_t to);
    void BitmapRectShape(int id, Box box, int bitmap_id);
    // A lossless picture of 32-bit pixels (0xAARRGGBB, opaque when `alpha` is false).
    void LosslessBitmap(int id, int width, int height, const std::vector<std::uint32_t>& argb, bool alpha);
    void MorphRect(int id, Box from, std::uint32_t from_argb, Box to, std::uint32_t to_argb);
    // A button showing `up`, `over`, `down` by state, hit over `hit`; `on_release` are
    // raw action bytes run when a press is released over it.
    void Button(int id, int up, int over, int down, int hit, const std::vector<std::uint8_t>& on_release);
    // A sprite whose frames each place (depth 1) the character named, moved right by
    // `step` pixels a frame.
    void Sprite(int id, int character, int frames, int step);

    // A font of one square glyph, 51 pixels of the 1024-unit em, standing for 'A'.
    void SquareFont(int id);
    // A static text of `count` square glyphs `height` pixels high, its baseline at
    // (x, y), each advancing by `height` pixels; and an edit text showing "AA".
    void Text(int id, int font, int x, int y, int height, int count, std::uint32_t rgb);
    void EditText(int id, int font, Box box, int height, std::uint32_t argb, const std::string& text);

    void Place(int depth, int id, int dx = 0, int dy = 0, std::optional<double> ratio = std::nullopt,
               std::optional<int> clip_depth = std::nullopt);
    // A place with all PlaceObject2 offers: a name, a colour transform with alpha
    // (multipliers in 1/256, then additions, red green blue alpha) and clip actions
    // (each its events, as Flash 6's 32-bit flags, and raw action bytes; a Flash 5 movie
    // gets their low 16 bits, as it writes them).
    struct ClipEvent {
        std::uint32_t events;
        std::vector<std::uint8_t> actions;
        int key = 0;  // the key code of a key press (kSwfEventKeyPress)
    };
    void PlaceEx(int depth, int id, const std::string& name, int dx = 0, int dy = 0,
                 std::optional<std::array<int, 8>> cxform = std::nullopt, const std::vector<ClipEvent>& events = {},
                 std::optional<int> clip_depth = std::nullopt);
    // ExportAssets of one character under `name`.
    void Export(int id, const std::string& name);
    // A sprite whose frames and tags are `contents`' own.
    void Sprite(int id, const SwfWriter& contents);
    // DefineButton2 with actions under conditions (its state records as Button's).
    struct Condition {
        int conditions;
        std::vector<std::uint8_t> actions;
    };
    void ButtonWith(int id, int up, int over, int down, int hit, const std::vector<Condition>& conditions);
    // DefineButtonSound: the sound for each transition (0 none): over-up to idle, idle to
    // over-up, over-up to over-down, over-down to over-up.
    void ButtonSound(int id, const std::array<int, 4>& sounds);
    // DefineSound of 16-bit mono PCM at 22050 Hz: a tone of `frequency` for `seconds`.
    void ToneSound(int id, double frequency, double seconds);
    // SoundStreamHead for 16-bit mono PCM at 22050 Hz, and a frame's block of a tone.
    void ToneStreamHead();
    void ToneStreamBlock(double frequency);
    void StartSound(int id);
    // DefineSound's body for `sound` (as a reader kept it) under `id`.
    static std::vector<std::uint8_t> SoundTag(const SwfSound& sound, int id);
    // DefineFont2 of square glyphs, one per character (UTF-8 here), with layout; codes
    // written wide (UCS-2) or narrow (Windows-1252).
    void SquareFont2(int id, const std::string& name, const std::string& characters, bool wide);
    // DefineFont2 without glyphs: a device font by name.
    void DeviceFont(int id, const std::string& name);
    // DefineEditText with the text as raw bytes, bound to `variable` when not "";
    // `outlines` draws it with the font's glyphs, else with the device font; read-only
    // unless `input` gives the most characters the user may type (0 no limit).
    void EditField(int id, int font, Box box, int height, std::uint32_t argb, const std::string& raw_text,
                   const std::string& variable, bool outlines, std::optional<int> input = std::nullopt);
    // A read-only field drawn with a border (on the white background that comes with it).
    void BorderedField(int id, int font, Box box, int height, std::uint32_t argb, const std::string& raw_text);
    // The same field read as HTML, wrapping its words.
    void HtmlField(int id, int font, Box box, int height, std::uint32_t argb, const std::string& html,
                   const std::string& variable, bool outlines);
    void Move(int depth, int dx, int dy);
    // PlaceObject2 with the move flag and a character: the object at `depth` to become `id`.
    void MoveAs(int depth, int id, int dx = 0, int dy = 0);
    // The first version's place, with a colour transform (multipliers in 1/256, then
    // additions, for red, green and blue), and its remove.
    void Place1(int depth, int id, const int (&mul)[3], const int (&add)[3]);
    void Remove1(int depth, int id);
    void Remove(int depth);
    void Label(const std::string& label);
    void Actions(const std::vector<std::uint8_t>& actions);  // raw action bytes, end added
    void ShowFrame();
    void RawTag(int code, const std::vector<std::uint8_t>& body);

    int Frames() const;
    // The whole file; "CWS" when compressed.
    std::vector<std::uint8_t> Bytes(bool compressed = false) const;

    // zlib-packs bytes, as compressed movies and lossless pictures hold them.
    static std::vector<std::uint8_t> Pack(const std::vector<std::uint8_t>& bytes);

    static std::vector<std::uint8_t> Stop() { return {0x07}; }
    static std::vector<std::uint8_t> Play() { return {0x06}; }
    static std::vector<std::uint8_t> GotoFrame(int frame) { return vek::sample::swf::GotoFrame(frame); }
    static std::vector<std::uint8_t> GotoLabel(const std::string& label) { return vek::sample::swf::GotoLabel(label); }

private:
    // DefineEditText; `second_flags` as the tag's second byte (0x01 outlines, 0x02 HTML,
    // 0x08 border), 0x40 asking for word wrap.
    void Field(int id, int font, Box box, int height, std::uint32_t argb, const std::string& raw_text,
               const std::string& variable, int second_flags, std::optional<int> input);

    int m_width, m_height, m_rate, m_version;
    int m_frames = 0;
    std::size_t m_stream_samples = 0;
    std::vector<std::uint8_t> m_tags;
};

}  // namespace vek::player::test
