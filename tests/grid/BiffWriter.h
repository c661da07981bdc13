// Writes the exact BIFF records a test needs into an OLE2 compound file (through libgsf's
// compound-file output), for the cases an ordinary spreadsheet writer cannot make:
// formula results, shared strings split across CONTINUE, widths, formats, encryption and
// damaged records.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vek::grid::testing {

using Bytes = std::vector<unsigned char>;

struct Rec {
    std::uint16_t type;
    Bytes data;
};

// Little-endian pieces of a payload.
Bytes U16(unsigned v);
Bytes U32(std::uint32_t v);
Bytes F64(double v);
Bytes Cat(std::initializer_list<Bytes> parts);
// A BIFF8 string: 16-bit count, flags, characters (8-bit when every code unit fits).
Bytes Str16(const std::u16string& text);

Rec Number(int row, int col, int xf, double value);
Rec Rk(int row, int col, int xf, std::uint32_t rk);
// A MULRK record: `count` cells of format 15 from column 0 of `row`, each holding `rk`.
Rec MulRk(int row, int count, std::uint32_t rk);
Rec LabelSst(int row, int col, std::uint32_t index);
Rec Label(int row, int col, const std::u16string& text);
Rec BoolErr(int row, int col, int value, bool error);
// `result` is the formula's eight cached-result bytes.
Rec Formula(int row, int col, int xf, const Bytes& result);
Rec String(const std::u16string& text);
Rec Xf(int format);
Rec Format(int index, const std::u16string& code);
Rec ColInfo(int first, int last, int width_256ths);
Rec RowHeight(int row, int twips);

struct Sheet {
    Sheet(std::vector<Rec> r = {}, Bytes tail = {}, bool with_eof = true)
        : records(std::move(r)), raw_tail(std::move(tail)), eof(with_eof) {}
    std::vector<Rec> records;
    Bytes raw_tail;  // bytes after the last record (a damaged record), before no EOF
    bool eof = true;
};

struct Book {
    bool biff8 = true;
    std::vector<Rec> globals;  // between the BOF and the BOUNDSHEETs
    std::vector<Sheet> sheets;
    // The first BOUNDSHEET's offset, when a test wants a wrong one.
    long long first_sheet_offset = -1;
};

// The workbook stream: globals with 15 default XFs, then the sheets.
Bytes Stream(const Book& book);
// A compound file holding `stream` under `name`.
Bytes Compound(const Bytes& stream, const std::string& name = "Workbook");

// Whether a sheet carries a row record, with its height, for each of its rows, as most
// writers lay one out.
enum class RowRecords { None, EveryRow };

// A workbook of one long table: a title row, then `rows` rows of an accented text (of
// varying length), two numbers, a date and a longer text.
Bytes LongTable(int rows, RowRecords row_records = RowRecords::None);

}  // namespace vek::grid::testing
