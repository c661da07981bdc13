// Queries through the engine's objects: results, states, and the files they rely on.
#include <gtest/gtest.h>

#include <fstream>

#include "fulltext/FullTextFixture.h"

namespace vek::test {
namespace {

using Codes = std::vector<std::string>;

// Runs whole queries against index and configuration files on disk, which many tests replace,
// damage or remove. The usual path is BuildDiscIndex, then Open, then either HitCodes, which gives
// the codes found or a single # with the state, or OpenResultSet. A result set needs a successful
// GoToRow before Value has a row to read. Failures are read from the database object through
// ErrorPending and LastError, even when a move on a result set caused them.
TEST_F(FullTextTest, SearchesFoldCaseAndAccentsAndKeepTitleOrder) {
    BuildDiscIndex();
    auto db = Open();
    // Several words narrow the result: "città" finds four documents, "città firenze" only 101.
    // Quotes also fix the order, so "storia dell'arte" finds 101 and "arte storia" nothing. The
    // star widens: calc* adds 104 to the 100 that CALCOLO finds.
    const struct {
        const char* words;
        Codes expected;
    } cases[] = {
        {"Città", {"100", "101", "103", "104"}},
        {"citta", {"100", "101", "103", "104"}},
        {"CITTÀ", {"100", "101", "103", "104"}},
        {"città firenze", {"101"}},
        {"dell'arte", {"101"}},
        {"l'uomo", {"102"}},
        {"l\u2019uomo", {"102"}},
        {"\"storia dell'arte\"", {"101"}},
        {"\"arte storia\"", {}},
        {"calc*", {"100", "104"}},
        {"CALCOLO", {"100"}},
        {"arte AND firenze", {"101"}},
        {"select", {"103"}},
        {"rock-and-roll", {"102"}},
        {"nessuna", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(HitCodes(*db, c.words), c.expected) << c.words;
}

TEST_F(FullTextTest, EveryStateIsReported) {
    BuildDiscIndex();
    auto db = Open();
    // An empty state means success. "AND OR" and "(" are no errors: the first is searched as two
    // plain words, the second holds no word at all, and both still give a result set. A SET
    // statement is refused here because OpenResultSet takes only queries; Execute is the way in
    // for options.
    const struct {
        std::string sql;
        const char* state;
    } cases[] = {
        {CountSql("arte"), ""},
        {CountSql("\"arte"), "37000"},
        {CountSql("\"arte storia"), "37000"},
        {CountSql("AND OR"), ""},
        {CountSql("("), ""},
        {CountSql("ar*"), "80923"},
        {"Select count(*) as TOTALE From Vekcd4  Where TESTO CONTAINS ( 'arte' ) ", "80946"},
        {"Select count(*) as TOTALE From Vekcd3  Where TESTO LIKE ( 'arte' ) ", "37000"},
        {"SET SHOW_MATCHES TRUE", "37000"},
        {CountSql(std::string(1 << 20, 'a')), "37000"},
        {CountSql(std::string(1 << 19, '\'')), "37000"},
    };
    for (const auto& c : cases) {
        auto rs = db->OpenResultSet(c.sql);
        // The three checks must agree: a state goes with a pending error and a null result set, no
        // state with neither. Successes come after failures in the table, so a good query must
        // also clear the state left by the one before.
        EXPECT_EQ(db->ErrorPending(), *c.state != '\0') << c.sql;
        EXPECT_EQ(db->LastError().sql_state, c.state) << c.sql;
        EXPECT_EQ(rs == nullptr, *c.state != '\0') << c.sql;
    }
    auto rs = db->OpenResultSet(RowsSql("arte"), std::string(), false);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RowCount(), 2);
    // Rows count from 1, so in a set of two rows 0, 3 and -1 all lie outside.
    for (long row : {0L, 3L, -1L}) {
        EXPECT_FALSE(rs->GoToRow(row));
        EXPECT_EQ(db->LastError().sql_state, "80900");
        EXPECT_EQ(std::stol(db->LastError().sql_state), 80900);
    }
    EXPECT_TRUE(rs->GoToRow(2));
    EXPECT_FALSE(db->ErrorPending());
    // Column names match in any letter case.
    EXPECT_EQ(rs->Value("codiceoggetto"), "102");
    EXPECT_EQ(rs->Value("TipoOggetto"), "M1");
    // TESTO can be searched but is not among the columns returned. Its empty value alone looks
    // like an empty field; only the state tells the two apart.
    EXPECT_EQ(rs->Value("Testo"), "");
    EXPECT_EQ(db->LastError().sql_state, "80900");
}

// Options must be accepted without altering the hits, so the same search is compared before and
// after all of them.
TEST_F(FullTextTest, OptionStatementsAreKeptAndChangeNothing) {
    BuildDiscIndex();
    auto db = Open();
    const Codes before = HitCodes(*db, "arte");
    for (const char* sql : {"SET SERVER_REPORT_TIME 1000", "SET MAX_EXEC_TIME 300000", "SET SHOW_MATCHES FALSE",
                            "SET MAX_SEARCH_ROWS 0", "SET SHOW_MATCHES TRUE", "SET SEARCH_MEMORY_SIZE 2048",
                            "SET CHECH_TEXT_STATUS 'FALSE'"}) {
        db->Execute(sql);
        EXPECT_FALSE(db->ErrorPending()) << sql;
    }
    EXPECT_EQ(HitCodes(*db, "arte"), before);
    db->Execute("SET OTHER 1");
    EXPECT_EQ(db->LastError().sql_state, "37000");
    // Execute refuses a count with 37000, although OpenResultSet accepts the same statement.
    db->Execute(CountSql("arte"));
    EXPECT_EQ(db->LastError().sql_state, "37000");
}

TEST_F(FullTextTest, CountAndRowsAgree) {
    BuildDiscIndex();
    auto db = Open();
    auto count = db->OpenResultSet(CountSql("citta"));
    ASSERT_TRUE(count);
    // The count is itself a result set of one row, and its number arrives as text.
    ASSERT_TRUE(count->GoToRow(1));
    EXPECT_EQ(count->Value("TOTALE"), "4");
    auto rows = db->OpenResultSet(RowsSql("citta"), std::string(), false);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->RowCount(), 4);
}

// Codes run from 10000 in the order the documents are given, all with five digits, so row n must
// hold 10000 + n - 1 and sorting as text equals sorting as numbers.
TEST_F(FullTextTest, ManyHitsComeInTitleOrderAcrossPages) {
    std::vector<fulltext::Document> docs;
    for (int i = 0; i < 1000; ++i)
        docs.push_back({std::to_string(10000 + i), "L", "", i % 3 == 0 ? "parola comune e rara" : "parola comune"});
    BuildDiscIndex(docs);
    auto db = Open();
    auto rs = db->OpenResultSet(RowsSql("comune"), std::string(), false);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RowCount(), 1000);
    // Forward, then jumps back and far ahead.
    for (long row = 1; row <= 1000; ++row) {
        ASSERT_TRUE(rs->GoToRow(row)) << row;
        ASSERT_EQ(rs->Value("CodiceOggetto"), std::to_string(10000 + row - 1));
    }
    // Mixes long jumps both ways with a single step back, from 201 to 200, since a reader that
    // only goes forward would pass the loop above.
    for (long row : {1000L, 1L, 777L, 201L, 200L, 999L}) {
        ASSERT_TRUE(rs->GoToRow(row));
        EXPECT_EQ(rs->Value("CodiceOggetto"), std::to_string(10000 + row - 1));
    }
    Codes rare = HitCodes(*db, "rara");
    // Multiples of 3 from 0 to 999 number 334; the second is 3, hence code 10003.
    ASSERT_EQ(rare.size(), 334u);
    EXPECT_EQ(rare[1], "10003");
    EXPECT_TRUE(std::is_sorted(rare.begin(), rare.end()));
}

// A move that fails, out of the result or on a damaged index, leaves the values of the
// row the set stood on, whichever page of hits that row came from.
TEST_F(FullTextTest, AFailedMoveKeepsTheRowTheSetStoodOn) {
    std::vector<fulltext::Document> docs;
    for (int i = 0; i < 3000; ++i) docs.push_back({std::to_string(50000 + i), "L", "T" + std::to_string(i), "voce comune"});
    BuildDiscIndex(docs);
    // The damaged cases move far from the row they stood on, so that the target has to come from
    // the file and not from hits already read.
    const struct {
        long stood_on;
        long moved_to;
        bool damage;
    } cases[] = {
        {1, 0, false}, {1, 3001, false}, {200, 3001, false}, {401, -1, false}, {2999, 3001, false},
        {1, 2500, true}, {250, 2800, true},
    };
    for (const auto& c : cases) {
        // Built afresh for each case, because a damaged case leaves the file unusable for the
        // next.
        BuildDiscIndex(docs);
        auto db = Open();
        auto rs = db->OpenResultSet(RowsSql("comune"), std::string(), false);
        ASSERT_TRUE(rs);
        ASSERT_TRUE(rs->GoToRow(c.stood_on)) << c.stood_on;
        if (c.damage) {
            // Opening for both reading and writing keeps the existing content, and the stream
            // closes at the end of this block, so the junk is on disk before the move.
            std::fstream f(IndexPath(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(8192);
            // The junk fills exactly the rest of the file, so its size does not change and the
            // first 8192 bytes stay as they were.
            const std::string junk(std::filesystem::file_size(IndexPath()) - 8192, '\x5a');
            f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
        }
        EXPECT_FALSE(rs->GoToRow(c.moved_to)) << c.moved_to;
        EXPECT_EQ(db->LastError().sql_state, "80900");
        // Row 250 holds document 249, so after the failed move to 2800 the set must still give
        // 50249 and T249.
        EXPECT_EQ(rs->Value("CodiceOggetto"), std::to_string(50000 + c.stood_on - 1)) << c.stood_on;
        EXPECT_EQ(rs->Value("Temi"), "T" + std::to_string(c.stood_on - 1)) << c.stood_on;
        EXPECT_FALSE(db->ErrorPending());
    }
}

// An index rebuilt at the same path while a database is open is the one its next query
// reads; an unchanged one keeps answering.
TEST_F(FullTextTest, AnIndexRebuiltInPlaceIsReadByTheNextQuery) {
    BuildDiscIndex({{"1", "L", "", "prima stesura"}, {"2", "L", "", "prima ancora"}});
    auto db = Open();
    EXPECT_EQ(HitCodes(*db, "prima"), (Codes{"1", "2"}));
    // No code appears in two builds, so an answer from an earlier index would show at once.
    const struct {
        std::vector<fulltext::Document> docs;
        Codes prima, seconda;
    } cases[] = {
        {{{"7", "L", "", "seconda stesura"}, {"8", "L", "", "prima"}}, {"8"}, {"7"}},
        {{{"3", "L", "", "prima seconda"}}, {"3"}, {"3"}},
        {{{"4", "L", "", "seconda stesura"}, {"5", "L", "", "prima"}}, {"5"}, {"4"}},
    };
    for (const auto& c : cases) {
        // The database opened above stays open through every rebuild.
        BuildDiscIndex(c.docs);
        EXPECT_EQ(HitCodes(*db, "prima"), c.prima);
        EXPECT_EQ(HitCodes(*db, "seconda"), c.seconda);
        // Asked twice, to cover a query that finds the index unchanged since the last one.
        EXPECT_EQ(HitCodes(*db, "seconda"), c.seconda);
    }
}

// Result sets of one index read in turns, each from where it stood, and a result set that
// outlives its database.
TEST_F(FullTextTest, ResultSetsOfOneIndexReadInTurns) {
    std::vector<fulltext::Document> docs;
    for (int i = 0; i < 700; ++i)
        docs.push_back({std::to_string(10000 + i), "L", "", i % 2 == 0 ? "pari comune" : "dispari comune"});
    BuildDiscIndex(docs);
    auto db = Open();
    auto tutti = db->OpenResultSet(RowsSql("comune"), std::string(), false);
    auto pari = db->OpenResultSet(RowsSql("pari"), std::string(), false);
    auto ancora = db->OpenResultSet(RowsSql("comune"), std::string(), false);
    ASSERT_TRUE(tutti && pari && ancora);
    // The sets must keep what they need of the index themselves, as the database is gone before
    // the first move.
    db.reset();
    ASSERT_EQ(pari->RowCount(), 350);
    // The three sets move at different paces and in different directions. In the first turn tutti
    // goes to row 2, pari to row 1 and ancora to row 700, giving 10001, 10000 and 10699. A
    // position shared between them would mix these up.
    for (long row = 1; row <= 350; ++row) {
        ASSERT_TRUE(tutti->GoToRow(row * 2));
        ASSERT_TRUE(pari->GoToRow(row));
        ASSERT_TRUE(ancora->GoToRow(701 - row));
        ASSERT_EQ(tutti->Value("CodiceOggetto"), std::to_string(10000 + row * 2 - 1));
        ASSERT_EQ(pari->Value("CodiceOggetto"), std::to_string(10000 + (row - 1) * 2));
        ASSERT_EQ(ancora->Value("CodiceOggetto"), std::to_string(10000 + 700 - row));
    }
}

// The steps build on each other, each taking away something more, and every query after the first
// opens its own database.
TEST_F(FullTextTest, MissingPiecesInTurnMakeTheDataUnreachable) {
    BuildDiscIndex();
    {
        auto db = Open();
        EXPECT_EQ(HitCodes(*db, "arte"), (Codes{"101", "102"}));
    }
    // The drive the CAT line names does not exist.
    WriteText(ConfigFolder() / "Vekcd3.cfg", "CAT = Z:\\Dati\\Fulcrum\\Vekcd3.cat\r\n");
    EXPECT_EQ(HitCodes(*Open(), "arte"), Codes{"#80946"});
    // The index file is missing, and there is nothing to build from.
    WriteText(ConfigFolder() / "Vekcd3.cfg", "CAT = E:\\Dati\\Fulcrum\\Altro.cat\r\n");
    EXPECT_EQ(HitCodes(*Open(), "arte"), Codes{"#80946"});
    // The counter runs over the whole test so far, so asking for a source on the answered query as
    // well would push it past one.
    EXPECT_EQ(source_requests, 1);
    // The configuration file is missing.
    std::filesystem::remove(ConfigFolder() / "Vekcd3.cfg");
    EXPECT_EQ(HitCodes(*Open(), "arte"), Codes{"#80946"});
    // The configuration folder is missing.
    std::filesystem::remove_all(ConfigFolder());
    EXPECT_EQ(HitCodes(*Open(), "arte"), Codes{"#80946"});
}

TEST_F(FullTextTest, ConfigurationIsReadInAnyLetterCaseAndAsWindows1252) {
    std::filesystem::rename(ConfigFolder() / "Vekcd3.cfg", ConfigFolder() / "VEKCD3.CFG");
    BuildDiscIndex();
    EXPECT_EQ(HitCodes(*Open(), "arte"), (Codes{"101", "102"}));
    // "Città" in Windows-1252 in the CAT line names a UTF-8 folder.
    std::filesystem::create_directories(Root() / "E" / "Città");
    std::filesystem::copy_file(IndexPath(), Root() / "E" / "Città" / "Vekcd3.cat");
    WriteText(ConfigFolder() / "VEKCD3.CFG", "CAT = E:\\Citt\xe0\\Vekcd3.cat\r\n");
    // With the first index gone, the hits can come only from the copy in the accented folder.
    std::filesystem::remove(IndexPath());
    EXPECT_EQ(HitCodes(*Open(), "arte"), (Codes{"101", "102"}));
}

TEST_F(FullTextTest, BadConfigurationsAreUnreachableData) {
    BuildDiscIndex();
    const std::string long_line(1 << 20, 'x');
    // The index is intact throughout, so the configuration alone causes each failure. The paths
    // with .. would lead back to that very index and are refused all the same; an overlong first
    // line spoils the valid CAT line after it. The first case gives its length because its leading
    // zero byte would otherwise end the string.
    const std::string cases[] = {
        std::string("\x00\xff\x01garbage\r\n\r\n", 13),
        "CAT = " + long_line + "\r\n",
        long_line + "\r\nCAT = E:\\Dati\\Fulcrum\\Vekcd3.cat\r\n",
        "CAT = E:\\Dati\\..\\Dati\\Fulcrum\\Vekcd3.cat\r\n",
        "CAT = E:\\..\\E\\Dati\\Fulcrum\\Vekcd3.cat\r\n",
        "CAT = \r\n",
        "CIX = E:\\Dati\\Fulcrum\\Vekcd3.cat\r\n",
        "",
    };
    for (const std::string& cfg : cases) {
        WriteText(ConfigFolder() / "Vekcd3.cfg", cfg);
        EXPECT_EQ(HitCodes(*Open(), "arte"), Codes{"#80946"}) << cfg.substr(0, 60);
    }
}

TEST_F(FullTextTest, ForeignAndDamagedIndexFiles) {
    BuildDiscIndex();
    const std::string good = ReadText(IndexPath());
    // The cases below cut or blank what follows the first 4096 bytes, which means nothing unless
    // the file is longer than that.
    ASSERT_GT(good.size(), 4096u);
    // The state tells how far the engine got. A file not recognised as an index gives 80946, as if
    // it were absent; one whose beginning is intact but whose later pages are missing or blank
    // gives 80900.
    const struct {
        const char* name;
        std::string content;
        const char* state;
    } cases[] = {
        {"text file", "CAT file of another engine\r\n", "80946"},
        {"empty", "", "80946"},
        {"truncated header", good.substr(0, 50), "80946"},
        {"first page only", good.substr(0, 4096), "80900"},
        {"truncated pages", good.substr(0, good.size() / 2), "80900"},
        {"pages zeroed", good.substr(0, 4096) + std::string(good.size() - 4096, '\0'), "80900"},
    };
    for (const auto& c : cases) {
        WriteText(IndexPath(), c.content);
        EXPECT_EQ(HitCodes(*Open(), "arte"), Codes{std::string("#") + c.state}) << c.name;
    }
    // Another program's SQLite file.
    std::filesystem::remove(IndexPath());
    {
        std::filesystem::path other = Root() / "other";
        VectorSource src(SampleDocuments(), Root() / "x");
        fulltext::BuildIndex(src, other);
        std::string bytes = ReadText(other);
        // One flipped bit leaves a well-formed SQLite database with the same tables and rows, so
        // only the check of the id can refuse it.
        bytes[68] ^= 0x01;  // the application id
        WriteText(IndexPath(), bytes);
    }
    EXPECT_EQ(HitCodes(*Open(), "arte"), Codes{"#80946"});
}

TEST_F(FullTextTest, DamageFoundWhileReadingRowsIsReported) {
    std::vector<fulltext::Document> docs;
    for (int i = 0; i < 3000; ++i)
        docs.push_back({std::to_string(i), "L", "", "voce numero " + std::to_string(i) + " del testo comune"});
    BuildDiscIndex(docs);
    auto db = Open();
    auto rs = db->OpenResultSet(RowsSql("comune"), std::string(), false);
    ASSERT_TRUE(rs);
    // Overwrite everything after the first pages in place: the open set meets the damage.
    {
        std::fstream f(IndexPath(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(8192);
        const std::string junk(std::filesystem::file_size(IndexPath()) - 8192, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    bool failed = false;
    // Tries at most twenty rows, 1 to 2851, and stops at the first failure. Which row fails is
    // left open, since hits read before the damage may still answer.
    for (long row = 1; row <= rs->RowCount() && !failed; row += 150) failed = !rs->GoToRow(row);
    EXPECT_TRUE(failed);
    EXPECT_EQ(db->LastError().sql_state, "80900");
    EXPECT_FALSE(db->LastError().text.empty());
}

}  // namespace
}  // namespace vek::test
