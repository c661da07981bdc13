// A Flash movie as our reader keeps it: the header, the characters by id and the
// timeline's frames. Coordinates are twips (20 per pixel); colours are 0xAARRGGBB.
// ReadSwf never throws: a damaged file gives what could be read (reported through the
// Reporter), an unreadable one a movie of no frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/Reporter.h"

namespace vek::player {

// Limits on what a file may ask of us.
inline constexpr std::size_t kSwfMaxStreamBytes = 64u << 20;  // streamed sound, every block together
inline constexpr std::size_t kSwfMaxInflated = 64u << 20;  // bytes of a "CWS" body
inline constexpr int kSwfMaxPicture = 8192;                // pixels per side
inline constexpr std::size_t kSwfMaxPixels = 8192u * 8192u; // per movie, every picture together
inline constexpr int kSwfMaxFrames = 16000;
inline constexpr std::size_t kSwfMaxEdges = 1u << 20;       // per movie, every shape together
inline constexpr std::size_t kSwfMaxStyles = 4096;          // per shape
inline constexpr std::size_t kSwfMaxGlyphs = 4096;          // per font or text

struct SwfMatrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    SwfMatrix Then(const SwfMatrix& outer) const;       // this applied first, then outer
    void Apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
};

struct SwfCxform {
    double mul[4] = {1, 1, 1, 1};  // red, green, blue, alpha
    double add[4] = {0, 0, 0, 0};  // 0..255
    SwfCxform Then(const SwfCxform& outer) const;
    std::uint32_t Apply(std::uint32_t argb) const;
};

struct SwfGradientStop {
    double ratio = 0;  // 0..1
    std::uint32_t argb = 0;
};

struct SwfFill {
    enum class Kind { Solid, Linear, Radial, Bitmap };
    Kind kind = Kind::Solid;
    std::uint32_t argb = 0xFF000000;
    SwfMatrix matrix;  // gradient square or bitmap pixels to shape twips
    std::vector<SwfGradientStop> stops;
    int bitmap_id = 0;
    bool repeat = true;
    bool smooth = true;
};

struct SwfLine {
    double width = 20;  // twips
    std::uint32_t argb = 0xFF000000;
};

// One record of a shape's outline, positions absolute. A style change names style
// indices into the shape's whole style lists (0 none), already offset past styles that
// earlier style tables defined.
struct SwfShapeRecord {
    enum class Kind { Style, Edge };
    Kind kind = Kind::Edge;
    // Style: which of the three change, and a move.
    std::optional<int> fill0, fill1, line;
    std::optional<std::pair<double, double>> move_to;
    // Edge: the control point (straight edges put it half-way) and the anchor.
    bool curve = false;
    double cx = 0, cy = 0, x = 0, y = 0;
};

struct SwfShape {
    std::vector<SwfFill> fills;
    std::vector<SwfLine> lines;
    std::vector<SwfShapeRecord> records;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

struct SwfMorph {
    SwfShape start, end;  // end holds the end styles and outline, paired in order
};

struct SwfImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // premultiplied, row by row
};

struct SwfFont {
    std::vector<SwfShape> glyphs;       // in a 1024-unit em square
    std::vector<std::uint16_t> codes;   // character per glyph
    std::vector<double> advances;       // in em units, when the font has a layout
    std::string name;
};

struct SwfGlyphRun {
    int font_id = 0;
    double height = 240;  // twips
    std::uint32_t argb = 0xFF000000;
    double x = 0, y = 0;
    std::vector<std::pair<int, double>> glyphs;  // glyph index, advance in twips
};

struct SwfText {
    SwfMatrix matrix;
    std::vector<SwfGlyphRun> runs;
};

struct SwfEditText {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    int font_id = 0;
    double height = 240;
    std::uint32_t argb = 0xFF000000;
    std::string text;  // the initial text, shown as static text
};

enum class SwfActionKind { Stop, Play, GotoFrame, GotoLabel, NextFrame, PreviousFrame };
struct SwfAction {
    SwfActionKind kind = SwfActionKind::Stop;
    int frame = 0;
    std::string label;
};

// One change of the display list.
struct SwfPlace {
    bool remove = false;
    int depth = 0;
    bool move = false;               // changes the object at the depth instead of replacing it
    std::optional<int> character;
    std::optional<SwfMatrix> matrix;
    std::optional<SwfCxform> cxform;
    std::optional<double> ratio;     // 0..1
    std::optional<int> clip_depth;
};

// A StartSound: the event sound to start (or, with `stop`, to stop) as the frame shows.
struct SwfSoundStart {
    int id = 0;
    bool stop = false;         // stops the sound's instances instead
    bool no_multiple = false;  // not started while an instance plays
    int loops = 1;
};

struct SwfFrame {
    std::vector<SwfPlace> places;
    std::vector<SwfAction> actions;
    std::string label;
    int stream_blocks = 0;           // streamed sound blocks in this frame
    std::vector<int> sounds_started; // ids of event sounds started here
    // The streamed sound's blocks in this frame, as stored (an MP3 block keeps its sample
    // count and seek in its first four bytes), and the event sounds started.
    std::vector<std::vector<std::uint8_t>> stream_data;
    std::vector<int> stream_samples;  // each block's sample count (MP3 blocks; else 0)
    std::vector<SwfSoundStart> starts;
};

struct SwfSprite {
    std::vector<SwfFrame> frames;
};

struct SwfButtonRecord {
    int states = 0;  // bit 0 up, 1 over, 2 down, 3 hit test
    int character = 0;
    int depth = 0;
    SwfMatrix matrix;
    SwfCxform cxform;
};

struct SwfButton {
    std::vector<SwfButtonRecord> records;
    std::vector<SwfAction> on_release;  // run when a press is released over the button
};

struct SwfSound {
    int format = 0, rate = 0, bits = 0, channels = 0;
    std::uint32_t samples = 0;
    std::vector<std::uint8_t> data;
};

using SwfCharacter = std::variant<SwfShape, SwfMorph, SwfImage, SwfFont, SwfText, SwfEditText, SwfSprite,
                                  SwfButton, SwfSound>;

struct SwfMovie {
    int version = 0;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;  // the stage, twips
    double frame_rate = 12;
    int header_frames = 0;
    std::uint32_t background = 0xFFFFFFFF;
    std::map<int, std::shared_ptr<const SwfCharacter>> characters;
    std::vector<SwfFrame> frames;
    std::optional<int> stream_format;  // the streamed sound's format, when the movie has one
    // The main timeline's streamed sound, as its head describes it.
    struct StreamHead {
        int format = 0, rate = 0, bits = 16, channels = 1;  // rate: 0..3, as DefineSound's
        int samples_per_frame = 0;
    };
    std::optional<StreamHead> stream;
};

std::shared_ptr<const SwfMovie> ReadSwf(const std::uint8_t* data, std::size_t size, Reporter& reporter);
std::shared_ptr<const SwfMovie> ReadSwfFile(const std::string& path, Reporter& reporter);

}  // namespace vek::player
