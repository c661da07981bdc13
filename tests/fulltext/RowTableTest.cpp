// The rows of the hits as the engine gives them from the row table it holds in memory:
// the same as joining the hits with the table in SQL, on indexes whose row table has
// gaps, moved ids and fields that are not texts; one table per file, read again when the
// file is another.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <variant>
#include <vector>

#include "fulltext/FullTextFixture.h"
#include "platform/fulltext/detail/IndexFile.h"
#include "platform/fulltext/detail/RowTable.h"
#include "platform/fulltext/detail/Statement.h"

namespace vek::test {
namespace {

using Lines = std::vector<std::string>;

std::vector<fulltext::Document> NumberedDocuments(int count, const std::string& themes_tag) {
    std::vector<fulltext::Document> docs;
    for (int i = 1; i <= count; ++i) {
        std::string text = "comune voce" + std::to_string(i);
        if (i % 3 == 0) text += " raro";
        if (i % 50 == 0) text += " città";
        docs.push_back({"c" + std::to_string(i), i % 2 == 0 ? "L" : "M1",
                        i % 4 == 0 ? "" : themes_tag + std::to_string(i % 7), text});
    }
    return docs;
}

void Exec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << " in " << sql;
    sqlite3_free(message);
    sqlite3_close(db);
}

// What the hits' rows were before the engine held them in memory: the hits joined with
// the row table in SQL, in index order; then, where the join passed over hits for want of
// a row, the state a move past the last row gives.
Lines JoinedInSql(const std::filesystem::path& file, const std::string& words) {
    const auto expression = fulltext::detail::MatchExpression(words);
    const std::string match = std::get<std::string>(expression);
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    Lines lines;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT o.CodiceOggetto, o.TipoOggetto, o.Temi FROM indice CROSS JOIN oggetti o"
                       " ON o.id = indice.rowid WHERE indice MATCH ?1 ORDER BY indice.rowid",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, match.c_str(), -1, SQLITE_TRANSIENT);
    const auto text = [&](int col) {
        const unsigned char* t = sqlite3_column_text(st, col);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(st, col)))
                 : std::string();
    };
    while (sqlite3_step(st) == SQLITE_ROW) lines.push_back(text(0) + "|" + text(1) + "|" + text(2));
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "SELECT count(*) FROM indice WHERE indice MATCH ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, match.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    const auto hits = static_cast<std::size_t>(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (lines.size() < hits) lines.push_back("#80900");
    return lines;
}

class RowTableTest : public FullTextTest {
protected:
    // Every hit's three fields, moving forward up to the first failed move, which gives
    // "#state".
    static Lines Rows(fulltext::Database& db, const std::string& words) {
        auto rs = db.OpenResultSet(RowsSql(words), std::string(), false);
        if (!rs) return {"#" + db.LastError().sql_state};
        Lines lines;
        for (long r = 1; r <= rs->RowCount(); ++r) {
            if (!rs->GoToRow(r)) {
                lines.push_back("#" + db.LastError().sql_state);
                break;
            }
            lines.push_back(rs->Value("CodiceOggetto") + "|" + rs->Value("TipoOggetto") + "|" + rs->Value("Temi"));
        }
        return lines;
    }

    // The same rows reached by jumps: last, first, middle, and back a page.
    static Lines Jumps(fulltext::Database& db, const std::string& words) {
        auto rs = db.OpenResultSet(RowsSql(words), std::string(), false);
        if (!rs) return {"#" + db.LastError().sql_state};
        const long n = rs->RowCount();
        Lines lines;
        for (long r : {n, 1L, n / 2, n / 2 + 250, n / 2 - 200, n - 1}) {
            if (r < 1 || r > n) continue;
            lines.push_back(rs->GoToRow(r) ? rs->Value("CodiceOggetto") + "|" + rs->Value("Temi")
                                           : "#" + db.LastError().sql_state);
        }
        return lines;
    }
};

