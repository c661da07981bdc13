#include "platform/grid/detail/BiffReader.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/detail/BiffText.h"

namespace vek::grid::detail {

namespace {

enum Rec : std::uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kCodePage = 0x0042,
    kDefColWidth = 0x0055,
    kColInfo = 0x007D,
    kBoundSheet = 0x0085,
    kStandardWidth = 0x0099,
    kMulRk = 0x00BD,
    kMulBlank = 0x00BE,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kBlank = 0x0201,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRow = 0x0208,
    kDefaultRowHeight = 0x0225,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

struct Record {
    std::uint16_t type = 0;
    std::span<const unsigned char> data;
    std::size_t offset = 0;
};

// The whole workbook cannot be read.
struct Unreadable {
    std::string why;
};

// The sheet is damaged from here on.
struct Damage {
    std::string why;
};

std::uint16_t U16At(std::span<const unsigned char> d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}

std::uint32_t U32At(std::span<const unsigned char> d, std::size_t at) {
    return U16At(d, at) | (static_cast<std::uint32_t>(U16At(d, at + 2)) << 16);
}

double DoubleAt(std::span<const unsigned char> d, std::size_t at) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, d.data() + at, sizeof bits);
    if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap64(bits);
    return std::bit_cast<double>(bits);
}

double RkValue(std::uint32_t rk) {
    double value = 0;
    if ((rk & 0x02) != 0) {
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) != 0 ? value / 100 : value;
}

class RecordCursor {
public:
    explicit RecordCursor(std::span<const unsigned char> stream, std::size_t at = 0)
        : m_stream(stream), m_at(at) {}

    // Nothing at the end of the stream; throws `Fault` for a record running past it.
    template <typename Fault>
    std::optional<Record> Next() {
        // The cursor never passes the end of the stream.
        const std::size_t left = m_stream.size() - m_at;
        if (left == 0) return std::nullopt;
        if (left < 4) throw Fault{"record header past the end of the stream"};
        const unsigned char* head = m_stream.data() + m_at;
        const std::uint16_t type = static_cast<std::uint16_t>(head[0] | (head[1] << 8));
        const std::uint16_t length = static_cast<std::uint16_t>(head[2] | (head[3] << 8));
        if (left - 4 < length) throw Fault{"record runs past the end of the stream"};
        Record record{type, {head + 4, length}, m_at};
        m_at += 4u + length;
        return record;
    }

    // The CONTINUE payloads right after the current record.
    template <typename Fault>
    std::vector<std::span<const unsigned char>> Continues() {
        std::vector<std::span<const unsigned char>> out;
        while (m_at + 4 <= m_stream.size() && U16At(m_stream, m_at) == kContinue) {
            out.push_back(Next<Fault>()->data);
        }
        return out;
    }

private:
    std::span<const unsigned char> m_stream;
    std::size_t m_at;
};

struct Globals {
    TextCoding coding;
    bool date1904 = false;
    std::vector<TextRef> sst;  // in the sheet's text pool, each shared string once
    std::vector<std::uint16_t> xf_formats;
    std::map<std::uint16_t, std::string> formats;
    std::optional<std::uint32_t> first_sheet;
};

// The version from a BOF payload; BIFF5/7 and BIFF8 only.
TextCoding CodingOfBof(std::span<const unsigned char> bof) {
    if (bof.size() < 4) throw Unreadable{"short BOF"};
    const std::uint16_t version = U16At(bof, 0);
    if (version == 0x0600) return {true, 1252};
    if (version == 0x0500) return {false, 1252};
    throw Unreadable{"unknown BIFF version"};
}

void ReadSst(const Record& record, RecordCursor& cursor, Globals& g, CellStore& pool, Reporter& reporter) {
    if (record.data.size() < 8) throw Unreadable{"short SST"};
    std::vector<std::span<const unsigned char>> segments{record.data.subspan(8)};
    for (const auto& more : cursor.Continues<Unreadable>()) segments.push_back(more);
    SegmentReader reader(std::move(segments));
    // Strings are read until the records end; the declared counts allocate nothing.
    std::string text;
    while (!reader.AtEnd()) {
        bool too_long = false;
        if (!reader.UnicodeString(true, text, too_long)) {
            if (too_long) throw Unreadable{"shared string too long"};
            reporter.Corruption(record.offset, "shared string table cut short");
            return;
        }
        g.sst.push_back(pool.AddText(text));
    }
}

