// Table-type recordsets: indexes by Jet name, Seek, walking in index order, changes.
#include "TestDb.h"

namespace vek::jet {
namespace {

using testing::ExpectVbError;
using testing::TempDir;

// OGGE_Relazioni-like table: a composite index with many duplicates of its first key.
std::unique_ptr<Database> MakeRelations(const TempDir& dir) {
    auto db = Database::Create(dir.File("rel.mdb"), testing::kConnect);
    // CodiceConPrefisso allows duplicates, while PrimaryKey on the counter does not. Tests rely on
    // both, so a change to either flag alters what Update accepts.
    db->CreateTable({"Rel",
                     {{"Id", DataType::Counter}, {"Prefisso", DataType::Text, 4}, {"Codice", DataType::Text, 12},
                      {"Nota", DataType::Memo}},
                     {{"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, false, false},
                      {"PrimaryKey", {{"Id"}}, true, true}}});
    auto rs = db->OpenRecordset("Rel");
    // Inserted in this order, the records get Id 1 to 6, so "c" is 1. By prefix and code the order
    // is z, a, b1, b2, c, d. "L" and "l" count as the same key, which makes b1 and b2 duplicates
    // that stay in insertion order.
    const char* rows[][3] = {{"L", "0003", "c"}, {"M", "0001", "d"}, {"L", "0001", "a"},
                             {"L", "0002", "b1"}, {"l", "0002", "b2"}, {"A", "0009", "z"}};
    for (const auto& r : rows) {
        rs->AddNew();
        rs->SetField("Prefisso", r[0]);
        rs->SetField("Codice", r[1]);
        rs->SetField("Nota", r[2]);
        rs->Update();
    }
    return db;
}

// Reads from the current record, not from the first, and ends at Eof. Each Nota is followed by a
// blank, so expected texts end in one.
std::string Walk(Recordset& rs) {
    std::string out;
    for (; !rs.Eof(); rs.MoveNext()) out += rs["Nota"].AsString() + " ";
    return out;
}

TEST(TableRecordset, CounterNumbersNewRecordsAndAcceptsExplicitValues) {
    TempDir dir;
    auto db = MakeRelations(dir);
    auto rs = db->OpenRecordset("Rel");
    rs->AddNew();
    // An explicit value moves the counter on: after 100 the next record gets 101, not 7.
    rs->SetField("Id", 100);
    rs->SetField("Nota", "x");
    rs->Update();
    rs->AddNew();
    rs->SetField("Nota", "y");
    rs->Update();
    rs->SetIndex("PrimaryKey");
    // With PrimaryKey current, the last record is the one with the highest Id.
    rs->MoveLast();
    EXPECT_EQ(rs->GetField("Id"), Value::Long(101));
    EXPECT_EQ(rs->GetField("Nota").AsText(), "y");
    rs->Seek("=", {1});
    EXPECT_EQ(rs->GetField("Nota").AsText(), "c");
}

TEST(TableRecordset, SettingTheCurrentIndexAgainGoesToTheFirstRecordAndSeesNewRows) {
    TempDir dir;
    auto db = MakeRelations(dir);
    auto rs = db->OpenRecordset("Rel");
    rs->SetIndex("CodiceConPrefisso");
    rs->Seek("=", {"M", "0001"});
    ASSERT_FALSE(rs->NoMatch());
    // The index is already current, but setting it again still moves from "d" back to the first
    // record.
    rs->SetIndex("codiceconprefisso");
    EXPECT_EQ(rs->GetField("Nota").AsText(), "z") << "the first record in index order";
    // The row is added through a second recordset; rs finds it after its index is set once more.
    auto altro = db->OpenRecordset("Rel");
    altro->AddNew();
    altro->SetField("Prefisso", "B");
    altro->SetField("Codice", "0001");
    altro->SetField("Nota", "nuova");
    altro->Update();
    rs->SetIndex("CodiceConPrefisso");
    rs->Seek("=", {"B", "0001"});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->GetField("Nota").AsText(), "nuova");
    // The new key B 0001 falls between A 0009 and L 0001, so the next record is "a".
    rs->MoveNext();
    EXPECT_EQ(rs->GetField("Nota").AsText(), "a");
}

TEST(TableRecordset, SeekEqualThenMoveNextContinuesInIndexOrder) {
    TempDir dir;
    auto db = MakeRelations(dir);
    auto rs = db->OpenRecordset("Rel");
    rs->SetIndex("CodiceConPRefisso");  // any letter case, as some callers spell it
    rs->Seek("=", {"l", "0002"});       // text keys ignore case
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->GetField("Nota").AsText(), "b1");
    rs->MoveNext();
    EXPECT_EQ(rs->GetField("Nota").AsText(), "b2");
    rs->MoveNext();
    EXPECT_EQ(rs->GetField("Nota").AsText(), "c");
    // Seek sets a position, not a filter: the walk passes from prefix L to M.
    rs->MoveNext();
    EXPECT_EQ(rs->GetField("Nota").AsText(), "d");
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    ExpectVbError(err::kNoCurrentRecord, [&] { (void)rs->GetField("Nota"); });
    ExpectVbError(err::kNoCurrentRecord, [&] { rs->MoveNext(); });
    // Eof is a place after the last record, so one step back returns to "d".
    rs->MovePrevious();
    EXPECT_EQ(rs->GetField("Nota").AsText(), "d");
}

struct SeekCase {
    const char* op;
    std::vector<Value> keys;
    const char* expected;  // Nota of the record landed on, or nullptr for NoMatch
};

TEST(TableRecordset, SeekComparisonsLandWhereDaoLands) {
    TempDir dir;
    auto db = MakeRelations(dir);
    auto rs = db->OpenRecordset("Rel");
    rs->SetIndex("CodiceConPrefisso");
    // A key may give just the first field: "=" with L lands on the first L record, and ">" with M
    // finds nothing because it skips the whole M group. Among duplicates, ">=" takes the first,
    // b1, and "<=" the last, b2. L 0004 does not exist, so ">=" goes on to M 0001, "d".
    const SeekCase cases[] = {
        {"=", {"L", "0002"}, "b1"}, {"=", {"L"}, "a"},          {"=", {"L", "0004"}, nullptr},
        {">=", {"L", "0002"}, "b1"}, {">", {"L", "0002"}, "c"}, {">=", {"L", "0004"}, "d"},
        {"<=", {"L", "0002"}, "b2"}, {"<", {"L", "0002"}, "a"}, {"<", {"A"}, nullptr},
        {">", {"M"}, nullptr},       {"<=", {"Z"}, "d"},         {">=", {"B"}, "a"},
    };
    for (const SeekCase& c : cases) {
        rs->Seek(c.op, c.keys);
        if (!c.expected) {
            // The current record is not read after a failed seek; the next case seeks afresh.
            EXPECT_TRUE(rs->NoMatch()) << c.op;
            continue;
        }
        ASSERT_FALSE(rs->NoMatch()) << c.op << " " << Describe(c.keys[0]);
        EXPECT_EQ(rs->GetField("Nota").AsText(), c.expected) << c.op << " " << Describe(c.keys[0]);
    }
}

TEST(TableRecordset, SeekNeedsAnIndexAndKnownNames) {
    TempDir dir;
    auto db = MakeRelations(dir);
    auto rs = db->OpenRecordset("Rel");
    // Must come before SetIndex below: a recordset just opened has no current index to search.
    ExpectVbError(err::kOperationInvalidWithoutIndex, [&] { rs->Seek("=", {"L"}); });
    ExpectVbError(err::kNotAnIndex, [&] { rs->SetIndex("Nessuno"); });
    ExpectVbError(err::kItemNotFound, [&] { (void)rs->GetField("Manca"); });
    rs->SetIndex("CodiceConPrefisso");
    // The index has two fields, so a third key value is refused, while fewer are accepted.
    ExpectVbError(err::kInvalidArgument, [&] { rs->Seek("=", {"L", "1", "x"}); });
    ExpectVbError(err::kInvalidArgument, [&] { rs->Seek("~", {"L"}); });
}

TEST(TableRecordset, NavigationCountPositionBookmarkAndClone) {
    TempDir dir;
    auto db = MakeRelations(dir);
    auto rs = db->OpenRecordset("Rel");
    rs->SetIndex("CodiceConPrefisso");
    EXPECT_EQ(Walk(*rs), "z a b1 b2 c d ");
    // Walk has left rs at Eof, and MoveLast brings it back to a record.
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 6);
    EXPECT_EQ(rs->AbsolutePosition(), 5);
    // Positions follow the index and start at 0: z is 0, a is 1, b1 is 2.
    rs->SetAbsolutePosition(2);
    const Bookmark mark = rs->GetBookmark();
    EXPECT_EQ(rs->GetField("Nota").AsText(), "b1");
    auto clone = rs->Clone();
    // Unlike its original, a new clone has no current record until it is given a bookmark or
    // moved.
    ExpectVbError(err::kNoCurrentRecord, [&] { (void)clone->GetField(0); });
    clone->SetBookmark(mark);
    EXPECT_EQ(clone->GetField("Nota").AsText(), "b1");
    clone->MoveNext();
    EXPECT_EQ(clone->GetField("Nota").AsText(), "b2");
    rs->MoveFirst();
    // Stepping back from the first record gives Bof alone; both ends are true together only when
    // there are no records.
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_FALSE(rs->Eof());
}

