/*
 * Builds small BIFF workbooks in memory from hand-made records. The record builders return a type
 * and a payload made of little-endian fields; Stream adds the record headers and joins the
 * workbook globals and the sheets into one stream, and Compound wraps that stream in an OLE
 * container with libgsf. Values are written as given, without range checks, so a caller can also
 * describe a workbook that breaks the format's rules.
 */
#include "grid/BiffWriter.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <cstring>
#include <stdexcept>

namespace vek::grid::testing {

// Low byte first, keeping only the low 16 bits: 0x0203 becomes 03 02, and 65536 becomes 00 00.
Bytes U16(unsigned v) { return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)}; }

Bytes U32(std::uint32_t v) {
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
}

// The bits are copied out and shifted, so the order is low byte first whatever the host's own
// order: 1.0 ends in F0 3F after six zero bytes.
Bytes F64(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Bytes out;
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Writes the count of UTF-16 units, a width flag, then the units. One unit above 0xFF makes the
// whole string two bytes per unit; otherwise each takes one, so "Ok" is 02 00 00 4F 6B.
Bytes Str16(const std::u16string& text) {
    bool wide = false;
    for (const char16_t c : text) wide = wide || c > 0xFF;
    Bytes out = Cat({U16(static_cast<unsigned>(text.size())), Bytes{static_cast<unsigned char>(wide ? 1 : 0)}});
    out.reserve(out.size() + text.size() * (wide ? 2 : 1));
    for (const char16_t c : text) {
        out.push_back(static_cast<unsigned char>(c & 0xFF));
        if (wide) out.push_back(static_cast<unsigned char>(c >> 8));
    }
    return out;
}

namespace {
Bytes Where(int row, int col, int xf) { return Cat({U16(row), U16(col), U16(xf)}); }
}  // namespace

Rec Number(int row, int col, int xf, double value) { return {0x0203, Cat({Where(row, col, xf), F64(value)})}; }
Rec Rk(int row, int col, int xf, std::uint32_t rk) { return {0x027E, Cat({Where(row, col, xf), U32(rk)})}; }
// Fills columns 0 to count - 1 of a row with one value, all with XF 15. The last word is the last
// column, not the count, so count must be at least 1; three cells make a payload of 4 + 18 + 2 =
// 24 bytes.
Rec MulRk(int row, int count, std::uint32_t rk) {
    // Written in place: the tests of the caps make millions of these cells.
    Bytes data;
    data.reserve(4 + 6 * static_cast<std::size_t>(count) + 2);
    const auto put16 = [&data](unsigned v) {
        data.push_back(static_cast<unsigned char>(v));
        data.push_back(static_cast<unsigned char>(v >> 8));
    };
    put16(static_cast<unsigned>(row));
    put16(0);
    for (int col = 0; col < count; ++col) {
        put16(15);
        put16(rk & 0xFFFFu);
        put16(rk >> 16);
    }
    put16(static_cast<unsigned>(count - 1));
    return {0x00BD, std::move(data)};
}
Rec LabelSst(int row, int col, std::uint32_t index) { return {0x00FD, Cat({Where(row, col, 15), U32(index)})}; }
Rec Label(int row, int col, const std::u16string& text) { return {0x0204, Cat({Where(row, col, 15), Str16(text)})}; }
Rec BoolErr(int row, int col, int value, bool error) {
    return {0x0205, Cat({Where(row, col, 15), Bytes{static_cast<unsigned char>(value), static_cast<unsigned char>(error)}})};
}
// The result goes in unchanged and must be eight bytes long, or the fields after it shift. F64
// gives a numeric one.
Rec Formula(int row, int col, int xf, const Bytes& result) {
    // Flags, a reserved word, and a formula of one token (a missing argument).
    return {0x0006, Cat({Where(row, col, xf), result, U16(0), U32(0), U16(1), Bytes{0x16}})};
}
Rec String(const std::u16string& text) { return {0x0207, Str16(text)}; }
Rec Xf(int format) { return {0x00E0, Cat({U16(0), U16(format), U16(0), U16(0), U16(0), U16(0), U32(0), U32(0), U16(0)})}; }
Rec Format(int index, const std::u16string& code) { return {0x041E, Cat({U16(index), Str16(code)})}; }
Rec ColInfo(int first, int last, int width) { return {0x007D, Cat({U16(first), U16(last), U16(width), U16(15), U16(0), U16(0)})}; }
Rec RowHeight(int row, int twips) {
    return {0x0208, Cat({U16(row), U16(0), U16(1), U16(twips), U16(0), U16(0), U16(0x100), U16(15)})};
}

namespace {

// The length field has 16 bits, so a payload must stay within 65535 bytes for a reader to find the
// next record.
void Put(Bytes& out, std::uint16_t type, const Bytes& data) {
    const Bytes head = Cat({U16(type), U16(static_cast<unsigned>(data.size()))});
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), data.begin(), data.end());
}

