// Jet's "General" text order: letters compare without regard to case, an accented
// letter sorts right after its base letter, so Italian titles sort as a reader expects.
#include "platform/jet/detail/Collation.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/Utf8.h"
#include "platform/jet/Database.h"
#include "platform/jet/detail/VbSqlFunctions.h"

namespace vek::jet {
namespace detail {
namespace {

// Base letters of U+00C0..U+00FF ('\0' keeps the character itself) and their accents.
constexpr char kLatin1Base[] =
    "aaaaaaaceeeeiiii" "dnooooo\0ouuuuyts" "aaaaaaaceeeeiiii" "dnooooo\0ouuuuyty";
// Entries run parallel to kLatin1Base. A rank has meaning only against another rank of the same
// base letter.
constexpr unsigned char kLatin1Accent[] = {
    2, 1, 3, 4, 5, 6, 9, 7, 2, 1, 3, 5, 2, 1, 3, 5,
    8, 4, 2, 1, 3, 4, 5, 0, 8, 2, 1, 3, 5, 1, 9, 9,
    2, 1, 3, 4, 5, 6, 9, 7, 2, 1, 3, 5, 2, 1, 3, 5,
    8, 4, 2, 1, 3, 4, 5, 0, 8, 2, 1, 3, 5, 1, 9, 5};
// Base letters of U+0100..U+017F (Latin Extended-A).
constexpr char kLatinExtABase[] =
    "aaaaaaccccccccdddd" "eeeeeeeeee" "gggggggg" "hhhh" "iiiiiiiiii" "ii" "jj" "kkk"
    "llllllllll" "nnnnnnnnn" "oooooo" "oo" "rrrrrr" "ssssssss" "tttttt" "uuuuuuuuuuuu" "ww"
    "yyy" "zzzzzz" "s";

// The primary is the lower-case base letter and decides first; the secondary ranks the accent,
// with 0 for a plain ASCII letter.
struct Weight {
    std::uint32_t primary;
    std::uint32_t secondary;
};

// Both U+00C8 and U+00E8 give {'e', 2}, so case drops out while the accent stays apart from plain
// 'e', which is {'e', 0}. A character outside the tables weighs as its own code point.
Weight WeightOf(std::uint32_t cp) {
    if (cp < 0x80) {
        if (cp >= 'A' && cp <= 'Z') cp += 32;
        return {cp, 0};
    }
    if (cp >= 0xC0 && cp <= 0xFF) {
        const char base = kLatin1Base[cp - 0xC0];
        if (base) return {static_cast<std::uint32_t>(base), kLatin1Accent[cp - 0xC0]};
        return {cp, 0};
    }
    if (cp >= 0x100 && cp <= 0x17F) {
        static_assert(sizeof(kLatinExtABase) - 1 == 0x80);
        // Ranks start at 20, above the highest Latin-1 rank of 9, so these letters sort after the
        // Latin-1 ones of the same base. U+0100 and U+0101 both get 20, U+0102 gets 21.
        return {static_cast<std::uint32_t>(kLatinExtABase[cp - 0x100]), 20 + (cp - 0x100) / 2};
    }
    return {cp, 0};
}

// Decodes one UTF-8 character; malformed bytes stand for themselves.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
    // The caller must keep i inside the text. Every path moves i on by at least one, which is what
    // ends the callers' loops.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A stray continuation byte, or a sequence cut off by the end of the text, is taken as a
    // single byte. Its value then serves as a code point: a lone 0xE8 weighs the same as U+00E8.
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return c;
    }
    // The mask keeps the lead byte's payload bits: for C3 A8, extra is 1, 0xC3 & 0x1F is 3, and 3
    // << 6 | 0x28 gives 0xE8.
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Only the lead byte is used up, so the byte that broke the sequence is decoded afresh
            // on the next call.
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

bool IsDigit(std::uint32_t cp) { return cp >= '0' && cp <= '9'; }

// Case is ignored but accents are not: 'E' equals 'e', while 'e' and U+00E8 differ.
bool SameChar(std::uint32_t a, std::uint32_t b) {
    const Weight wa = WeightOf(a), wb = WeightOf(b);
    return wa.primary == wb.primary && wa.secondary == wb.secondary;
}

int CompareChars(std::uint32_t a, std::uint32_t b) {
    const Weight wa = WeightOf(a), wb = WeightOf(b);
    if (wa.primary != wb.primary) return wa.primary < wb.primary ? -1 : 1;
    if (wa.secondary != wb.secondary) return wa.secondary < wb.secondary ? -1 : 1;
    return 0;
}

std::vector<std::uint32_t> Decode(std::string_view s) {
    std::vector<std::uint32_t> out;
    // A character takes at least one byte, so the byte count is always room enough.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i));
    return out;
}

// Matches one "[...]" class starting after '['; `end` receives the index after ']'.
bool MatchClass(const std::vector<std::uint32_t>& p, std::size_t start, std::uint32_t c, std::size_t& end) {
    std::size_t i = start;
    bool negate = false;
    if (i < p.size() && p[i] == '!') {
        negate = true;
        ++i;
    }
    bool hit = false;
    bool first = true;
    // A ']' straight after "[" or "[!" is a member of the class, not its end.
    while (i < p.size() && (p[i] != ']' || first)) {
        first = false;
        // A '-' makes a range only with a character other than ']' after it; in "[a-]" both 'a'
        // and '-' stand for themselves.
        if (i + 2 < p.size() && p[i + 1] == '-' && p[i + 2] != ']') {
            // Both ends are included and compared by weight, so "[a-z]" also takes 'M' and U+00E8.
            if (CompareChars(p[i], c) <= 0 && CompareChars(c, p[i + 2]) <= 0) hit = true;
            i += 3;
        } else {
            if (SameChar(p[i], c)) hit = true;
            ++i;
        }
    }
    // An unclosed class runs to the end of the pattern.
    end = i < p.size() ? i + 1 : i;
    return hit != negate;
}

int CollateJet(void*, int la, const void* a, int lb, const void* b) {
    return JetCompare(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                      std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
}

void LikeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // A Null on either side makes the answer Null, neither true nor false.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // SQLite passes the pattern of "x LIKE y" first. The text is fetched before its byte count,
    // since the fetch may convert the value and change its length.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int pn = sqlite3_value_bytes(argv[0]);
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int tn = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, JetLike(std::string_view(p, static_cast<std::size_t>(pn)),
                                    std::string_view(t, static_cast<std::size_t>(tn))) ? 1 : 0);
}

// "&": Null counts as "", numbers print as the old runtime printed them.
void AppendOperand(std::string& out, sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: break;
    case SQLITE_FLOAT: {
        char buf[40];
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3, and 2.0 as 2.
        std::snprintf(buf, sizeof buf, "%.15g", sqlite3_value_double(v));
        out += buf;
        break;
    }
    default:
        out.append(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                   static_cast<std::size_t>(sqlite3_value_bytes(v)));
    }
}

void CatFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string out;
    for (int i = 0; i < argc; ++i) AppendOperand(out, argv[i]);
    // SQLite must take its own copy, because `out` dies on return. Operands that are all Null give
    // an empty text, not Null.
    sqlite3_result_text(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Accents break ties only. The first difference of base letters decides at once, then length, and
// only then the first accent difference seen: "pèra" comes before "perb", but after "pera".
int JetCompare(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    int secondary = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        // ASCII characters have no accent rank, so comparing the lower-cased bytes gives what
        // WeightOf would.
        if (ca < 0x80 && cb < 0x80) {
            // The common case: plain ASCII on both sides.
            const int la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
            const int lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
            if (la != lb) return la < lb ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        // The two indexes may move by different numbers of bytes: "è" takes two, "e" one.
        const Weight wa = WeightOf(NextCodePoint(a, i));
        const Weight wb = WeightOf(NextCodePoint(b, j));
        if (wa.primary != wb.primary) return wa.primary < wb.primary ? -1 : 1;
        if (secondary == 0 && wa.secondary != wb.secondary) secondary = wa.secondary < wb.secondary ? -1 : 1;
    }
    // The text that ends first is the smaller, even against a remembered accent: "pè" comes before
    // "per".
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return secondary;
}

char32_t UpperLetter(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // 0xF7 is the division sign, which sits among the letters and has no capital.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    // The capital of U+00FF lies outside Latin-1, so the offset of 32 does not apply.
    if (c == 0xFF) return 0x178;
    // In these ranges the even code is taken as the capital (U+0101 gives U+0100); in the next
    // ones it is the odd code (U+013A gives U+0139).
    if (((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && (c & 1)) return c - 1;
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && !(c & 1)) return c - 1;
    return c;
}

// Uses the ranges of UpperLetter with the parity tests turned round, so the two must be changed
// together.
char32_t LowerLetter(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if (((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && !(c & 1)) return c + 1;
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && (c & 1)) return c + 1;
    return c;
}

// Folds case only and keeps accents, so "CITTÀ" becomes "città" and is a different name from
// "citta".
std::string FoldName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            ++i;
        } else if (const auto cp = text::DecodeUtf8At(name, i)) {
            text::AppendUtf8(out, LowerLetter(*cp));
        } else {
            out += name[i++];  // a stray byte stands for itself
        }
    }
    return out;
}

