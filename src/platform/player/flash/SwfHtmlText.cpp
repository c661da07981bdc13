// The HTML of Flash's text fields read into styled lines. The reader is forgiving as
// Flash's is: unclosed and stray tags, unknown tags and attributes, and broken entities
// never stop it, and nothing between '<' and '>' is ever shown.
#include "platform/player/flash/SwfHtmlText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/player/flash/detail/SwfStrings.h"

namespace vek::player {

namespace {

// Builds lines of styled runs from plain or HTML text within a bound on memory, and also measures
// such lines or joins them back into text. The HTML reader walks code points: tags change a stack
// of styles, characters and entities join the current line in the style on top, and breaks finish
// that line. Both builders ask a meter before they add anything. Once it refuses it goes on
// refusing, so the result is the beginning of the text, and the caller can learn that it was cut.
constexpr std::size_t kMaxNesting = 64;   // styles open at once
constexpr double kTwipsPerPoint = 20;
constexpr double kMinSize = 1, kMaxSize = 500;  // points

struct Entity {
    const char* name;
    char32_t ch;
};
constexpr Entity kEntities[] = {{"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}, {"nbsp", 0xA0}};

// What a line, a run and a character cost, with the slack of the vectors and strings
// that hold them and the allocator's own share.
constexpr std::size_t kLineBytes = 2 * sizeof(SwfTextLine) + 32;
constexpr std::size_t kRunBytes = 2 * sizeof(SwfTextRun) + 32;
constexpr std::size_t kCharBytes = 2 * sizeof(char32_t);

// What lines being built take, against the most they may.
struct LinesMeter {
    std::size_t max;
    std::size_t bytes = 0;
    bool cut = false;
    // Subtracting cannot wrap, since bytes never exceeds max, while adding n first could. A
    // refusal is final: with 90 of 100 taken, 20 is refused, and so is a later 4 that would fit;
    // otherwise the text could go on after a hole.
    bool Take(std::size_t n) {
        if (cut || n > max - bytes) {
            cut = true;
            return false;
        }
        bytes += n;
        return true;
    }
};

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which the bytes of UTF-8 text can be where char is
    // signed, hence the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A tag's name and attributes (names lower-cased, values unquoted).
struct Tag {
    std::string name;
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attributes;
    // The first of repeated attributes wins. The pointer is into the tag and lasts no longer than
    // it.
    const std::string* Get(const char* key) const {
        for (const auto& [k, v] : attributes) {
            if (k == key) return &v;
        }
        return nullptr;
    }
};

// Takes what stands between '<' and '>': font size="+2" gives the name font and one attribute,
// size, with the value +2.
Tag ReadTag(const std::string& inside) {
    Tag tag;
    std::size_t i = 0;
    auto space = [&] {
        while (i < inside.size() && std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
    };
    space();
    if (i < inside.size() && inside[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::size_t start = i;
    while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i])) && inside[i] != '/') ++i;
    // The name also ends at a slash, so "br/" reads as br; the slash left over becomes an
    // attribute nobody asks for.
    tag.name = Lower(inside.substr(start, i - start));
    while (i < inside.size()) {
        space();
        const std::size_t key_start = i;
        while (i < inside.size() && inside[i] != '=' && !std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
        std::string key = Lower(inside.substr(key_start, i - key_start));
        space();
        std::string value;
        if (i < inside.size() && inside[i] == '=') {
            ++i;
            space();
            if (i < inside.size() && (inside[i] == '"' || inside[i] == '\'')) {
                const char quote = inside[i++];
                // With no closing quote the value runs to the end of the tag; i then lands past
                // the end and the loop stops.
                const std::size_t end = std::min(inside.find(quote, i), inside.size());
                value = inside.substr(i, end - i);
                i = end + 1;
            } else {
                const std::size_t value_start = i;
                while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
                value = inside.substr(value_start, i - value_start);
            }
        } else if (key.empty()) {
            ++i;  // a stray character: step over it
            continue;
        }
        // A name without a value is kept with an empty one; a value without a name is dropped.
        if (!key.empty()) tag.attributes.emplace_back(std::move(key), std::move(value));
    }
    return tag;
}

// "#RRGGBB" (or "RRGGBB", "0xRRGGBB") as an opaque colour.
bool ReadColour(const std::string& text, std::uint32_t& argb) {
    std::string hex = text;
    if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
    else if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) hex.erase(0, 2);
    // Checked before the conversion, as strtoul would take signs and spaces. At most six digits
    // keeps the alpha byte intact. Fewer are read as a plain number, so "F00" gives 0x000F00. On
    // failure argb keeps the caller's colour.
    if (hex.empty() || hex.size() > 6 || !std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        return false;
    }
    argb = 0xFF000000u | static_cast<std::uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
    return true;
}

// size="12" in points; "+2" and "-2" relative to the size around it.
void ReadSize(const std::string& text, SwfTextStyle& style) {
    if (text.empty()) return;
    char* end = nullptr;
    const double n = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return;
    // Around a height of 240 twips (12 points), "+2" gives 14 points, so 280 twips, while "2"
    // gives 2 points, so 40. "-20" would give -8 and is raised to 1 point.
    const double points = (text[0] == '+' || text[0] == '-') ? style.height / kTwipsPerPoint + n : n;
    style.height = std::clamp(points, kMinSize, kMaxSize) * kTwipsPerPoint;
}

// Gives 0 for left and for words it does not know; -1, the reader's mark for no alignment given,
// never comes from here.
int ReadAlign(const std::string& text) {
    const std::string a = Lower(text);
    if (a == "right") return 1;
    if (a == "center") return 2;
    if (a == "justify") return 3;
    return 0;
}

// Good for one Read, which moves the finished lines out.
class HtmlReader {
public:
    HtmlReader(const SwfTextStyle& base, std::size_t max_bytes) : m_meter{max_bytes} {
        // The base style lies at the bottom under an empty name and is never closed, so Style()
        // always has an entry to return.
        m_styles.push_back({"", base});
        // The line being built is paid for in advance: the first here, each later one in Break.
        m_meter.Take(kLineBytes);
    }
    bool Cut() const { return m_meter.cut; }

    std::vector<SwfTextLine> Read(const std::string& html) {
        const std::u32string chars = detail::Utf8ToCodePoints(html);
        for (std::size_t i = 0; i < chars.size();) {
            const char32_t c = chars[i];
            if (c == U'<') {
                const std::size_t end = chars.find(U'>', i);
                // A '<' that is never closed takes the rest of the text with it.
                const std::size_t stop = end == std::u32string::npos ? chars.size() : end;
                OnTag(ReadTag(detail::CodePointsToUtf8(chars.substr(i + 1, stop - i - 1))));
                i = stop + 1;
                continue;
            }
            if (c == U'&') {
                i = OnEntity(chars, i);
                continue;
            }
            if (c == U'\r' || c == U'\n') {
                if (c == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n') ++i;
                Break();
                ++i;
                continue;
            }
            Add(c);
            ++i;
        }
        // An empty last line is dropped unless it is the only one: "<p>a</p>" gives one line, and
        // so does an empty text.
        if (!m_current.runs.empty() || m_lines.empty()) m_lines.push_back(std::move(m_current));
        return std::move(m_lines);
    }

private:
    const SwfTextStyle& Style() const { return m_styles.back().second; }

    void Add(char32_t c) {
        auto& runs = m_current.runs;
        // Styles are compared only when a tag may have changed them, not for every
        // character: a style's face may be as long as its tag.
        const bool new_run = runs.empty() || (m_restyled && !(runs.back().style == Style()));
        // A new run is charged together with its first character, so no run is left empty. In
        // "a<b></b>c" the styles compare equal again at c, which joins the run of a.
        if (!m_meter.Take(kCharBytes + (new_run ? kRunBytes : 0))) return;
        m_restyled = false;
        if (new_run) runs.push_back({{}, Style()});
        runs.back().text.push_back(c);
    }
    void Break() {
        if (!m_meter.Take(kLineBytes)) return;
        m_lines.push_back(std::move(m_current));
        m_current = SwfTextLine{};
        // A break inside an aligned paragraph keeps the alignment for the next line.
        m_current.align = m_align;
    }
    void Open(const std::string& name, SwfTextStyle style) {
        if (m_styles.size() < kMaxNesting) m_styles.emplace_back(name, std::move(style));
        m_restyled = true;
    }
    // Closes the innermost open tag of that name and every tag opened inside it.
    void Close(const std::string& name) {
        // Stops above index 0: with three entries it looks at 2, then 1. A closing tag that
        // matches nothing changes nothing.
        for (std::size_t k = m_styles.size(); k-- > 1;) {
            if (m_styles[k].first == name) {
                m_styles.resize(k);
                m_restyled = true;
                return;
            }
        }
    }

    void OnTag(const Tag& tag) {
        const std::string& n = tag.name;
        if (n == "br" || n == "br/") {
            if (!tag.closing) Break();
            return;
        }
        if (n == "p") {
            if (tag.closing) {
                // The break comes before the alignment is reset, so that the finished line keeps
                // its own.
                Break();
                m_align = -1;
                m_current.align = -1;
                Close("p");
                return;
            }
            // Breaks only after some text, so "</p><p>" makes one break and not two.
            if (!m_current.runs.empty()) Break();
            if (const auto* a = tag.Get("align")) m_align = ReadAlign(*a);
            m_current.align = m_align;
            // Pushed with the style unchanged, so that "</p>" also ends the tags left open inside
            // the paragraph.
            Open("p", Style());
            return;
        }
        if (n == "li") {
            if (tag.closing) {
                Break();
                return;
            }
            if (!m_current.runs.empty()) Break();
            // The bullet and its space are ordinary characters: they take the current style, count
            // on the meter and appear in SwfLinesText.
            Add(0x2022);
            Add(U' ');
            return;
        }
        if (tag.closing) {
            Close(n);
            return;
        }
        // A copy of the surrounding style, so nested tags add up and attributes that are missing
        // or unreadable leave it as it was.
        SwfTextStyle style = Style();
        if (n == "b") style.bold = true;
        else if (n == "i") style.italic = true;
        else if (n == "u") style.underline = true;
        else if (n == "font") {
            if (const auto* c = tag.Get("color")) ReadColour(*c, style.argb);
            if (const auto* s = tag.Get("size")) ReadSize(*s, style);
            if (const auto* f = tag.Get("face")) style.face = *f;
        } else if (n != "a" && n != "span" && n != "textformat") {
            return;  // a tag of no style, or one we do not know: dropped
        }
        Open(n, std::move(style));
    }

    // Answers where reading goes on. What an entity gives goes straight to Add, so "&lt;b&gt;"
    // shows as <b> and opens no tag.
    std::size_t OnEntity(const std::u32string& chars, std::size_t at) {
        // An entity is short: the ';' is looked for only as far as one may reach, so a
        // text of ampersands is read once.
        constexpr std::size_t kLongestEntity = 10;
        const std::size_t near = std::u32string_view(chars).substr(at, kLongestEntity + 1).find(U';');
        const std::size_t semi = near == std::u32string_view::npos ? std::u32string::npos : at + near;
        if (semi != std::u32string::npos && semi - at <= kLongestEntity) {
            const std::string name = detail::CodePointsToUtf8(chars.substr(at + 1, semi - at - 1));
            if (!name.empty() && name[0] == '#') {
                const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
                const unsigned long code = std::strtoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
                // "&#65;" and "&#x41;" both give A. Zero and codes past Unicode's last fall
                // through, match no name below, and are shown as written.
                if (code > 0 && code < 0x110000) {
                    Add(static_cast<char32_t>(code));
                    return semi + 1;
                }
            }
            for (const auto& e : kEntities) {
                if (Lower(name) == e.name) {
                    Add(e.ch);
                    return semi + 1;
                }
            }
        }
        Add(U'&');  // not an entity: the ampersand as written
        return at + 1;
    }

    std::vector<std::pair<std::string, SwfTextStyle>> m_styles;
    LinesMeter m_meter;
    std::vector<SwfTextLine> m_lines;
    SwfTextLine m_current;
    int m_align = -1;
    bool m_restyled = false;  // a tag opened or closed since the last character
};

}  // namespace

std::vector<SwfTextLine> SwfPlainLines(const std::u32string& text, const SwfTextStyle& base, std::size_t max_bytes,
                                       bool* cut) {
    LinesMeter meter{max_bytes};
    meter.Take(kLineBytes);
    // Starts with one line, so an empty text still gives one. Unlike in the HTML reader, a break
    // at the end leaves an empty last line.
    std::vector<SwfTextLine> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
            if (!meter.Take(kLineBytes)) break;
            lines.emplace_back();
            continue;
        }
        auto& runs = lines.back().runs;
        // All the text has one style, so a line has at most one run, charged with its first
        // character.
        if (!meter.Take(kCharBytes + (runs.empty() ? kRunBytes : 0))) break;
        if (runs.empty()) runs.push_back({{}, base});
        runs.back().text.push_back(c);
    }
    if (cut) *cut = meter.cut;
    return lines;
}

std::vector<SwfTextLine> SwfHtmlLines(const std::string& html, const SwfTextStyle& base, std::size_t max_bytes,
                                      bool* cut) {
    HtmlReader reader(base, max_bytes);
    auto lines = reader.Read(html);
    // Asked only after Read, which is what sets the flag.
    if (cut) *cut = reader.Cut();
    return lines;
}

// Uses the meter's own costs: two lines of one run each, with 3 and 2 characters, come to two
// lines, two runs and five characters.
std::size_t SwfLinesBytes(const std::vector<SwfTextLine>& lines) {
    std::size_t bytes = lines.size() * kLineBytes;
    for (const auto& line : lines) {
        bytes += line.runs.size() * kRunBytes;
        for (const auto& run : line.runs) bytes += run.text.size() * kCharBytes;
    }
    return bytes;
}

std::u32string SwfLinesText(const std::vector<SwfTextLine>& lines) {
    std::u32string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The separator stands between lines, not after the last: "ab" and "c" give "ab\rc",
        // whichever kind of break the source had.
        if (i > 0) out.push_back(U'\r');
        for (const auto& run : lines[i].runs) out += run.text;
    }
    return out;
}

}  // namespace vek::player