Bytes Bof(bool biff8, unsigned kind) {
    return biff8 ? Cat({U16(0x0600), U16(kind), U16(0x0DBB), U16(0x07CC), U32(0), U32(6)})
                 : Cat({U16(0x0500), U16(kind), U16(0x0DBB), U16(0x07CC)});
}

}  // namespace

// Lays out the globals, one BOUNDSHEET per sheet, the closing EOF, then the sheets. Each
// BOUNDSHEET holds the absolute position of its sheet, so the sheets are built first and their
// sizes known before any offset is written.
Bytes Stream(const Book& book) {
    // BOUNDSHEET payload: offset, visibility, type, name "S" (BIFF8 has a flags byte).
    const Bytes name = book.biff8 ? Bytes{1, 0, 'S'} : Bytes{1, 'S'};
    Bytes globals;
    Put(globals, 0x0809, Bof(book.biff8, 0x0005));
    // These take XF indexes 0 to 14, so the first XF in book.globals becomes index 15, the one the
    // label and MulRk cells refer to.
    for (int i = 0; i < 15; ++i) Put(globals, 0x00E0, Xf(0).data);
    for (const auto& r : book.globals) Put(globals, r.type, r.data);
    const std::size_t boundsheet_size = 4 + 6 + name.size();
    // The first sheet starts after every BOUNDSHEET and the 4-byte EOF. For one BIFF8 sheet and no
    // extra globals that is 20 for BOF, 390 for the XFs, 13 and 4: offset 427.
    std::size_t at = globals.size() + boundsheet_size * book.sheets.size() + 4;
    std::vector<Bytes> sheets;
    for (const auto& sheet : book.sheets) {
        Bytes s;
        Put(s, 0x0809, Bof(book.biff8, 0x0010));
        for (const auto& r : sheet.records) Put(s, r.type, r.data);
        // The tail is copied without a record header, ahead of the optional EOF.
        s.insert(s.end(), sheet.raw_tail.begin(), sheet.raw_tail.end());
        if (sheet.eof) Put(s, 0x000A, {});
        sheets.push_back(std::move(s));
    }
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // A first_sheet_offset of zero or more replaces only the first sheet's offset; at still
        // advances by real sizes, so later sheets keep their true positions.
        const std::uint32_t offset = i == 0 && book.first_sheet_offset >= 0
                                         ? static_cast<std::uint32_t>(book.first_sheet_offset)
                                         : static_cast<std::uint32_t>(at);
        Put(globals, 0x0085, Cat({U32(offset), Bytes{0, 0}, name}));
        at += sheets[i].size();
    }
    Put(globals, 0x000A, {});
    for (const auto& s : sheets) globals.insert(globals.end(), s.begin(), s.end());
    return globals;
}

Bytes Compound(const Bytes& stream, const std::string& name) {
    gsf_init();
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* container = gsf_outfile_msole_new(memory);
    GsfOutput* child = gsf_outfile_new_child(container, name.c_str(), FALSE);
    if (!stream.empty()) gsf_output_write(child, stream.size(), stream.data());
    gsf_output_close(child);
    g_object_unref(child);
    gsf_output_close(GSF_OUTPUT(container));
    g_object_unref(container);
    const auto* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
    // The container is closed by now, so its directory and tables are in the buffer. The bytes are
    // copied before the unref below, because the memory output owns them.
    const Bytes out(data, data + gsf_output_size(memory));
    g_object_unref(memory);
    return out;
}

// Row 0 holds a title and rows 1 to rows hold five cells each. Row numbers are stored in 16 bits,
// so rows may not exceed 65535.
Bytes LongTable(int rows, RowRecords row_records) {
    std::vector<Rec> records;
    if (row_records == RowRecords::EveryRow) {
        // As writers lay a sheet out: each row's record, with its height, before the cells.
        for (int r = 0; r <= rows; ++r) records.push_back(RowHeight(r, 255));
    }
    records.push_back(Label(0, 0, u"Tabella di prova"));
    for (int r = 1; r <= rows; ++r) {
        const auto letter = [r](char16_t first) { return std::u16string(1, static_cast<char16_t>(first + r % 26)); };
        records.push_back(Label(r, 0, u"località è più " + std::u16string(1 + r % 7, u'a') + letter(u'a')));
        records.push_back(Number(r, 1, 0, r * 1.5));
        records.push_back(Number(r, 2, 0, r % 1000));
        records.push_back(Number(r, 3, 15, 36526 + r % 3000));  // XF 15: a date
        records.push_back(Label(r, 4, u"città di prova numero " + letter(u'A')));
    }
    Book book;
    // This lands at index 15, after the fifteen that Stream writes, and gives the cells of column
    // 3 built-in date format 14.
    book.globals = {Xf(14)};
    book.sheets.push_back(Sheet(std::move(records)));
    return Compound(Stream(book));
}

}  // namespace vek::grid::testing
