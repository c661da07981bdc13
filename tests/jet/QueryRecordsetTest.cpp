// Dynasets from SQL: bound parameters, "Table.Field" names, Find with criteria, Sort.
#include "TestDb.h"

namespace vek::jet {
namespace {

using testing::ExpectVbError;
using testing::TempDir;

// Runs SQL through OpenRecordset and checks the recordset that comes back: bound values, field
// names, searches, positions and sorting. MakeThemes builds two related tables that share the
// column names Livello1, Descrizione and Ordinamento, which is what makes joined names ambiguous.
// The tests then move a cursor and read fields at the place where it lands, so the order of calls
// within a test matters. The directory object is declared ahead of the database in each test and
// therefore outlives it.
std::unique_ptr<Database> MakeThemes(const TempDir& dir) {
    auto db = Database::Create(dir.File("temi.mdb"), "");
    db->CreateTable({"TEMI_Livello1", {{"Livello1", DataType::Text, 2}, {"Descrizione", DataType::Text, 50}, {"Ordinamento", DataType::Long}}, {}});
    db->CreateTable({"TEMI_Livello2", {{"Livello1", DataType::Text, 2}, {"Livello2", DataType::Text, 2}, {"Descrizione", DataType::Text, 50}, {"Ordinamento", DataType::Long}}, {}});
    db->Execute("INSERT INTO TEMI_Livello1 VALUES ('01', 'Storia', 2), ('02', 'Arte', 1)");
    db->Execute("INSERT INTO TEMI_Livello2 VALUES ('01', '01', 'Età antica', 1), ('02', '01', 'Pittura', 1), ('02', '02', 'Scultura', 2)");
    return db;
}

TEST(QueryRecordset, BoundParametersKeepQuotesAndQuestionMarksInLiteralsStay) {
    TempDir dir;
    auto db = MakeThemes(dir);
    // The values fill the placeholders from left to right; the apostrophe and question mark inside
    // the second one are plain text.
    db->Execute("INSERT INTO TEMI_Livello1 VALUES (?, ?, ?)", {"03", "L'arte? Sì", 3});
    // Only the last question mark is a placeholder, since the first sits in a literal, so one
    // value is enough. The comparison ignores case, and the doubled quote in 'l''x' reads back as
    // one.
    auto rs = db->OpenRecordset("SELECT Descrizione, '?' AS Q, 'l''x' AS R FROM TEMI_Livello1 WHERE Descrizione = ?",
                                {"l'ARTE? sì"});
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->GetField("Descrizione").AsText(), "L'arte? Sì");
    EXPECT_EQ(rs->GetField("Q").AsText(), "?");
    EXPECT_EQ(rs->GetField("R").AsText(), "l'x");
    // One placeholder and no values: the error comes when the recordset is opened, before a row is
    // read.
    ExpectVbError(err::kTooFewParameters, [&] { db->OpenRecordset("SELECT * FROM TEMI_Livello1 WHERE Livello1 = ?"); });
}

TEST(QueryRecordset, SharedColumnNamesAreTableDotField) {
    TempDir dir;
    auto db = MakeThemes(dir);
    // Two selected columns are called Descrizione, so both get their table as a prefix; Livello1
    // is selected once and keeps its plain name. Arte has Ordinamento 1 and Storia 2, so the first
    // row is '02' with Pittura.
    auto rs = db->OpenRecordset(
        "SELECT TEMI_Livello1.Livello1, TEMI_Livello1.Descrizione, TEMI_Livello2.Livello2, TEMI_Livello2.Descrizione "
        "FROM TEMI_Livello1 INNER JOIN TEMI_Livello2 ON TEMI_Livello1.Livello1 = TEMI_Livello2.Livello1 "
        "ORDER BY TEMI_Livello1.Ordinamento, TEMI_Livello2.Ordinamento;");
    EXPECT_EQ(rs->FieldName(1), "TEMI_Livello1.Descrizione");
    EXPECT_EQ(rs->FieldName(3), "TEMI_Livello2.Descrizione");
    EXPECT_EQ(rs->GetField("Livello1").AsText(), "02");
    EXPECT_EQ(rs->GetField("Temi_Livello1.descrizione").AsText(), "Arte");
    EXPECT_EQ(rs->GetField("Temi_Livello2.Descrizione").AsText(), "Pittura");
    // Neither field answers to the bare name, so it is reported as missing instead of one of the
    // two being picked.
    ExpectVbError(err::kItemNotFound, [&] { (void)rs->GetField("Descrizione"); });
}

TEST(QueryRecordset, FindFirstNextLastWithCriteria) {
    TempDir dir;
    auto db = MakeThemes(dir);
    // The order is Età antica, Pittura, Scultura; the searches below follow it.
    auto rs = db->OpenRecordset("SELECT * FROM TEMI_Livello2 ORDER BY Descrizione");
    // Lower-case 'p' finds Pittura because text compares without regard to case.
    rs->FindFirst("Descrizione >= 'p'");
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->GetField("Descrizione").AsText(), "Pittura");
    // The search starts after the current record, so Pittura, which also has '02', is passed over.
    rs->FindNext("Livello1 = ?", {"02"});
    EXPECT_EQ(rs->GetField("Descrizione").AsText(), "Scultura");
    rs->FindNext("Livello1 = '02'");
    EXPECT_TRUE(rs->NoMatch());
    // A failed find leaves the current record where it was.
    EXPECT_EQ(rs->GetField("Descrizione").AsText(), "Scultura");
    rs->FindLast("Ordinamento = 1 AND Livello1 = '01'");
    EXPECT_EQ(rs->GetField("Descrizione").AsText(), "Età antica");
    rs->MoveLast();
    // From Scultura backwards, Pittura and then Età antica have Ordinamento 1; a third search runs
    // out of records.
    rs->FindPrevious("Ordinamento = 1");
    EXPECT_EQ(rs->GetField("Descrizione").AsText(), "Pittura");
    rs->FindPrevious("Ordinamento = 1");
    EXPECT_EQ(rs->GetField("Descrizione").AsText(), "Età antica");
    rs->FindPrevious("Ordinamento = 1");
    EXPECT_TRUE(rs->NoMatch());
    // The criteria are checked when the find is called: an unknown field and an unclosed literal
    // give different errors.
    ExpectVbError(err::kUnknownFieldInExpression, [&] { rs->FindFirst("Sconosciuto = 1"); });
    ExpectVbError(err::kSyntaxErrorInExpression, [&] { rs->FindFirst("Descrizione = 'aperta"); });
}

