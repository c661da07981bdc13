// Saved select queries rebuilt from catalogue rows built in code: TOP and PERCENT from
// the flags row, the type from the object catalogue where the type row is missing, and
// views that cannot run left out with a line naming them.
#include "TestDb.h"

#include "platform/jet/detail/Connection.h"
#include "platform/jet/detail/SavedQueries.h"

#include <string>
#include <vector>

namespace vek::jet {
namespace {

using detail::QueryRow;
using detail::RebuildSelectQuery;
using testing::TempDir;

// Covers the two steps that turn stored query rows into something that can be run. Row and the
// small builders after it make catalogue rows, RebuildSelectQuery joins them into SQL text, and an
// empty text means that no select could be rebuilt. CreateSavedQueryView then makes a view of such
// a text on an open connection, returning false and sending a line to the sink if the view cannot
// run. The first test compares text; the fixture's tests read rows back from real views.
QueryRow Row(int attribute, std::string expression = {}, std::string name1 = {}, int flag = 0, bool has_flag = false) {
    QueryRow r;
    r.attribute = attribute;
    r.expression = std::move(expression);
    r.name1 = std::move(name1);
    r.flag = flag;
    r.has_flag = has_flag;
    return r;
}
// The query type travels in the flag field; has_flag separates a stored 0 from no value at all.
QueryRow TypeRow(int type) { return Row(1, {}, {}, type, true); }
// The TOP count is kept as text in name1, beside the flags, so flag and count can disagree.
QueryRow FlagsRow(int flags, std::string top = {}) { return Row(3, {}, std::move(top), flags, true); }
QueryRow TableRow(std::string table) { return Row(5, {}, std::move(table)); }
QueryRow ColumnRow(std::string expression) { return Row(6, std::move(expression)); }
// Direction sits in name1: "D" for descending, empty for ascending.
QueryRow OrderRow(std::string expression, bool descending) { return Row(11, std::move(expression), descending ? "D" : ""); }

// These catalogue values decide only where the type row is missing: the same rows give a select
// with 0 and nothing with 48.
constexpr int kSelectInCatalog = 0;
constexpr int kUpdateInCatalog = 48;

TEST(SavedQueries, RebuildKeepsTopPercentAndTheTypeFromTheCatalogue) {
    const struct {
        const char* what;
        std::vector<QueryRow> rows;
        int catalog_flags;
        std::string expected;
    } cases[] = {
        {"top",
         {TypeRow(1), FlagsRow(0x10, "10"), TableRow("Prodotti"), ColumnRow("Nome"), OrderRow("Prezzo", true)},
         kSelectInCatalog,
         "SELECT TOP 10 Nome\nFROM Prodotti\nORDER BY Prezzo DESC;"},
        {"top percent with distinct",
         {TypeRow(1), FlagsRow(0x10 | 0x20 | 0x02, "25"), TableRow("Prodotti"), ColumnRow("Nome")},
         kSelectInCatalog,
         "SELECT DISTINCT TOP 25 PERCENT Nome\nFROM Prodotti;"},
        {"all fields from the flags",
         {TypeRow(1), FlagsRow(0x01), TableRow("Prodotti")},
         kSelectInCatalog,
         "SELECT *\nFROM Prodotti;"},
        {"no type row, a select in the catalogue",
         {FlagsRow(0), TableRow("Prodotti"), ColumnRow("Nome")},
         kSelectInCatalog,
         "SELECT Nome\nFROM Prodotti;"},
        {"no type row, an update in the catalogue",
         {FlagsRow(0), TableRow("Prodotti"), ColumnRow("Nome")},
         kUpdateInCatalog,
         ""},
        {"no flags row: its columns only",
         {TypeRow(1), TableRow("Prodotti"), ColumnRow("Nome")},
         kSelectInCatalog,
         "SELECT Nome\nFROM Prodotti;"},
        {"no column row and no flags row selects nothing",
         {TypeRow(1), TableRow("Prodotti")},
         kSelectInCatalog,
         ""},
        {"a TOP flag without its value",
         {TypeRow(1), FlagsRow(0x10), TableRow("Prodotti"), ColumnRow("Nome")},
         kSelectInCatalog,
         ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RebuildSelectQuery(c.rows, c.catalog_flags), c.expected) << c.what;
}

class SavedQueryViews : public ::testing::Test {
protected:
    // The table is made through the public interface, and that database is closed before the file
    // is opened again as a bare Connection, the level at which views are created.
    void SetUp() override {
        auto db = Database::Create(m_dir.File("q.mdb"), "");
        db->CreateTable({"Prodotti", {{"Nome", DataType::Text, 20}, {"Prezzo", DataType::Double}}, {}});
        db->Execute("INSERT INTO Prodotti VALUES ('a', 1.5), ('b', 9), ('c', 3), ('d', 7)");
        db->Close();
        m_conn = detail::Connection::Open(m_dir.File("q.mdb"), m_dir.File("q.mdb"), "q.mdb", false, false, false);
    }
    // The name is put between double quotes because view names contain blanks; it must not contain
    // a double quote itself. No ORDER BY is added, so the order seen is that of the view.
    std::vector<std::string> Rows(const std::string& view) {
        std::vector<std::string> out;
        auto st = m_conn->Prepare("SELECT * FROM \"" + view + "\"", false);
        while (st.Step()) out.push_back(st.Column(0).AsString());
        return out;
    }
    TempDir m_dir;
    std::shared_ptr<detail::Connection> m_conn;
    std::vector<std::string> m_log;
    // Captures this, so the sink must not be called after the fixture is gone.
    std::function<void(const std::string&)> m_sink = [this](const std::string& l) { m_log.push_back(l); };
};

TEST_F(SavedQueryViews, ATopQueryReturnsOnlyItsRows) {
    const std::string sql = RebuildSelectQuery(
        {TypeRow(1), FlagsRow(0x10, "2"), TableRow("Prodotti"), ColumnRow("Nome"), OrderRow("Prezzo", true)}, 0);
    ASSERT_TRUE(detail::CreateSavedQueryView(*m_conn, "I due più cari", sql, m_sink));
    // The highest prices are 9 for b and 7 for d.
    EXPECT_EQ(Rows("I due più cari"), (std::vector<std::string>{"b", "d"}));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(SavedQueryViews, JetFunctionsAndConstantsRunInAView) {
    // The condition keeps b and d, whose prices exceed 5. For b, 9 * 100 = 900 is padded to four
    // digits and joined to the capital letter: B-0900.
    ASSERT_TRUE(detail::CreateSavedQueryView(
        *m_conn, "Calcoli",
        "SELECT UCase(Nome) & '-' & Format(CCur(Prezzo * 100), '0000') AS Codice FROM Prodotti "
        "WHERE IIf(Prezzo > 5, Yes, No) = True ORDER BY Nome;",
        m_sink));
    EXPECT_EQ(Rows("Calcoli"), (std::vector<std::string>{"B-0900", "D-0700"}));
}

TEST_F(SavedQueryViews, AViewThatCannotRunIsDroppedWithALogLine) {
    const struct {
        const char* name;
        const char* sql;
        const char* reason;
    } cases[] = {
        {"Funzione ignota", "SELECT Sconosciuta(Nome) FROM Prodotti;", "Sconosciuta"},
        {"Tabella mancante", "SELECT Nome FROM Mancante;", "Mancante"},
        {"Argomenti sbagliati", "SELECT Mid(Nome) FROM Prodotti;", "jet_mid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink appends, so the count of one line below holds only after clearing.
        m_log.clear();
        EXPECT_FALSE(detail::CreateSavedQueryView(*m_conn, c.name, c.sql, m_sink));
        // The name must be unknown afterwards, so a refused view does not stay in the catalogue.
        EXPECT_FALSE(m_conn->QueryName(c.name));
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_NE(m_log[0].find(c.name), std::string::npos) << m_log[0];
        EXPECT_NE(m_log[0].find(c.reason), std::string::npos) << m_log[0];
    }
}

}  // namespace
}  // namespace vek::jet
