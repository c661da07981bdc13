// The RTF reader: RTF 1.x as article bodies and program fragments use it. Everything it
// does not know is skipped; damage (bad hex, unbalanced braces, truncation) is reported
// and reading goes on, so a document always comes out.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <set>

#include "platform/base/Bytes16.h"
#include "platform/base/HexDigit.h"
#include "platform/base/VbError.h"
#include "platform/richtext/detail/Codepage.h"
#include "platform/richtext/detail/Rtf.h"
#include "platform/richtext/detail/RtfWords.h"

namespace vek::richtext::detail {

namespace {

// The base state counts towards this, so 999 groups can be open at once and the next '{' goes to
// the overflow count.
constexpr int kMaxDepth = 1000;        // deeper groups are read as skipped content
constexpr std::size_t kMaxTabStops = 64;
constexpr std::size_t kMaxFonts = 4096;
constexpr std::size_t kMaxColors = 4096;

// Where a group's characters go. An inner group inherits the value and the closing brace brings
// the outer one back. Wrapper drops its own text but lets a Result word inside turn text on again,
// which Skip does not.
enum class Dest : std::uint8_t { Text, Skip, FontTable, ColorTable, Pict, Wrapper };

// What a '{' saves and a '}' restores. The reader keeps a stack of these, with a base state at the
// bottom that is never popped.
struct State {
    Format f;
    Dest dest = Dest::Text;
    int uc = 1;
    // Set by \f, so that the end of a font table does not put the default font over a chosen one.
    bool font_explicit = false;
    // With a symbol font, a \'hh byte is kept as its own code instead of going through
    // Windows-1252.
    bool symbol_font = false;
};

// The picture being read. One is enough because groups inside a picture are skipped, so pictures
// cannot nest.
struct PictBuilder {
    std::string blip;
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    std::vector<std::uint8_t> data;
    // First hex digit of a byte whose second has not come yet, or -1.
    int high_nibble = -1;
    std::size_t where = 0;
};

// Where a run of plain text (printable ASCII but "\\", "{" and "}") from `pos` ends.
// Such runs are the bulk of a document, so they are looked at sixteen bytes at a time.
std::size_t PlainRunEnd(std::string_view in, std::size_t pos) {
    // This must stop at exactly the characters IsPlain refuses. Bytes from 0x80 up end a run
    // whichever way c is signed: below 0x20 as negative numbers, above 0x7E otherwise.
    return base::FirstStop(in, pos, [](auto c) {
        return (c < 0x20) | (c >= 0x7F) | (c == '\\') | (c == '{') | (c == '}');
    });
}

std::int32_t Clamp32(long long v) {
    return static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}
std::int16_t Clamp16(long long v) {
    return static_cast<std::int16_t>(std::clamp<long long>(v, INT16_MIN, INT16_MAX));
}

// Words after which the text's last paragraph takes the state's paragraph format.
bool SetsParagraph(RtfWord w) {
    switch (w) {
        case RtfWord::Pard: case RtfWord::Ql: case RtfWord::Qr: case RtfWord::Qc: case RtfWord::Qj:
        case RtfWord::Li: case RtfWord::Ri: case RtfWord::Fi: case RtfWord::Sb: case RtfWord::Sa:
        case RtfWord::TabStop:
            return true;
        default:
            return false;
    }
}

// Pictures larger than this many pixels are not decoded: a few bytes of header must not
// make the reader allocate gigabytes. 16 M pixels is 64 MB of bitmap.
constexpr std::uint64_t kMaxPicturePixels = 16u << 20;

// PNG stores its numbers high byte first, DIB headers low byte first. Widening each byte before
// the shift keeps a top byte of 0x80 or more out of an int's sign bit.
std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// The pixel count a picture's header announces; 0 when it cannot tell.
std::uint64_t AnnouncedPixels(const std::string& blip, const std::vector<std::uint8_t>& d) {
    // In a PNG, 8 bytes of signature and 8 of chunk length and type come before the width at 16
    // and the height at 20.
    if (blip == "png" && d.size() >= 24) return std::uint64_t{Be32(&d[16])} * Be32(&d[20]);
    if (blip == "dib" && d.size() >= 12) {
        // The old 12-byte header has 16-bit width and height; the longer ones have signed 32-bit
        // fields.
        if (Le32(&d[0]) == 12) return static_cast<std::uint64_t>(d[4] | (d[5] << 8)) * static_cast<std::uint64_t>(d[6] | (d[7] << 8));
        auto w = static_cast<std::int32_t>(Le32(&d[4]));
        // A negative height marks a bitmap stored top row first, so its absolute value counts.
        // Negating in 64 bits keeps INT32_MIN from overflowing.
        auto h = static_cast<std::int32_t>(Le32(&d[8]));
        return std::uint64_t{static_cast<std::uint32_t>(w < 0 ? -static_cast<std::int64_t>(w) : w)} *
               static_cast<std::uint32_t>(h < 0 ? -static_cast<std::int64_t>(h) : h);
    }
    if (blip == "jpeg") {
        // Walk the markers to the frame header (SOF0..SOF15 but DHT, JPG and DAC).
        for (std::size_t i = 2; i + 9 < d.size();) {
            if (d[i] != 0xFF) return 0;
            std::uint8_t m = d[i + 1];
            // From the marker on: 2 bytes of marker, 2 of length, 1 of precision, then height at 5
            // and width at 7. The loop condition has already made sure that d[i + 8] exists.
            if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC)
                return static_cast<std::uint64_t>((d[i + 5] << 8) | d[i + 6]) * static_cast<std::uint64_t>((d[i + 7] << 8) | d[i + 8]);
            // The length counts its own two bytes but not the marker, so FF E0 00 10 moves on by 2
            // + 16 = 18. Even a length of 0 advances by 2, so the walk ends.
            i += 2 + ((d[i + 2] << 8u) | d[i + 3]);
        }
    }
    return 0;
}

// Reads one RTF string in a single pass. Run looks at one character at a time and hands braces to
// the group stack, backslashes to ControlWord, and text to Char or, for long plain runs, to
// EmitRun. Word changes the top state or the destination; Emit is where characters reach the
// document, each with the id of its interned format. Whatever changes a format or the stack must
// set m_format_stale, or following text keeps the old id. Fonts go straight into the caller's
// context, colours at the end of Run.
class Reader {
public:
    Reader(std::string_view in, RtfContext& ctx, Reporter& reporter, Document* storage)
        : m_in(in), m_ctx(ctx), m_reporter(reporter) {
        // The caller's document is taken over and emptied. This has to come before the base state
        // is built, because font and tab set ids belong to the document in m_out.
        if (storage) {
            m_out.doc = std::move(*storage);
            m_out.doc.Reset();
        }
        State base;
        base.f = ctx.start;
        base.f.font = m_out.doc.FontId(ctx.start_font);
        base.f.tabs = m_out.doc.TabSetId(ctx.start_tabs);
        m_stack.push_back(base);
    }

