// The palettes of an 8-bit AVI file's frames: found by walking its movie list's chunk
// headers, all of them or those between the chunks its index lists.
#include "platform/player/video/detail/AviPalettes.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vek::player::detail {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
// The smallest palette change: its chunk's header, the change's own (first entry, number
// of entries, flags) and one entry. A stretch shorter than that holds none.
constexpr std::int64_t kLeastChange = 8 + 4 + 4;
// A change chunk larger than its header and 256 entries is not taken as one (FFmpeg's
// AVI reader does not).
constexpr std::uint32_t kMostChangeBytes = 4 + 256 * 4;

std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// The header's palette, as FFmpeg's AVI reader takes it: the last 4 << bits bytes of
// the codec data (blue, green, red, unused each), or before a trailing "BottomUp".
std::optional<Palette> HeaderPalette(std::span<const std::uint8_t> header, int bits) {
    if (bits <= 0 || bits > 8 || header.empty()) return std::nullopt;
    std::size_t size = std::min<std::size_t>(std::size_t{4} << bits, header.size());
    std::size_t from = header.size() - size;
    constexpr std::string_view kBottomUp{"BottomUp", 9};
    if (from >= kBottomUp.size() &&
        std::memcmp(header.data() + header.size() - kBottomUp.size(), kBottomUp.data(), kBottomUp.size()) == 0) {
        from -= kBottomUp.size();
    }
    Palette palette{};
    for (std::size_t i = 0; i < size / 4; ++i) palette[i] = kOpaque | Le32(header.data() + from + 4 * i);
    return palette;
}

bool ReadExactly(ByteReader& reader, std::uint8_t* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const long n = reader.Read(into + got, size - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// A chunk's code and size, read at `at`; nothing past the end or on a failed read.
struct ChunkHeader {
    std::array<char, 4> code{};
    std::uint32_t size = 0;
    std::string_view Code() const { return {code.data(), code.size()}; }
};
std::optional<ChunkHeader> ReadHeader(ByteReader& reader, std::int64_t at) {
    std::uint8_t bytes[8];
    if (!reader.SeekTo(at) || !ReadExactly(reader, bytes, sizeof bytes)) return std::nullopt;
    ChunkHeader h;
    std::memcpy(h.code.data(), bytes, 4);
    h.size = Le32(bytes + 4);
    return h;
}

// The offset of the chunk after the one at `at` of `size` bytes (padded to an even length).
std::int64_t After(std::int64_t at, std::uint32_t size) { return at + 8 + size + (size & 1); }

// Whether a chunk's code is made of the letters, digits and spaces that codes are.
bool Plausible(std::string_view code) {
    return std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ';
    });
}

// The codes of one stream's chunks: its number in two digits, then two letters.
struct StreamCodes {
    char tens, units;
    explicit StreamCodes(int stream)
        : tens(static_cast<char>('0' + stream / 10)), units(static_cast<char>('0' + stream % 10)) {}
    bool Ours(const char* code) const { return code[0] == tens && code[1] == units; }
    static bool Change(const char* code) { return code[2] == 'p' && code[3] == 'c'; }
    static bool Picture(const char* code) { return code[2] == 'd' && (code[3] == 'b' || code[3] == 'c'); }
};

// Applies the palette change at the reader's place to `palette` as FFmpeg's AVI reader
// does: first entry, number of entries (0: 256), flags, then red, green, blue and flags
// of each entry from the first to the first plus the number less one, counted within
// 256 (none when that comes before the first). False when the entries cannot be read.
bool ReadChange(ByteReader& reader, Palette& palette) {
    std::uint8_t head[4];
    if (!ReadExactly(reader, head, sizeof head)) return false;
    const int first = head[0];
    const int last = (first + head[1] - 1) & 0xFF;
    if (last < first) return true;
    std::uint8_t entries[256 * 4];
    if (!ReadExactly(reader, entries, static_cast<std::size_t>(last - first + 1) * 4)) return false;
    for (int i = first; i <= last; ++i) {
        const std::uint8_t* e = entries + 4 * (i - first);
        palette[static_cast<std::size_t>(i)] = kOpaque | std::uint32_t{e[0]} << 16 | std::uint32_t{e[1]} << 8 | e[2];
    }
    return true;
}

}  // namespace

std::size_t PaletteIndexAt(const PaletteTimeline& timeline, std::int64_t frame) {
    const std::vector<PaletteFrom>& palettes = timeline.palettes;
    const auto after = std::upper_bound(palettes.begin(), palettes.end(), frame,
                                        [](std::int64_t f, const PaletteFrom& p) { return f < p.frame; });
    return after == palettes.begin() ? 0 : static_cast<std::size_t>(after - palettes.begin() - 1);
}

std::optional<AviPalettes> AviPalettes::Of(std::span<const std::uint8_t> header, int bits, int stream,
                                            std::int64_t movie_from) {
    const std::optional<Palette> first = HeaderPalette(header, bits);
    if (!first || stream < 0 || stream > 99) return std::nullopt;
    return AviPalettes(*first, stream, movie_from);
}

AviPalettes::AviPalettes(const Palette& header, int stream, std::int64_t movie_from) : m_stream(stream) {
    m_timeline.palettes.push_back({0, header});
    // The whole movie list, and whatever follows it (the lists of a file of more than one
    // part among it), to the end of the file.
    m_stretches.push_back({movie_from, INT64_MAX, 0, false});
}

