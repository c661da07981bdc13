// The palettes of an 8-bit AVI file's pictures over its frames: the one its header gives
// and those its palette-change chunks put in force, each from the frame it comes before.
// The palette of a frame is what the changes before its picture give, in the file's
// order, and nothing else: a decoder told the palette in force at every frame it is given
// shows each frame in its own colours, whatever the reading read ahead or skipped (a seek
// skips the changes before its target, and a seek back leaves the palette of a later
// frame in the reading's hands).
//
// The changes are found by walking the chunk headers of the movie list, from the first
// frame on, never by trusting the reading:
// - a file whose index lists every chunk of its pictures and sounds has only the stretches
//   between those chunks walked (where a change lies, whether the index lists it or not,
//   and whatever the stream's header says);
// - a file without such an index has its whole movie list walked, chunk after chunk.
// The walk goes as far as the frame given to the decoder asks, in short steps, or ahead
// while the worker is idle. Where it cannot go on (the end of the file, a chunk that
// cannot be read, a limit below), the frames after the last one found keep the last
// palette found.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/player/detail/AvByteReader.h"

namespace vek::player::detail {

// 256 colours as FFmpeg's palettes hold them: 0xAARRGGBB, opaque.
using Palette = std::array<std::uint32_t, 256>;
struct PaletteFrom {
    std::int64_t frame = 0;  // the number of the first frame in this palette
    Palette colours{};
};
struct PaletteTimeline {
    std::vector<PaletteFrom> palettes;  // in the order of their frames; the first from frame 0
    std::int64_t frames = 0;            // the frames whose palettes are known; not those of later ones
};

// The index in `timeline.palettes` of the palette in force at `frame`, of the frames
// known.
std::size_t PaletteIndexAt(const PaletteTimeline& timeline, std::int64_t frame);

// A chunk of the movie list that the file's index lists: where its header starts, the
// size of its bytes, and, for a picture of the stream whose palettes are wanted, the
// number of its frame (-1 for any other chunk).
struct ListedChunk {
    std::int64_t at = 0;
    std::int64_t size = 0;
    std::int64_t frame = -1;
};

// At most kMostPalettes palettes are kept (the one of the header among them), so that a
// hostile file cannot hold the memory, and at most kMostAviChunks chunk headers are read
// in all; an index of more than kMostListedChunks chunks is not used. A step of the walk
// reads at most kChunksAStep chunk headers, over at most kBytesAStep bytes of the file
// (a drive reads through what lies between), so that a step ahead holds up the pictures
// no longer than a drive takes to read that much.
inline constexpr std::size_t kMostPalettes = 4096;
inline constexpr int kMostAviChunks = 1 << 20;
inline constexpr std::size_t kMostListedChunks = 1u << 20;
inline constexpr int kChunksAStep = 64;
inline constexpr std::int64_t kBytesAStep = 256 << 10;

class AviPalettes {
public:
    // The palettes of stream number `stream`, whose header's palette ends its codec data
    // `header` (`bits` bits a pixel), as FFmpeg's AVI reader takes it; nothing when the
    // stream has none. The movie list's first chunk starts at `movie_from`: until told of
    // an index, the whole list is walked from there.
    static std::optional<AviPalettes> Of(std::span<const std::uint8_t> header, int bits, int stream,
                                         std::int64_t movie_from);

    // The file's index lists every chunk of the movie list that holds data (`listed`, in
    // any order); the list's first chunk starts at `movie_from`. Only the stretches
    // between the listed chunks are walked from now on (an index of more than
    // kMostListedChunks chunks is not used). Told before anything is found.
    void UseIndex(std::vector<ListedChunk> listed, std::int64_t movie_from);

    const PaletteTimeline& Timeline() const { return m_timeline; }
    // The frames whose palette is found.
    std::int64_t Known() const { return m_timeline.frames; }
    // The palette in force at `frame`; null when it is not found.
    const Palette* At(std::int64_t frame) const;

    // Whether some changes are still to be found.
    bool Finding() const { return !m_found_all; }
    // Walks one step on through `reader` (whose place is left anywhere); false once
    // nothing is left to find, or what is left cannot be (the end of the file, a chunk
    // that cannot be read, a limit reached, or `stopped`). `stopped` (may be empty) is
    // asked between reads.
    bool FindStep(ByteReader& reader, const std::function<bool()>& stopped);
    // Finds as much as the palette of `frame` needs; true when the reader was used.
    // Afterwards PaletteIndexAt(Timeline(), frame) is the palette in force at `frame`,
    // or, past what could be found, the last palette found.
    bool FindUpTo(std::int64_t frame, ByteReader& reader, const std::function<bool()>& stopped);

private:
    AviPalettes(const Palette& header, int stream, std::int64_t movie_from);
    // Bytes of the movie list still to walk, and where the walk stands in them.
    struct Stretch {
        std::int64_t from = 0;  // where the next chunk header lies
        std::int64_t to = 0;    // where the stretch ends (the next listed chunk starts)
        std::int64_t frame = 0; // the number of the stream's first picture after `from`
        bool after_pad = false; // `from` follows the pad byte of a chunk of an odd size
    };
    enum class Walked { ToTheEnd, Partly, CannotGoOn };
    bool Put(std::int64_t frame, const Palette& colours);
    Walked Walk(Stretch& stretch, ByteReader& reader, const std::function<bool()>& stopped);

    int m_stream;
    PaletteTimeline m_timeline;
    bool m_found_all = false;
    std::vector<Stretch> m_stretches;  // in the file's order
    std::size_t m_next = 0;            // the stretch walked now
    std::optional<std::int64_t> m_listed_frames;  // the pictures the index lists, when one is used
    int m_walked = 0;                  // chunk headers read
};

}  // namespace vek::player::detail