TEST(QueryRecordset, FindFirstWithTheProgramsCriteria) {
    TempDir dir;
    auto db = Database::Create(dir.File("find.mdb"), "");
    db->CreateTable({"Lemmi", {{"ID", DataType::Long}, {"ID2", DataType::Long}, {"Codice", DataType::Text, 4},
                               {"TitoloNormalizzato", DataType::Text, 50}, {"NomeFileTesto", DataType::Text, 50}}, {}});
    db->Execute("INSERT INTO Lemmi VALUES (1, 10, '0011', 'napoli', 'n.rtf'), (1, 20, '0012', 'roma', NULL), "
                "(2, 10, '0013', 'Romagna', ''), (2, 20, '0014', 'torino', 't.rtf')");
    // Sorted by title the codes run 0011 napoli, 0012 roma, 0013 Romagna, 0014 torino, so where
    // several records match, the lowest title wins.
    auto rs = db->OpenRecordset("SELECT * FROM Lemmi ORDER BY TitoloNormalizzato");
    const struct {
        const char* criteria;
        std::vector<Value> params;
        const char* codice;  // nullptr: NoMatch
    } cases[] = {
        {"Codice ='0012'", {}, "0012"},
        {"ID = 2 AND ID2 = 20", {}, "0014"},
        {"TitoloNormalizzato >= 'rom'", {}, "0012"},
        {"TitoloNormalizzato >= 'ROMAG'", {}, "0013"},
        {"TitoloNormalizzato >= ?", {"zz"}, nullptr},
        {"[Lemmi].[Codice] = ? Or Lemmi.ID2 = 99", {"0011"}, "0011"},
        {"NomeFileTesto Is Null", {}, "0012"},
        {"NomeFileTesto = ''", {}, "0013"},
        {"Not (NomeFileTesto <> '')", {}, "0013"},
        {"TitoloNormalizzato Like 'tor*'", {}, "0014"},
        {"Codice = ?", {"0011' OR '1'='1"}, nullptr},
    };
    for (const auto& c : cases) {
        // FindFirst searches from the first record, so a case does not depend on where the
        // previous one stopped.
        rs->FindFirst(c.criteria, c.params);
        if (!c.codice) {
            EXPECT_TRUE(rs->NoMatch()) << c.criteria;
            continue;
        }
        ASSERT_FALSE(rs->NoMatch()) << c.criteria;
        EXPECT_EQ(rs->GetField("Codice").AsText(), c.codice) << c.criteria;
    }
    rs->FindFirst("Codice = '0012'");
    EXPECT_TRUE(rs->GetField("NomeFileTesto").IsNull());
    EXPECT_EQ(rs->GetField("NomeFileTesto").AsString(), "");
}

