// The palette changes of an 8-bit AVI file, found through its index.
#include "platform/player/video/detail/AviPalettes.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace vek::player::detail {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
// The stream header's flag that says the palette changes (AVISF_VIDEO_PALCHANGES).
constexpr std::uint32_t kPaletteChanges = 0x00010000u;
// The header list is read whole to find the stream's header: a real one is a few KB.
constexpr std::uint32_t kMostHeaderListBytes = 1u << 20;
// The file's top-level chunks looked at for the movie list and the index.
constexpr int kMostTopChunks = 256;
// The index is read this many entries of 16 bytes at a time.
constexpr std::size_t kIndexBlock = 4096;
// The changes read through the index, at most: several may come before one frame.
constexpr std::size_t kMostChanges = 4 * kMostPalettes;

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

// The codes of one stream's chunks: its number in two digits, then two letters.
struct StreamCodes {
    char tens, units;
    explicit StreamCodes(int stream)
        : tens(static_cast<char>('0' + stream / 10)), units(static_cast<char>('0' + stream % 10)) {}
    bool Ours(const char* code) const { return code[0] == tens && code[1] == units; }
    static bool Change(const char* code) { return code[2] == 'p' && code[3] == 'c'; }
    static bool Picture(const char* code) { return code[2] == 'd' && (code[3] == 'b' || code[3] == 'c'); }
};

// Applies the palette change whose `size` bytes follow the reader's place to `palette`:
// first entry, number of entries (0: all 256), flags, then red, green, blue, flags each.
// False when the chunk is short of its entries or cannot be read.
bool ReadChange(ByteReader& reader, std::uint32_t size, Palette& palette) {
    std::uint8_t head[4];
    if (size < sizeof head || !ReadExactly(reader, head, sizeof head)) return false;
    const int count = head[1] == 0 ? 256 : head[1];
    std::uint8_t entries[256 * 4];
    const std::size_t bytes = static_cast<std::size_t>(count) * 4;
    if (size < sizeof head + bytes || !ReadExactly(reader, entries, bytes)) return false;
    for (int i = 0; i < count && head[0] + i < 256; ++i) {
        const std::uint8_t* e = entries + 4 * i;
        palette[head[0] + i] = kOpaque | std::uint32_t{e[0]} << 16 | std::uint32_t{e[1]} << 8 | e[2];
    }
    return true;
}

// Puts `colours` in force from `frame` (after every palette of `timeline`); false when
// no room is left for another palette.
bool Put(PaletteTimeline& timeline, std::int64_t frame, const Palette& colours) {
    std::vector<PaletteFrom>& palettes = timeline.palettes;
    if (palettes.back().frame == frame) {
        palettes.back().colours = colours;
        return true;
    }
    if (palettes.size() >= kMostPalettes) return false;
    palettes.push_back({frame, colours});
    return true;
}

// Where the movie list and the index lie, and whether the stream's header says that its
// palette changes.
struct Layout {
    std::int64_t movi = -1;  // the offset of the movie list's type, which the index counts from
    std::int64_t index = -1;  // the offset of the index's first entry
    std::int64_t index_entries = 0;
    bool changes_said = false;
};

// Whether the header of stream number `stream`, in the header list's chunks `list`, has
// the flag that says its palette changes.
bool ChangesSaid(std::span<const std::uint8_t> list, int stream) {
    int streams = 0;
    for (std::size_t at = 0; at + 8 <= list.size();) {
        const std::uint32_t size = Le32(list.data() + at + 4);
        if (size > list.size() - at - 8) break;
        const std::string_view code(reinterpret_cast<const char*>(list.data() + at), 4);
        if (code == "LIST" && size >= 4 &&
            std::string_view(reinterpret_cast<const char*>(list.data() + at + 8), 4) == "strl" && streams++ == stream) {
            // The stream's header is the first chunk of its list: type, handler, flags.
            const std::uint8_t* strh = list.data() + at + 12;
            return size >= 4 + 8 + 12 && std::string_view(reinterpret_cast<const char*>(strh), 4) == "strh" &&
                   Le32(strh + 4) >= 12 && (Le32(strh + 16) & kPaletteChanges) != 0;
        }
        at = static_cast<std::size_t>(After(static_cast<std::int64_t>(at), size));
    }
    return false;
}

// The file's top-level chunks, from the RIFF list's first: the header list (read whole),
// the movie list and the index (neither read).
Layout ReadLayout(ByteReader& reader, int stream, const std::function<bool()>& stopped) {
    Layout layout;
    const std::int64_t size = reader.Size();
    std::int64_t at = 12;
    for (int walked = 0; walked < kMostTopChunks && at + 8 <= size; ++walked) {
        if (stopped && stopped()) break;
        const std::optional<ChunkHeader> h = ReadHeader(reader, at);
        if (!h) break;
        if (h->Code() == "LIST" && h->size >= 4) {
            std::array<char, 4> type{};
            if (!ReadExactly(reader, reinterpret_cast<std::uint8_t*>(type.data()), type.size())) break;
            const std::string_view t(type.data(), type.size());
            if (t == "hdrl" && h->size <= kMostHeaderListBytes) {
                std::vector<std::uint8_t> list(h->size - 4);
                if (!ReadExactly(reader, list.data(), list.size())) break;
                layout.changes_said = ChangesSaid(list, stream);
            } else if (t == "movi") {
                layout.movi = at + 8;
            }
        } else if (h->Code() == "idx1" && layout.movi >= 0) {
            layout.index = at + 8;
            layout.index_entries = std::min<std::int64_t>(h->size / 16, (size - layout.index) / 16);
            break;
        }
        at = After(at, h->size);
    }
    return layout;
}

