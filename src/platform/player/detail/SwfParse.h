// The pieces of the SWF reader that its files share: records read from a tag's body.
// Every function reads within the SwfBits it is given and reports through `reporter`.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/player/SwfMovie.h"
#include "platform/player/detail/SwfBits.h"

namespace vek::player::detail {

// What the tag readers share while one movie is read.
struct SwfReadState {
    Reporter& reporter;
    std::size_t edges = 0;                  // edges read so far, against kSwfMaxEdges
    std::vector<std::uint8_t> jpeg_tables;  // the JPEGTables tag's body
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

// The DefineBits family; `code` is the tag code.
std::optional<SwfImage> ReadImage(int code, SwfBits& in, SwfReadState& state);

std::optional<SwfFont> ReadFont(int code, SwfBits& in, SwfReadState& state);
void ReadFontInfo(SwfBits& in, SwfFont& font);
std::optional<SwfText> ReadText(int code, SwfBits& in, SwfReadState& state);
std::optional<SwfEditText> ReadEditText(SwfBits& in);

// Actions up to the end action or the end of `in`; the kinds we do not run are skipped.
std::vector<SwfAction> ReadActions(SwfBits& in);

// Inflates zlib data into at most `limit` bytes; nullopt when damaged or too large.
std::optional<std::vector<std::uint8_t>> Inflate(const std::uint8_t* data, std::size_t size, std::size_t limit);

}  // namespace vek::player::detail