bool SameName(std::string_view a, std::string_view b) { return FoldName(a) == FoldName(b); }

bool JetLike(std::string_view pattern, std::string_view text) {
    // Working on code points makes '?' stand for one character, however many bytes it takes.
    const std::vector<std::uint32_t> p = Decode(pattern);
    const std::vector<std::uint32_t> t = Decode(text);
    std::size_t pi = 0, ti = 0;
    // star_p is the pattern position after the latest '*', star_t the text position from which the
    // rest was last tried. Going back to the latest '*' is enough, since an earlier one could only
    // reach the same places later.
    std::size_t star_p = std::string_view::npos, star_t = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            const std::uint32_t pc = p[pi];
            if (pc == '*') {
                star_p = ++pi;
                star_t = ti;
                continue;
            }
            if (pc == '?') {
                ++pi;
                ++ti;
                continue;
            }
            // A character that is not a digit falls through to the retry below, as does any other
            // mismatch.
            if (pc == '#') {
                if (IsDigit(t[ti])) {
                    ++pi;
                    ++ti;
                    continue;
                }
            } else if (pc == '[') {
                std::size_t end = 0;
                if (MatchClass(p, pi + 1, t[ti], end)) {
                    pi = end;
                    ++ti;
                    continue;
                }
            } else if (SameChar(pc, t[ti])) {
                ++pi;
                ++ti;
                continue;
            }
        }
        // With no '*' to stretch, a mismatch is final. Otherwise the '*' takes one more character:
        // "*ab" on "aab" fails at the second 'a', then matches from position 1.
        if (star_p == std::string_view::npos) return false;
        pi = star_p;
        ti = ++star_t;
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    // The whole pattern must be used up: "ab?" does not match "ab", and an empty pattern matches
    // only an empty text.
    return pi == p.size();
}

void RegisterJetFunctions(sqlite3* db) {
    // Collations and functions belong to one connection, so each one opened needs this call before
    // it runs SQL that names them.
    sqlite3_create_collation_v2(db, "JET", SQLITE_UTF8, nullptr, CollateJet, nullptr);
    // A two-argument "like" replaces SQLite's own, so the LIKE operator follows the Jet wildcards
    // on this connection.
    sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               LikeFunction, nullptr, nullptr, nullptr);
    // The -1 lets it take any number of operands.
    sqlite3_create_function_v2(db, "jet_cat", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               CatFunction, nullptr, nullptr, nullptr);
    RegisterVbFunctions(db);
}

}  // namespace detail

int CompareText(std::string_view a, std::string_view b) { return detail::JetCompare(a, b); }

}  // namespace vek::jet
