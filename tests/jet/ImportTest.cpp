// Real Jet 3 and Jet 4 files imported through libmdb: tables, rows, dates, indexes and
// the select query rebuilt as a view. The files are read where they lie.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "TestDb.h"
#include "support/SharedFixtures.h"

namespace vek::jet {
namespace {

using testing::ExpectVbError;
using testing::TempDir;

// Runs real .mdb files through Database::Open and checks what arrives against two references: the
// output of mdb-export on the same file, and literal values written in the tests. For the first,
// MdbExport parses the tool's CSV, AsExported puts each imported value into the same text form,
// and ExpectRowsAsExported walks both side by side. The fixture class gives each test an empty
// cache folder, so what a test finds there comes from its own opens. Tests that write to a
// database, or need a changed or shortened source, work on a copy in m_dir.
std::string Fixture(const std::string& name) { return test::SharedFixture("jet/" + name); }

// Every test gets its own cache folder.
class Import : public ::testing::Test {
protected:
    // The variable must be set before a test opens its first database, because the cache tests
    // look for the imported copies under m_dir. The last argument lets each test replace the
    // folder left in the environment by the one before it.
    void SetUp() override {
        VEK_SKIP_WITHOUT_SHARED_FIXTURES();
        setenv("XDG_CACHE_HOME", (m_dir.path() / "cache").c_str(), 1);
    }
    // Opens the shared file itself, not a copy, hence ReadOnly::Yes. A test that needs Execute
    // copies the file into m_dir first.
    std::unique_ptr<Database> OpenFixture(const std::string& name) {
        return Database::Open(Fixture(name), Exclusive::No, ReadOnly::Yes, "MS Access;pwd=");
    }
    TempDir m_dir;
};

// mdb-export's CSV (quoted text, doubled quotes, newlines inside quotes).
std::vector<std::vector<std::string>> MdbExport(const std::string& file, const std::string& table) {
    // The single quotes are for the shell: they keep a path or format containing spaces as one
    // argument.
    const std::string cmd = "mdb-export -D '%Y-%m-%d' -T '%Y-%m-%d %H:%M:%S' '" + file + "' '" + table + "'";
    FILE* p = popen(cmd.c_str(), "r");
    std::string text;
    char buf[4096];
    // If popen fails the loop never runs and the text stays empty, as it does when the tool prints
    // nothing. The result is then an empty list, which ExpectRowsAsExported reports.
    for (std::size_t n; p && (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    if (p) pclose(p);
    // Starts with one empty row so that rows.back() is valid from the first character on.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one: "a""b" gives a"b, with ++i stepping
            // over the second of the pair. A lone quote ends the quoted part, while commas and
            // newlines in it are ordinary text.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field), field.clear();
        } else if (c == '\n') {
            rows.back().push_back(field), field.clear();
            rows.emplace_back();
        } else {
            field += c;
        }
    }
    // The newline that ends the last line has already opened another row. It is dropped here so
    // that rows.size() is the header plus the data rows.
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// CSV has no Null, so Null becomes the empty string and compares equal to empty text. Booleans
// become 1 and 0 to match the tool's output.
std::string AsExported(const Value& v) {
    if (v.IsNull()) return "";
    if (v.kind() == Value::Kind::Boolean) return v.AsBool() ? "1" : "0";
    return v.AsText();
}

// The year is padded to four digits, so the year 632 prints as 0632 and matches the literals in
// the date test.
std::string IsoDate(const Value& v) {
    const CivilTime t = FromOleDate(v.AsDate());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

// Compares every imported row with mdb-export's, except dates, which mdb-export misprints.
void ExpectRowsAsExported(Database& db, const std::string& file, const std::string& table) {
    const auto exported = MdbExport(Fixture(file), table);
    // Needs the header and at least one data row, so a table without rows cannot be checked with
    // this helper. A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_GT(exported.size(), 1u) << "mdb-export printed nothing for " << table;
    auto rs = db.OpenRecordset(table);
    ASSERT_EQ(rs->FieldCount(), static_cast<int>(exported[0].size()));
    for (int i = 0; i < rs->FieldCount(); ++i) EXPECT_EQ(rs->FieldName(i), exported[0][static_cast<std::size_t>(i)]);
    // Row 0 of the export is the header, so data starts at 1.
    std::size_t row = 1;
    for (; !rs->Eof(); rs->MoveNext(), ++row) {
        // Stops before indexing past the export when the import yields more rows than mdb-export
        // printed.
        ASSERT_LT(row, exported.size());
        for (int i = 0; i < rs->FieldCount(); ++i) {
            if (rs->FieldType(i) == DataType::Date) continue;
            EXPECT_EQ(AsExported(rs->GetField(i)), exported[row][static_cast<std::size_t>(i)])
                << table << " row " << row << " field " << rs->FieldName(i);
        }
    }
    // The counter ends at 1 plus the rows read, so equality means that the import lacks no row
    // either. With 6 rows, both sides are 7.
    EXPECT_EQ(row, exported.size());
}

// For the date column only the type is checked here, since ExpectRowsAsExported skips dates; their
// values have a test of their own.
TEST_F(Import, Jet4TablesRowsAndTextAsMdbExportPrintsThem) {
    auto db = OpenFixture("DateTestDatabase.mdb");
    EXPECT_EQ(db->TableNames(), std::vector<std::string>{"DateTest"});
    const std::vector<FieldDef> fields = db->Fields("DateTest");
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields[0].type, DataType::Long);
    EXPECT_EQ(fields[1].type, DataType::Date);
    EXPECT_EQ(fields[4].type, DataType::Memo);
    EXPECT_EQ(fields[5].type, DataType::Text);
    EXPECT_EQ(fields[5].size, 255);
    ExpectRowsAsExported(*db, "DateTestDatabase.mdb", "DateTest");
}

TEST_F(Import, Jet3TablesRowsAndTextAsMdbExportPrintsThem) {
    auto db = OpenFixture("indexTestV1997.mdb");
    EXPECT_EQ(db->TableNames(), (std::vector<std::string>{"Table1", "Table2", "Table3"}));
    for (const char* t : {"Table1", "Table2", "Table3"}) ExpectRowsAsExported(*db, "indexTestV1997.mdb", t);
    auto comp = OpenFixture("compIndexTestV1997.mdb");
    ExpectRowsAsExported(*comp, "compIndexTestV1997.mdb", "Table1");
}

TEST_F(Import, DatesAreTheTrueValuesEvenWhereMdbExportFails) {
    auto db = OpenFixture("DateTestDatabase.mdb");
    auto rs = db->OpenRecordset("SELECT * FROM DateTest ORDER BY IDCol");
    // Keyed by IDCol; each list holds DateTimeCol, DateCol and TimeCol in that order.
    const std::map<int, std::vector<std::string>> expected = {
        {1, {"2021-12-02 00:00:00", "2021-12-02 00:00:00", "2021-12-02 00:00:00"}},
        {2, {"9999-01-01 00:00:00", "9999-01-01 00:00:00", "9999-01-01 00:00:00"}},
        {3, {"1898-01-01 00:00:00", "1899-01-01 00:00:00", "1900-01-01 00:00:00"}},
        {4, {"0632-01-01 00:00:00", "0633-01-01 00:00:00", "0634-01-01 00:00:00"}},
    };
    for (; !rs->Eof(); rs->MoveNext()) {
        const auto it = expected.find(rs->GetField("IDCol").AsLong());
        // Rows whose ID is not in the map have no expected values and are passed over.
        if (it == expected.end()) continue;
        EXPECT_EQ(IsoDate(rs->GetField("DateTimeCol")), it->second[0]);
        EXPECT_EQ(IsoDate(rs->GetField("DateCol")), it->second[1]);
        EXPECT_EQ(IsoDate(rs->GetField("TimeCol")), it->second[2]);
    }
    // Dates compare as dates in SQL too.
    auto old = db->OpenRecordset("SELECT IDCol FROM DateTest WHERE DateTimeCol < #1/1/1900# ORDER BY IDCol");
    // Only IDs 3 (1898) and 4 (year 632) lie before 1900 in DateTimeCol, and the ascending order
    // puts 3 first. Comparing the dates as month-first text would not give this result reliably.
    EXPECT_EQ(old->RecordCount(), 2);
    EXPECT_EQ(old->GetField(0).AsLong(), 3);
}

// Puts a whole index into one string, such as "PrimaryKey primary unique: id asc", so that a
// single comparison covers name, flags, key columns and directions.
std::string Describe(const IndexDef& i) {
    std::string s = i.name + (i.primary ? " primary" : "") + (i.unique ? " unique" : "") + ":";
    for (const IndexKey& k : i.keys) s += " " + k.column + (k.descending ? " desc" : " asc");
    return s;
}

TEST_F(Import, Jet3IndexesKeepNamesKeysOrderAndPrimaryKey) {
    struct Case {
        const char* file;
        const char* table;
        std::vector<std::string> indexes;
    };
    const Case cases[] = {
        {"compIndexTestV1997.mdb", "Table1", {"CD_AGENTE: CD_AGENTE desc"}},
        {"indexTestV1997.mdb", "Table1", {"id: id asc", "PrimaryKey primary unique: id asc"}},
        {"indexTestV1997.mdb", "Table2", {"id: id asc", "PrimaryKey primary unique: id asc"}},
        {"indexTestV1997.mdb", "Table3", {"id: id asc", "PrimaryKey primary unique: id asc"}},
        {"queryTestV1997.mdb", "Table1", {}},
    };
    // The vectors are compared in order, so the sequence in which Indexes returns them matters
    // too. A table without indexes must give an empty list.
    for (const Case& c : cases) {
        auto db = OpenFixture(c.file);
        std::vector<std::string> got;
        for (const IndexDef& i : db->Indexes(c.table)) got.push_back(Describe(i));
        EXPECT_EQ(got, c.indexes) << c.file << " " << c.table;
    }
}

TEST_F(Import, SeekAcrossThe512RowDescendingIndex) {
    auto db = OpenFixture("compIndexTestV1997.mdb");
    std::vector<int> keys;
    int nulls = 0;
    // Collects the expected keys through plain SQL, without choosing an index, as a reference for
    // the index walk below.
    auto all = db->OpenRecordset("SELECT CD_AGENTE FROM Table1");
    for (; !all->Eof(); all->MoveNext()) {
        if (all->GetField(0).IsNull()) ++nulls;
        else keys.push_back(all->GetField(0).AsLong());
    }
    ASSERT_EQ(keys.size() + static_cast<std::size_t>(nulls), 512u);
    // The checks below use positions up to 101, so there must be enough keys that are not Null.
    ASSERT_GT(keys.size(), 200u);
    std::sort(keys.begin(), keys.end(), std::greater<>());

    auto rs = db->OpenRecordset("Table1");
    // The index is called CD_AGENTE in the file; the lower-case name checks that the lookup
    // ignores case.
    rs->SetIndex("cd_agente");
    std::vector<int> walked;
    int walked_nulls = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        if (rs->GetField("CD_AGENTE").IsNull()) ++walked_nulls;
        else EXPECT_EQ(walked_nulls, 0) << "Null keys sort last in a descending index";
        if (!rs->GetField("CD_AGENTE").IsNull()) walked.push_back(rs->GetField("CD_AGENTE").AsLong());
    }
    EXPECT_EQ(walked, keys);  // index order is descending
    EXPECT_EQ(walked_nulls, nulls);

    // Tries the first key, one in the middle and the last.
    for (std::size_t i : {std::size_t{0}, std::size_t{100}, keys.size() - 1}) {
        rs->Seek("=", {keys[i]});
        ASSERT_FALSE(rs->NoMatch());
        EXPECT_EQ(rs->GetField("CD_AGENTE").AsLong(), keys[i]);
        // After an exact match MoveNext must go on in index order, to the next smaller key. The
        // last key has no successor in the list, so that step is left out.
        if (i + 1 < keys.size()) {
            rs->MoveNext();
            EXPECT_EQ(rs->GetField("CD_AGENTE").AsLong(), keys[i + 1]);
        }
    }
    // In a descending index ">=" lands on the first key not before the sought one in
    // index order: the greatest key not above it.
    rs->Seek(">=", {keys[100] + 1});
    ASSERT_FALSE(rs->NoMatch());
    // Suppose keys[100] is 300, so 301 is sought. If keys[99] is 301 it is found exactly; if
    // keys[99] is 310, then 301 falls between the two and the seek lands on 300.
    EXPECT_EQ(rs->GetField("CD_AGENTE").AsLong(), keys[100] + 1 == keys[99] ? keys[99] : keys[100]);
    rs->Seek("=", {-5});
    EXPECT_TRUE(rs->NoMatch());
    // A seek without a match must not change the number of records.
    EXPECT_EQ(rs->RecordCount(), 512);
}

TEST_F(Import, SelectQueryBecomesAViewWithItsJoins) {
    // A writable copy: rows go into the import's cache, never into the file.
    const std::string copy = (m_dir.path() / "query.mdb").string();
    std::filesystem::copy_file(Fixture("queryTestV1997.mdb"), copy);
    std::ifstream before_in(copy, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(before_in)), {});
    std::vector<std::string> log;
    // The callback holds a reference to the local log, so it must be taken out again before log
    // goes away. The import runs inside Open, which is why it can be removed straight after.
    SetImportLog([&](const std::string& line) { log.push_back(line); });
    {
        auto db = Database::Open(copy, Exclusive::No, ReadOnly::No, "");
        SetImportLog(nullptr);
        // The other eight kinds of saved query are no views; each is named in the log.
        for (const char* q : {"AppendQuery", "CrosstabQuery", "DataDefinitionQuery", "DeleteQuery", "MakeTableQuery",
                              "PassthroughQuery", "UnionQuery", "UpdateQuery"})
            EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(q) != std::string::npos; }), 1) << q;
        EXPECT_EQ(db->QueryNames(), std::vector<std::string>{"SelectQuery"});
        EXPECT_EQ(db->QuerySql("SelectQuery"),
                  "SELECT DISTINCT Table1.*, Table2.col1, Table2.col2, Table3.col3\n"
                  "FROM (Table1 LEFT JOIN Table3 ON Table1.col1 = Table3.col1) INNER JOIN Table2 ON "
                  "(Table3.col1 = Table2.col1) AND (Table3.col1 = Table2.col2)\n"
                  "WHERE (((Table2.col2)=\"foo\" Or (Table2.col2) In (\"buzz\",\"bazz\")))\n"
                  "ORDER BY Table2.col1;");
        // Each row has a part in the result. 'solo' has no Table3 partner, so the inner join drops
        // it; 'bar' joins but fails the WHERE; 'buzz' meets 'BUZZ' and 'Buzz' only if text
        // compares without regard to case.
        db->Execute("INSERT INTO Table1 VALUES ('foo', 'a2', 'a3'), ('buzz', 'b2', 'b3'), ('bar', 'c2', 'c3'), ('solo', 'd2', 'd3')");
        db->Execute("INSERT INTO Table3 VALUES ('foo', 'x', 't3foo'), ('BUZZ', 'x', 't3buzz'), ('bar', 'x', 't3bar')");
        db->Execute("INSERT INTO Table2 VALUES ('foo', 'foo', 'z'), ('Buzz', 'buzz', 'z'), ('bar', 'bar', 'z')");
        auto rs = db->OpenRecordset("SelectQuery");
        // Table1.* expands to three columns and three more are named, which puts Table2.col1 at
        // index 3 and Table3.col3 at index 5. As col1 comes from two tables, the field names carry
        // the table.
        ASSERT_EQ(rs->FieldCount(), 6);
        EXPECT_EQ(rs->FieldName(0), "Table1.col1");
        EXPECT_EQ(rs->FieldName(3), "Table2.col1");
        EXPECT_EQ(rs->FieldName(5), "Table3.col3");
        std::vector<std::string> got;
        for (; !rs->Eof(); rs->MoveNext())
            got.push_back(rs->GetField("Table1.col1").AsString() + "/" + rs->GetField("Table2.col1").AsString() + "/" +
                          rs->GetField("Table3.col3").AsString());
        EXPECT_EQ(got, (std::vector<std::string>{"buzz/Buzz/t3buzz", "foo/foo/t3foo"}));
    }
    // Read after the block has closed the recordset and the database, so that anything written on
    // closing would show as well.
    std::ifstream after_in(copy, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(after_in)), {});
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
    // binary files.
    EXPECT_TRUE(before == after) << "the Jet file was written";
}

