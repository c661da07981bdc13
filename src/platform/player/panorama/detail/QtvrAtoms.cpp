// The classic atom tree and QuickTime atom containers, walked with every size checked.
#include "platform/player/panorama/detail/QtvrAtoms.h"

namespace vek::player::detail {

namespace {

// Splits byte spans into atoms without copying: every body handed back is a view into the caller's
// buffer, which has to outlive it. Children cuts one level of the classic tree, and Child and Path
// look types up by cutting it afresh on each call. QtChildren does the same for containers, whose
// header QtContainerAtoms and QtFind step over first. A size that does not fit ends its level, and
// the atoms before it are kept.
constexpr std::size_t kMaxAtomsPerLevel = 4096;
constexpr int kMaxContainerDepth = 12;
constexpr std::size_t kContainerHeader = 12;
constexpr std::size_t kQtAtomHeader = 20;

// Tests an atom before its descendants, and those before its next sibling. The depth limit bounds
// the recursion on deeply nested input.
std::optional<QtAtom> FindBelow(ByteSpan level, std::uint32_t type, int depth) {
    if (depth > kMaxContainerDepth) return std::nullopt;
    for (const QtAtom& a : QtChildren(level)) {
        if (a.type == type) return a;
        if (a.child_count > 0)
            if (auto found = FindBelow(a.body, type, depth + 1)) return found;
    }
    return std::nullopt;
}

}  // namespace

std::string FourCcText(std::uint32_t code) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((code >> shift) & 0xFF);
        s += (c >= 32 && c < 127) ? c : '?';
    }
    return s;
}

std::vector<Atom> Children(ByteSpan body) {
    std::vector<Atom> out;
    const Bytes in{body};
    std::size_t at = 0;
    while (in.Has(at, 8) && out.size() < kMaxAtomsPerLevel) {
        std::uint64_t size = *in.U32(at);
        const std::uint32_t type = *in.U32(at + 4);
        std::size_t header = 8;
        // Size 1 means a 64-bit size follows the type; size 0 means the atom runs to the end of
        // this level.
        if (size == 1) {
            auto big = in.U64(at + 8);
            if (!big) break;
            size = *big;
            header = 16;
        } else if (size == 0) {
            size = body.size() - at;
        }
        // Refusing sizes below the header also makes `at` advance on every pass; comparing with
        // what is left avoids overflow in `at + size`.
        if (size < header || size > body.size() - at) break;
        out.push_back({type, body.subspan(at + header, static_cast<std::size_t>(size) - header)});
        at += static_cast<std::size_t>(size);
    }
    return out;
}

std::optional<ByteSpan> Child(ByteSpan body, std::uint32_t type) {
    for (const Atom& a : Children(body))
        if (a.type == type) return a.body;
    return std::nullopt;
}

// Takes the first match at each step and does not go back to try a later sibling. An empty path
// gives `body` itself.
std::optional<ByteSpan> Path(ByteSpan body, std::initializer_list<std::uint32_t> types) {
    std::optional<ByteSpan> at = body;
    for (auto t : types) {
        if (!at) return std::nullopt;
        at = Child(*at, t);
    }
    return at;
}

std::vector<QtAtom> QtChildren(ByteSpan level) {
    // Each atom: size 4, type 4, id 4, reserved 2, child count 2, reserved 4, then its body.
    std::vector<QtAtom> out;
    const Bytes in{level};
    std::size_t at = 0;
    while (in.Has(at, kQtAtomHeader) && out.size() < kMaxAtomsPerLevel) {
        const std::uint32_t size = *in.U32(at);
        // Sizes 0 and 1 have no special meaning here; they fail as shorter than the header.
        if (size < kQtAtomHeader || size > level.size() - at) break;
        out.push_back({*in.U32(at + 4), *in.U32(at + 8), *in.U16(at + 14),
                       level.subspan(at + kQtAtomHeader, size - kQtAtomHeader)});
        at += size;
    }
    return out;
}

std::vector<QtAtom> QtContainerAtoms(ByteSpan container) {
    if (container.size() < kContainerHeader) return {};
    return QtChildren(container.subspan(kContainerHeader));
}

std::optional<QtAtom> QtFind(ByteSpan container, std::uint32_t type) {
    if (container.size() < kContainerHeader) return std::nullopt;
    return FindBelow(container.subspan(kContainerHeader), type, 0);
}

}  // namespace vek::player::detail
