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
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/base/Reporter.h"
#include "platform/player/detail/MappedMemory.h"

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
    // Premultiplied, row by row; mapped on its own when large, so that a picture let go
    // goes back to the system whichever thread made it.
    detail::MappedVector<std::uint32_t> argb;
};

struct SwfFont {
    std::vector<SwfShape> glyphs;       // in an em square of `em` units
    std::vector<char32_t> codes;        // the Unicode character per glyph
    // The first glyph of each character, for fields that look characters up in fonts of
    // up to 65,535 glyphs; IndexCodes makes it whenever `codes` changes.
    std::unordered_map<char32_t, std::size_t> glyph_of;
    void IndexCodes() {
        glyph_of.clear();
        glyph_of.reserve(codes.size());
        for (std::size_t i = 0; i < codes.size(); ++i) glyph_of.emplace(codes[i], i);
    }
    std::vector<double> advances;       // in em units, when the font has a layout
    std::string name;                   // UTF-8
    double em = 1024;                   // DefineFont3 draws in 20480
    bool bold = false, italic = false;
};

struct SwfGlyphRun {
    int font_id = 0;
    double height = 240;  // twips
    std::uint32_t argb = 0xFF000000;
    double x = 0, y = 0;
    std::vector<std::pair<int, double>> glyphs;  // glyph index, advance in twips
};

struct SwfText {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    SwfMatrix matrix;
    std::vector<SwfGlyphRun> runs;
};

// DefineEditText: a text field. Its text is the variable's value when it has one.
struct SwfEditText {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    int font_id = 0;
    double height = 240;
    std::uint32_t argb = 0xFF000000;
    std::string text;      // the initial text, UTF-8, markup taken out
    std::string source;    // the initial text as written (an HTML field's markup kept)
    std::string variable;  // UTF-8; "" none
    bool html = false;     // the field reads its text as HTML
    bool word_wrap = false, multiline = false, password = false, use_outlines = false, border = false;
    bool read_only = false;  // else the user types into it while it has the focus
    int max_length = 0;      // the most characters the user may type; 0 no limit
    int align = 0;  // 0 left, 1 right, 2 centre, 3 justify (drawn left)
    double left_margin = 0, right_margin = 0, indent = 0, leading = 0;  // twips
};

// Action bytes as a file holds them, shared by whatever runs them: a frame, a button's
// condition, a clip event. The action machine decodes them as it runs.
struct SwfActionCode {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

// A clip event's actions (PlaceObject2): the events as the 32-bit flags of Flash 6, also
// for the 16-bit flags of Flash 5 movies.
struct SwfClipAction {
    std::uint32_t events = 0;
    int key = 0;  // with kSwfEventKeyPress
    SwfActionCode code;
};
inline constexpr std::uint32_t kSwfEventLoad = 0x01, kSwfEventEnterFrame = 0x02, kSwfEventUnload = 0x04,
                               kSwfEventMouseMove = 0x08, kSwfEventMouseDown = 0x10, kSwfEventMouseUp = 0x20,
                               kSwfEventKeyDown = 0x40, kSwfEventKeyUp = 0x80, kSwfEventData = 0x100,
                               kSwfEventInitialize = 0x200, kSwfEventPress = 0x400, kSwfEventRelease = 0x800,
                               kSwfEventReleaseOutside = 0x1000, kSwfEventRollOver = 0x2000,
                               kSwfEventRollOut = 0x4000, kSwfEventDragOver = 0x8000, kSwfEventDragOut = 0x10000,
                               kSwfEventKeyPress = 0x20000, kSwfEventConstruct = 0x40000;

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
    std::optional<std::string> name; // UTF-8
    std::vector<SwfClipAction> clip_actions;
};

// A StartSound (or a button's sound): the event sound to start (or, with `stop`, to stop).
struct SwfSoundStart {
    int id = 0;
    bool stop = false;         // stops the sound's instances instead
    bool no_multiple = false;  // not started while an instance plays
    int loops = 1;
    // Set as the movie plays: the clip whose sound it is (heard through its mix; with
    // `stop` and no `id`, the clip whose sounds all stop), the seconds it starts in, and
    // the token of the script's Sound object that hears of its end (0 none).
    const void* owner = nullptr;
    double offset = 0;
    int token = 0;
};

// The streamed sound of a timeline, as its SoundStreamHead describes it.
struct SwfStreamHead {
    int format = 0, rate = 0, bits = 16, channels = 1;  // rate: 0..3, as DefineSound's
    int samples_per_frame = 0;
};