TEST_F(Import, SecondOpenUsesTheCacheAndAChangedFileIsImportedAgain) {
    const std::string copy = (m_dir.path() / "idx.mdb").string();
    std::filesystem::copy_file(Fixture("indexTestV1997.mdb"), copy);
    // The temporary Database closes at the end of the statement, so the next open starts from what
    // was kept on disk.
    Database::Open(copy, Exclusive::No, ReadOnly::No, "")->Execute("DELETE FROM Table2");
    // Zero rows prove that the cached copy was used: a fresh import would bring the deleted rows
    // back from the source.
    EXPECT_EQ(Database::Open(copy, Exclusive::No, ReadOnly::Yes, "")->OpenRecordset("Table2")->RecordCount(), 0);
    // A new time on the source makes the cached copy stale.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
    // UTIME_OMIT leaves the access time alone; only the modification time changes, while the
    // content stays the same.
    ASSERT_EQ(utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
    // The three rows are back because the file was imported again, and the deletion, which lived
    // only in the old cached copy, is gone.
    EXPECT_EQ(Database::Open(copy, Exclusive::No, ReadOnly::Yes, "")->OpenRecordset("Table2")->RecordCount(), 3);
    int caches = 0;
    for (const auto& e : std::filesystem::directory_iterator(m_dir.path() / "cache" / "vek2002")) caches += e.path().extension() == ".sqlite";
    // The new import must take the place of the stale copy, not lie beside it.
    EXPECT_EQ(caches, 1);
}

TEST_F(Import, TruncatedJetFileFailsClearlyAndWritesNothing) {
    std::ifstream in(Fixture("compIndexTestV1997.mdb"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Pages here are 2048 bytes: 100 ends inside the first page, 2048 and 4096 fall on page ends,
    // and the other two cut a later page in the middle. Each size must stay below the fixture's
    // length, because write takes that many bytes from the string.
    for (std::size_t size : {std::size_t{100}, std::size_t{2048}, std::size_t{4096}, std::size_t{40000}, std::size_t{30001}}) {
        const std::string path = (m_dir.path() / ("cut" + std::to_string(size) + ".mdb")).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
        try {
            auto db = Database::Open(path, Exclusive::No, ReadOnly::Yes, "");
            // A cut that still holds the catalogue may open, but never with rows it lacks.
            for (const std::string& t : db->TableNames()) EXPECT_LE(db->OpenRecordset(t)->RecordCount(), 512);
        } catch (const VbError& e) {
            // Refusing to open is the other accepted outcome, but only with this error number.
            EXPECT_EQ(e.number, err::kCantOpenDatabase) << size << ": " << e.description;
        }
        // Opened at the end, so tellg gives the file's size: the source must keep the length it
        // was cut to.
        std::ifstream check(path, std::ios::binary | std::ios::ate);
        EXPECT_EQ(static_cast<std::size_t>(check.tellg()), size);
    }
    // The folder need not exist if no cut got far enough to create it.
    if (std::filesystem::exists(m_dir.path() / "cache" / "vek2002")) {
        for (const auto& e : std::filesystem::directory_iterator(m_dir.path() / "cache" / "vek2002")) {
            EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << "left behind " << e.path();
        }
    }
}

}  // namespace
}  // namespace vek::jet
