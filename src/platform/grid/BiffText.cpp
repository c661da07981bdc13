/*
 * Reads little-endian integers and length-prefixed strings from a list of byte segments as if they
 * were one stream, and turns the strings into UTF-8. A position (m_segment, m_pos) is shared by
 * all the reads and only moves forward, so calls must follow the order of the data. False from a
 * read means the bytes ran out or, where too_long is set, that a string's count was over the
 * limit.
 */
#include "platform/grid/detail/BiffText.h"

#include <glib.h>

#include <algorithm>
#include <utility>

#include "platform/base/Utf8.h"
#include "platform/grid/Workbook.h"

namespace vek::grid::detail {

SegmentReader::SegmentReader(std::vector<std::span<const unsigned char>> segments)
    : m_more(std::move(segments)), m_segments(m_more) {}

// A single span is kept in m_one and viewed as a list of one, so the reading code has just one
// form to handle.
SegmentReader::SegmentReader(std::span<const unsigned char> one) : m_one(one), m_segments(&m_one, 1) {}

bool SegmentReader::NextSegment() {
    if (m_segment + 1 >= m_segments.size()) return false;
    ++m_segment;
    m_pos = 0;
    return true;
}

// This also moves the position: it steps over used-up and empty segments until a byte is
// available.
bool SegmentReader::AtEnd() {
    while (m_segment < m_segments.size() && m_pos >= m_segments[m_segment].size()) {
        if (!NextSegment()) return true;
    }
    return m_segment >= m_segments.size();
}

bool SegmentReader::ByteAcross(std::uint8_t& out) {
    if (AtEnd()) return false;
    // The position may now rest at the segment's end. It must not move on here, because
    // UnicodeString detects a boundary by finding it there.
    out = m_segments[m_segment][m_pos++];
    return true;
}

bool SegmentReader::U16Across(std::uint16_t& out) {
    std::uint8_t lo = 0, hi = 0;
    // Fetching the bytes singly lets a value straddle two segments; 0x34 then 0x12 gives 0x1234.
    if (!Byte(lo) || !Byte(hi)) return false;
    out = static_cast<std::uint16_t>(lo | (hi << 8));
    return true;
}

bool SegmentReader::U32(std::uint32_t& out) {
    std::uint16_t lo = 0, hi = 0;
    if (!U16(lo) || !U16(hi)) return false;
    out = lo | (static_cast<std::uint32_t>(hi) << 16);
    return true;
}

bool SegmentReader::Skip(std::size_t count) {
    while (count > 0) {
        if (AtEnd()) return false;
        // With 4 bytes left here and 10 to skip, this takes 4 and the next round goes on with 6.
        const std::size_t here = std::min(count, m_segments[m_segment].size() - m_pos);
        m_pos += here;
        count -= here;
    }
    return true;
}

bool SegmentReader::Count(bool wide_count, std::size_t& count, bool& too_long) {
    too_long = false;
    if (wide_count) {
        std::uint16_t n = 0;
        if (!U16(n)) return false;
        count = n;
    } else {
        std::uint8_t n = 0;
        if (!Byte(n)) return false;
        count = n;
    }
    // Tells an excessive count from truncated data, since both return false.
    too_long = count > kMaxTextChars;
    return !too_long;
}

bool SegmentReader::UnicodeString(bool wide_count, std::string& out, bool& too_long) {
    out.clear();
    std::size_t count = 0;
    if (!Count(wide_count, count, too_long)) return false;
    std::uint8_t flags = 0;
    if (!Byte(flags)) return false;
    std::uint16_t runs = 0;
    std::uint32_t phonetic = 0;
    // These sizes precede the characters, but what they measure follows them, so they are kept for
    // the final Skip.
    if ((flags & 0x08) != 0 && !U16(runs)) return false;
    if ((flags & 0x04) != 0 && !U32(phonetic)) return false;
    bool wide = (flags & 0x01) != 0;
    char16_t pending_high = 0;
    // No increment here: a narrow run advances i by many characters, a wide one by a single 16-bit
    // unit, so a surrogate pair counts as two.
    for (std::size_t i = 0; i < count;) {
        if (m_segment < m_segments.size() && m_pos >= m_segments[m_segment].size()) {
            // The characters go on in the next CONTINUE, which opens with its own width.
            if (!NextSegment()) return false;
            std::uint8_t width = 0;
            if (!Byte(width)) return false;
            wide = (width & 0x01) != 0;
        }
        if (!wide) {
            // Latin-1: as many characters as this segment still holds, in one run.
            std::size_t run = 1;
            if (m_segment < m_segments.size() && m_pos < m_segments[m_segment].size()) {
                const auto segment = m_segments[m_segment];
                run = std::min(count - i, segment.size() - m_pos);
                const auto bytes = segment.subspan(m_pos, run);
                // Bytes below 0x80 are the same in UTF-8 and can be copied whole; higher ones need
                // encoding one by one.
                if (std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b < 0x80; })) {
                    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
                } else {
                    for (const unsigned char byte : bytes) text::AppendUtf8(out, byte);
                }
                m_pos += run;
            } else {
                std::uint8_t byte = 0;
                if (!Byte(byte)) return false;
                text::AppendUtf8(out, byte);
            }
            i += run;
            continue;
        }
        ++i;
        char32_t c = 0;
        {
            std::uint16_t unit = 0;
            if (!U16(unit)) return false;
            if (unit >= 0xD800 && unit < 0xDC00) {
                pending_high = unit;
                continue;
            }
            if (unit >= 0xDC00 && unit < 0xE000 && pending_high != 0) {
                // Joins a surrogate pair: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                c = 0x10000 + ((pending_high - 0xD800) << 10) + (unit - 0xDC00);
            } else {
                c = unit;
            }
            pending_high = 0;
        }
        text::AppendUtf8(out, c);
    }
    if (pending_high != 0) text::AppendUtf8(out, 0xFFFD);
    // Passes 4 bytes per run and then the phonetic block, leaving the reader just after the
    // string.
    return Skip(static_cast<std::size_t>(runs) * 4) && Skip(phonetic);
}

bool SegmentReader::ByteString(bool wide_count, const TextCoding& coding, std::string& out,
                               bool& too_long) {
    out.clear();
    std::size_t count = 0;
    if (!Count(wide_count, count, too_long)) return false;
    // Bytes are gathered before decoding so that a multi-byte character split between segments is
    // converted whole. Unlike in UnicodeString, no width byte is expected at a boundary.
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t byte = 0;
        if (!Byte(byte)) return false;
        bytes.push_back(byte);
    }
    out = DecodeCodePage(bytes, coding.code_page);
    return true;
}

std::string DecodeCodePage(std::span<const unsigned char> bytes, int code_page) {
    std::string out;
    if (code_page != 1252 && code_page != 367 && code_page != 1200) {
        const std::string charset =
            code_page == 0x8000 || code_page == 10000 ? "MACINTOSH" : "CP" + std::to_string(code_page);
        gsize written = 0;
        gchar* converted = g_convert(reinterpret_cast<const gchar*>(bytes.data()),
                                     static_cast<gssize>(bytes.size()), "UTF-8", charset.c_str(),
                                     nullptr, &written, nullptr);
        // g_convert also returns null for bytes invalid in the charset, and then the whole string
        // takes the fallback below.
        if (converted != nullptr) {
            out.assign(converted, written);
            g_free(converted);
            return out;
        }
        // A code page glib does not know reads as Windows-1252.
    }
    for (const unsigned char byte : bytes) text::AppendUtf8(out, text::CodePointOf1252(byte));
    return out;
}

}  // namespace vek::grid::detail