TEST_F(RowTableTest, HitsGetTheRowsTheJoinGave) {
    const struct {
        const char* name;
        std::string change;  // made to the row table after the build
    } indexes[] = {
        {"as built", ""},
        {"rows missing here and there", "DELETE FROM oggetti WHERE id % 9 = 0 OR id = 1 OR id = 700;"},
        {"the first rows missing", "DELETE FROM oggetti WHERE id < 40;"},
        {"ids moved past the hits", "UPDATE oggetti SET id = id + 100000 WHERE id > 500;"},
        {"ids made negative", "UPDATE oggetti SET id = -id WHERE id % 13 = 0;"},
        {"rows beyond the hits", "INSERT INTO oggetti VALUES (5000, 'oltre', 'L', ''), (-3, 'prima', 'L', '');"},
        {"fields that are not texts",
         "UPDATE oggetti SET Temi = NULL WHERE id % 5 = 0; UPDATE oggetti SET TipoOggetto = 42 WHERE id % 11 = 0;"
         " UPDATE oggetti SET CodiceOggetto = 1.5 WHERE id = 3; UPDATE oggetti SET Temi = x'41004243' WHERE id = 6;"},
        {"texts with accents", "UPDATE oggetti SET Temi = 'città ' || id WHERE id % 2 = 1;"},
        {"one row left", "DELETE FROM oggetti WHERE id <> 350;"},
        {"no row left", "DELETE FROM oggetti;"},
        {"a gap after the first row", "DELETE FROM oggetti WHERE id = 2;"},
        {"the last ids far apart", "UPDATE oggetti SET id = 9000000000000000000 WHERE id = 700;"
                                    " UPDATE oggetti SET id = -9000000000000000000 WHERE id = 699;"},
    };
    const char* searches[] = {"comune", "raro", "comune raro", "città", "voce1*", "voce700", "assente"};
    for (const auto& index : indexes) {
        BuildDiscIndex(NumberedDocuments(700, "T"));
        if (!index.change.empty()) Exec(IndexPath(), index.change);
        auto db = Open();
        for (const char* words : searches) {
            const Lines expected = JoinedInSql(IndexPath(), words);
            EXPECT_EQ(Rows(*db, words), expected) << index.name << ", " << words;
            // A second database on the file, reading by jumps, and the first one again.
            auto other = Open();
            const Lines jumps = Jumps(*other, words);
            EXPECT_EQ(Jumps(*db, words), jumps) << index.name << ", " << words;
            EXPECT_EQ(Rows(*db, words), expected) << index.name << ", " << words << ", again";
        }
    }
}

// Two opens of one file share one table; a file rebuilt at the same path is read anew,
// while an open of the old file keeps the old rows.
TEST_F(RowTableTest, OneTablePerFileReadAgainForANewFile) {
    using fulltext::detail::IndexFile;
    BuildDiscIndex(NumberedDocuments(300, "A"));
    IndexFile::Kind kind;
    fulltext::detail::SqliteFailure failure;
    std::unique_ptr<IndexFile> first = IndexFile::Open(IndexPath(), kind, failure);
    std::unique_ptr<IndexFile> second = IndexFile::Open(IndexPath(), kind, failure);
    ASSERT_TRUE(first && second);
    const fulltext::detail::RowTable* table = first->Rows();
    ASSERT_TRUE(table);
    EXPECT_EQ(second->Rows(), table);
    EXPECT_EQ(table->size(), 300u);

    BuildDiscIndex(NumberedDocuments(200, "B"));
    std::unique_ptr<IndexFile> rebuilt = IndexFile::Open(IndexPath(), kind, failure);
    ASSERT_TRUE(rebuilt);
    const fulltext::detail::RowTable* fresh = rebuilt->Rows();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, table);
    fulltext::detail::RowTable::Fields fields;
    ASSERT_TRUE(fresh->Find(1, fields));
    EXPECT_EQ(fields.themes, "B1");
    EXPECT_FALSE(fresh->Find(250, fields));
    ASSERT_TRUE(table->Find(250, fields));
    EXPECT_EQ(fields.code, "c250");
    EXPECT_EQ(fields.themes, "A5");
    // The opens of the old file share the old table to the end.
    EXPECT_EQ(second->Rows(), table);
}

// A database keeps reading the rows of the file its CAT line leads to, whatever replaced
// it: a rebuild with the same codes and other fields, a damaged file, the first again.
TEST_F(RowTableTest, AReplacedFileGivesItsOwnRowsOrItsDamage) {
    BuildDiscIndex(NumberedDocuments(400, "A"));
    const std::string good = ReadText(IndexPath());
    auto db = Open();
    auto open_before = db->OpenResultSet(RowsSql("comune"), std::string(), false);
    ASSERT_TRUE(open_before && open_before->GoToRow(1));
    EXPECT_EQ(Rows(*db, "comune"), JoinedInSql(IndexPath(), "comune"));

    const struct {
        const char* name;
        std::string bytes;  // empty: rebuilt with other themes
        Lines expected;     // empty: what the join gives on the new file
    } cases[] = {
        {"rebuilt, same codes, other themes", "", {}},
        {"written over with a damaged copy", good.substr(0, 4096) + std::string(good.size() - 4096, '\0'), {"#80900"}},
        {"the good file again", good, {}},
        {"cut short", good.substr(0, good.size() / 2), {"#80900"}},
    };
    for (const auto& c : cases) {
        if (c.bytes.empty()) {
            BuildDiscIndex(NumberedDocuments(400, "Z"));
        } else {
            WriteText(IndexPath(), c.bytes);
        }
        const Lines expected = c.expected.empty() ? JoinedInSql(IndexPath(), "comune") : c.expected;
        EXPECT_EQ(Rows(*db, "comune"), expected) << c.name;
        EXPECT_EQ(Rows(*Open(), "comune"), expected) << c.name << ", a new database";
    }
    // A result set opened on the first file reads on from the file it opened.
    ASSERT_TRUE(open_before->GoToRow(301));
    EXPECT_EQ(open_before->Value("CodiceOggetto"), "c301");
    EXPECT_EQ(open_before->Value("Temi"), "A0");
}

}  // namespace
}  // namespace vek::test