void AviPalettes::UseIndex(std::vector<ListedChunk> listed, std::int64_t movie_from) {
    if (listed.size() > kMostListedChunks) return;
    m_timeline.palettes.resize(1);
    m_stretches.clear();
    m_next = 0;
    std::sort(listed.begin(), listed.end(), [](const ListedChunk& a, const ListedChunk& b) { return a.at < b.at; });
    // The stretches of bytes no listed chunk covers: the changes lie there, whether the
    // index lists them or not (FFmpeg keeps none of them in its own).
    std::int64_t covered = movie_from;
    bool after_pad = false;
    std::int64_t frames = 0;
    for (const ListedChunk& chunk : listed) {
        // A pad byte that was left out would be the stretch's first.
        if (chunk.at - covered + (after_pad ? 1 : 0) >= kLeastChange) {
            m_stretches.push_back({covered, chunk.at, frames, after_pad});
        }
        const std::int64_t end = chunk.at + 8 + chunk.size + (chunk.size & 1);
        if (end > covered) {
            covered = end;
            after_pad = (chunk.size & 1) != 0;
        }
        if (chunk.frame >= 0) frames = std::max(frames, chunk.frame + 1);
    }
    // Those after the last picture change no picture.
    while (!m_stretches.empty() && m_stretches.back().frame >= frames) m_stretches.pop_back();
    m_listed_frames = frames;
    m_found_all = m_stretches.empty();
    m_timeline.frames = m_found_all ? frames : m_stretches.front().frame;
}

const Palette* AviPalettes::At(std::int64_t frame) const {
    if (frame < 0 || frame >= Known()) return nullptr;
    return &m_timeline.palettes[PaletteIndexAt(m_timeline, frame)].colours;
}

// Puts `colours` in force from `frame` (after every palette of the timeline); false when
// no room is left for another palette.
bool AviPalettes::Put(std::int64_t frame, const Palette& colours) {
    std::vector<PaletteFrom>& palettes = m_timeline.palettes;
    if (palettes.back().frame == frame) {
        palettes.back().colours = colours;
        return true;
    }
    if (palettes.size() >= kMostPalettes) return false;
    palettes.push_back({frame, colours});
    return true;
}

// Reads up to kChunksAStep chunks of the stretch (over kBytesAStep bytes at most) from
// where it stands, in turn, for the stream's changes, and moves the stretch on past them:
// a list's header leads into its chunks, a picture counts as a frame (within an index's
// stretch, one it does not list).
AviPalettes::Walked AviPalettes::Walk(Stretch& stretch, ByteReader& reader, const std::function<bool()>& stopped) {
    const StreamCodes ours(m_stream);
    const std::int64_t step_from = stretch.from;
    for (int chunks = 0; chunks < kChunksAStep && stretch.from - step_from < kBytesAStep; ++chunks) {
        if (stretch.from + 8 > stretch.to) return Walked::ToTheEnd;
        if ((stopped && stopped()) || ++m_walked > kMostAviChunks) return Walked::CannotGoOn;
        std::int64_t at = stretch.from;
        std::optional<ChunkHeader> h = ReadHeader(reader, at);
        if (h && !Plausible(h->Code()) && stretch.after_pad) {
            // A writer that left the chunk before unpadded: what follows starts a byte earlier.
            h = ReadHeader(reader, --at);
        }
        if (!h) return Walked::CannotGoOn;
        if (h->Code() == "LIST" || h->Code() == "RIFF") {
            stretch.from = at + 12;
            stretch.after_pad = false;
            continue;
        }
        if (ours.Ours(h->code.data())) {
            if (StreamCodes::Change(h->code.data()) && h->size <= kMostChangeBytes) {
                // On the palette before it: a change of a few entries keeps the rest.
                Palette changed = m_timeline.palettes.back().colours;
                if (!ReadChange(reader, changed) || !Put(stretch.frame, changed)) return Walked::CannotGoOn;
            } else if (StreamCodes::Picture(h->code.data())) {
                ++stretch.frame;
            }
        }
        const std::int64_t next = After(at, h->size);
        // A chunk reaching past the stretch overlaps a listed one: no change lies further.
        if (next > stretch.to) return Walked::ToTheEnd;
        stretch.from = next;
        stretch.after_pad = (h->size & 1) != 0;
    }
    return Walked::Partly;
}

bool AviPalettes::FindStep(ByteReader& reader, const std::function<bool()>& stopped) {
    if (!Finding()) return false;
    Stretch& stretch = m_stretches[m_next];
    const Walked walked = Walk(stretch, reader, stopped);
    if (walked == Walked::CannotGoOn) {
        // The frames from the walk's place on keep the last palette found.
        m_found_all = true;
        m_timeline.frames = std::max(m_timeline.frames, stretch.frame);
        return false;
    }
    if (walked == Walked::Partly) {
        m_timeline.frames = std::max(m_timeline.frames, stretch.frame);
        return true;
    }
    ++m_next;
    if (m_next == m_stretches.size()) {
        m_found_all = true;
        m_timeline.frames = std::max(m_listed_frames.value_or(0), stretch.frame);
    } else {
        m_timeline.frames = std::max(m_timeline.frames, m_stretches[m_next].frame);
    }
    return true;
}

bool AviPalettes::FindUpTo(std::int64_t frame, ByteReader& reader, const std::function<bool()>& stopped) {
    bool used = false;
    while (Known() <= frame && Finding()) {
        used = true;
        FindStep(reader, stopped);
    }
    return used;
}

}  // namespace vek::player::detail