TEST(TableRecordset, EditDeleteAndAddNewKeepTheCurrentRecordAsDaoDoes) {
    TempDir dir;
    auto db = MakeRelations(dir);
    auto rs = db->OpenRecordset("Rel");
    rs->SetIndex("CodiceConPrefisso");
    rs->Seek("=", {"L", "0002"});
    // Changes are made between Edit and Update, and the edited record is still current afterwards.
    rs->Edit();
    rs->SetField("Nota", "B1");
    rs->Update();
    EXPECT_EQ(rs->GetField("Nota").AsText(), "B1");
    rs->AddNew();
    rs->SetField("Prefisso", "L");
    rs->SetField("Codice", "0002");
    rs->SetField("Nota", "b3");
    rs->Update();
    EXPECT_EQ(rs->GetField("Nota").AsText(), "B1");  // still the record current before AddNew
    rs->Delete();
    // The deleted record stays the current position without being readable, so MoveNext continues
    // from its place to b2.
    ExpectVbError(err::kRecordDeleted, [&] { (void)rs->GetField("Nota"); });
    rs->MoveNext();
    EXPECT_EQ(rs->GetField("Nota").AsText(), "b2");
    rs->MoveNext();
    // The added record has the same key as b2 and was inserted later, so it follows b2.
    EXPECT_EQ(rs->GetField("Nota").AsText(), "b3");
    // The earlier Update ended the AddNew, so there is nothing pending to write or set.
    ExpectVbError(err::kUpdateWithoutAddNewOrEdit, [&] { rs->Update(); });
    ExpectVbError(err::kUpdateWithoutAddNewOrEdit, [&] { rs->SetField("Nota", "q"); });
}

