// The palette changes of an 8-bit AVI file, read from its chunk headers.
#include "platform/player/detail/AviPalettes.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace vek::player::detail {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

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

// A chunk's code and size, read at `at`; nothing past the end or on a failed read.
struct ChunkHeader {
    std::array<char, 4> code{};
    std::uint32_t size = 0;
    std::string_view Code() const { return {code.data(), code.size()}; }
};
std::optional<ChunkHeader> ReadHeader(ByteReader& reader, std::int64_t at) {
    std::uint8_t bytes[8];
    if (!reader.SeekTo(at)) return std::nullopt;
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const long n = reader.Read(bytes + got, sizeof bytes - got);
        if (n <= 0) return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    ChunkHeader h;
    std::memcpy(h.code.data(), bytes, 4);
    h.size = Le32(bytes + 4);
    return h;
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

}  // namespace

PaletteTimeline ReadAviPalettes(ByteReader& reader, int stream, std::span<const std::uint8_t> header, int bits) {
    PaletteTimeline timeline;
    const std::optional<Palette> first = HeaderPalette(header, bits);
    if (!first || stream < 0 || stream > 99) return timeline;
    std::vector<PaletteFrom>& palettes = timeline.palettes;
    palettes.push_back({0, *first});
    const char tens = static_cast<char>('0' + stream / 10), units = static_cast<char>('0' + stream % 10);
    const std::int64_t size = reader.Size();
    // The movie list of the first RIFF list, where the frames and the changes lie.
    std::int64_t at = 12, end = size;
    bool in_movi = false;
    std::int64_t frames = 0;
    for (int walked = 0; walked < kMostAviChunks && at + 8 <= end; ++walked) {
        const std::optional<ChunkHeader> h = ReadHeader(reader, at);
        if (!h) break;
        const std::int64_t next = at + 8 + h->size + (h->size & 1);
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
        } else if (in_movi && h->code[0] == tens && h->code[1] == units) {
            if (h->code[2] == 'p' && h->code[3] == 'c' && h->size >= 4) {
                // First entry, number of entries (0: all 256), flags, then red, green, blue, flags each.
                std::uint8_t head[4];
                if (!ReadExactly(reader, head, sizeof head)) break;
                const int count = head[1] == 0 ? 256 : head[1];
                std::vector<std::uint8_t> entries(static_cast<std::size_t>(count) * 4);
                if (h->size < 4 + entries.size() || !ReadExactly(reader, entries.data(), entries.size())) break;
                Palette changed = palettes.back().colours;
                for (int i = 0; i < count && head[0] + i < 256; ++i) {
                    const std::uint8_t* e = entries.data() + 4 * i;
                    changed[head[0] + i] = kOpaque | std::uint32_t{e[0]} << 16 | std::uint32_t{e[1]} << 8 | e[2];
                }
                if (palettes.back().frame == frames) palettes.back().colours = changed;
                else palettes.push_back({frames, changed});
            } else if (h->code[2] == 'd' && (h->code[3] == 'b' || h->code[3] == 'c')) {
                ++frames;
            }
        }
        if (next <= at) break;
        at = next;
    }
    timeline.frames = frames;
    return timeline;
}

std::size_t PaletteIndexAt(const PaletteTimeline& timeline, std::int64_t frame) {
    const std::vector<PaletteFrom>& palettes = timeline.palettes;
    const auto after = std::upper_bound(palettes.begin(), palettes.end(), frame,
                                        [](std::int64_t f, const PaletteFrom& p) { return f < p.frame; });
    return after == palettes.begin() ? 0 : static_cast<std::size_t>(after - palettes.begin() - 1);
}

}  // namespace vek::player::detail
