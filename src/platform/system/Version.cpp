// A bounds-checked reader of PE headers, the resource directory and VS_VERSIONINFO.
#include "platform/system/Version.h"
#include "platform/base/Utf8.h"
#include "platform/base/WholeFile.h"

#include <algorithm>
#include <vector>

namespace vek::system {
namespace {

// Reads little-endian numbers at offsets; every read is checked against the size.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : m_b(b) {}
    // The first test keeps the subtraction from wrapping, and subtracting instead of adding at + n
    // means a huge n cannot overflow. With 10 bytes, Has(8, 2) holds because 2 <= 10 - 8, and
    // Has(8, 3) does not.
    bool Has(std::uint64_t at, std::uint64_t n) const { return at <= m_b.size() && n <= m_b.size() - at; }
    std::optional<std::uint16_t> U16(std::uint64_t at) const {
        if (!Has(at, 2)) return std::nullopt;
        return static_cast<std::uint16_t>(m_b[at] | (m_b[at + 1] << 8));
    }
    std::optional<std::uint32_t> U32(std::uint64_t at) const {
        auto lo = U16(at), hi = U16(at + 2);
        if (!lo || !hi) return std::nullopt;
        return static_cast<std::uint32_t>(*lo | (std::uint32_t{*hi} << 16));
    }
    std::size_t Size() const { return m_b.size(); }

private:
    std::span<const std::uint8_t> m_b;
};

// A section has a place in memory (rva, virtual_size) and a place in the file (raw_at, raw_size).
// The two sizes may differ, so an address inside the section need not have bytes in the file.
struct Section {
    std::uint32_t rva, virtual_size, raw_size, raw_at;
};

// File offset of a relative virtual address, through the section table.
std::optional<std::uint64_t> RvaToOffset(const std::vector<Section>& sections, std::uint32_t rva) {
    for (const Section& s : sections) {
        // The larger size decides which section owns the address, and the first match settles it.
        // With rva 0x1000, virtual size 0x1800, raw size 0x1000 and raw_at 0x400, address 0x1234
        // gives offset 0x634, while 0x2400 lies in the section but past its raw bytes and gives
        // nullopt.
        std::uint32_t span = std::max(s.virtual_size, s.raw_size);
        if (rva >= s.rva && rva - s.rva < span) {
            std::uint32_t delta = rva - s.rva;
            if (delta >= s.raw_size) return std::nullopt;  // not backed by the file
            return std::uint64_t{s.raw_at} + delta;
        }
    }
    return std::nullopt;
}

// Joins surrogate pairs into one code point and turns a lone surrogate into U+FFFD, so damaged
// text still yields valid UTF-8. D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
std::string Utf8(const std::u16string& w) {
    std::string out;
    for (std::size_t i = 0; i < w.size(); ++i) {
        std::uint32_t cp = w[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (w[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        text::AppendUtf8(out, cp);
    }
    return out;
}

// One node of the version block, parsed within [start, limit).
struct Node {
    std::uint64_t start = 0, end = 0;  // end = start + wLength
    std::uint16_t value_length = 0, type = 0;
    std::u16string key;
    std::uint64_t value_at = 0;     // 4-aligned start of the value
    std::uint64_t children_at = 0;  // 4-aligned start of the children
};

std::uint64_t Align4(std::uint64_t v) { return (v + 3) & ~std::uint64_t{3}; }

// Reads the three 16-bit header words and the zero-terminated key, then works out where the value
// and the children begin. `base` is the start of the whole version block: padding is measured from
// there, since the block itself may sit at an unaligned file offset.
std::optional<Node> ReadNode(const Reader& r, std::uint64_t start, std::uint64_t limit, std::uint64_t base) {
    Node n;
    n.start = start;
    auto length = r.U16(start), value_length = r.U16(start + 2), type = r.U16(start + 4);
    if (!length || !value_length || !type || *length < 6) return std::nullopt;
    n.end = start + *length;
    if (n.end > limit) return std::nullopt;
    n.value_length = *value_length;
    n.type = *type;
    std::uint64_t at = start + 6;
    for (;;) {
        if (at + 2 > n.end) return std::nullopt;
        // The read cannot fail here: n.end is within limit, and the outermost limit was checked
        // against the file before ParseBlock was called. That is why the result is used without a
        // test.
        auto ch = r.U16(at);
        at += 2;
        if (*ch == 0) break;
        n.key.push_back(static_cast<char16_t>(*ch));
    }
    n.value_at = base + Align4(at - base);
    // Type 1 marks a text value, whose length counts UTF-16 units; other values count bytes.
    std::uint64_t value_bytes = n.type == 1 ? std::uint64_t{n.value_length} * 2 : n.value_length;
    // A node may end straight after its key with no padding. A key ending at 14 in a node of 14
    // bytes puts the aligned value at 16, past the end, which is accepted only when the node
    // declares no value.
    if (n.value_at > n.end) {
        if (value_bytes != 0) return std::nullopt;
        n.value_at = n.end;
    }
    // Some writers count a text value in bytes rather than characters: clip to the node.
    if (value_bytes > n.end - n.value_at) value_bytes = n.end - n.value_at;
    // Capped at the node's end, so a node without children gives ForEachChild an empty range.
    n.children_at = std::min<std::uint64_t>(n.end, base + Align4(n.value_at + value_bytes - base));
    return n;
}

// Hands each child to `f` in file order. A malformed child ends the walk quietly, and children
// already handed over stay valid; leftover bytes too few for a 6-byte header end it too.
template <typename F>
void ForEachChild(const Reader& r, const Node& parent, std::uint64_t base, F&& f) {
    std::uint64_t at = parent.children_at;
    while (at + 6 <= parent.end) {
        std::optional<Node> child = ReadNode(r, at, parent.end, base);
        if (!child) return;
        f(*child);
        // Siblings start on 4-byte boundaries counted from `base`: a child ending at 0x3A is
        // followed by one at 0x3C.
        std::uint64_t next = base + Align4(child->end - base);
        if (next <= at) return;
        at = next;
    }
}

std::u16string ReadText(const Reader& r, std::uint64_t at, std::uint64_t end) {
    std::u16string s;
    for (; at + 2 <= end; at += 2) {
        auto ch = r.U16(at);
        if (!ch || *ch == 0) break;
        s.push_back(static_cast<char16_t>(*ch));
    }
    return s;
}

std::optional<VersionInfo> ParseBlock(const Reader& r, std::uint64_t at, std::uint64_t size) {
    std::uint64_t limit = at + size;
    std::optional<Node> root = ReadNode(r, at, limit, at);
    // The root's value must be able to hold the 52-byte fixed version record. The next check is
    // still needed, because ReadNode clips an overlong value instead of refusing it.
    if (!root || root->key != u"VS_VERSION_INFO" || root->value_length < 52) return std::nullopt;
    std::uint64_t f = root->value_at;
    if (f + 52 > root->end) return std::nullopt;
    if (r.U32(f) != 0xFEEF04BDu) return std::nullopt;
    // Each pair of 32-bit words packs four 16-bit parts, high half first: 0x00010002 and
    // 0x0003001C give 1.2.3.28.
    auto split = [](std::uint32_t ms, std::uint32_t ls) {
        return FileVersion{static_cast<std::uint16_t>(ms >> 16), static_cast<std::uint16_t>(ms),
                           static_cast<std::uint16_t>(ls >> 16), static_cast<std::uint16_t>(ls)};
    };
    VersionInfo info;
    info.file = split(*r.U32(f + 8), *r.U32(f + 12));
    info.product = split(*r.U32(f + 16), *r.U32(f + 20));
    // Shared by both lambdas below, so only the first string table is taken, even when further
    // tables or further StringFileInfo nodes follow.
    bool table_read = false;
    ForEachChild(r, *root, at, [&](const Node& child) {
        if (child.key != u"StringFileInfo" || table_read) return;
        ForEachChild(r, child, at, [&](const Node& table) {
            if (table_read) return;
            table_read = true;
            ForEachChild(r, table, at, [&](const Node& entry) {
                // The declared length only tells an empty value from a filled one. The text itself
                // runs to its terminating zero or the node's end, so it does not matter whether
                // the length was counted in bytes or characters.
                std::u16string value =
                    entry.value_length == 0 ? std::u16string() : ReadText(r, entry.value_at, entry.end);
                // emplace keeps the first value when a key occurs twice.
                info.strings.emplace(Utf8(entry.key), Utf8(value));
            });
        });
    });
    return info;
}

}  // namespace

std::string FileVersion::ToString() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build) + "." +
           std::to_string(revision);
}

std::optional<VersionInfo> ParseVersionInfo(std::span<const std::uint8_t> bytes) {
    Reader r(bytes);
    // Requiring 64 bytes also makes the unchecked read at 0x3C valid, as its four bytes end
    // exactly at 64.
    if (r.Size() < 64 || bytes[0] != 'M' || bytes[1] != 'Z') return std::nullopt;
    std::uint64_t pe = *r.U32(0x3C);
    // A read outside the bytes gives an empty optional, which compares unequal to the signature,
    // so a wild header offset is refused here too.
    if (r.U32(pe) != 0x00004550u) return std::nullopt;  // "PE\0\0"
    auto section_count = r.U16(pe + 6), optional_size = r.U16(pe + 20);
    if (!section_count || !optional_size) return std::nullopt;
    std::uint64_t opt = pe + 24;
    auto magic = r.U16(opt);
    if (!magic) return std::nullopt;
    std::uint64_t directories;  // offset of the data directory table
    std::uint64_t count_at;
    // PE32 and PE32+ differ in the size of the fields before the directory table, which starts 16
    // bytes later in PE32+. In both the entry count sits in the four bytes just before it.
    if (*magic == 0x10B) {
        count_at = opt + 92;
        directories = opt + 96;
    } else if (*magic == 0x20B) {
        count_at = opt + 108;
        directories = opt + 112;
    } else {
        return std::nullopt;
    }
    auto directory_count = r.U32(count_at);
    // The resource directory is the third 8-byte entry, at +16, so three entries (24 bytes) must
    // exist and fit in the optional header.
    if (!directory_count || *directory_count < 3 || directories + 24 > opt + *optional_size) return std::nullopt;
    auto resource_rva = r.U32(directories + 16), resource_size = r.U32(directories + 20);
    if (!resource_rva || !resource_size || *resource_rva == 0) return std::nullopt;

    std::vector<Section> sections;
    // The section table follows the optional header at its declared size, which may be larger than
    // the fields read above.
    std::uint64_t table = opt + *optional_size;
    for (std::uint32_t i = 0; i < *section_count; ++i) {
        std::uint64_t s = table + 40ull * i;
        auto vs = r.U32(s + 8), va = r.U32(s + 12), rs = r.U32(s + 16), ra = r.U32(s + 20);
        if (!vs || !va || !rs || !ra) return std::nullopt;
        sections.push_back({*va, *vs, *rs, *ra});
    }
    std::optional<std::uint64_t> rsrc = RvaToOffset(sections, *resource_rva);
    if (!rsrc) return std::nullopt;

    // Resource tree: type 16 (RT_VERSION), then the first name, then the first language.
    // Offsets inside the tree are relative to its start; depth is bounded.
    std::uint64_t dir = *rsrc;
    // A directory has a 16-byte header with its two entry counts at +12 and +14, followed by
    // 8-byte entries, named ones first. The first two levels must lead to another directory and
    // the third to a data entry.
    for (int level = 0; level < 3; ++level) {
        auto named = r.U16(dir + 12), ids = r.U16(dir + 14);
        if (!named || !ids) return std::nullopt;
        std::uint32_t total = std::uint32_t{*named} + *ids;
        std::optional<std::uint32_t> target;
        for (std::uint32_t i = 0; i < total; ++i) {
            std::uint64_t e = dir + 16 + 8ull * i;
            auto name = r.U32(e), offset = r.U32(e + 4);
            if (!name || !offset) return std::nullopt;
            // Only the top level is filtered: an entry with the high bit set has a name instead of
            // a number. On the lower levels the first entry is taken.
            if (level == 0 && ((*name & 0x80000000u) || *name != 16)) continue;
            target = *offset;
            break;
        }
        if (!target) return std::nullopt;
        bool is_directory = (*target & 0x80000000u) != 0;
        std::uint64_t next = *rsrc + (*target & 0x7FFFFFFFu);
        if (level < 2) {
            if (!is_directory) return std::nullopt;
            dir = next;
            continue;
        }
        if (is_directory) return std::nullopt;
        // Unlike the offsets in the tree, a data entry holds a relative virtual address, so it
        // goes through the section table again.
        auto data_rva = r.U32(next), data_size = r.U32(next + 4);
        if (!data_rva || !data_size) return std::nullopt;
        std::optional<std::uint64_t> data = RvaToOffset(sections, *data_rva);
        // The whole block must lie in the file: ReadNode and ParseBlock dereference reads on the
        // strength of this check.
        if (!data || !r.Has(*data, *data_size)) return std::nullopt;
        return ParseBlock(r, *data, *data_size);
    }
    return std::nullopt;
}

std::optional<VersionInfo> ReadVersionInfo(const std::filesystem::path& file) {
    // Program files of the set are small; refuse to load anything absurdly large.
    constexpr std::size_t kLimit = 256u << 20;
    std::vector<std::uint8_t> bytes;
    if (ReadWholeFile(file, bytes, kLimit) != WholeFile::Read) return std::nullopt;
    return ParseVersionInfo(bytes);
}

std::optional<FileVersion> ReadFileVersion(const std::filesystem::path& file) {
    std::optional<VersionInfo> info = ReadVersionInfo(file);
    if (!info) return std::nullopt;
    return info->file;
}

FileVersion ProgramVersion() {
    // Brace initialisation refuses to compile a constant part that does not fit 16 bits.
    return {VEK_VERSION_MAJOR, VEK_VERSION_MINOR, VEK_VERSION_BUILD, VEK_VERSION_REVISION};
}

}  // namespace vek::system