// A palette change the index lists: the frame it comes before, where its chunk lies.
struct IndexedChange {
    std::int64_t frame = 0;
    std::int64_t at = 0;
};

// Reads the palette changes of `stream` through the index of `layout`: false when the
// index lists none (and `timeline` is left as it was).
bool ReadThroughIndex(ByteReader& reader, const Layout& layout, int stream, PaletteTimeline& timeline,
                      const std::function<bool()>& stopped) {
    const StreamCodes ours(stream);
    std::vector<IndexedChange> changes;
    std::size_t palettes = 1;  // the header's, and one more for each frame a change comes before
    std::int64_t frames = 0;
    std::optional<std::int64_t> unknown_from;  // the frame of the first change past those kept
    std::optional<std::int64_t> base;          // what an entry's offset is counted from
    std::vector<std::uint8_t> block(kIndexBlock * 16);
    const std::int64_t entries = std::min<std::int64_t>(layout.index_entries, kMostAviChunks);
    for (std::int64_t read = 0; read < entries && !unknown_from;) {
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(entries - read, kIndexBlock));
        if ((stopped && stopped()) || !reader.SeekTo(layout.index + read * 16) ||
            !ReadExactly(reader, block.data(), count * 16)) {
            unknown_from = frames;
            break;
        }
        read += static_cast<std::int64_t>(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* e = block.data() + 16 * i;
            const auto code = reinterpret_cast<const char*>(e);
            const std::int64_t offset = Le32(e + 8);
            // The offsets count from the movie list's type, as the format says, or from the
            // file's start, as some writers have it: the first entry tells which.
            if (!base) base = offset == layout.movi + 4 ? 0 : layout.movi;
            if (!ours.Ours(code)) continue;
            if (StreamCodes::Picture(code)) {
                ++frames;
            } else if (StreamCodes::Change(code)) {
                // Changes before the same frame make one palette.
                const bool another = frames != (changes.empty() ? 0 : changes.back().frame);
                if ((another && palettes == kMostPalettes) || changes.size() == kMostChanges) {
                    unknown_from = frames;
                    break;
                }
                if (another) ++palettes;
                changes.push_back({frames, *base + offset});
            }
        }
    }
    if (changes.empty()) return false;
    timeline.frames = unknown_from.value_or(frames);
    for (const IndexedChange& change : changes) {
        // Each change on the palette before it: a change of a few entries keeps the rest.
        Palette changed = timeline.palettes.back().colours;
        const std::optional<ChunkHeader> h = (stopped && stopped()) ? std::nullopt : ReadHeader(reader, change.at);
        if (!h || !ours.Ours(h->code.data()) || !StreamCodes::Change(h->code.data()) ||
            !ReadChange(reader, h->size, changed) || !Put(timeline, change.frame, changed)) {
            timeline.frames = std::min(timeline.frames, change.frame);
            break;
        }
    }
    return true;
}

// Walks the chunk headers of the movie list for the palette changes of `stream`.
void ReadByWalking(ByteReader& reader, int stream, PaletteTimeline& timeline, const std::function<bool()>& stopped) {
    const StreamCodes ours(stream);
    const std::int64_t size = reader.Size();
    // The movie list of the first RIFF list, where the frames and the changes lie.
    std::int64_t at = 12, end = size;
    bool in_movi = false;
    std::int64_t frames = 0;
    for (int walked = 0; walked < kMostAviChunks && at + 8 <= end; ++walked) {
        if (stopped && stopped()) break;
        const std::optional<ChunkHeader> h = ReadHeader(reader, at);
        if (!h) break;
        const std::int64_t next = After(at, h->size);
        if (h->Code() == "LIST") {
            std::array<char, 4> type{};
            if (!ReadExactly(reader, reinterpret_cast<std::uint8_t*>(type.data()), type.size())) break;
            const std::string_view t(type.data(), type.size());
            if (t == "movi" || (in_movi && t == "rec ")) {
                // Into the list: its chunks are walked in turn.
                if (t == "movi") {
                    in_movi = true;
                    end = std::min(next, size);
                }
                at += 12;
                continue;
            }
        } else if (in_movi && ours.Ours(h->code.data())) {
            if (StreamCodes::Change(h->code.data())) {
                Palette changed = timeline.palettes.back().colours;
                if (!ReadChange(reader, h->size, changed) || !Put(timeline, frames, changed)) break;
            } else if (StreamCodes::Picture(h->code.data())) {
                ++frames;
            }
        }
        if (next <= at) break;
        at = next;
    }
    timeline.frames = frames;
}

}  // namespace

PaletteTimeline ReadAviPalettes(ByteReader& reader, int stream, std::span<const std::uint8_t> header, int bits,
                                const std::function<bool()>& stopped) {
    PaletteTimeline timeline;
    const std::optional<Palette> first = HeaderPalette(header, bits);
    if (!first || stream < 0 || stream > 99) return timeline;
    timeline.palettes.push_back({0, *first});
    const Layout layout = ReadLayout(reader, stream, stopped);
    if (layout.index >= 0 && ReadThroughIndex(reader, layout, stream, timeline, stopped)) return timeline;
    // No change listed: none, unless the stream's header says otherwise.
    if (layout.changes_said) ReadByWalking(reader, stream, timeline, stopped);
    return timeline;
}

std::size_t PaletteIndexAt(const PaletteTimeline& timeline, std::int64_t frame) {
    const std::vector<PaletteFrom>& palettes = timeline.palettes;
    const auto after = std::upper_bound(palettes.begin(), palettes.end(), frame,
                                        [](std::int64_t f, const PaletteFrom& p) { return f < p.frame; });
    return after == palettes.begin() ? 0 : static_cast<std::size_t>(after - palettes.begin() - 1);
}

}  // namespace vek::player::detail