    // Meant for one call per Reader, as the result is moved out at the end.
    RtfResult Run() {
        // The text is never longer than its RTF.
        m_out.doc.text.reserve(m_in.size());
        m_out.doc.fmt.reserve(m_in.size());
        while (m_pos < m_in.size()) {
            char c = m_in[m_pos];
            if (c == '{') {
                ++m_pos;
                OpenGroup();
            } else if (c == '}') {
                ++m_pos;
                CloseGroup();
            } else if (c == '\\') {
                ++m_pos;
                ControlWord();
            } else if (IsPlain(c) && m_skip_chars == 0 && m_overflow == 0 && Top().dest == Dest::Text &&
                       !Top().f.hidden) {
                // A run of plain text: the bulk of a document, taken in one go.
                std::size_t start = m_pos;
                // IsPlain has accepted the character at m_pos, so the run holds at least one
                // character, which EmitRun relies on.
                m_pos = PlainRunEnd(m_in, m_pos);
                EmitRun(m_in.substr(start, m_pos - start));
            } else if (c == '\r' || c == '\n') {
                ++m_pos;  // raw line ends are not text in RTF
            } else if (static_cast<unsigned char>(c) >= 0x80) {
                // Raw 8-bit text: UTF-8 from the program's own strings, else Windows-1252.
                if (auto cp = DecodeUtf8At(m_in, m_pos)) {
                    Char(*cp);
                } else {
                    Char(CodePointOf1252(static_cast<unsigned char>(c)));
                    // Only this branch steps by hand; after a valid UTF-8 sequence it is
                    // DecodeUtf8At that has to have moved m_pos.
                    ++m_pos;
                }
            } else {
                ++m_pos;
                if (c == '\t') {
                    Char(U'\t');
                } else if (static_cast<unsigned char>(c) >= 0x20) {
                    Char(static_cast<char32_t>(c));
                }
            }
        }
        // Groups left open are closed as if their braces had come, so a picture or font entry cut
        // off by the end is still finished. With 3 states on the stack and an overflow of 2, the
        // report says 4 groups.
        if (m_stack.size() > 1 || m_overflow > 0) {
            m_reporter.Corruption(m_pos, "RTF ends with " + std::to_string(m_stack.size() - 1 + m_overflow) +
                                             " group(s) open");
            while (m_stack.size() > 1) PopState();
        }
        // The caller's colours are replaced only when this RTF had a table, so a fragment without
        // one leaves them for the next.
        if (m_out.saw_color_table) m_ctx.colors = m_colors;
        // Only the base state is left here, so this carries what was set outside any group: a bare
        // "\b x" hands bold on, "{\b x}" does not.
        m_out.final_format = Top().f;
        // The last paragraph keeps the paragraph format it had where its text stood, not
        // the one of the state after the document's closing brace.
        m_out.doc.end_format = m_out.doc.Intern(m_has_tail ? Tail() : Top().f);
        return std::move(m_out);
    }

private:
    State& Top() { return m_stack.back(); }

    void OpenGroup() {
        m_skip_chars = 0;
        m_format_stale = true;
        // Past the depth limit groups are only counted, not stacked, and reported once on entry.
        // The count must stay exact, or the closing braces would pop states belonging to outer
        // groups.
        if (m_overflow > 0 || m_stack.size() >= kMaxDepth) {
            if (m_overflow == 0) m_reporter.Corruption(m_pos, "RTF groups nested too deep; content skipped");
            ++m_overflow;
            return;
        }
        State s = Top();
        if (s.dest == Dest::Pict) s.dest = Dest::Skip;  // nothing inside a picture is ours
        m_stack.push_back(s);
    }

    void CloseGroup() {
        m_skip_chars = 0;
        m_format_stale = true;
        // The innermost groups are the uncounted-for ones beyond the stack, so closing braces use
        // up the overflow before any state is popped.
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        // The base state must stay, since Top() needs an entry. A stray brace is reported and
        // ignored: "a}b" still reads as "ab".
        if (m_stack.size() <= 1) {
            m_reporter.Corruption(m_pos, "unbalanced '}' in RTF");
            return;
        }
        PopState();
    }

