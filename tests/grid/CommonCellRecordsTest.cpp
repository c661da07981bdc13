// The commonest cell records (NUMBER, RK, LABELSST and LABEL) at the edges of what they
// hold: cut short, at the sheet's last row and column, at the very end of the stream, and
// texts that must be decoded rather than taken as they lie.
#include <gtest/gtest.h>

#include "grid/GridTestUtil.h"

namespace vek::grid::testing {
namespace {

// Puts the common cell records at the limits of their layout and checks what is kept of the sheet.
// A case goes through ReadBook with a CollectingReporter, and then the result, the cells in
// walking order, the used size and the presence of a report are compared. Cells placed after a
// damaged record show whether reading went on past it. A last test sweeps through many short
// texts, to cover the choice between copying bytes and decoding them.
Bytes Chars(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct EdgeCase {
    const char* name;
    std::vector<Rec> globals;
    Sheet sheet;
    ReadResult result;
    // (row, column, shown text) of every cell the sheet must hold, in order.
    std::vector<std::tuple<int, int, std::string>> cells;
    // One past the highest row and column that hold a cell: a last cell at (4, 1) gives 5 and 2.
    // An unreadable sheet has 0 and 0.
    int used_rows;
    int used_cols;
    // Whether at least one report came in; neither their number nor their wording is checked. A
    // sheet can be read and still be reported, as one with a cut record is.
    bool reported;
};

// The short records lack one byte or more of their fixed part: NUMBER needs 14 bytes and gets 13,
// RK and LABELSST need 10 and get 9. Reading then stops, so "dopo" never appears, but the cells
// before it stay and the result is still Read. A column of 256 is treated more strictly: the sheet
// is unreadable and no cell is kept.
std::vector<EdgeCase> Cases() {
    // Indexes 0 and 1 are valid, so index 2 is the first one out of range. That cell is skipped
    // and reported, and reading goes on.
    const std::vector<Rec> two_strings = {{0x00FC, Cat({U32(2), U32(2), Str16(u"primo"), Str16(u"Città")})}};
    return {
        {"ShortNumber", {}, {{Label(0, 0, u"uno"), {0x0203, Bytes(13, 0)}, Label(2, 0, u"dopo")}},
         ReadResult::Read, {{0, 0, "uno"}}, 1, 1, true},
        {"ShortRk", {}, {{Number(0, 1, 15, 2), {0x027E, Bytes(9, 0)}, Label(2, 0, u"dopo")}},
         ReadResult::Read, {{0, 1, "2"}}, 1, 2, true},
        {"ShortSharedString", two_strings, {{LabelSst(0, 0, 1), {0x00FD, Bytes(9, 0)}, Label(2, 0, u"dopo")}},
         ReadResult::Read, {{0, 0, "Città"}}, 1, 1, true},
        {"ShortLabel", {}, {{Rk(0, 0, 15, (7u << 2) | 2u), {0x0204, Bytes(5, 0)}, Label(2, 0, u"dopo")}},
         ReadResult::Read, {{0, 0, "7"}}, 1, 1, true},
        {"LabelTextPastItsRecord", {},
         {{Label(0, 0, u"uno"), {0x0204, Cat({U16(1), U16(0), U16(15), U16(10), Bytes{0}, Chars("ab")})}, Label(2, 0, u"dopo")}},
         ReadResult::Read, {{0, 0, "uno"}}, 1, 1, true},
        {"SharedStringOutOfRangeIsPassedOver", two_strings, {{LabelSst(0, 0, 2), LabelSst(1, 0, 0), LabelSst(1, 1, 1)}},
         ReadResult::Read, {{1, 0, "primo"}, {1, 1, "Città"}}, 2, 2, true},
        {"TextsOfEveryWidth", {},
         {{Label(0, 0, u"voce"), Label(0, 1, u"Perché"), Label(0, 2, u"Ωmega €"), Label(0, 3, u""),
           Label(0, 4, u"ancora")}},
         ReadResult::Read, {{0, 0, "voce"}, {0, 1, "Perché"}, {0, 2, "Ωmega €"}, {0, 3, ""}, {0, 4, "ancora"}}, 1, 5, false},
        {"FirstAndLastRowAndColumn", {},
         {{Number(0, 0, 15, 1), Label(0, 255, u"fine riga"), Rk(65535, 0, 15, (3u << 2) | 2u), Label(65535, 255, u"z")}},
         ReadResult::Read, {{0, 0, "1"}, {0, 255, "fine riga"}, {65535, 0, "3"}, {65535, 255, "z"}}, 65536, 256, false},
        {"ColumnPastTheLast", {}, {{Number(0, 0, 15, 1), Number(0, 256, 15, 2)}}, ReadResult::Unreadable, {}, 0, 0, true},
        {"ColumnPastTheLastInAText", {}, {{Number(0, 0, 15, 1), Label(0, 256, u"x")}}, ReadResult::Unreadable, {}, 0, 0, true},
        {"NumberAtTheVeryEnd", {}, {{Label(0, 0, u"uno"), Number(1, 3, 15, 2.5)}, {}, false},
         ReadResult::Read, {{0, 0, "uno"}, {1, 3, "2,5"}}, 2, 4, true},
        {"LabelAtTheVeryEnd", {}, {{Number(0, 0, 15, 1), Label(4, 1, u"ultima")}, {}, false},
         ReadResult::Read, {{0, 0, "1"}, {4, 1, "ultima"}}, 5, 2, true},
        {"LabelCutByTheEndOfTheStream", {}, {{Number(0, 0, 15, 1)}, Cat({U16(0x0204), U16(12), U16(1), U16(0)}), false},
         ReadResult::Read, {{0, 0, "1"}}, 1, 1, true},
        {"ContinueAfterALabelIsPassedOver", {},
         {{Label(0, 0, u"ab"), {0x003C, Chars("xyz")}, Number(1, 0, 15, 4)}},
         ReadResult::Read, {{0, 0, "ab"}, {1, 0, "4"}}, 2, 1, false},
        {"SameAddressAgainKeepsTheLast", {},
         {{Number(3, 2, 15, 1), Label(3, 2, u"poi"), Number(0, 0, 15, 5), Label(3, 2, u"infine")}},
         ReadResult::Read, {{0, 0, "5"}, {3, 2, "infine"}}, 4, 3, false},
        {"FormulaTextLetGoByACommonCell", {},
         {{Formula(0, 0, 15, Cat({Bytes{0, 0, 0, 0, 0, 0}, U16(0xFFFF)})), Label(0, 1, u"b"), String(u"altrui")}},
         ReadResult::Read, {{0, 1, "b"}}, 1, 2, false},
    };
}

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class CommonCellRecords : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(CommonCellRecords, KeepTheirCellsAndFaults) {
    const auto& c = GetParam();
    Book book;
    book.globals = c.globals;
    // The whole Sheet is copied, with its raw tail and its EOF switch, as the cases at the end of
    // the stream depend on both.
    book.sheets.push_back(c.sheet);
    CollectingReporter reporter;
    const auto read = ReadBook(book, &reporter);
    ASSERT_EQ(read.result, c.result);
    std::vector<std::tuple<int, int, std::string>> cells;
    // Taking the cells by walking the sheet, not by lookup, also catches extra cells and a wrong
    // order.
    for (const auto& entry : read.sheet.cells) {
        cells.emplace_back(entry.where.row, entry.where.col, read.sheet.cells.Shown(entry));
    }
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(read.sheet.used_rows, c.used_rows);
    EXPECT_EQ(read.sheet.used_cols, c.used_cols);
    EXPECT_EQ(!reporter.entries.empty(), c.reported);
}

INSTANTIATE_TEST_SUITE_P(Grid, CommonCellRecords, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommonCellRecords, TextsOfEveryLengthWithAnAccentAnywhere) {
    // 8-bit texts from 0 to 40 characters, plain or with one accented letter at each place:
    // a text is taken as it lies only when every byte is plain.
    Sheet sheet;
    std::vector<std::tuple<int, int, std::string>> expected;
    int row = 0;
    for (int length = 0; length <= 40; ++length) {
        // -1 stands for no accent, so a length of n gives n + 1 texts, and length 0 gives the
        // empty one. In all that makes 861 rows.
        for (int accent = -1; accent < length; ++accent) {
            std::u16string text;
            std::string shown;
            for (int i = 0; i < length; ++i) {
                // 'é' is 0xE9 and fits in 8 bits, so the record stays 8-bit, yet its byte can't be
                // copied as it is.
                text += i == accent ? u'é' : static_cast<char16_t>(u'a' + i % 26);
                // The shown text is UTF-8, where 'é' takes two bytes, so a string is appended here
                // and not a single char.
                shown += i == accent ? std::string("é") : std::string(1, static_cast<char>('a' + i % 26));
            }
            sheet.records.push_back(Label(row, 0, text));
            expected.emplace_back(row, 0, shown);
            ++row;
        }
    }
    Book book;
    book.sheets.push_back(sheet);
    CollectingReporter reporter;
    const auto read = ReadBook(book, &reporter);
    ASSERT_EQ(read.result, ReadResult::Read);
    std::vector<std::tuple<int, int, std::string>> cells;
    for (const auto& entry : read.sheet.cells) {
        cells.emplace_back(entry.where.row, entry.where.col, read.sheet.cells.Shown(entry));
    }
    EXPECT_EQ(cells, expected);
    EXPECT_TRUE(reporter.entries.empty());
}

}  // namespace
}  // namespace vek::grid::testing