void ReadFormat(const Record& record, Globals& g) {
    if (record.data.size() < 2) throw Unreadable{"short FORMAT"};
    SegmentReader reader(record.data.subspan(2));
    std::string code;
    bool too_long = false;
    const bool ok = g.coding.biff8 ? reader.UnicodeString(true, code, too_long)
                                   : reader.ByteString(false, g.coding, code, too_long);
    if (!ok) throw Unreadable{"damaged FORMAT"};
    g.formats[U16At(record.data, 0)] = std::move(code);
}

Globals ReadGlobals(std::span<const unsigned char> stream, CellStore& pool, Reporter& reporter) {
    RecordCursor cursor(stream);
    const auto bof = cursor.Next<Unreadable>();
    if (!bof || bof->type != kBof) throw Unreadable{"no BOF"};
    Globals g;
    g.coding = CodingOfBof(bof->data);
    if (U16At(bof->data, 2) != 0x0005) throw Unreadable{"the first substream is not the workbook globals"};
    while (const auto record = cursor.Next<Unreadable>()) {
        const auto& d = record->data;
        switch (record->type) {
        case kEof:
            if (!g.first_sheet) throw Unreadable{"no BOUNDSHEET"};
            return g;
        case kFilePass: throw Unreadable{"the workbook is encrypted"};
        case kCodePage:
            if (d.size() >= 2) g.coding.code_page = U16At(d, 0);
            break;
        case kDateMode:
            if (d.size() >= 2) g.date1904 = U16At(d, 0) == 1;
            break;
        case kSst: ReadSst(*record, cursor, g, pool, reporter); break;
        case kFormat: ReadFormat(*record, g); break;
        case kXf:
            if (d.size() < 4) throw Unreadable{"short XF"};
            g.xf_formats.push_back(U16At(d, 2));
            break;
        case kBoundSheet:
            if (d.size() < 6) throw Unreadable{"short BOUNDSHEET"};
            if (!g.first_sheet) g.first_sheet = U32At(d, 0);
            break;
        default: break;
        }
    }
    throw Unreadable{"the workbook globals have no end"};
}

// The built-in number formats the grid shows as such; every other one shows General.
std::optional<NumberStyle> BuiltInStyle(std::uint16_t format) {
    switch (format) {
    case 1: return NumberStyle::Integer;
    case 2: return NumberStyle::Fixed2;
    case 3: return NumberStyle::Grouped;
    case 4: return NumberStyle::Grouped2;
    case 9: return NumberStyle::Percent;
    case 10: return NumberStyle::Percent2;
    default: return std::nullopt;
    }
}

// The built-in formats that show dates or times: 14 to 17 dates, 18 to 21 times of day
// (the AM/PM ones shown on the 24-hour clock), 22 a date with its time, 45 to 47 spans.
std::optional<DateTimeParts> BuiltInDateTime(std::uint16_t format) {
    using enum TimeShown;
    if (format >= 14 && format <= 17) return DateTimeParts{true, None};
    switch (format) {
    case 18: case 20: return DateTimeParts{false, HoursMinutes};
    case 19: case 21: return DateTimeParts{false, HoursMinutesSeconds};
    case 22: return DateTimeParts{true, HoursMinutes};
    case 45: case 47: return DateTimeParts{false, MinutesSeconds};
    case 46: return DateTimeParts{false, ElapsedHoursMinutesSeconds};
    default: return std::nullopt;
    }
}

bool Elapsed(TimeShown time) {
    return time == TimeShown::ElapsedHoursMinutes || time == TimeShown::ElapsedHoursMinutesSeconds;
}

constexpr double kDays1904 = 1462;  // 1904-01-01 in the 1900 system

class SheetBuilder {
public:
    // `sheet_bytes` is what the stream holds from the sheet's BOF on: room for the cells
    // is sized from the bytes really there (a cell record takes 14 bytes or more, bar
    // MULRK), never from a count the file declares.
    SheetBuilder(const Globals& g, Sheet& sheet, std::size_t sheet_bytes)
        : m_g(g), m_sheet(sheet), m_first(sheet.First()), m_general(Shown(0)) {
        m_sheet.cells.Reserve(std::min(sheet_bytes / 14, kMaxCells));
        // How each XF's numbers show, worked out once rather than per cell.
        m_xf_shown.reserve(g.xf_formats.size());
        for (const std::uint16_t format : g.xf_formats) m_xf_shown.push_back(Shown(format));
        m_puts_unchecked = m_compact_at - std::min(m_sheet.cells.size(), m_compact_at);
    }