struct SwfFrame {
    std::vector<SwfPlace> places;
    std::vector<SwfActionCode> actions;                      // DoAction, in order
    std::vector<std::pair<int, SwfActionCode>> init_actions; // DoInitAction: sprite id, actions
    std::string label;                                       // UTF-8
    int stream_blocks = 0;           // streamed sound blocks in this frame
    // The streamed sound's blocks in this frame, as stored (an MP3 block keeps its sample
    // count and seek in its first four bytes), and the event sounds started.
    std::vector<std::vector<std::uint8_t>> stream_data;
    std::vector<int> stream_samples;  // each block's sample count (MP3 blocks; else 0)
    std::vector<SwfSoundStart> starts;
};

// The frames of the main timeline or of a sprite, and its streamed sound's head.
struct SwfTimeline {
    std::vector<SwfFrame> frames;
    std::optional<SwfStreamHead> stream;
};

struct SwfSprite : SwfTimeline {};

struct SwfButtonRecord {
    int states = 0;  // bit 0 up, 1 over, 2 down, 3 hit test
    int character = 0;
    int depth = 0;
    SwfMatrix matrix;
    SwfCxform cxform;
};

// A button's actions and the transitions that run them (DefineButton2's conditions;
// DefineButton's actions run on release).
struct SwfButtonAction {
    int conditions = 0;
    SwfActionCode code;
};
inline constexpr int kSwfIdleToOverUp = 0x0001, kSwfOverUpToIdle = 0x0002, kSwfOverUpToOverDown = 0x0004,
                     kSwfOverDownToOverUp = 0x0008, kSwfOverDownToOutDown = 0x0010,
                     kSwfOutDownToOverDown = 0x0020, kSwfOutDownToIdle = 0x0040, kSwfIdleToOverDown = 0x0080,
                     kSwfOverDownToIdle = 0x0100;

struct SwfButton {
    std::vector<SwfButtonRecord> records;
    std::vector<SwfButtonAction> actions;
    bool menu = false;  // tracked as a menu item
    // DefineButtonSound: over-up to idle, idle to over-up, over-up to over-down,
    // over-down to over-up.
    std::optional<SwfSoundStart> sounds[4];
};

struct SwfSound {
    int format = 0, rate = 0, bits = 0, channels = 0;
    std::uint32_t samples = 0;
    std::vector<std::uint8_t> data;
};

using SwfCharacter = std::variant<SwfShape, SwfMorph, SwfImage, SwfFont, SwfText, SwfEditText, SwfSprite,
                                  SwfButton, SwfSound>;

// A whole movie: the main timeline (the base) and the characters by id.
struct SwfMovie : SwfTimeline {
    using StreamHead = SwfStreamHead;
    int version = 0;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;  // the stage, twips
    double frame_rate = 12;
    int header_frames = 0;
    std::uint32_t background = 0xFFFFFFFF;
    std::map<int, std::shared_ptr<const SwfCharacter>> characters;
    std::optional<int> stream_format;  // the main timeline's streamed sound format, when it has one
    std::map<std::string, int> exports;  // ExportAssets: name (as written, UTF-8) to character
    // What the file holds that the engine leaves out: tag codes, and action codes found in
    // any of its action blocks.
    std::set<int> left_out_tags;
    std::set<int> left_out_actions;
    // A picture, or the unpacked body, was left out because it would have passed the room
    // the reader was given (SwfRoom).
    bool over_room = false;
};

// What a movie read into memory holds, roughly and never much less.
std::size_t SwfMovieBytes(const SwfMovie& movie);

// A share of a memory bound that a reader takes from as it goes: a compressed body while
// it is unpacked and read, and each picture (with what decoding it holds meanwhile)
// before it is decoded. Others may take from the same bound on other threads meanwhile.
class SwfRoom {
public:
    virtual ~SwfRoom() = default;
    // False, and nothing taken, when so much is not left.
    virtual bool Take(std::size_t bytes) = 0;
    virtual void Give(std::size_t bytes) = 0;
};

// `room`: what the movie may hold besides the caps above (null: the caps only); what
// the movie read holds of it stays taken, the rest is given back before the return.
std::shared_ptr<const SwfMovie> ReadSwf(const std::uint8_t* data, std::size_t size, Reporter& reporter,
                                        SwfRoom* room = nullptr);
std::shared_ptr<const SwfMovie> ReadSwfFile(const std::string& path, Reporter& reporter);

}  // namespace vek::player
