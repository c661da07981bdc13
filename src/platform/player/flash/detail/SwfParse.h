// The pieces of the SWF reader that its files share: records read from a tag's body.
// Every function reads within the SwfBits it is given and reports through `reporter`.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "platform/player/flash/SwfMovie.h"
#include "platform/player/flash/detail/SwfBits.h"

namespace vek::player::detail {

// What the tag readers share while one movie is read.
struct SwfReadState {
    Reporter& reporter;
    std::size_t edges = 0;                  // edges read so far, against kSwfMaxEdges
    std::vector<std::uint8_t> jpeg_tables;  // the JPEGTables tag's body
    std::size_t pixels = 0;                 // picture pixels held so far, against kSwfMaxPixels
    int version = 0;                        // the movie's Flash version
    std::set<int>* left_out_actions = nullptr;  // action codes the engine does not run
    SwfRoom* room = nullptr;                    // what the reader may hold besides the caps
    std::size_t decoding = 0;                   // taken from `room` for the last picture's decoding
    bool over_room = false;                     // a picture was left out for it
};

SwfMatrix ReadMatrix(SwfBits& in);
SwfCxform ReadCxform(SwfBits& in, bool with_alpha);
std::uint32_t ReadRgb(SwfBits& in);
std::uint32_t ReadRgba(SwfBits& in);
void ReadRect(SwfBits& in, double& xmin, double& xmax, double& ymin, double& ymax);

// DefineShape1-4 (shape_version 1 to 4), after the id.
std::optional<SwfShape> ReadShape(SwfBits& in, int shape_version, SwfReadState& state);
// A glyph outline: no styles, fill style 1 and line style 0 meaning what they do in fonts.
SwfShape ReadGlyph(SwfBits& in, SwfReadState& state);
std::optional<SwfMorph> ReadMorph(SwfBits& in, SwfReadState& state);

// The size a JPEG stream's frame header declares (width, height), read before decoding
// so that a picture too large costs nothing.
std::optional<std::pair<int, int>> JpegSize(const std::uint8_t* data, std::size_t size);
// A JPEG stream decoded straight into an opaque picture, whose pixels are mapped on their
// own: decoded on a reading thread, it leaves no large block behind in that thread's
// allocator. `fits(width, height)` is asked once the size is known, before the room is
// taken; false stops the decoding (no picture). Raises VbError when it does not decode.
std::optional<SwfImage> DecodeOpaqueJpeg(const std::uint8_t* data, std::size_t size,
                                         const std::function<bool(int, int)>& fits);

// The DefineBits family; `code` is the tag code.
std::optional<SwfImage> ReadImage(int code, SwfBits& in, SwfReadState& state);

std::optional<SwfFont> ReadFont(int code, SwfBits& in, SwfReadState& state);
// DefineFontInfo (13) and DefineFontInfo2 (62): the font's name, style and codes.
void ReadFontInfo(int code, SwfBits& in, SwfFont& font, int version);
std::optional<SwfText> ReadText(int code, SwfBits& in, SwfReadState& state);
std::optional<SwfEditText> ReadEditText(SwfBits& in, int version);

// The rest of `in` as an action block, up to and with its end action; the codes the
// engine does not run are noted in the state.
SwfActionCode ReadActionCode(SwfBits& in, SwfReadState& state);

// Inflates zlib data into at most `limit` bytes; nullopt when damaged or too large.
std::optional<MappedVector<std::uint8_t>> Inflate(const std::uint8_t* data, std::size_t size, std::size_t limit);

}  // namespace vek::player::detail