TEST(TableRecordset, UniqueIndexRefusesDuplicatesWith3022) {
    TempDir dir;
    auto db = MakeRelations(dir);
    auto rs = db->OpenRecordset("Rel");
    rs->AddNew();
    // Id 1 belongs to the first record. Setting it is accepted; the clash appears when Update
    // writes the record.
    rs->SetField("Id", 1);
    ExpectVbError(err::kDuplicateKey, [&] { rs->Update(); });
}

TEST(TableRecordset, NullFieldsReadAsNullAndAsEmptyText) {
    TempDir dir;
    auto db = MakeRelations(dir);
    auto rs = db->OpenRecordset("Rel");
    rs->AddNew();
    rs->SetField("Prefisso", "N");
    rs->Update();
    rs->SetIndex("CodiceConPrefisso");
    // A record with a Null second key field is still in the index and is found by its prefix.
    rs->Seek("=", {"N"});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_TRUE(rs->GetField("Codice").IsNull());
    EXPECT_EQ(rs->GetField("Codice").AsString(), "");
    // The two readers differ on Null: AsString turns it into empty text, AsText raises an error.
    ExpectVbError(err::kInvalidUseOfNull, [&] { (void)rs->GetField("Codice").AsText(); });
}

}  // namespace
}  // namespace vek::jet
