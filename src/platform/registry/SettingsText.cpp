// Parsing and writing of the settings file's lines.
#include "platform/registry/detail/SettingsText.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/base/HexDigit.h"
#include "platform/base/VbError.h"
#include "platform/registry/Registry.h"

namespace vek::registry::detail {
namespace {

// Turns the text of the settings file into a list of lines, and builds value lines that read back
// as the same text. ParseSettings walks the text once, carrying the folded section name from
// header to header, and passes headers to SectionKey and quoted values to Unquote; the first bad
// line ends the parse through Corrupt, which throws. FormatValueLine is the reverse of the value
// branch, so its quoting rules and the escapes known to Unquote must change together.
// IsWritableName refuses names that the parser would read back as something else.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's text and lives no longer than that text; blanks alone
// give an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Length of the valid UTF-8 sequence at s[i], 0 when it is not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t len;
    std::uint32_t cp;
    // The lead byte gives the length and the top bits of the code point. For C3 A9 the length is 2
    // and cp starts as 3; the loop below then makes (3 << 6) | 0x29 = 0xE9.
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before the loop could read past it.
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static const std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by the sequence length. C0 80 decodes to 0, below the 0x80 that length 2
    // requires, and ED A0 80 decodes to 0xD800; both return 0.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = Utf8Length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

[[noreturn]] void Corrupt(const std::string& file, int line, const std::string& what) {
    throw VbError(kInvalidFileFormat, "Registry",
                  "The settings file " + file + " is damaged at line " + std::to_string(line) +
                      ": " + what);
}

// Decodes a quoted text starting at s[0] == '"'. Returns false with `error` set.
bool Unquote(std::string_view s, std::string& out, std::string& error) {
    out.clear();
    std::size_t i = 1;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') break;
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        // A backslash as the last character leaves i at the size, so it is reported below as a
        // missing closing quote.
        if (++i >= s.size()) break;
        switch (s[i]) {
            case '\\': out.push_back('\\'); break;
            case '"': out.push_back('"'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'x': {
                int hi = i + 1 < s.size() ? text::HexDigitValue(s[i + 1]) : -1;
                int lo = i + 2 < s.size() ? text::HexDigitValue(s[i + 2]) : -1;
                if (hi < 0 || lo < 0) {
                    error = "\\x must be followed by two hexadecimal digits";
                    return false;
                }
                // \x41 gives 4 * 16 + 1 = 65, the letter A. From \x80 up this adds a raw byte, so
                // the decoded text need not be UTF-8 although the line itself is.
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                break;
            }
            default:
                error = std::string("unknown escape \\") + s[i];
                return false;
        }
    }
    if (i >= s.size()) {
        error = "the quoted text has no closing quote";
        return false;
    }
    if (!Trim(s.substr(i + 1)).empty()) {
        error = "text after the closing quote";
        return false;
    }
    return true;
}

// Only s is folded, so the suffix must be passed in lower case.
bool EndsWithFolded(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && Fold(s.substr(s.size() - suffix.size())) == suffix;
}

}  // namespace

// Bytes from 0x80 up pass through unchanged and the length stays the same. SectionKey depends on
// that: it cuts the original text at a position found in the folded one.
std::string Fold(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// "HKLM\Software\ZEL\" splits at position 4 into the root "hklm" and the rest, and becomes
// "hkey_local_machine\software\zel". A plain name such as "Drives" becomes "drives". On failure
// key is left as it was.
bool SectionKey(std::string_view header, std::string& key, std::string& error) {
    std::string_view inner = Trim(header);
    std::string folded = Fold(inner);
    std::size_t slash = folded.find('\\');
    std::string root = folded.substr(0, slash);
    std::string_view rest = slash == std::string::npos ? std::string_view{} : inner.substr(slash);
    static const std::pair<const char*, const char*> kRoots[] = {
        {"hkey_local_machine", "hkey_local_machine"},
        {"hklm", "hkey_local_machine"},
        {"hkey_current_user", "hkey_current_user"},
        {"hkcu", "hkey_current_user"},
    };
    for (auto [alias, name] : kRoots) {
        if (root == alias) {
            while (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
            while (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
            // The separator is added even when no path follows, so a bare "HKLM" has the key
            // "hkey_local_machine\".
            key = std::string(name) + "\\" + Fold(rest);
            return true;
        }
    }
    // Tested before the backslash, so that an unknown root standing alone, such as "HKEY_USERS",
    // is refused too and does not pass as a plain section.
    if (root.rfind("hkey_", 0) == 0) {
        error = "unknown registry root " + std::string(inner.substr(0, slash));
        return false;
    }
    if (slash != std::string::npos) {
        error = "a section name with '\\' must start with HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER";
        return false;
    }
    key = folded;
    return true;
}

std::vector<Line> ParseSettings(std::string_view text, const std::string& file_name) {
    std::vector<Line> lines;
    // Maps section and folded value name to the line that set it. It spans the whole file, so a
    // section whose header appears twice still cannot set the same name twice.
    std::map<std::pair<std::string, std::string>, int> seen;
    std::string section;
    bool in_section = false;
    int number = 0;
    std::size_t pos = 0;
    // A leading byte-order mark is tolerated (editors on other systems write one).
    if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        // Steps over the line break. A text that ends in a line break therefore yields no extra
        // empty line.
        pos = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        Line line;
        line.text = std::string(raw);
        line.number = number;
        // Comments are checked too, since this comes before the kind of line is known.
        if (!IsUtf8(raw)) Corrupt(file_name, number, "the text is not UTF-8");
        std::string_view t = Trim(raw);
        if (t.empty() || t.front() == ';' || t.front() == '#') {
            line.section = section;
            lines.push_back(std::move(line));
            continue;
        }
        if (t.front() == '[') {
            // This also catches a lone "[", whose last character is not ']', so the size below is
            // at least 2 and the subtraction cannot wrap.
            if (t.back() != ']') Corrupt(file_name, number, "a section header must end with ']'");
            std::string_view inner = Trim(t.substr(1, t.size() - 2));
            if (inner.empty()) Corrupt(file_name, number, "a section header without a name");
            std::string error;
            if (!SectionKey(inner, section, error)) Corrupt(file_name, number, error);
            in_section = true;
            line.kind = Line::Kind::Section;
            line.section = section;
            lines.push_back(std::move(line));
            continue;
        }
        // The first '=' divides the line, so "a=b=c" is the name "a" with the value "b=c".
        std::size_t eq = t.find('=');
        if (eq == std::string_view::npos)
            Corrupt(file_name, number, "expected a [section] or a name=value line");
        if (!in_section) Corrupt(file_name, number, "a value before the first [section]");
        std::string_view name = Trim(t.substr(0, eq));
        std::string_view value = Trim(t.substr(eq + 1));
        line.is_string = true;
        // The type suffix is cut off before the duplicate check, so "Count:dword" and "Count"
        // clash within a section.
        if (EndsWithFolded(name, ":dword")) {
            name = Trim(name.substr(0, name.size() - 6));
            line.is_string = false;
        }
        if (name.empty()) Corrupt(file_name, number, "a value without a name (use @ for the default value)");
        // Must follow the test for an empty name: "=x" is an error, while "@=x" is the default
        // value, stored under the empty name.
        if (name == "@") name = {};
        if (line.is_string && !value.empty() && value.front() == '"') {
            std::string error;
            if (!Unquote(value, line.value, error)) Corrupt(file_name, number, error);
        } else {
            line.value = std::string(value);
        }
        if (!line.is_string) {
            const char* b = line.value.c_str();
            char* e = nullptr;
            // strtoull sets errno on overflow but does not clear it on success, so an old error
            // would otherwise be taken for a bad number.
            errno = 0;
            // Base 0 takes the base from the prefix: "12" is 12, "0x10" is 16 and "010" is 8. The
            // number is only checked; line.value keeps the text as written.
            unsigned long long v = std::strtoull(b, &e, 0);
            if (line.value.empty() || *e != '\0' || errno != 0 || v > 0xFFFFFFFFull)
                Corrupt(file_name, number, "a dword value must be a number from 0 to 4294967295");
        }
        line.kind = Line::Kind::Value;
        line.name = std::string(name);
        line.section = section;
        auto [it, inserted] = seen.emplace(std::make_pair(section, Fold(name)), number);
        if (!inserted)
            Corrupt(file_name, number,
                    "the value " + std::string(name.empty() ? "@" : name) +
                        " is already set at line " + std::to_string(it->second));
        lines.push_back(std::move(line));
    }
    return lines;
}

// A name is written without quotes or escapes, so it must survive the parser's trimming, its
// comment and header tests, its split at '=' and its ":dword" suffix unchanged.
bool IsWritableName(std::string_view name) {
    if (name.empty()) return true;  // the default value, written '@'
    if (name == "@" || Trim(name) != name || !IsUtf8(name)) return false;
    if (name.front() == ';' || name.front() == '#' || name.front() == '[') return false;
    if (EndsWithFolded(name, ":dword")) return false;
    for (char c : name)
        if (c == '=' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

std::string FormatValueLine(std::string_view name, std::string_view value) {
    bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || value.front() == '"');
    for (char c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) quote = true;
    if (!IsUtf8(value)) quote = true;
    std::string line = name.empty() ? "@" : std::string(name);
    line += '=';
    if (!quote) return line + std::string(value);
    line += '"';
    for (std::size_t i = 0; i < value.size();) {
        char c = value[i];
        std::size_t n = Utf8Length(value, i);
        // A byte that starts no valid sequence is escaped alone, and the scan resumes at the next
        // byte. A lone E9 becomes \xE9, which Unquote turns back into the same byte.
        if (n == 0 || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            switch (c) {
                case '\n': line += "\\n"; break;
                case '\r': line += "\\r"; break;
                case '\t': line += "\\t"; break;
                default: {
                    char hex[8];
                    // Without the cast, a negative char would be widened and print as more than
                    // two digits.
                    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
                    line += hex;
                }
            }
            ++i;
            continue;
        }
        // Needed only inside quotes, where Unquote treats both characters specially: " a\b" with
        // its leading blank is written as " a\\b" between quotes.
        if (c == '\\' || c == '"') line += '\\';
        line.append(value.substr(i, n));
        i += n;
    }
    line += '"';
    return line;
}

}  // namespace vek::registry::detail
