// The bytes of a QuickTime movie as our panorama reader walks them: bounded big-endian
// reads, the classic atom tree (size, type, body) and QuickTime atom containers (a
// 12-byte header, then atoms that carry an id and a child count). A read past the end
// fails rather than reads; a damaged atom ends the walk of its level.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vek::player::detail {

using ByteSpan = std::span<const std::uint8_t>;

constexpr std::uint32_t FourCc(const char (&s)[5]) {
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
           (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

// A four-character code as text, for reports ("cvid"); unprintable bytes as '?'.
std::string FourCcText(std::uint32_t code);

// Reads of a bounded span; nothing past its end.
struct Bytes {
    ByteSpan data;

    bool Has(std::size_t at, std::size_t n) const { return at <= data.size() && n <= data.size() - at; }
    std::optional<std::uint16_t> U16(std::size_t at) const {
        if (!Has(at, 2)) return std::nullopt;
        return static_cast<std::uint16_t>((data[at] << 8) | data[at + 1]);
    }
    std::optional<std::uint32_t> U32(std::size_t at) const {
        if (!Has(at, 4)) return std::nullopt;
        return (std::uint32_t(data[at]) << 24) | (std::uint32_t(data[at + 1]) << 16) |
               (std::uint32_t(data[at + 2]) << 8) | data[at + 3];
    }
    std::optional<std::uint64_t> U64(std::size_t at) const {
        auto hi = U32(at), lo = U32(at + 4);
        if (!hi || !lo) return std::nullopt;
        return (std::uint64_t(*hi) << 32) | *lo;
    }
    std::optional<float> F32(std::size_t at) const {
        auto v = U32(at);
        if (!v) return std::nullopt;
        return std::bit_cast<float>(*v);
    }
    // A signed 16.16 fixed-point number.
    std::optional<double> Fixed(std::size_t at) const {
        auto v = U32(at);
        if (!v) return std::nullopt;
        return static_cast<std::int32_t>(*v) / 65536.0;
    }
};

// One atom of the classic tree: its type and its body (the header left out).
struct Atom {
    std::uint32_t type = 0;
    ByteSpan body;
};

// The atoms of a body, in file order, up to the first one that does not fit.
std::vector<Atom> Children(ByteSpan body);
std::optional<ByteSpan> Child(ByteSpan body, std::uint32_t type);
// The body at the end of a path of child types.
std::optional<ByteSpan> Path(ByteSpan body, std::initializer_list<std::uint32_t> types);

// One atom of a QuickTime atom container: a parent's body holds its children.
struct QtAtom {
    std::uint32_t type = 0;
    std::uint32_t id = 0;
    std::uint16_t child_count = 0;
    ByteSpan body;
};

// The atoms of a level of a container; `container` holds the whole container, header
// first.
std::vector<QtAtom> QtChildren(ByteSpan level);
std::vector<QtAtom> QtContainerAtoms(ByteSpan container);
// The first atom of `type` at any depth of the container (depth first).
std::optional<QtAtom> QtFind(ByteSpan container, std::uint32_t type);

}  // namespace vek::player::detail