    void Number(std::uint16_t row, std::uint16_t col, std::uint16_t xf, double value) {
        const NumberShown shown = xf < m_xf_shown.size() ? m_xf_shown[xf] : m_general;
        if (shown.kind == CellKind::Date) m_dates = true;
        // A span of hours counts from day 0 in either system; a date or a time of day
        // from the system's first day.
        if (shown.kind != CellKind::Number && m_g.date1904 && !Elapsed(shown.time)) value += kDays1904;
        Put(row, col, shown.kind, shown.style, value, shown.time);
    }

    void Text(std::uint16_t row, std::uint16_t col, std::string_view text) {
        Text(row, col, m_sheet.cells.AddText(text));
    }

    void Text(std::uint16_t row, std::uint16_t col, TextRef text) { Put(row, col, text); }

    void Flag(std::uint16_t row, std::uint16_t col, CellKind kind, double value) {
        Put(row, col, kind, NumberStyle::General, value);
    }

    // Puts the cells in order once the sheet has been read.
    void Finish() {
        Compact();
        m_sheet.cells.Trim();
        if (m_sheet.cells.empty()) return;
        m_sheet.has_dates = m_dates;
        // In order now, so the last cell lies in the last row put.
        m_sheet.used_rows = std::max(m_sheet.used_rows, m_sheet.cells.Entries().back().where.row + 1 - m_first);
        m_sheet.used_cols = std::max(m_sheet.used_cols, m_last_col + 1);
    }

    // A scratch text that keeps its room from one cell to the next.
    std::string& Scratch() { return m_scratch; }

private:
    struct NumberShown {
        CellKind kind = CellKind::Number;
        NumberStyle style = NumberStyle::General;
        TimeShown time = TimeShown::None;
    };

    NumberShown Shown(std::uint16_t format) const {
        const DateTimeParts parts = DateTimeOf(format);
        if (parts.date) return {CellKind::Date, NumberStyle::General, parts.time};
        if (parts.time != TimeShown::None) return {CellKind::Time, NumberStyle::General, parts.time};
        return {CellKind::Number, BuiltInStyle(format).value_or(NumberStyle::General)};
    }

    DateTimeParts DateTimeOf(std::uint16_t format) const {
        if (const auto built_in = BuiltInDateTime(format)) return *built_in;
        if (BuiltInStyle(format)) return {};
        const auto it = m_g.formats.find(format);
        return it == m_g.formats.end() ? DateTimeParts{} : DateTimePartsOfCode(it->second);
    }

    // `value` is Entry's constructor arguments after the address.
    template <typename... Value>
    [[gnu::always_inline]] void Put(std::uint16_t row, std::uint16_t col, const Value&... value) {
        if (col >= kMaxCols) [[unlikely]] PastLastColumn();
        const CellAddress where{row + m_first, col + m_first};
        const std::int64_t key = Key(where);
        m_sheet.cells.Append(m_last < key, where, value...);
        m_last = key;
        // Cells out of order pile up until the next compaction, which bounds what a
        // stream of repeated addresses can hold. The store grows by one cell a put at
        // most, so its size is looked at only once enough puts could have passed the mark.
        if (m_puts_unchecked-- == 0) [[unlikely]] CompactIfDue();
        // The extent is kept here and handed over by Finish: a write to the sheet per cell
        // would be read back after every store into the cells.
        if (col > m_last_col) m_last_col = col;
    }

    // An address as one number in the same order (rows and columns here are never negative).
    static std::int64_t Key(CellAddress where) {
        return static_cast<std::int64_t>(where.row) << 32 | static_cast<std::uint32_t>(where.col);
    }

    [[noreturn, gnu::noinline]] static void PastLastColumn() { throw Unreadable{"a cell past the last column"}; }

    void Compact() {
        m_sheet.cells.Sort();
        // The last cell is now the last in order, whichever was put last.
        if (!m_sheet.cells.empty()) m_last = Key(m_sheet.cells.Entries().back().where);
        if (m_sheet.cells.size() > kMaxCells) throw Unreadable{"too many cells"};
        m_compact_at = m_sheet.cells.size() + kMaxCells / 2;
        m_puts_unchecked = m_compact_at - m_sheet.cells.size();
    }

    [[gnu::noinline]] void CompactIfDue() {
        if (m_sheet.cells.size() > m_compact_at) Compact();
        else m_puts_unchecked = m_compact_at - m_sheet.cells.size();
    }