    void PopState() {
        m_format_stale = true;
        // Copied, because the pop destroys the entry while its destination is still needed.
        State closing = Top();
        m_stack.pop_back();
        // Done after the pop, so that FinishPicture sees the destination and format of the group
        // around the picture.
        if (closing.dest == Dest::Pict && Top().dest != Dest::Pict) FinishPicture();
        // Entries may sit in groups of their own, which inherit FontTable, so this is true only
        // when the whole table closes. A last entry without its ';' is committed here.
        if (closing.dest == Dest::FontTable && Top().dest != Dest::FontTable) {
            CommitFont();
            // Text before any \f takes the document's default font.
            for (State& s : m_stack)
                if (!s.font_explicit) ApplyFontIndex(s, m_deff);
        }
    }

    void ControlWord() {
        if (m_pos >= m_in.size()) {
            m_reporter.Corruption(m_pos, "RTF ends inside a control word");
            return;
        }
        char c = m_in[m_pos];
        // m_pos is just behind the backslash. A character that is not a letter makes a
        // one-character symbol, without parameter or delimiter.
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            ++m_pos;
            ControlSymbol(c);
            return;
        }
        std::size_t start = m_pos;
        while (m_pos < m_in.size() && m_pos - start < 32 &&
               ((m_in[m_pos] >= 'a' && m_in[m_pos] <= 'z') || (m_in[m_pos] >= 'A' && m_in[m_pos] <= 'Z')))
            ++m_pos;
        std::string_view word = m_in.substr(start, m_pos - start);
        while (m_pos < m_in.size() && ((m_in[m_pos] >= 'a' && m_in[m_pos] <= 'z') ||
                                       (m_in[m_pos] >= 'A' && m_in[m_pos] <= 'Z')))
            ++m_pos;  // an over-long word: the rest of its letters are dropped
        bool has_param = false;
        long long param = 0;
        bool negative = false;
        // A '-' is a sign only with a digit behind it: "\li-720" gives -720, while in "\b-x" the
        // dash stays in the text.
        if (m_pos < m_in.size() && m_in[m_pos] == '-' && m_pos + 1 < m_in.size() &&
            m_in[m_pos + 1] >= '0' && m_in[m_pos + 1] <= '9') {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_in.size() && m_in[m_pos] >= '0' && m_in[m_pos] <= '9') {
            has_param = true;
            // Digits beyond this bound are consumed but no longer counted. The value stays under
            // 10^12, far from overflowing, yet large enough for the later clamps to see it as out
            // of range.
            if (param < 100000000000LL) param = param * 10 + (m_in[m_pos] - '0');
            ++m_pos;
        }
        if (negative) param = -param;
        // Only one blank belongs to the word; in "\b  x" the second is text.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ') ++m_pos;  // the delimiting blank
        Word(LookUpRtfWord(word), has_param, param);
    }

    // One character of output text (or of a table or picture, by destination).
    void Char(char32_t c) {
        // The order of the tests matters: the fallback count is used up before the destination is
        // looked at, so fallbacks are dropped from font names as well as from text.
        if (m_overflow > 0) return;
        if (IsObjectChar(c)) c = U'\uFFFD';  // only pictures make picture characters
        // Control characters only come from control words (\par, \line, \tab).
        if (c < 0x20 && c != U'\t' && c != U'\v') return;
        if (m_skip_chars > 0) {
            --m_skip_chars;
            return;
        }
        State& s = Top();
        switch (s.dest) {
            case Dest::Text:
                if (!s.f.hidden) Emit(c, s.f);
                break;
            case Dest::FontTable:
                // A ';' ends the entry. Names stop growing at about 256 bytes, so a table that
                // never closes one cannot pile up text.
                if (c == U';') {
                    CommitFont();
                } else if (m_font_name.size() < 256 && c >= 0x20 && c != U'{' && c != U'}' && c != U'\\') {
                    AppendUtf8(m_font_name, c);
                }
                break;
            case Dest::ColorTable:
                if (c == U';') {
                    // Each ';' ends one colour, and one without components means automatic:
                    // "\colortbl;\red255;" gives automatic at index 0 and red at index 1.
                    if (m_colors.size() < kMaxColors)
                        m_colors.push_back(m_color_set ? gfx::Rgb(m_red, m_green, m_blue) : kAutoColor);
                    m_red = m_green = m_blue = 0;
                    m_color_set = false;
                }
                break;
            case Dest::Pict:
                PictHex(c);
                break;
            case Dest::Skip:
            case Dest::Wrapper:
                break;
        }
    }

    // The format can only change through a control word or a brace, which mark it
    // stale; runs of plain text reuse the interned id.
    void Emit(char32_t c, const Format& shown) {
        // Keeps the character count within a signed 32-bit number; text beyond it is dropped.
        if (m_out.doc.text.size() >= 0x7FFFFFF0) return;
        if (m_format_stale || !m_has_last) {
            Format f = shown;
            f.hidden = false;  // hidden text is dropped, so nothing stored is hidden
            // Stale means only that the format may have changed. After "\b\b0" it compares equal
            // and the old id goes on being used.
            if (!m_has_last || !(f == m_last_format)) {
                m_last_format = f;
                m_last_id = InternRecent(f);
                m_has_last = true;
            }
            m_format_stale = false;
        }
        // text and fmt run in parallel, one format id per character, so the two must grow
        // together.
        m_out.doc.text.push_back(c);
        m_out.doc.fmt.push_back(m_last_id);
        m_has_tail = true;
        // Text now stands after the last paragraph word, so Tail() has to answer with this
        // character's format.
        m_tail_from_words = false;
    }

