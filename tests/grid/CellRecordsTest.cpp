// Every cell record of the first sheet, read to the text an Italian user sees.
#include <gtest/gtest.h>

#include "grid/GridTestUtil.h"

namespace vek::grid::testing {
namespace {

// Checks the text shown for cells read out of workbooks that are built in memory. A case gives the
// global records and the sheet's records; these are put into a Book, read by ReadBook, and the
// text at one address is compared with the expected one through TextAt. The table covers what a
// single cell at row 0, column 0 shows, so a new record or format usually needs just a new row
// there. The tests after it build their own books for what one cell can't show: runs of columns, a
// second sheet, split strings, code pages and sizes.
Bytes NumberResult(double v) { return F64(v); }
// The eight cached-result bytes of a formula whose result is no number: the last two are 0xFF,
// which tells them from a double. Byte 0 is the kind and byte 2 the value. As the cases use it,
// kind 0 is a text that follows in a STRING record, 1 a boolean, 2 an error code and 3 an empty
// result.
Bytes SpecialResult(int kind, int value) {
    return Bytes{static_cast<unsigned char>(kind), 0, static_cast<unsigned char>(value), 0, 0, 0, 0xFF, 0xFF};
}

struct CellCase {
    const char* name;
    std::vector<Rec> globals;
    std::vector<Rec> records;
    // std::nullopt says that no text is found at the address, which differs from a cell holding an
    // empty text.
    std::optional<std::string> text;  // at row 0, column 0
    DateDisplay dates = DateDisplay::Iso;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure, in
// place of the struct's raw bytes.
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

// A cell elsewhere, so a sheet whose case leaves (0, 0) empty still holds a cell.
Rec Marker() { return Label(9, 9, u"x"); }

// XF 15 onwards, written by the cases: 15 General, 16 format 4, 17 format 14, 18 format 164,
// 19 format 165, 20 format 9, 21 format 10, 22 format 3, 23 format 1, 24 format 2, 25 format 166.
std::vector<Rec> Styles(std::vector<Rec> more = {}) {
    std::vector<Rec> out{Format(164, u"dd/mm/yyyy"), Format(165, u"0.0 \"m\""), Format(166, u"[Red]#,##0_m")};
    // The order sets the XF indexes, since Stream writes 15 default XFs (0 to 14) first: format 0
    // becomes XF 15 and format 166, ten places on, XF 25. The cases refer to these indexes by
    // number, so a new format belongs at the end.
    for (int f : {0, 4, 14, 164, 165, 9, 10, 3, 1, 2, 166}) out.push_back(Xf(f));
    // The extra records come after the XFs and so leave the indexes alone; the 1904 cases add
    // their date-system record this way.
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

// Dates in the table: serial 36955 is 5 March 2001 when counting from 1900, and the 1904 system
// counts 1462 days fewer, hence 35493 for the same day. The 1900 system also counts a 29 February
// 1900 that never was, as serial 60, so 59 is 28 February and 61 is 1 March.
const std::vector<CellCase>& Cases() {
    // The two low bits of an RK value are flags: 2 marks an integer, 1 a division by 100. So (42
    // << 2) | 2 is 42 and (-1234 << 2) | 3 is -12.34, while 0x3FF80000, with both clear, is the
    // top half of the double 1.5. Halves round away from zero: 2.5 gives 3, and 1.005 gives 1,01
    // although its double lies slightly below. A formula waiting for its text still gets it past a
    // 0x04BC record, but a NUMBER record in between ends the wait.
    static const std::vector<CellCase> cases = {
        {"SharedString", {{0x00FC, Cat({U32(2), U32(2), Str16(u"primo"), Str16(u"Città")})}}, {LabelSst(0, 0, 1)}, "Città"},
        {"Label8Bit", {}, {Label(0, 0, u"Perché")}, "Perché"},
        {"Label16Bit", {}, {Label(0, 0, u"Ωmega €")}, "Ωmega €"},
        {"RichString", {}, {{0x00D6, Cat({U16(0), U16(0), U16(15), Str16(u"ricco"), U16(1), U16(0), U16(0)})}}, "ricco"},
        {"NegativeNumber", {}, {Number(0, 0, 15, -1.5)}, "-1,5"},
        {"SumNotExact", {}, {Number(0, 0, 15, 0.1 + 0.2)}, "0,3"},
        {"FifteenDigits", {}, {Number(0, 0, 15, 1234567.891234567891)}, "1234567,89123457"},
        {"RkInteger", {}, {Rk(0, 0, 15, (42u << 2) | 2u)}, "42"},
        {"RkNegativeHundredths", {}, {Rk(0, 0, 15, (static_cast<std::uint32_t>(-1234) << 2) | 3u)}, "-12,34"},
        {"RkDouble", {}, {Rk(0, 0, 15, 0x3FF80000u)}, "1,5"},
        {"MulRk", {}, {{0x00BD, Cat({U16(0), U16(0), U16(15), U32((7u << 2) | 2u), U16(15), U32((8u << 2) | 2u), U16(1)})}}, "7"},
        {"BooleanTrue", {}, {BoolErr(0, 0, 1, false)}, "VERO"},
        {"BooleanFalse", {}, {BoolErr(0, 0, 0, false)}, "FALSO"},
        {"ErrorDivZero", {}, {BoolErr(0, 0, 0x07, true)}, "#DIV/0!"},
        {"ErrorNA", {}, {BoolErr(0, 0, 0x2A, true)}, "#N/D"},
        {"ErrorValue", {}, {BoolErr(0, 0, 0x0F, true)}, "#VALORE!"},
        {"ErrorRef", {}, {BoolErr(0, 0, 0x17, true)}, "#RIF!"},
        {"ErrorName", {}, {BoolErr(0, 0, 0x1D, true)}, "#NOME?"},
        {"ErrorNum", {}, {BoolErr(0, 0, 0x24, true)}, "#NUM!"},
        {"ErrorNull", {}, {BoolErr(0, 0, 0x00, true)}, "#NULLO!"},
        {"FormulaNumber", {}, {Formula(0, 0, 15, NumberResult(3.25))}, "3,25"},
        {"FormulaText", {}, {Formula(0, 0, 15, SpecialResult(0, 0)), String(u"somma è")}, "somma è"},
        {"FormulaTextAfterShared", {}, {Formula(0, 0, 15, SpecialResult(0, 0)), {0x04BC, Bytes(10, 0)}, String(u"dopo")}, "dopo"},
        {"FormulaTextNeverCame", {}, {Formula(0, 0, 15, SpecialResult(0, 0)), Number(0, 1, 15, 1), String(u"altrui")}, std::nullopt},
        {"FormulaBoolean", {}, {Formula(0, 0, 15, SpecialResult(1, 1))}, "VERO"},
        {"FormulaError", {}, {Formula(0, 0, 15, SpecialResult(2, 0x07))}, "#DIV/0!"},
        {"FormulaEmpty", {}, {Formula(0, 0, 15, SpecialResult(3, 0)), Marker()}, std::nullopt},
        {"FormulaDate", Styles(), {Formula(0, 0, 17, NumberResult(36955))}, "2001-03-05"},
        {"Blank", {}, {{0x0201, Cat({U16(0), U16(0), U16(15)})}, Marker()}, std::nullopt},
        {"MulBlank", {}, {{0x00BE, Cat({U16(0), U16(0), U16(15), U16(15), U16(1)})}, Marker()}, std::nullopt},
        {"Grouped2", Styles(), {Number(0, 0, 16, 1234567.891)}, "1.234.567,89"},
        {"Grouped", Styles(), {Number(0, 0, 22, -1234567.5)}, "-1.234.568"},
        {"Integer", Styles(), {Number(0, 0, 23, 2.5)}, "3"},
        {"Fixed2HalfUp", Styles(), {Number(0, 0, 24, 1.005)}, "1,01"},
        {"Fixed2Small", Styles(), {Number(0, 0, 24, 0.05)}, "0,05"},
        {"Percent", Styles(), {Number(0, 0, 20, 0.25)}, "25%"},
        {"Percent2", Styles(), {Number(0, 0, 21, 0.125)}, "12,50%"},
        {"OtherFormatIsGeneral", Styles(), {Number(0, 0, 25, 1234.5)}, "1234,5"},
        {"CustomWithQuotedM", Styles(), {Number(0, 0, 19, 2.5)}, "2,5"},
        {"BuiltInDate", Styles(), {Number(0, 0, 17, 36955)}, "2001-03-05"},
        {"BuiltInDateShown", Styles(), {Number(0, 0, 17, 36955.75)}, "05/03/2001", DateDisplay::DayMonthYear},
        {"CustomDate", Styles(), {Number(0, 0, 18, 36955)}, "2001-03-05"},
        {"Date1904", Styles({{0x0022, U16(1)}}), {Number(0, 0, 17, 35493)}, "2001-03-05"},
        {"Date1904Shown", Styles({{0x0022, U16(1)}}), {Rk(0, 0, 17, (35493u << 2) | 2u)}, "05/03/2001", DateDisplay::DayMonthYear},
        {"DateBeforeLeapDay", Styles(), {Number(0, 0, 17, 59)}, "1900-02-28"},
        {"DateAfterLeapDay", Styles(), {Number(0, 0, 17, 61)}, "1900-03-01"},
    };
    return cases;
}

class CellRecords : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellRecords, ShowsTheItalianText) {
    const auto& c = GetParam();
    Book book;
    book.globals = c.globals;
    book.sheets.push_back({c.records});
    const auto read = ReadBook(book);
    // A failed read ends the test here, since the cell's text would then say nothing about the
    // record.
    ASSERT_EQ(read.result, ReadResult::Read);
    EXPECT_EQ(TextAt(read, 0, 0, c.dates), c.text);
}

// These run under the suite name Grid/CellRecords, so the plain tests below can share the name
// CellRecords without a clash of fixtures.
INSTANTIATE_TEST_SUITE_P(Grid, CellRecords, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CellRecords, MulRkFillsItsRunOfColumns) {
    Book book;
    // Row 3, first column 2, two pairs of XF and RK value, then the last column, 3. The pairs must
    // match the run: columns 2 to 3 are two cells.
    book.sheets.push_back({{{0x00BD, Cat({U16(3), U16(2), U16(15), U32((7u << 2) | 2u), U16(15), U32((8u << 2) | 2u), U16(3)})}}});
    const auto read = ReadBook(book);
    ASSERT_EQ(read.result, ReadResult::Read);
    EXPECT_EQ(TextAt(read, 3, 2), "7");
    EXPECT_EQ(TextAt(read, 3, 3), "8");
    EXPECT_EQ(read.sheet.cells.size(), 2u);
    // The used sizes are one past the highest index, so a cell at (3, 3) gives 4 and 4 although
    // rows 0 to 2 are empty.
    EXPECT_EQ(read.sheet.used_rows, 4);
    EXPECT_EQ(read.sheet.used_cols, 4);
}

TEST(CellRecords, OnlyTheFirstSheetIsRead) {
    Book book;
    book.sheets.push_back({{Label(0, 0, u"primo foglio")}});
    // One cell shares its address with the first sheet and one doesn't, so reading on would show
    // both as a changed text and as a second cell.
    book.sheets.push_back({{Label(0, 0, u"secondo"), Label(4, 4, u"altro")}});
    const auto read = ReadBook(book);
    ASSERT_EQ(read.result, ReadResult::Read);
    EXPECT_EQ(TextAt(read, 0, 0), "primo foglio");
    EXPECT_EQ(read.sheet.cells.size(), 1u);
}

TEST(CellRecords, SharedStringsSplitAcrossContinueSwitchWidth) {
    // "Perché" begins 8-bit in the SST and goes on 16-bit in a CONTINUE; a rich string's
    // runs and a phonetic block are split too and skipped.
    const Bytes head = Cat({U32(3), U32(3), U16(6), Bytes{0}, Bytes{'P', 'e', 'r'}});
    // The break falls inside the characters, so the CONTINUE opens with a new flags byte, here 1
    // for 16-bit. The next string has flags 0x0C, for 2 formatting runs of 4 bytes and a phonetic
    // block of 3 bytes; its first run ends this record.
    const Bytes rest = Cat({Bytes{1}, U16(u'c'), U16(u'h'), U16(u'é'),
                            U16(4), Bytes{0x0C}, U16(2), U32(3), Bytes{'r', 'i', 'c', 'o'}, U32(0x00010000)});
    // This break falls between formatting runs, where no flags byte is repeated: the second run
    // starts at once. The 3 phonetic bytes must be passed over exactly for "fine" to be found.
    const Bytes more = Cat({U32(0x00020000), Bytes{1, 2, 3}, Str16(u"fine")});
    Book book;
    book.globals = {{0x00FC, Cat({head})}, {0x003C, rest}, {0x003C, more}};
    book.sheets.push_back({{LabelSst(0, 0, 0), LabelSst(1, 0, 1), LabelSst(2, 0, 2)}});
    const auto read = ReadBook(book);
    ASSERT_EQ(read.result, ReadResult::Read);
    EXPECT_EQ(TextAt(read, 0, 0), "Perché");
    EXPECT_EQ(TextAt(read, 1, 0), "rico");
    EXPECT_EQ(TextAt(read, 2, 0), "fine");
}

TEST(CellRecords, Biff5TextUsesTheCodePage) {
    struct Case {
        int code_page;
        Bytes bytes;
        std::string text;
    };
    // The same bytes mean other letters under another page: 0xCC 0xE8 0xF0 is "Мир" in 1251 but
    // "Ìèð" in 1252.
    const std::vector<Case> cases = {
        {1252, {'p', 'i', 0xF9, ' ', 0x80}, "più €"},
        {1251, {0xCC, 0xE8, 0xF0}, "Мир"},
        {1250, {0x8A, 'k', 'o', 'd', 'a'}, "Škoda"},
    };
    for (const auto& c : cases) {
        Book book;
        book.biff8 = false;
        book.globals = {{0x0042, U16(c.code_page)}, {0x041E, Cat({U16(164), Bytes{2, 'd', 'd'}})}, Xf(164)};
        // A BIFF5 label has a 16-bit length and then one byte for a character, with no flags byte
        // as in BIFF8.
        book.sheets.push_back({{{0x0204, Cat({U16(0), U16(0), U16(15), U16(static_cast<unsigned>(c.bytes.size())), c.bytes})},
                                Number(1, 0, 15, 36955)}});
        // The workbook stream of a BIFF5 file is called "Book", so the compound file is made here
        // under that name and not under the default one.
        const auto read = ReadBytes(Compound(Stream(book), "Book"));
        ASSERT_EQ(read.result, ReadResult::Read) << c.code_page;
        EXPECT_EQ(TextAt(read, 0, 0), c.text) << c.code_page;
        EXPECT_EQ(TextAt(read, 1, 0), "2001-03-05") << c.code_page;
    }
}

TEST(SheetSizes, WidthsAndHeightsFromTheirRecords) {
    Book book;
    book.globals = {};
    // Heights are in twentieths of a point: 300 gives 15 and 600 gives 30. COLINFO widths are in
    // 256ths of a character: 20 * 256 + 128 gives 20.5, for columns 1 to 2 inclusive. The 0x8000
    // bit on row 4 says that it has the default height, so its 900 is not used.
    book.sheets.push_back({{{0x0225, Cat({U16(0), U16(300)})}, {0x0055, U16(12)}, ColInfo(1, 2, 20 * 256 + 128),
                            RowHeight(3, 600), RowHeight(4, 0x8000 | 900), Label(0, 0, u"a")}});
    const auto read = ReadBook(book);
    ASSERT_EQ(read.result, ReadResult::Read);
    EXPECT_DOUBLE_EQ(read.sheet.ColumnWidth(0), 12);
    EXPECT_DOUBLE_EQ(read.sheet.ColumnWidth(1), 20.5);
    EXPECT_DOUBLE_EQ(read.sheet.ColumnWidth(2), 20.5);
    EXPECT_DOUBLE_EQ(read.sheet.ColumnWidth(3), 12);
    EXPECT_DOUBLE_EQ(read.sheet.RowHeight(3), 30);
    EXPECT_DOUBLE_EQ(read.sheet.RowHeight(4), 15);  // the row keeps the default height
    EXPECT_DOUBLE_EQ(read.sheet.RowHeight(0), 15);
}

TEST(SheetSizes, StandardWidthWinsOverDefColWidth) {
    for (const bool standard_first : {true, false}) {
        Book book;
        // Record 0x0099 counts in 256ths of a character and 0x0055 in whole characters, so these
        // ask for 10 and 12. The result must be 10 in either order.
        std::vector<Rec> records{{0x0099, U16(10 * 256)}, {0x0055, U16(12)}};
        if (!standard_first) std::swap(records[0], records[1]);
        records.push_back(Label(0, 0, u"a"));
        book.sheets.push_back({records});
        const auto read = ReadBook(book);
        ASSERT_EQ(read.result, ReadResult::Read);
        EXPECT_DOUBLE_EQ(read.sheet.ColumnWidth(5), 10) << standard_first;
    }
}

}  // namespace
}  // namespace vek::grid::testing