    const Globals& m_g;
    Sheet& m_sheet;
    int m_first;  // the number of the first row and column
    NumberShown m_general;
    std::int64_t m_last = -1;  // the key of the cell put last; below every address
    std::vector<NumberShown> m_xf_shown;
    std::size_t m_compact_at = kMaxCells;
    std::size_t m_puts_unchecked = 0;  // puts that cannot take the cells past m_compact_at
    int m_last_col = -1;  // the last column any cell was put in, numbered from 0
    bool m_dates = false;  // some cell put is a date
    std::string m_scratch;
};

// Reads a text into `text`, reusing its room.
void TextOf(SegmentReader& reader, const TextCoding& coding, bool wide_count, std::string& text) {
    bool too_long = false;
    const bool ok = coding.biff8 ? reader.UnicodeString(wide_count, text, too_long)
                                 : reader.ByteString(wide_count, coding, text, too_long);
    if (too_long) throw Unreadable{"a text past the length limit"};
    if (!ok) throw Damage{"damaged text"};
}

std::uint64_t U64Raw(const unsigned char* p) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint32_t U32Raw(const unsigned char* p) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Whether every byte is below 0x80, read a word at a time; the last word may overlap the
// one before it.
bool AllAscii(std::span<const unsigned char> bytes) {
    const unsigned char* p = bytes.data();
    const std::size_t n = bytes.size();
    if (n >= 8) {
        std::uint64_t high = U64Raw(p + n - 8);
        for (std::size_t i = 0; i + 8 <= n; i += 8) high |= U64Raw(p + i);
        return (high & 0x8080808080808080u) == 0;
    }
    if (n >= 4) return ((U32Raw(p) | U32Raw(p + n - 4)) & 0x80808080u) == 0;
    unsigned high = 0;
    for (std::size_t i = 0; i < n; ++i) high |= p[i];
    return (high & 0x80u) == 0;
}

// The usual BIFF8 text, taken as it lies: 7-bit characters stored 8 bits wide, with no
// rich-text runs or phonetic block, inside the record. Anything else goes the long way.
std::optional<std::string_view> PlainText(const TextCoding& coding, std::span<const unsigned char> d) {
    if (!coding.biff8 || d.size() < 3 || d[2] != 0) return std::nullopt;
    const std::size_t count = U16At(d, 0);
    if (count > d.size() - 3 || count > kMaxTextChars) return std::nullopt;
    const auto chars = d.subspan(3, count);
    if (!AllAscii(chars)) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(chars.data()), chars.size());
}

[[noreturn, gnu::noinline]] void TooShort() { throw Damage{"cell record too short"}; }

inline void Need(const Record& record, std::size_t size) {
    if (record.data.size() < size) TooShort();
}

// The commonest cell records (numbers, RK numbers, shared and plain texts) with only the
// checks they need. False for any other record, and for one of these that is short, out
// of range or holds a text to decode: the general reading then takes it, with its faults.
inline bool ReadCommonCell(const Record& r, const Globals& g, SheetBuilder& out) {
    const auto& d = r.data;
    switch (r.type) {
    case kNumber:
        if (d.size() < 14) return false;
        out.Number(U16At(d, 0), U16At(d, 2), U16At(d, 4), DoubleAt(d, 6));
        return true;
    case kRk:
        if (d.size() < 10) return false;
        out.Number(U16At(d, 0), U16At(d, 2), U16At(d, 4), RkValue(U32At(d, 6)));
        return true;
    case kLabelSst: {
        if (d.size() < 10) return false;
        const std::uint32_t index = U32At(d, 6);
        if (index >= g.sst.size()) return false;
        out.Text(U16At(d, 0), U16At(d, 2), g.sst[index]);
        return true;
    }
    case kLabel: {
        if (d.size() < 6) return false;
        const auto plain = PlainText(g.coding, d.subspan(6));
        if (!plain) return false;
        out.Text(U16At(d, 0), U16At(d, 2), *plain);
        return true;
    }
    default: return false;
    }
}

// A formula whose cached result is a text waits for the STRING record that follows it.
struct PendingString {
    std::uint16_t row;
    std::uint16_t col;
};

