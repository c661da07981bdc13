// Which files are workbooks, which workbooks cannot be read, and what a damaged sheet keeps.
#include <gtest/gtest.h>

#include "grid/GridTestUtil.h"
#include "support/TempDir.h"

namespace vek::grid::testing {
namespace {

Book OneCell() {
    Book book;
    book.sheets.push_back({{Label(0, 0, u"a")}});
    return book;
}

struct ResultCase {
    const char* name;
    Bytes bytes;
    ReadResult result;
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes WithGlobals(std::vector<Rec> globals) {
    Book book = OneCell();
    book.globals = std::move(globals);
    return Compound(Stream(book));
}

Bytes WithSheet(Sheet sheet) {
    Book book;
    book.sheets.push_back(std::move(sheet));
    return Compound(Stream(book));
}

Bytes GlobalsCut() {
    Bytes stream = Stream(OneCell());
    // The first XF claims more bytes than the stream holds.
    Bytes cut(stream.begin(), stream.begin() + 24);
    const Bytes head = Cat({U16(0x00E0), U16(0x4000)});
    cut.insert(cut.end(), head.begin(), head.end());
    cut.insert(cut.end(), 10, 0);
    return Compound(cut);
}

Bytes Stripped(std::uint16_t type) {
    // The stream with every record of `type` dropped from its globals (offsets recomputed).
    Bytes stream = Stream(OneCell());
    Bytes out;
    std::size_t at = 0;
    bool in_globals = true;
    while (at + 4 <= stream.size()) {
        const std::uint16_t t = static_cast<std::uint16_t>(stream[at] | (stream[at + 1] << 8));
        const std::size_t len = stream[at + 2] | (stream[at + 3] << 8);
        if (!(in_globals && t == type)) out.insert(out.end(), stream.begin() + at, stream.begin() + at + 4 + len);
        if (t == 0x000A) in_globals = false;
        at += 4 + len;
    }
    return Compound(out);
}

std::vector<ResultCase> Cases() {
    Book past_end = OneCell();
    past_end.first_sheet_offset = 1 << 20;
    Book not_bof = OneCell();
    not_bof.first_sheet_offset = 4;
    Sheet wide_col{{Label(0, 0, u"a"), Label(0, 256, u"b")}};
    Sheet long_text{{Label(0, 0, std::u16string(kMaxTextChars + 1, u'x'))}};
    Sheet just_long{{Label(0, 0, std::u16string(kMaxTextChars, u'x'))}};
    Sheet empty_sheet{{{0x0201, Cat({U16(0), U16(0), U16(15)})}}};
    Sheet cut_first_cell{{Number(0, 0, 15, 1.5)}, Cat({U16(0x0203), U16(14), U16(1)}), false};
    Sheet short_first_cell{{{0x0203, Cat({U16(0), U16(0)})}}};
    return {
        {"TextFile", Text("Codice;Titolo\r\n1;Roma\r\n"), ReadResult::NotAWorkbook},
        {"EmptyFile", {}, ReadResult::NotAWorkbook},
        {"SignatureOnly", Bytes{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}, ReadResult::Unreadable},
        {"CompoundWithoutWorkbook", Compound(Stream(OneCell()), "WordDocument"), ReadResult::NotAWorkbook},
        {"Biff8", Compound(Stream(OneCell())), ReadResult::Read},
        {"Encrypted", WithGlobals({{0x002F, Cat({U16(1), Bytes(52, 0)})}}), ReadResult::Unreadable},
        {"EmptyWorkbookStream", Compound(Bytes{}), ReadResult::Unreadable},
        {"NoBof", Compound(Cat({U16(0x0042), U16(2), U16(1252)})), ReadResult::Unreadable},
        {"GlobalsRecordPastStream", GlobalsCut(), ReadResult::Unreadable},
        {"NoBoundSheet", Stripped(0x0085), ReadResult::Unreadable},
        {"SheetOffsetPastStream", Compound(Stream(past_end)), ReadResult::Unreadable},
        {"SheetOffsetNotABof", Compound(Stream(not_bof)), ReadResult::Unreadable},
        // A sheet with no cell is an empty table; one damaged before its first cell is
        // nothing to show.
        {"SheetWithNoCell", WithSheet(empty_sheet), ReadResult::Read},
        {"SheetWithNoRecord", WithSheet(Sheet{}), ReadResult::Read},
        {"SheetDamagedBeforeAnyCell", WithSheet(short_first_cell), ReadResult::Unreadable},
        {"SheetCutAfterACell", WithSheet(cut_first_cell), ReadResult::Read},
        {"ColumnCap", WithSheet(wide_col), ReadResult::Unreadable},
        {"TextCap", WithSheet(long_text), ReadResult::Unreadable},
        {"TextAtCap", WithSheet(just_long), ReadResult::Read},
    };
}

class ReadResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(ReadResults, AnswersItsResult) {
    const auto read = ReadBytes(GetParam().bytes);
    EXPECT_EQ(read.result, GetParam().result);
    if (read.result != ReadResult::Read) {
        EXPECT_TRUE(read.sheet.cells.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Grid, ReadResults, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadResults, FilesAnswerAsTheirBytes) {
    vek::test::TempDir dir;
    const struct {
        const char* name;
        Bytes bytes;
        ReadResult result;
    } cases[] = {
        {"tabella.zel", Compound(Stream(OneCell())), ReadResult::Read},
        {"testo.zel", Text("non un foglio"), ReadResult::NotAWorkbook},
        {"vuoto.zel", {}, ReadResult::NotAWorkbook},
    };
    for (const auto& c : cases) {
        const auto path = dir / c.name;
        vek::test::WriteText(path, std::string(c.bytes.begin(), c.bytes.end()));
        CollectingReporter reporter;
        EXPECT_EQ(ReadWorkbookFile(path.string(), reporter).result, c.result) << c.name;
    }
    CollectingReporter reporter;
    EXPECT_EQ(ReadWorkbookFile((dir / "manca.zel").string(), reporter).result, ReadResult::NotAWorkbook);
}

TEST(DamagedSheet, KeepsTheCellsBeforeTheDamage) {
    struct Case {
        const char* name;
        Sheet sheet;
    };
    // A record claiming more bytes than the stream holds; a cell record too short.
    const std::vector<Case> cases = {
        {"RecordPastStream", {{Label(0, 0, u"uno"), Number(1, 0, 15, 2)}, Cat({U16(0x0203), U16(200), Bytes(6, 0)}), false}},
        {"ShortCell", {{Label(0, 0, u"uno"), Number(1, 0, 15, 2), {0x0203, Bytes(5, 0)}, Label(2, 0, u"dopo")}}},
        {"NoEof", {{Label(0, 0, u"uno"), Number(1, 0, 15, 2)}, {}, false}},
    };
    for (const auto& c : cases) {
        Book book;
        book.sheets.push_back(c.sheet);
        CollectingReporter reporter;
        const auto read = ReadBook(book, &reporter);
        ASSERT_EQ(read.result, ReadResult::Read) << c.name;
        EXPECT_EQ(TextAt(read, 0, 0), "uno") << c.name;
        EXPECT_EQ(TextAt(read, 1, 0), "2") << c.name;
        EXPECT_EQ(read.sheet.cells.size(), 2u) << c.name;
        EXPECT_FALSE(reporter.entries.empty()) << c.name;
    }
}

TEST(Caps, TooManyCellsIsUnreadable) {
    // 2,000,001 cells in MULRK records of 250 cells.
    Sheet sheet;
    std::size_t cells = 0;
    for (int row = 0; cells <= kMaxCells; ++row) {
        sheet.records.push_back(MulRk(row, 250, 2));
        cells += 250;
    }
    Book book;
    book.sheets.push_back(std::move(sheet));
    EXPECT_EQ(ReadBook(book).result, ReadResult::Unreadable);
}

TEST(Caps, StreamPastSixtyFourMegabytesIsUnreadable) {
    Book book = OneCell();
    Bytes stream = Stream(book);
    stream.reserve(kMaxStreamBytes + 1);  // grown in place: fresh memory is what costs here
    // Padding records after the sheet's end, up to one byte past the cap.
    while (stream.size() < kMaxStreamBytes + 1) {
        const std::size_t room = kMaxStreamBytes + 1 - stream.size();
        const std::size_t len = room >= 8224 + 4 ? 8224 : (room >= 4 ? room - 4 : 0);
        const Bytes head = Cat({U16(0x0012), U16(static_cast<unsigned>(len))});
        stream.insert(stream.end(), head.begin(), head.end());
        stream.insert(stream.end(), len, 0);
    }
    EXPECT_EQ(ReadBytes(Compound(stream)).result, ReadResult::Unreadable);
    stream.resize(kMaxStreamBytes - 8300);
    EXPECT_EQ(ReadBytes(Compound(stream)).result, ReadResult::Read);
}

}  // namespace
}  // namespace vek::grid::testing