    // Intern through the few formats interned last: text goes back and forth between a
    // handful of them (a bold word and back), and comparing with those is cheaper than
    // hashing. An id once given stays the format's for the whole read.
    std::uint32_t InternRecent(const Format& f) {
        for (std::size_t i = 0; i < m_recent_count; ++i)
            if (m_recent[i].first == f) return m_recent[i].second;
        const std::uint32_t id = m_out.doc.Intern(f);
        // The array is a ring: the fifth distinct format overwrites the first. The count stops at
        // the array size, so the search above never compares with a slot not yet filled.
        m_recent[m_recent_next] = {f, id};
        m_recent_next = (m_recent_next + 1) % m_recent.size();
        m_recent_count = std::min(m_recent_count + 1, m_recent.size());
        return id;
    }

    // Signed or not, bytes from 0x80 up fail one of the first two tests and take the 8-bit path in
    // Run.
    static bool IsPlain(char c) {
        return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}';
    }

    // Needs a run that is not empty and skips the tests in Char, so the caller must have checked
    // destination, hidden state and pending fallbacks first.
    void EmitRun(std::string_view run) {
        if (m_out.doc.text.size() + run.size() >= 0x7FFFFFF0) return;
        // The first character goes through Emit to settle m_last_id; the rest of the run can then
        // take that id without comparing formats.
        Emit(static_cast<char32_t>(run[0]), Top().f);
        m_out.doc.text.append(run.begin() + 1, run.end());
        m_out.doc.fmt.append(run.size() - 1, m_last_id);
    }

    // The paragraph format in force at the end: from the last paragraph word if it came after all
    // text, else from the last character.
    const Format& Tail() const { return m_tail_from_words ? m_tail : m_last_format; }

    void Break() {
        if (m_overflow > 0) return;
        if (m_skip_chars > 0) {
            --m_skip_chars;
            return;
        }
        if (Top().dest != Dest::Text || Top().f.hidden) return;
        // A paragraph end is stored as two characters, CR and LF. They go to Emit directly because
        // Char drops such control characters.
        Emit(U'\r', Top().f);
        Emit(U'\n', Top().f);
    }

    void ControlSymbol(char c) {
        switch (c) {
            case '\\':
            case '{':
            case '}':
                Char(static_cast<char32_t>(c));
                break;
            case '~':
                Char(U'\u00A0');
                break;
            case '_':
                Char(U'\u2011');
                break;
            case '-':
                break;  // optional hyphen: not shown
            case '*':
                // Marks the next control word as optional: Word skips the group if it does not
                // handle it specially. Returning here avoids the reset at the end, which clears
                // the mark after every other symbol.
                m_star = m_overflow == 0;
                return;
            case '\'': {
                int hi = m_pos < m_in.size() ? text::HexDigitValue(m_in[m_pos]) : -1;
                int lo = m_pos + 1 < m_in.size() ? text::HexDigitValue(m_in[m_pos + 1]) : -1;
                if (hi < 0 || lo < 0) {
                    m_reporter.Corruption(m_pos, "bad hex digits after \\'");
                    // A good first digit is dropped with the sequence, but the bad character is
                    // read again as ordinary input: "\'4z" leaves "z".
                    if (hi >= 0) ++m_pos;
                    break;
                }
                m_pos += 2;
                // The first digit is the high half: "\'e9" gives 14 * 16 + 9 = 233.
                auto byte = static_cast<unsigned char>(hi * 16 + lo);
                Char(Top().symbol_font ? static_cast<char32_t>(byte) : CodePointOf1252(byte));
                break;
            }
            case '\r':
            case '\n':
                // A backslash before a line end acts as a paragraph break. Of a CR LF pair the CR
                // makes the break, and Run then drops the LF as a raw line end.
                Break();
                break;
            case '\t':
                Char(U'\t');
                break;
            default:
                break;
        }
        m_star = false;
    }

    void ApplyFontIndex(State& s, long long index) {
        auto it = m_ctx.fonts.find(static_cast<int>(std::clamp<long long>(index, INT32_MIN, INT32_MAX)));
        // An index not in the table leaves font and symbol flag as they were.
        if (it == m_ctx.fonts.end()) return;
        s.f.font = m_out.doc.FontId(it->second);
        s.symbol_font = m_symbol_fonts.count(it->first) > 0;
    }

    // Called at ';', at the next \f and when the table closes. Clearing m_font_index_set at the
    // end makes a second call for the same entry do nothing.
    void CommitFont() {
        if (m_font_index_set) {
            std::string name = m_font_name;
            while (!name.empty() && (name.back() == ' ' || name.back() == ';')) name.pop_back();
            while (!name.empty() && name.front() == ' ') name.erase(name.begin());
            // When the table is full, known numbers can still be given a new name; only new ones
            // are refused.
            if (!name.empty() && (m_ctx.fonts.size() < kMaxFonts || m_ctx.fonts.count(m_font_index))) {
                m_ctx.fonts[m_font_index] = name;
                // Charset 2 is the symbol set. The erase in the other branch matters when a number
                // is redefined as an ordinary font.
                if (m_font_charset == 2) {
                    m_symbol_fonts.insert(m_font_index);
                } else {
                    m_symbol_fonts.erase(m_font_index);
                }
            }
        }
        m_font_name.clear();
        m_font_index_set = false;
        m_font_charset = 0;
    }

    void StartPicture() {
        m_pict = PictBuilder{};
        m_pict.where = m_pos;
        // The group that holds the picture word becomes the picture; its closing brace leads to
        // FinishPicture.
        Top().dest = Dest::Pict;
    }

    void PictHex(char32_t c) {
        // The range test comes before the narrowing, or a character such as U+0141 could pass for
        // 'A'.
        int v = c < 128 ? text::HexDigitValue(static_cast<char>(c)) : -1;
        if (v < 0) {
            // Bad characters are passed over without losing a pending first digit, and reported
            // once per picture.
            if (c != U' ' && c != U'\t' && !m_pict_bad_reported) {
                m_reporter.Corruption(m_pos, "bad hex digit in picture data");
                m_pict_bad_reported = true;
            }
            return;
        }
        if (m_pict.high_nibble < 0) {
            m_pict.high_nibble = v;
        } else {
            // Two digits make a byte, high half first: '8' then '9' stores 0x89.
            m_pict.data.push_back(static_cast<std::uint8_t>(m_pict.high_nibble * 16 + v));
            m_pict.high_nibble = -1;
        }
    }

    void FinishPicture() {
        m_pict_bad_reported = false;
        if (Top().dest != Dest::Text) return;  // a picture in a skipped group
        Picture pic;
        pic.blip = m_pict.blip.empty() ? std::string("wmf") : m_pict.blip;
        auto data = std::make_shared<std::vector<std::uint8_t>>(std::move(m_pict.data));
        // Metafiles and device-dependent bitmaps are kept as raw bytes only. The announced size is
        // tested before decoding, as decoding is what allocates the bitmap.
        if (m_ctx.decode_pictures && !data->empty() && pic.blip != "wmf" && pic.blip != "emf" &&
            pic.blip != "ddb") {
            if (AnnouncedPixels(pic.blip, *data) > kMaxPicturePixels) {
                m_reporter.Corruption(m_pict.where, "picture too large to show");
            } else try {
                std::vector<std::uint8_t> file;
                const std::vector<std::uint8_t>* bytes = data.get();
                if (pic.blip == "dib") {
                    file = DibToBmp(*data);
                    bytes = &file;
                }
                // DibToBmp returns nothing for a header it cannot use; the picture then has data
                // but no bitmap.
                if (!bytes->empty())
                    pic.bitmap = std::make_shared<gfx::Bitmap>(gfx::DecodePicture(bytes->data(), bytes->size()));
            } catch (const VbError&) {
                // The picture is not lost: it goes into the document with its raw bytes and a size
                // taken from the control words.
                m_reporter.Corruption(m_pict.where, "picture data that cannot be decoded");
            }
        }
        pic.data = data;
        // Sizes are in twips, 15 to a pixel at 96 dpi. A goal size wins, then the decoded bitmap,
        // then the stated size: a 200 pixel wide bitmap without a goal gives 3000.
        long long w = m_pict.goalw > 0 ? m_pict.goalw
                                       : (pic.bitmap ? pic.bitmap->Width() * 15LL : m_pict.picw * 15LL);
        long long h = m_pict.goalh > 0 ? m_pict.goalh
                                       : (pic.bitmap ? pic.bitmap->Height() * 15LL : m_pict.pich * 15LL);
        // The scale is a percentage, so 3000 at 50 becomes 1500. The product is taken in 64 bits,
        // because a million pixels at scale 1000 exceeds 32.
        w = w * std::clamp(m_pict.scalex, 1, 1000) / 100;
        h = h * std::clamp(m_pict.scaley, 1, 1000) / 100;
        // The result lies between 1 and 8000 pixels, so a picture without any size still takes up
        // room.
        pic.width_twips = static_cast<int>(std::clamp<long long>(w, 15, 15 * 8000));
        pic.height_twips = static_cast<int>(std::clamp<long long>(h, 15, 15 * 8000));
        if (m_out.doc.objects.size() >= kMaxObjects) {
            m_reporter.Corruption(m_pict.where, "too many pictures; picture dropped");
            return;
        }
        m_out.doc.objects.push_back(std::move(pic));
        // The character's code carries the index into objects, so the push has to come first: the
        // third picture gets kObjectBase + 2. Char would turn this code into U+FFFD, hence the
        // direct Emit.
        Emit(kObjectBase + static_cast<char32_t>(m_out.doc.objects.size() - 1), Top().f);
        m_has_last = false;
    }

    // A packed DIB (header, palette, bits) behind a BITMAPFILEHEADER.
    static std::vector<std::uint8_t> DibToBmp(const std::vector<std::uint8_t>& dib) {
        if (dib.size() < 16) return {};
        std::uint32_t header = dib[0] | (dib[1] << 8) | (dib[2] << 16) | (static_cast<std::uint32_t>(dib[3]) << 24);
        if (header < 12 || header > dib.size()) return {};
        std::uint32_t palette = 0;
        if (header >= 40 && dib.size() >= 36) {
            int bits = dib[14] | (dib[15] << 8);
            std::uint32_t used = dib[32] | (dib[33] << 8) | (dib[34] << 16) | (static_cast<std::uint32_t>(dib[35]) << 24);
            std::uint32_t compression = dib[16] | (dib[17] << 8);
            // Up to 8 bits per pixel a palette of 4-byte entries follows the header. A used count
            // of 0 means the full set, so 4 bits give 16 * 4 = 64 bytes.
            if (bits <= 8) palette = (used ? std::min<std::uint32_t>(used, 256) : (1u << bits)) * 4;
            // Compression 3 (bit fields) puts three 4-byte colour masks behind a 40-byte header,
            // and the bits start after them.
            if (compression == 3 && header == 40) palette = 12;
        } else if (header == 12) {
            int bits = dib[10] | (dib[11] << 8);
            // Palette entries behind the 12-byte header have 3 bytes, not 4.
            if (bits <= 8) palette = (1u << bits) * 3;
        }
        std::uint32_t total = static_cast<std::uint32_t>(dib.size()) + 14;
        // Where the bits start, counted from the file header. A 40-byte header with a full 8-bit
        // palette gives 14 + 40 + 1024 = 1078.
        std::uint32_t off = 14 + header + palette;
        std::vector<std::uint8_t> out = {'B', 'M',
                                         static_cast<std::uint8_t>(total), static_cast<std::uint8_t>(total >> 8),
                                         static_cast<std::uint8_t>(total >> 16), static_cast<std::uint8_t>(total >> 24),
                                         0, 0, 0, 0,
                                         static_cast<std::uint8_t>(off), static_cast<std::uint8_t>(off >> 8),
                                         static_cast<std::uint8_t>(off >> 16), static_cast<std::uint8_t>(off >> 24)};
        out.insert(out.end(), dib.begin(), dib.end());
        return out;
    }

    // Copies the paragraph part of a default format over f and leaves the character part to
    // \plain.
    void ResetParagraph(Format& f) {
        Format d;
        f.SetParagraph(d);
    }

    void ResetCharacter(State& s) {
        Format d;
        std::uint16_t font = s.f.font;
        Format p = s.f;
        s.f = d;
        s.f.SetParagraph(p);
        // The old font is put back first because ApplyFontIndex changes nothing when the default
        // font is not in the table.
        s.f.font = font;
        ApplyFontIndex(s, m_deff);
    }

    void Word(RtfWord w, bool has_param, long long param) {
        // The \* mark is taken and cleared at once, so it holds for this word alone.
        bool star = m_star;
        m_star = false;
        m_format_stale = true;
        if (m_overflow > 0) {
            // The bytes after \bin are raw and may contain braces or backslashes, so they must be
            // jumped even in content that is ignored, or the group count goes wrong.
            if (w == RtfWord::Bin) SkipBinary(param, nullptr);
            return;
        }
        State& s = Top();
        // "\b" and "\b1" switch on, "\b0" switches off.
        const bool on = !has_param || param != 0;

        // Destinations first: they change what the group's text means.
        if (w == RtfWord::FontTable) {
            s.dest = Dest::FontTable;
            m_out.saw_font_table = true;
            return;
        }
        if (w == RtfWord::ColorTable) {
            s.dest = Dest::ColorTable;
            m_colors.clear();
            m_out.saw_color_table = true;
            m_red = m_green = m_blue = 0;
            m_color_set = false;
            return;
        }
        if (w == RtfWord::Pict) {
            // Only a picture in the text is collected; in any other destination its group is
            // skipped.
            if (s.dest == Dest::Text) {
                StartPicture();
            } else {
                s.dest = Dest::Skip;
            }
            return;
        }
        if (w == RtfWord::Wrapper) {
            if (s.dest == Dest::Text) s.dest = Dest::Wrapper;
            return;
        }
        if (w == RtfWord::Result) {
            // The group inherited Wrapper from the one around it and becomes text again. Inside
            // skipped groups the word has no effect.
            if (s.dest == Dest::Wrapper || s.dest == Dest::Text) s.dest = Dest::Text;
            return;
        }
        // The destination words tested above work with or without \*. Any other word after \*
        // skips the group, known or not, except VkLink.
        if (w == RtfWord::Skipped || (star && w != RtfWord::VkLink)) {
            s.dest = Dest::Skip;
            return;
        }
        if (m_skip_chars > 0 && s.dest == Dest::Text && w != RtfWord::U && w != RtfWord::Uc) {
            // A control word stands for one of the characters after \u.
            --m_skip_chars;
            return;
        }

        if (w == RtfWord::U && s.dest != Dest::Skip) {
            UnicodeChar(param);
            return;
        }
        if (w == RtfWord::Uc) {
            s.uc = static_cast<int>(std::clamp<long long>(param, 0, 10));
            return;
        }
        switch (s.dest) {
            case Dest::FontTable:
                if (w == RtfWord::F) {
                    // A new number also ends the entry before it, so the commit must come before
                    // the index changes.
                    CommitFont();
                    m_font_index = static_cast<int>(std::clamp<long long>(param, INT32_MIN, INT32_MAX));
                    m_font_index_set = true;
                } else if (w == RtfWord::FCharset) {
                    m_font_charset = static_cast<int>(std::clamp<long long>(param, 0, 255));
                }
                return;
            case Dest::ColorTable:
                if (w == RtfWord::Red) m_red = static_cast<int>(std::clamp<long long>(param, 0, 255)), m_color_set = true;
                if (w == RtfWord::Green) m_green = static_cast<int>(std::clamp<long long>(param, 0, 255)), m_color_set = true;
                if (w == RtfWord::Blue) m_blue = static_cast<int>(std::clamp<long long>(param, 0, 255)), m_color_set = true;
                return;
            case Dest::Pict:
                PictWord(w, param);
                return;
            case Dest::Skip:
                if (w == RtfWord::Bin) SkipBinary(param, nullptr);
                return;
            // Text and Wrapper go on to the formatting words. A wrapper's text is dropped in Char,
            // but its formats are tracked and pass to the groups inside it.
            default:
                break;
        }

        if (w == RtfWord::Break) {
            Break();
        } else if (w == RtfWord::Line) {
            Char(U'\v');
        } else if (w == RtfWord::Tab) {
            Char(U'\t');
        } else if (w == RtfWord::EmDash) {
            Char(U'\u2014');
        } else if (w == RtfWord::EnDash) {
            Char(U'\u2013');
        } else if (w == RtfWord::LQuote) {
            Char(U'\u2018');
        } else if (w == RtfWord::RQuote) {
            Char(U'\u2019');
        } else if (w == RtfWord::LDblQuote) {
            Char(U'\u201C');
        } else if (w == RtfWord::RDblQuote) {
            Char(U'\u201D');
        } else if (w == RtfWord::Bullet) {
            Char(U'\u2022');
        } else if (w == RtfWord::Space) {
            Char(U' ');
        } else if (w == RtfWord::Plain) {
            ResetCharacter(s);
        } else if (w == RtfWord::Pard) {
            ResetParagraph(s.f);
        } else if (w == RtfWord::F) {
            ApplyFontIndex(s, param);
            s.font_explicit = true;
        } else if (w == RtfWord::Deff) {
            // Only remembered here. It takes effect when a font table closes or at \plain, so it
            // can stand ahead of the table it refers to.
            m_deff = param;
        } else if (w == RtfWord::Fs) {
            // Half points: 24, the value without a parameter, is 12 pt.
            s.f.size = has_param ? static_cast<std::int16_t>(std::clamp<long long>(param, 2, 2000)) : 24;
        } else if (w == RtfWord::B) {
            s.f.bold = on;
        } else if (w == RtfWord::I) {
            s.f.italic = on;
        } else if (w == RtfWord::Underline) {
            s.f.underline = on;
        } else if (w == RtfWord::UlNone) {
            s.f.underline = false;
        } else if (w == RtfWord::Strike) {
            s.f.strike = on;
        } else if (w == RtfWord::Scaps) {
            s.f.smallcaps = on;
        } else if (w == RtfWord::Caps) {
            s.f.caps = on;
        } else if (w == RtfWord::V) {
            s.f.hidden = on;
        } else if (w == RtfWord::Cf) {
            s.f.color = ColorAt(param);
        } else if (w == RtfWord::Up) {
            s.f.offset = Clamp16(has_param ? std::clamp<long long>(param, -2000, 2000) : 6);
        } else if (w == RtfWord::Dn) {
            s.f.offset = Clamp16(-(has_param ? std::clamp<long long>(param, -2000, 2000) : 6));
        } else if (w == RtfWord::Super) {
            // Worked out from the size in force now; a later \fs does not change it. At size 24,
            // Super raises by 8 and Sub lowers by 4, as -24 / 5 rounds towards zero.
            s.f.offset = static_cast<std::int16_t>(s.f.size / 3);
        } else if (w == RtfWord::Sub) {
            s.f.offset = static_cast<std::int16_t>(-s.f.size / 5);
        } else if (w == RtfWord::NoSuperSub) {
            s.f.offset = 0;
        } else if (w == RtfWord::VkLink) {
            s.f.link = Clamp32(param);
        } else if (w == RtfWord::Ql) {
            s.f.align = Align::Left;
        } else if (w == RtfWord::Qr) {
            s.f.align = Align::Right;
        } else if (w == RtfWord::Qc) {
            s.f.align = Align::Center;
        } else if (w == RtfWord::Qj) {
            s.f.align = Align::Justify;
        } else if (w == RtfWord::Li) {
            // 31680 twips are 22 inches.
            s.f.left_indent = std::clamp(Clamp32(param), -31680, 31680);
        } else if (w == RtfWord::Ri) {
            s.f.right_indent = std::clamp(Clamp32(param), -31680, 31680);
        } else if (w == RtfWord::Fi) {
            s.f.first_indent = std::clamp(Clamp32(param), -31680, 31680);
        } else if (w == RtfWord::Sb) {
            s.f.space_before = std::clamp(Clamp32(param), 0, 31680);
        } else if (w == RtfWord::Sa) {
            s.f.space_after = std::clamp(Clamp32(param), 0, 31680);
        } else if (w == RtfWord::TabStop) {
            // A copy, because a stored set may be shared by many formats. Adding a stop makes
            // another set and another id.
            std::vector<std::int32_t> stops = m_out.doc.tab_sets[s.f.tabs];
            if (stops.size() < kMaxTabStops) {
                stops.push_back(std::clamp(Clamp32(param), 0, 31680));
                // Sorted so that the order of the words does not matter: \tx1440\tx720 and
                // \tx720\tx1440 give the same list.
                std::sort(stops.begin(), stops.end());
                s.f.tabs = m_out.doc.TabSetId(stops);
            }
        } else if (w == RtfWord::Bin) {
            SkipBinary(param, nullptr);
        }
        if (SetsParagraph(w)) {
            // A snapshot, since the state itself may be gone when Run asks for the tail after the
            // closing braces.
            m_tail = s.f;
            m_tail.hidden = false;
            m_has_tail = true;
            m_tail_from_words = true;
        }
    }

    void PictWord(RtfWord w, long long param) {
        // The bound keeps the size calculation in FinishPicture well inside 64 bits.
        int v = static_cast<int>(std::clamp<long long>(param, -1000000, 1000000));
        if (w == RtfWord::PngBlip) m_pict.blip = "png";
        else if (w == RtfWord::JpegBlip) m_pict.blip = "jpeg";
        else if (w == RtfWord::DiBitmap) m_pict.blip = "dib";
        else if (w == RtfWord::WBitmap) m_pict.blip = "ddb";
        else if (w == RtfWord::EmfBlip) m_pict.blip = "emf";
        else if (w == RtfWord::WMetafile) m_pict.blip = "wmf";
        else if (w == RtfWord::PicW) m_pict.picw = std::max(v, 0);
        else if (w == RtfWord::PicH) m_pict.pich = std::max(v, 0);
        else if (w == RtfWord::PicWGoal) m_pict.goalw = std::max(v, 0);
        else if (w == RtfWord::PicHGoal) m_pict.goalh = std::max(v, 0);
        else if (w == RtfWord::PicScaleX) m_pict.scalex = v;
        else if (w == RtfWord::PicScaleY) m_pict.scaley = v;
        else if (w == RtfWord::Bin) SkipBinary(param, &m_pict.data);
    }

    void SkipBinary(long long count, std::vector<std::uint8_t>* into) {
        // A negative count becomes 0 and one past the end is cut to what is left, so m_pos never
        // passes the end of the input.
        std::size_t n = static_cast<std::size_t>(std::clamp<long long>(count, 0, static_cast<long long>(m_in.size() - m_pos)));
        if (static_cast<long long>(n) < count) m_reporter.Corruption(m_pos, "\\bin runs past the end of the RTF");
        if (into) into->insert(into->end(), m_in.begin() + static_cast<std::ptrdiff_t>(m_pos),
                               m_in.begin() + static_cast<std::ptrdiff_t>(m_pos + n));
        m_pos += n;
    }

    void UnicodeChar(long long param) {
        long long v = param;
        if (v < 0) v += 65536;
        if (v < 0 || v > 0xFFFF) v = 0xFFFD;
        auto c = static_cast<char32_t>(v);
        int skip = Top().uc;
        if (c >= 0xD800 && c < 0xDC00) {
            m_high_surrogate = c;
        } else if (c >= 0xDC00 && c < 0xE000) {
            if (m_high_surrogate) Char(0x10000 + ((*m_high_surrogate - 0xD800) << 10) + (c - 0xDC00));
            m_high_surrogate.reset();
        } else {
            m_high_surrogate.reset();
            Char(c);
        }
        m_skip_chars = skip;
    }

    gfx::Color ColorAt(long long index) {
        // As soon as this RTF has opened a colour table, that one counts and the context's colours
        // are no longer looked at.
        const std::vector<gfx::Color>& table = m_out.saw_color_table ? m_colors : m_ctx.colors;
        if (index <= 0 || index >= static_cast<long long>(table.size())) return kAutoColor;
        return table[static_cast<std::size_t>(index)];
    }

    // A view only: the caller's string must outlive the Reader.
    std::string_view m_in;
    std::size_t m_pos = 0;
    RtfContext& m_ctx;
    Reporter& m_reporter;
    RtfResult m_out;
    std::vector<State> m_stack;
    // Open groups beyond kMaxDepth. While it is not 0, the top state is not the current group's
    // and nothing may be written.
    int m_overflow = 0;
    int m_skip_chars = 0;
    bool m_star = false;
    long long m_deff = 0;
    std::optional<char32_t> m_high_surrogate;
    // Font table entry being read.
    std::string m_font_name;
    int m_font_index = 0;
    bool m_font_index_set = false;
    int m_font_charset = 0;
    std::set<int> m_symbol_fonts;
    // Colour table being read.
    std::vector<gfx::Color> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_color_set = false;
    PictBuilder m_pict;
    bool m_pict_bad_reported = false;
    // The last format interned, so that runs of text do not hash per character.
    Format m_last_format;
    std::uint32_t m_last_id = 0;
    bool m_has_last = false;
    std::array<std::pair<Format, std::uint32_t>, 4> m_recent{};
    std::size_t m_recent_count = 0;
    std::size_t m_recent_next = 0;
    // Holds a paragraph word's format and is valid only while m_tail_from_words is set.
    Format m_tail;
    bool m_has_tail = false;
    bool m_tail_from_words = false;  // the last paragraph word came after the last text
    bool m_format_stale = true;
};

}  // namespace

