// Bounds-checked reading of record payloads, and of the strings they hold, across the
// CONTINUE records that may split them. Every failed read answers false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vek::grid::detail {

// How 8-bit text is decoded: BIFF8 stores Latin-1; BIFF5 the workbook's code page.
struct TextCoding {
    bool biff8 = true;
    int code_page = 1252;
};

// Reads through one record's payload and the CONTINUE payloads that follow it.
class SegmentReader {
public:
    explicit SegmentReader(std::vector<std::span<const unsigned char>> segments);
    explicit SegmentReader(std::span<const unsigned char> one);  // allocates nothing
    SegmentReader(const SegmentReader&) = delete;
    SegmentReader& operator=(const SegmentReader&) = delete;

    bool Byte(std::uint8_t& out) {
        if (m_segment < m_segments.size() && m_pos < m_segments[m_segment].size()) {
            out = m_segments[m_segment][m_pos++];
            return true;
        }
        return ByteAcross(out);
    }
    bool U16(std::uint16_t& out) {
        if (m_segment < m_segments.size() && m_segments[m_segment].size() - m_pos >= 2) {
            const auto segment = m_segments[m_segment];
            out = static_cast<std::uint16_t>(segment[m_pos] | (segment[m_pos + 1] << 8));
            m_pos += 2;
            return true;
        }
        return U16Across(out);
    }
    bool U32(std::uint32_t& out);
    bool Skip(std::size_t count);  // may cross segments
    bool AtEnd();

    // A BIFF8 string: a 16-bit (or 8-bit) character count, flags, then the characters,
    // whose width may change at a segment boundary; rich-text runs and phonetic blocks are
    // skipped. A string longer than the text cap answers false and sets `too_long`.
    bool UnicodeString(bool wide_count, std::string& out, bool& too_long);
    // A BIFF5 string: an 8- or 16-bit byte count, then the bytes in the workbook's code page.
    bool ByteString(bool wide_count, const TextCoding& coding, std::string& out, bool& too_long);

private:
    bool ByteAcross(std::uint8_t& out);  // past the end of the current segment
    bool U16Across(std::uint16_t& out);
    bool NextSegment();
    // A string's character count, 16- or 8-bit; false past the text cap too.
    bool Count(bool wide_count, std::size_t& count, bool& too_long);
    std::vector<std::span<const unsigned char>> m_more;  // a record with its CONTINUEs
    std::span<const unsigned char> m_one;                // a record alone
    std::span<const std::span<const unsigned char>> m_segments;
    std::size_t m_segment = 0;
    std::size_t m_pos = 0;
};

// Bytes in a code page to UTF-8 (1252 by our own table, others through glib).
std::string DecodeCodePage(std::span<const unsigned char> bytes, int code_page);

}  // namespace vek::grid::detail
