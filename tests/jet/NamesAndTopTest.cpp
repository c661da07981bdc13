// Names with blanks and accented capitals, and TOP n [PERCENT], through the public
// database interface.
#include "TestDb.h"

#include <string>
#include <vector>

namespace vek::jet {
namespace {

using testing::ExpectVbError;
using testing::TempDir;

// Checks, on a scratch database, how table, query, field and index names are matched and which
// rows TOP leaves. The fixture fills two tables before a test runs, so queries and indexes made by
// one test do not reach the next. Results come back through OpenRecordset, and Column drains a
// recordset from its current record to Eof, taking one field as text. It leaves the recordset at
// Eof, so a count or field of the current record has to be read before that.
std::vector<std::string> Column(Recordset& rs, int ordinal = 0) {
    std::vector<std::string> out;
    for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs.GetField(ordinal).AsString());
    return out;
}

class NamesAndTop : public ::testing::Test {
protected:
    void SetUp() override {
        m_db->CreateTable({"Order Details", {{"Prodotto", DataType::Text, 20}, {"Prezzo", DataType::Double}}, {}});
        // Price order differs from both insertion order and name order, so a TOP that cut the rows
        // before sorting them would return other letters.
        m_db->Execute("INSERT INTO [Order Details] VALUES ('a', 5), ('b', 50), ('c', 20), ('d', 40), ('e', 10), "
                      "('f', 30), ('g', 60)");
        m_db->CreateTable({"Umsätze", {{"Größe", DataType::Long}, {"Città", DataType::Text, 20}}, {}});
        m_db->Execute("INSERT INTO Umsätze VALUES (1, 'Roma'), (2, 'Milano')");
    }
    // Declared before m_db because that member's initializer calls m_dir.File; destruction runs
    // the other way, so the database object goes before the directory.
    TempDir m_dir;
    std::unique_ptr<Database> m_db = Database::Create(m_dir.File("n.mdb"), "");
};

TEST_F(NamesAndTop, ANameWithBlanksOpensAsATableBareOrInBrackets) {
    // No type is asked for, so the text alone decides: a table name, even with outer blanks or in
    // another case, must not be parsed as a statement.
    for (const char* source : {"Order Details", "[Order Details]", "  order details ", "[ORDER DETAILS]"}) {
        SCOPED_TRACE(source);
        auto rs = m_db->OpenRecordset(source);
        EXPECT_EQ(rs->Type(), RecordsetType::Table);
        EXPECT_EQ(rs->RecordCount(), 7);
    }
    m_db->CreateQuery("Cari Prodotti", "SELECT Prodotto FROM [Order Details] WHERE Prezzo >= 50 ORDER BY Prodotto");
    EXPECT_EQ(Column(*m_db->OpenRecordset("Cari Prodotti")), (std::vector<std::string>{"b", "g"}));
    EXPECT_EQ(Column(*m_db->OpenRecordset("[cari prodotti]")), (std::vector<std::string>{"b", "g"}));
    // A name that is not there is still reported as one, and a statement still runs.
    ExpectVbError(err::kCantFindTable, [&] { m_db->OpenRecordset("[No Such Table]"); });
    EXPECT_EQ(m_db->OpenRecordset("SELECT Prodotto FROM [Order Details] WHERE Prezzo = 5")->GetField(0).AsString(), "a");
}

TEST_F(NamesAndTop, AccentedCapitalsMatchByNameAndInBrackets) {
    for (const char* source : {"UMSÄTZE", "umsätze", "[UMSÄTZE]"})
        EXPECT_EQ(m_db->OpenRecordset(source)->RecordCount(), 2) << source;
    // "Umsatze" differs by its accent, not by case.
    ExpectVbError(err::kCantFindTable, [&] { m_db->OpenRecordset("Umsatze"); });
    // Selected fields, table and qualifier are each spelled in a different case from the
    // definition; ß stays as it is in the capital form.
    auto rs = m_db->OpenRecordset("SELECT [GRÖßE], [CITTÀ] FROM [UMSÄTZE] WHERE [umsätze].[größe] = 2");
    EXPECT_EQ(rs->GetField(1).AsString(), "Milano");
    EXPECT_EQ(rs->FieldOrdinal("città"), 1);
    EXPECT_EQ(rs->FieldOrdinal("GRÖßE"), 0);
    auto table = m_db->OpenRecordset("Umsätze", RecordsetType::Dynaset);
    table->FindFirst("[CITTÀ] = 'Roma'");
    ASSERT_FALSE(table->NoMatch());
    EXPECT_EQ(table->GetField(table->FieldOrdinal("GRÖßE")).AsLong(), 1);
    EXPECT_EQ(m_db->Fields("UMSÄTZE").size(), 2u);
    // The index is made under one spelling of the table and field, then reached through another;
    // the table is reopened so that Seek works on a table-type recordset.
    m_db->CreateIndex("UMSÄTZE", {"PerCittà", {{"CITTÀ"}}, false, false});
    table = m_db->OpenRecordset("Umsätze");
    table->SetIndex("PERCITTÀ");
    table->Seek("=", {Value("Milano")});
    EXPECT_FALSE(table->NoMatch());
}

TEST_F(NamesAndTop, TopKeepsTheFirstRowsInTheQueryOrder) {
    const struct {
        const char* sql;
        std::vector<std::string> expected;
    } cases[] = {
        {"SELECT TOP 3 Prodotto FROM [Order Details] ORDER BY Prezzo DESC", {"g", "b", "d"}},
        {"SELECT DISTINCT TOP 2 Prodotto FROM [Order Details] ORDER BY Prodotto", {"a", "b"}},
        // Seven rows: 30 per cent is 2.1 rows, rounded up to three.
        {"SELECT TOP 30 PERCENT Prodotto FROM [Order Details] ORDER BY Prezzo", {"a", "e", "c"}},
        {"SELECT TOP 100 PERCENT Prodotto FROM [Order Details] WHERE Prezzo > 30 ORDER BY Prezzo", {"d", "b", "g"}},
        {"SELECT Prodotto FROM [Order Details] WHERE Prezzo IN (SELECT TOP 2 Prezzo FROM [Order Details] ORDER BY Prezzo) "
         "ORDER BY Prodotto", {"a", "e"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(Column(*m_db->OpenRecordset(c.sql)), c.expected);
    }
    // The stored text ends in a semicolon and its name has accents and blanks; Column reads
    // ordinal 0, so Prezzo is ignored.
    m_db->CreateQuery("I tre più cari", "SELECT TOP 3 Prodotto, Prezzo FROM [Order Details] ORDER BY Prezzo DESC;");
    EXPECT_EQ(Column(*m_db->OpenRecordset("I tre più cari")), (std::vector<std::string>{"g", "b", "d"}));
}

TEST_F(NamesAndTop, AQueryThatCannotRunIsNotKept) {
    ExpectVbError(err::kSyntaxError, [&] { m_db->CreateQuery("Rotta", "SELECT NoSuchFunction(Prezzo) FROM [Order Details]"); });
    ExpectVbError(err::kSyntaxError, [&] { m_db->CreateQuery("Rotta", "SELECT Left(Prodotto) FROM [Order Details]"); });
    // Both failures used the same name, so an empty list shows that neither attempt left a query
    // behind.
    EXPECT_TRUE(m_db->QueryNames().empty());
    m_db->CreateQuery("Prezzi", "SELECT Prodotto, CCur(Prezzo / 3) AS Terzo FROM [Order Details] WHERE Prodotto = 'a'");
    // CCur keeps four decimals: 5 / 3 = 1.66666... becomes 1.6667.
    EXPECT_DOUBLE_EQ(m_db->OpenRecordset("Prezzi")->GetField(1).AsDouble(), 1.6667);
}

}  // namespace
}  // namespace vek::jet
