// The palettes of an 8-bit AVI file's pictures over its frames: the one its header gives
// and those its palette-change chunks put in force, each from the frame it comes before.
// A decoder told the palette in force at every frame it is given shows each frame in its
// own colours, also after a seek skipped the changes before it (which FFmpeg's reading
// by the index does, and a seek back leaves the palette of a later frame in force).
//
// What is known grows from the first frame on, in one of two ways:
// - a file whose index lists every chunk of its pictures and sounds has its changes
//   found between those chunks (where a change lies, whether the index lists it or not,
//   and whatever the stream's header says): only what lies there is read, one stretch
//   at a time, as far as the frame given to the decoder asks, or ahead while the worker
//   is idle;
// - a file without such an index has its changes recorded from the reading itself, as
//   FFmpeg's reading meets them; a seek past what is known reads on to its target.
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
// between the listed chunks; an index of more than kMostListedChunks chunks is not used.
// The frames past what these allow stay unknown, as do those from a change that cannot
// be read on.
inline constexpr std::size_t kMostPalettes = 4096;
inline constexpr int kMostAviChunks = 1 << 20;
inline constexpr std::size_t kMostListedChunks = 1u << 20;

class AviPalettes {
public:
    // The palettes of stream number `stream`, whose header's palette ends its codec data
    // `header` (`bits` bits a pixel), as FFmpeg's AVI reader takes it; nothing when the
    // stream has none. Until told of an index, the palettes are recorded from the reading.
    static std::optional<AviPalettes> Of(std::span<const std::uint8_t> header, int bits, int stream);

    // The file's index lists every chunk of the movie list that holds data (`listed`, in
    // any order); the list's first chunk starts at `movie_from`. The changes are from now
    // on found between the listed chunks, and the reading is no longer recorded (an index
    // of more than kMostListedChunks chunks is not used). Told before the reading starts.
    void UseIndex(std::vector<ListedChunk> listed, std::int64_t movie_from);

    const PaletteTimeline& Timeline() const { return m_timeline; }
    std::int64_t Known() const { return m_timeline.frames; }
    // The palette in force at `frame`; null when it is not known.
    const Palette* At(std::int64_t frame) const;

    // -- Found through the index.
    bool Finds() const { return m_finds; }
    // Whether some changes are still to be found.
    bool Finding() const { return m_finds && !m_found_all; }
    // Finds the changes of the next stretch between listed chunks, through `reader`
    // (whose place is left anywhere); false once nothing is left to find, or what is left
    // cannot be (a stretch that cannot be read, a limit reached, or `stopped`).
    // `stopped` (may be empty) is asked between reads.
    bool FindStep(ByteReader& reader, const std::function<bool()>& stopped);
    // Finds as much as the palette of `frame` needs; true when the reader was used.
    bool FindUpTo(std::int64_t frame, ByteReader& reader, const std::function<bool()>& stopped);

    // -- Recorded from the reading, which gives the palette in force with the first packet
    // after a change (FFmpeg's AVI reader does). After a seek back, the packets the reading
    // gives again carry a palette made on the one in force where it had got to: the
    // reading is trusted again only past that place. After a jump forward over bytes not
    // read, never again.
    //
    // The reading gave the packet of frame `frame`, whose chunk starts at `at`, with
    // `palette` (256 colours) or without one (null).
    void Read(std::int64_t frame, std::int64_t at, const std::uint32_t* palette);
    // The reading's place after a packet (it has read everything before it).
    void ReachedTo(std::int64_t at);
    // The reading starts again at `at` after a seek; `read_unseen`: it read packets of its
    // own meanwhile, which were never given.
    void Sought(std::int64_t at, bool read_unseen);
    // Whether the reading is still recorded: a seek past what is known reads on to its
    // target from the last known frame.
    bool Records() const { return !m_finds && m_recording; }

private:
    AviPalettes(const Palette& header, int stream);
    struct Stretch {
        std::int64_t from = 0;  // where its first byte lies
        std::int64_t to = 0;    // where the next listed chunk starts
        std::int64_t frame = 0; // the number of the stream's first picture after `from`
        bool after_pad = false; // `from` follows the pad byte of a chunk of an odd size
    };
    bool Put(std::int64_t frame, const Palette& colours);
    bool Walk(const Stretch& stretch, ByteReader& reader, const std::function<bool()>& stopped);

    int m_stream;
    PaletteTimeline m_timeline;
    // Found through the index:
    bool m_finds = false;
    bool m_found_all = false;
    std::vector<Stretch> m_stretches;  // in the file's order
    std::size_t m_next = 0;            // the next stretch to walk
    std::int64_t m_frames = 0;         // the pictures the index lists
    int m_walked = 0;                  // chunk headers read
    // Recorded from the reading:
    bool m_recording = true;
    std::int64_t m_reached = 0;       // the furthest place the reading got to
    std::int64_t m_trusted_from = 0;  // packets from here on are trusted
};

}  // namespace vek::player::detail