// True for a cell record (or the STRING of a formula), which holds no size.
bool ReadCellRecord(const Record& r, const Globals& g, SheetBuilder& out,
                    std::optional<PendingString>& pending, Reporter& reporter) {
    const auto& d = r.data;
    // A STRING belongs to the formula right before it: any other cell ends the wait.
    static constexpr std::uint16_t kCells[] = {kLabelSst, kLabel, kRString, kNumber, kRk,
                                               kMulRk, kBoolErr, kFormula, kBlank, kMulBlank};
    if (pending && std::find(std::begin(kCells), std::end(kCells), r.type) != std::end(kCells)) pending.reset();
    switch (r.type) {
    case kLabelSst: {
        Need(r, 10);
        const std::uint32_t index = U32At(d, 6);
        if (index >= g.sst.size()) {
            reporter.Corruption(r.offset, "shared string index out of range");
            return true;
        }
        out.Text(U16At(d, 0), U16At(d, 2), g.sst[index]);
        return true;
    }
    case kLabel:
    case kRString: {
        Need(r, 6);
        if (const auto plain = PlainText(g.coding, d.subspan(6))) {
            out.Text(U16At(d, 0), U16At(d, 2), *plain);
            return true;
        }
        SegmentReader reader(d.subspan(6));
        TextOf(reader, g.coding, true, out.Scratch());
        out.Text(U16At(d, 0), U16At(d, 2), std::string_view(out.Scratch()));
        return true;
    }
    case kNumber:
        Need(r, 14);
        out.Number(U16At(d, 0), U16At(d, 2), U16At(d, 4), DoubleAt(d, 6));
        return true;
    case kRk:
        Need(r, 10);
        out.Number(U16At(d, 0), U16At(d, 2), U16At(d, 4), RkValue(U32At(d, 6)));
        return true;
    case kMulRk: {
        Need(r, 6);
        const std::uint16_t row = U16At(d, 0);
        const std::size_t first = U16At(d, 2);
        const std::size_t count = (d.size() - 6) / 6;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = 4 + i * 6;
            const std::size_t col = first + i;
            if (col > 0xFFFF) break;
            out.Number(row, static_cast<std::uint16_t>(col), U16At(d, at), RkValue(U32At(d, at + 2)));
        }
        return true;
    }
    case kBoolErr:
        Need(r, 8);
        out.Flag(U16At(d, 0), U16At(d, 2), d[7] != 0 ? CellKind::Error : CellKind::Boolean, d[6]);
        return true;
    case kFormula: {
        Need(r, 20);
        const std::uint16_t row = U16At(d, 0), col = U16At(d, 2);
        if (U16At(d, 12) != 0xFFFF) {
            out.Number(row, col, U16At(d, 4), DoubleAt(d, 6));
            return true;
        }
        switch (d[6]) {
        case 0: pending = PendingString{row, col}; return true;
        case 1: out.Flag(row, col, CellKind::Boolean, d[8] != 0); return true;
        case 2: out.Flag(row, col, CellKind::Error, d[8]); return true;
        default: return true;  // an empty result
        }
    }
    case kString: {
        if (!pending) return true;
        SegmentReader reader(d);
        TextOf(reader, g.coding, true, out.Scratch());
        out.Text(pending->row, pending->col, std::string_view(out.Scratch()));
        pending.reset();
        return true;
    }
    default: return false;
    }
}

void ReadSize(const Record& r, Sheet& sheet, bool& standard_width) {
    const auto& d = r.data;
    switch (r.type) {
    case kColInfo: {
        if (d.size() < 6) return;
        const int first = U16At(d, 0);
        const int last = std::min<int>(U16At(d, 2), kMaxCols - 1);
        for (int col = first; col <= last; ++col) sheet.column_widths[col + sheet.First()] = U16At(d, 4) / 256.0;
        return;
    }
    case kDefColWidth:
        if (d.size() >= 2 && !standard_width) sheet.default_column_width = U16At(d, 0);
        return;
    case kStandardWidth:
        if (d.size() >= 2) {
            sheet.default_column_width = U16At(d, 0) / 256.0;
            standard_width = true;
        }
        return;
    case kRow:
        if (d.size() >= 8 && (U16At(d, 6) & 0x8000) == 0) {
            sheet.row_heights[U16At(d, 0) + sheet.First()] = (U16At(d, 6) & 0x7FFF) / 20.0;
        }
        return;
    case kDefaultRowHeight:
        if (d.size() >= 4) sheet.default_row_height = U16At(d, 2) / 20.0;
        return;
    default: return;
    }
}