TEST(QueryRecordset, PositionsBookmarksAndClonesAgree) {
    TempDir dir;
    auto db = MakeThemes(dir);
    auto rs = db->OpenRecordset("SELECT Descrizione FROM TEMI_Livello2 ORDER BY Descrizione", {}, RecordsetType::Snapshot);
    EXPECT_EQ(rs->Type(), RecordsetType::Snapshot);
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    // The count is read after MoveLast; positions start at 0, so the last of three records is 2.
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->MovePrevious();
    const Bookmark mark = rs->GetBookmark();
    // The clone accepts a bookmark taken from the original and has its own position: moving rs
    // afterwards does not move the clone.
    auto clone = rs->Clone();
    clone->SetBookmark(mark);
    EXPECT_EQ(clone->GetField(0).AsText(), "Pittura");
    rs->MoveNext();
    // From Pittura the first step reaches Scultura and the second Eof. Reaching Eof is allowed;
    // moving on from it is an error.
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    ExpectVbError(err::kNoCurrentRecord, [&] { rs->MoveNext(); });
    // Valid positions here are 0 to 2.
    ExpectVbError(err::kInvalidArgument, [&] { rs->SetAbsolutePosition(3); });
    ExpectVbError(err::kReadOnly, [&] { clone->Edit(); });
    auto empty = db->OpenRecordset("SELECT * FROM TEMI_Livello2 WHERE Livello1 = 'zz'");
    // With no records both ends are true at once, and even MoveFirst has nothing to go to.
    EXPECT_TRUE(empty->Eof());
    EXPECT_TRUE(empty->Bof());
    EXPECT_EQ(empty->RecordCount(), 0);
    ExpectVbError(err::kNoCurrentRecord, [&] { empty->MoveFirst(); });
    // The recordset object outlives the close, but using it afterwards raises an error.
    db->Close();
    ExpectVbError(err::kObjectClosed, [&] { rs->MoveFirst(); });
}

TEST(QueryRecordset, SortThenOpenRecordset) {
    TempDir dir;
    auto db = MakeThemes(dir);
    auto rs = db->OpenRecordset("SELECT * FROM TEMI_Livello2");
    rs->SetSort("Ordinamento DESC, Descrizione");
    // The sort is observed in the recordset opened from rs. Scultura has Ordinamento 2 and leads;
    // the two records with 1 are then ordered by Descrizione.
    auto sorted = rs->OpenRecordset();
    std::string order;
    for (; !sorted->Eof(); sorted->MoveNext()) order += sorted->GetField("Descrizione").AsText() + ";";
    EXPECT_EQ(order, "Scultura;Età antica;Pittura;");
}

}  // namespace
}  // namespace vek::jet
