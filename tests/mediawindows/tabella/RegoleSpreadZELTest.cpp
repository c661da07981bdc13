// The table view's rules on the grid's state: the title row, dates in every place and on
// every load, the sliver column and row, column 1 narrowed but never widened, the load
// codes and their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mediawindows/RegoleSpreadZEL.h"
#include "platform/grid/GridModel.h"

namespace vek {
namespace {

using Righe = std::vector<std::vector<std::string>>;

// Builds a sheet from rows of text, addressed by row then column from 0. An empty string sets no
// cell at all, while a string of spaces does set one, and the title cases below rely on both kinds
// of blank. Rows may differ in length.
grid::Sheet Foglio(const Righe& righe) {
    grid::Sheet foglio;
    for (int r = 0; r < static_cast<int>(righe.size()); ++r) {
        for (int c = 0; c < static_cast<int>(righe[r].size()); ++c) {
            if (righe[r][c].empty()) continue;
            foglio.cells.Set({r, c}, grid::Cell{.text = righe[r][c]});
        }
    }
    return foglio;
}

// A column needs one unit per character of its longest text.
double Necessaria(const grid::GridModel& m, int col) {
    double piu_lunga = 0;
    // TextAt takes the column first and counts both from 1, while the sheet's addresses are {row,
    // column} from 0: what is set at {4999, 0} is read back as TextAt(1, 5000).
    for (int r = 1; r <= m.MaxRows(); ++r) piu_lunga = std::max(piu_lunga, double(m.TextAt(col, r).size()));
    return piu_lunga;
}

// Loads first and applies the settings second, since they act on the rows already in the grid. The
// measuring lambda holds m by reference, so it measures the texts as they stand when it is called.
grid::GridModel Caricato(grid::Sheet foglio) {
    grid::GridModel m;
    m.Load(std::move(foglio));
    SettaggiSpreadEnciclopedia(m, [&](int col) { return Necessaria(m, col); });
    return m;
}

struct CasoTitolo {
    const char* nome;
    Righe righe;
    bool titolo;
    std::string prima_cella;  // (1, 1) after the settings
};

void PrintTo(const CasoTitolo& c, std::ostream* os) { *os << c.nome; }

class TitoloTest : public ::testing::TestWithParam<CasoTitolo> {};

TEST_P(TitoloTest, RowOneGoesOnlyWithExactlyOneNonBlankCell) {
    const CasoTitolo& c = GetParam();
    grid::GridModel prima;
    prima.Load(Foglio(c.righe));
    // Asked of a grid that was only loaded: in the one from Caricato a title row has already gone,
    // and the answer would be about the row that took its place.
    EXPECT_EQ(RigaUnoETitolo(prima), c.titolo);
    const grid::GridModel m = Caricato(Foglio(c.righe));
    const int righe_dati = static_cast<int>(c.righe.size());
    // Three rows with a title give 3 - 1 + 1 = 3; two rows without one give 2 - 0 + 1 = 3.
    EXPECT_EQ(m.MaxRows(), righe_dati - (c.titolo ? 1 : 0) + 1) << "the data rows and the sliver row";
    EXPECT_EQ(m.TextAt(1, 1), c.prima_cella);
    EXPECT_EQ(m.ActiveCol(), 1);
    EXPECT_EQ(m.ActiveRow(), 1);
}

// What decides is how many cells of row 1 hold more than spaces: one removes the row, none or two
// keep it. A kept row of spaces still reads back as " ".
INSTANTIATE_TEST_SUITE_P(
    Casi, TitoloTest,
    ::testing::Values(
        CasoTitolo{"OneCellIsATitle", {{"Clima di Palermo"}, {"Mese", "Gradi"}, {"Gennaio", "11"}}, true, "Mese"},
        CasoTitolo{"TheTitleCellNeedNotBeTheFirst", {{"", "", "Titolo"}, {"a", "b", "c"}, {"1", "2", "3"}}, true, "a"},
        CasoTitolo{"SpacesAreBlank", {{"   ", "Titolo", "  "}, {"a", "b", "c"}}, true, "a"},
        CasoTitolo{"TwoCellsAreHeaders", {{"Mese", "Gradi"}, {"Gennaio", "11"}}, false, "Mese"},
        CasoTitolo{"ASpacedSecondCellStillCounts", {{"Mese", " x "}, {"Gennaio", "11"}}, false, "Mese"},
        CasoTitolo{"AnEmptyRowOneStays", {{"", ""}, {"Gennaio", "11"}}, false, ""},
        CasoTitolo{"ARowOfSpacesStays", {{" ", "  "}, {"Gennaio", "11"}}, false, " "}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(RegoleSpreadZEL, DatesShowDayMonthYearWhereverTheyStand) {
    grid::Sheet foglio;
    // A wide table: a date in the last of 200 columns; and a tall one below.
    foglio.cells.Set({0, 0}, grid::Cell{.text = "Intestazione"});
    // A second text in row 1 keeps it from being taken for a title, so no row moves up and the
    // addresses below need only 1 added to each part.
    foglio.cells.Set({0, 1}, grid::Cell{.text = "Seconda"});
    // The text is left empty, so the expected string can come only from the serial number: 36955
    // is 05/03/2001, and serial 1 is 01/01/1900.
    foglio.cells.Set({0, 199}, grid::Cell{.kind = grid::CellKind::Date, .text = "", .number = 36955});
    foglio.cells.Set({4999, 0}, grid::Cell{.kind = grid::CellKind::Date, .text = "", .number = 37257});
    foglio.cells.Set({2500, 77}, grid::Cell{.kind = grid::CellKind::Date, .text = "", .number = 1});
    const grid::GridModel m = Caricato(std::move(foglio));
    EXPECT_EQ(m.TextAt(200, 1), "05/03/2001");
    EXPECT_EQ(m.TextAt(1, 5000), "01/01/2002");
    EXPECT_EQ(m.TextAt(78, 2501), "01/01/1900");
}

TEST(RegoleSpreadZEL, ADateUnderATitleRowMovesUpAndKeepsItsDisplay) {
    grid::Sheet foglio;
    // The only cell of row 1, hence a title: the date set at {1, 0} would be at row 2 and is read
    // at row 1.
    foglio.cells.Set({0, 0}, grid::Cell{.text = "Date"});
    foglio.cells.Set({1, 0}, grid::Cell{.kind = grid::CellKind::Date, .text = "", .number = 36955});
    const grid::GridModel m = Caricato(std::move(foglio));
    EXPECT_EQ(m.TextAt(1, 1), "05/03/2001");
}

TEST(RegoleSpreadZEL, EachLoadOfOneGridShowsItsOwnDatesDayFirst) {
    struct Caso {
        const char* cosa;
        grid::CellAddress data;  // from 0; a row of -1 for a sheet with no date
    };
    const Caso casi[] = {
        {"a date in the last row", {40, 2}},
        {"no date at all", {-1, 0}},
        {"a date first of all", {0, 0}},
        {"no date again", {-1, 0}},
        {"a date in the middle", {20, 1}},
    };
    // One grid serves all the loads, declared outside the loop on purpose: sheets with and without
    // dates alternate, so anything kept from the load before would show in the next.
    grid::GridModel m;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.cosa);
        grid::Sheet foglio;
        for (int r = 0; r <= 40; ++r) {
            // All three columns are filled in every row, so row 1 is never a title and the rows
            // keep their places.
            for (int c = 0; c < 3; ++c) foglio.cells.Set({r, c}, grid::Cell{.text = "x" + std::to_string(r)});
        }
        if (caso.data.row >= 0) {
            // Takes the place of the text just set at the same address.
            foglio.cells.Set(caso.data, grid::Cell{.kind = grid::CellKind::Date, .text = "", .number = 36955});
        }
        m.Load(std::move(foglio));
        // Must follow the current sheet alone, going back to false when a sheet without dates
        // comes after one with a date.
        EXPECT_EQ(m.MayHoldDates(), caso.data.row >= 0);
        SettaggiSpreadEnciclopedia(m, [&](int col) { return Necessaria(m, col); });
        for (int r = 1; r <= 41; ++r) {
            for (int c = 1; c <= 3; ++c) {
                // Moves the address from 0 to 1: {40, 2} is expected at row 41, column 3. A row of
                // -1 becomes 0, which the loop never reaches, so every cell is then expected to be
                // text. The loop ends at 41, before the sliver row.
                const bool data = caso.data.row + 1 == r && caso.data.col + 1 == c;
                EXPECT_EQ(m.TextAt(c, r), data ? "05/03/2001" : "x" + std::to_string(r - 1)) << r << "," << c;
            }
        }
    }
}

TEST(RegoleSpreadZEL, EveryLoadEndsWithASliverColumnAndRowAndLocksTheTable) {
    grid::Sheet foglio = Foglio({{"a", "b", "c"}, {"1", "2", "3"}});
    // Widths are keyed by column from 0, so key 2 is the grid's column 3.
    foglio.column_widths[2] = 30;
    const grid::GridModel m = Caricato(std::move(foglio));
    ASSERT_EQ(m.MaxCols(), 4);
    ASSERT_EQ(m.MaxRows(), 3);
    EXPECT_DOUBLE_EQ(m.ColWidth(4), 0.1);
    EXPECT_DOUBLE_EQ(m.RowHeight(3), 0.1);
    EXPECT_DOUBLE_EQ(m.ColWidth(3), 30) << "the file's widths stay";
    EXPECT_FALSE(m.ColHeadersShown);
    EXPECT_FALSE(m.RowHeadersShown);
    EXPECT_TRUE(m.Protect);
    EXPECT_TRUE(m.AutoClipboard);
    EXPECT_EQ(m.ScrollBars, 0);
    // Column 4 is the sliver, locked like the data columns.
    for (int c = 1; c <= 4; ++c) EXPECT_TRUE(m.Locked(c, 2));
}

struct CasoColonna {
    const char* nome;
    double larghezza;   // column 1 in the file
    std::string testo;  // its longest text (one unit a character here)
    double attesa;
};

void PrintTo(const CasoColonna& c, std::ostream* os) { *os << c.nome; }

class ColonnaUnoTest : public ::testing::TestWithParam<CasoColonna> {};

TEST_P(ColonnaUnoTest, ColumnOneIsNarrowedToItsTextAndNeverWidened) {
    const CasoColonna& c = GetParam();
    // The "x" beside the text makes two cells in row 1; alone, the text would be a title and would
    // go before it could set the width of column 1.
    grid::Sheet foglio = Foglio({{c.testo, "x"}, {"y", "z"}});
    foglio.column_widths[0] = c.larghezza;
    foglio.column_widths[1] = 5;
    const grid::GridModel m = Caricato(std::move(foglio));
    EXPECT_DOUBLE_EQ(m.ColWidth(1), c.attesa);
    EXPECT_DOUBLE_EQ(m.ColWidth(2), 5) << "other columns keep their width";
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ColonnaUnoTest,
    ::testing::Values(CasoColonna{"WideColumnNarrowed", 20, "Gennaio", 7},
                      CasoColonna{"NarrowColumnNotWidened", 4, "Settembre", 4},
                      CasoColonna{"ExactFitStays", 6, "Giugno", 6},
                      // The comparison is with the width rounded: 6.4 counts as 6.
                      CasoColonna{"RoundedWidthEqualToTheTextStays", 6.4, "Giugno", 6.4},
                      CasoColonna{"RoundedWidthAboveTheTextNarrows", 6.6, "Giugno", 6}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(RegoleSpreadZEL, LoadCodesAndTheirMessages) {
    EXPECT_EQ(CodiceLetturaDaRisultato(grid::ReadResult::Read), -1);
    EXPECT_EQ(CodiceLetturaDaRisultato(grid::ReadResult::NotAWorkbook), 2);
    EXPECT_EQ(CodiceLetturaDaRisultato(grid::ReadResult::Unreadable), 3);
    const std::string f = "/cd/Dati/40408.ZEL";
    // Code 1 matches none of the read results above; its message is asked for directly.
    EXPECT_EQ(StringaDiErroreLetturaFileExcel97(1, f), "Il file </cd/Dati/40408.ZEL> non esiste");
    EXPECT_EQ(StringaDiErroreLetturaFileExcel97(2, f), "Il file </cd/Dati/40408.ZEL> non è in formato Excel 7");
    EXPECT_EQ(StringaDiErroreLetturaFileExcel97(3, f),
              "Il file </cd/Dati/40408.ZEL> non fornisce informazioni GetExcelSheetList");
    // A successful read and a code outside 1 to 3 both give an empty message.
    EXPECT_EQ(StringaDiErroreLetturaFileExcel97(-1, f), "");
    EXPECT_EQ(StringaDiErroreLetturaFileExcel97(4, f), "");
}

}  // namespace
}  // namespace vek