// False when the sheet proved damaged before its end.
bool ReadFirstSheet(std::span<const unsigned char> stream, const Globals& g, Sheet& sheet,
                    Reporter& reporter) {
    if (*g.first_sheet >= stream.size()) throw Unreadable{"the first sheet lies past the stream"};
    RecordCursor cursor(stream, *g.first_sheet);
    const auto bof = cursor.Next<Unreadable>();
    if (!bof || bof->type != kBof || bof->data.size() < 4 || U16At(bof->data, 2) != 0x0010) {
        throw Unreadable{"the first sheet has no worksheet BOF"};
    }
    SheetBuilder out(g, sheet, stream.size() - *g.first_sheet);
    std::optional<PendingString> pending;
    bool standard_width = false;
    std::size_t where = *g.first_sheet;
    bool ended = false;
    try {
        while (const auto record = cursor.Next<Damage>()) {
            where = record->offset;
            // A formula waiting for its STRING is let go by any cell: the general reading
            // sees to that.
            if (!pending && ReadCommonCell(*record, g, out)) continue;
            if (record->type == kEof) {
                ended = true;
                break;
            }
            if (!ReadCellRecord(*record, g, out, pending, reporter)) ReadSize(*record, sheet, standard_width);
        }
        if (!ended) reporter.Corruption(stream.size(), "the first sheet has no end");
    } catch (const Damage& damage) {
        reporter.Corruption(where, damage.why + "; the cells before it are kept");
    }
    out.Finish();
    return ended;
}

}  // namespace

DateTimeParts DateTimePartsOfCode(const std::string& code) {
    // The letters that matter, in order; 'm' is told apart from its neighbours at the end.
    std::string letters;
    bool elapsed = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
        switch (c) {
        case ';': i = code.size(); break;  // the first section only
        case '"': {
            const auto close = code.find('"', i + 1);
            if (close == std::string::npos) return {};
            i = close;
            break;
        }
        case '[': {
            const auto close = code.find(']', i + 1);
            if (close == std::string::npos) return {};
            const std::string inside = code.substr(i + 1, close - i - 1);
            if (!inside.empty() && inside.find_first_not_of("hH") == std::string::npos) {
                elapsed = true;
                letters += 'h';
            }
            i = close;
            break;
        }
        case '\\':
        case '_':
        case '*': ++i; break;  // the next character is literal or padding
        case 'a':
            // AM/PM and A/P choose the clock; their M is no month.
            for (const std::string_view marker : {"am/pm", "a/p"}) {
                std::string lower = code.substr(i, marker.size());
                for (char& l : lower) l = static_cast<char>(std::tolower(static_cast<unsigned char>(l)));
                if (lower == marker) {
                    i += marker.size() - 1;
                    break;
                }
            }
            break;
        case 'd':
        case 'y':
        case 'h':
        case 's':
        case 'm':
            if (letters.empty() || letters.back() != c) letters += c;
            break;
        default: break;
        }
    }
    DateTimeParts parts;
    bool hours = false, minutes = false, seconds = false;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        switch (letters[i]) {
        case 'd': case 'y': parts.date = true; break;
        case 'h': hours = true; break;
        case 's': seconds = true; break;
        case 'm':
            // Minutes right after hours or right before seconds; else a month.
            if ((i > 0 && letters[i - 1] == 'h') || (i + 1 < letters.size() && letters[i + 1] == 's')) minutes = true;
            else parts.date = true;
            break;
        default: break;
        }
    }
    using enum TimeShown;
    if (hours) parts.time = elapsed ? (seconds ? ElapsedHoursMinutesSeconds : ElapsedHoursMinutes)
                                    : (seconds ? HoursMinutesSeconds : HoursMinutes);
    else if (seconds || minutes) parts.time = MinutesSeconds;
    return parts;
}

namespace {

// Nothing of a failed read is kept but how it numbers the cells.
void Empty(Sheet& sheet) {
    const Numbering numbering = sheet.numbering;
    sheet = Sheet{};
    sheet.numbering = numbering;
}

}  // namespace

ReadResult ReadBiffStream(std::span<const unsigned char> stream, Sheet& sheet, Reporter& reporter) {
    try {
        const Globals globals = ReadGlobals(stream, sheet.cells, reporter);
        // A sheet read to its end with no cell is an empty table; a damaged one that
        // kept none has nothing to show.
        if (!ReadFirstSheet(stream, globals, sheet, reporter) && sheet.cells.empty()) {
            throw Unreadable{"the first sheet is damaged before any cell"};
        }
    } catch (const Unreadable& failure) {
        reporter.Corruption(0, failure.why);
        Empty(sheet);
        return ReadResult::Unreadable;
    }
    return ReadResult::Read;
}

}  // namespace vek::grid::detail