// Font 0 has to exist because the reader's default font index starts at 0. Colour positions are
// the \cf numbers, so \cf6 is red without a table of its own.
RtfContext DefaultRtfContext() {
    RtfContext ctx;
    ctx.fonts[0] = "Times New Roman";
    // The colour table a fragment without its own sees: auto and the 16 classic colours.
    ctx.colors = {kAutoColor,          gfx::Rgb(0, 0, 0),       gfx::Rgb(0, 0, 255),   gfx::Rgb(0, 255, 255),
                  gfx::Rgb(0, 255, 0), gfx::Rgb(255, 0, 255),   gfx::Rgb(255, 0, 0),   gfx::Rgb(255, 255, 0),
                  gfx::Rgb(255, 255, 255), gfx::Rgb(0, 0, 128), gfx::Rgb(0, 128, 128), gfx::Rgb(0, 128, 0),
                  gfx::Rgb(128, 0, 128), gfx::Rgb(128, 0, 0),   gfx::Rgb(128, 128, 0), gfx::Rgb(128, 128, 128),
                  gfx::Rgb(192, 192, 192)};
    return ctx;
}

// ctx is both input and output: fonts and colours read here stay in it for the next fragment.
// storage may be null; otherwise its contents are moved into the result.
RtfResult ReadRtf(std::string_view rtf, RtfContext& ctx, Reporter& reporter, Document* storage) {
    Reader reader(rtf, ctx, reporter, storage);
    return reader.Run();
}

}  // namespace vek::richtext::detail
