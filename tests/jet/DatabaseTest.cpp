// Opening, creating and closing databases; the password; the open modes.
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "support/FifoSenzaScrittore.h"
#include "TestDb.h"

namespace vek::jet {
namespace {

using testing::ExpectVbError;
using testing::TempDir;

// Drives the life of a database file through the public interface: create, open in the various
// modes, write, close. Each test works in its own temporary folder, and failures are recognised by
// the number of the VbError thrown. A created database has to be released before the file is
// opened again in another mode, so creation sits in an inner block or in a statement whose
// temporary result is destroyed at once. Several tests then hold two connections to one file, to
// show what they lock and what they see of each other.
TEST(Database, CreateThenOpenKeepsTablesAndName) {
    TempDir dir;
    const std::string path = dir.File("a.mdb");
    {
        auto db = Database::Create(path, testing::kConnect);
        db->CreateTable({"T", {{"Id", DataType::Long}, {"Nome", DataType::Text, 20}}, {}});
    }
    auto db = Database::Open(path, Exclusive::No, ReadOnly::No, testing::kConnect);
    EXPECT_EQ(db->Name(), path);
    EXPECT_EQ(db->TableNames(), std::vector<std::string>{"T"});
    db->Close();
    // The object outlives Close, but using it then raises an error instead of answering with the
    // old name.
    ExpectVbError(err::kObjectClosed, [&] { (void)db->Name(); });
}

TEST(Database, TheSameBuildGivesTheSameBytes) {
    TempDir dir;
    // The two runs differ in nothing but the file name, so anything taken from the clock, from
    // chance or from the path would show as a difference in the bytes.
    auto build = [&](const std::string& name) {
        auto db = Database::Create(dir.File(name), "MS Access;pwd=Segreto1");
        db->CreateTable({"T", {{"Id", DataType::Counter}, {"Nome", DataType::Text, 20}}, {{"Nome", {{"Nome", true}}, false, true}}});
        db->Execute("INSERT INTO T (Nome) VALUES ('a'), ('b')");
        db->CreateQuery("Q", "SELECT * FROM T WHERE Nome <> 'a'");
    };
    build("one.mdb");
    build("two.mdb");
    std::ifstream a(dir.File("one.mdb"), std::ios::binary), b(dir.File("two.mdb"), std::ios::binary);
    const std::string bytes_a((std::istreambuf_iterator<char>(a)), {}), bytes_b((std::istreambuf_iterator<char>(b)), {});
    // Compared as a bool, so a failure does not print two binary files.
    EXPECT_TRUE(bytes_a == bytes_b);
    // The password given at creation must not stand in the file as plain text.
    EXPECT_EQ(bytes_a.find("Segreto1"), std::string::npos);
}

TEST(Database, MissingFileIs3024) {
    TempDir dir;
    ExpectVbError(err::kFileNotFound, [&] { Database::Open(dir.File("no.mdb"), Exclusive::No, ReadOnly::No, ""); });
}

// A FIFO nobody writes to in a database's place: a read error of the drive, told at once.
TEST(Database, AFifoInPlaceOfADatabaseIs3043AtOnce) {
    TempDir dir;
    vek::test::FifoSenzaScrittore fifo(dir.File("fifo.mdb"));
    // Stays 0 if the open throws nothing, which the last check then reports.
    int numero = 0;
    EXPECT_TRUE(fifo.Ritorna([&] {
        try {
            // Opening a FIFO for reading normally blocks until a writer appears, so the call has
            // to notice what the path is without waiting on it.
            Database::Open(fifo.Percorso().string(), Exclusive::No, ReadOnly::Yes, "");
        } catch (const VbError& e) {
            numero = e.number;
        }
    })) << "the open waited for a writer";
    EXPECT_EQ(numero, err::kDiskOrNetworkError);
}

TEST(Database, NotADatabaseIs3049AndFileIsUntouched) {
    TempDir dir;
    const std::string path = dir.File("x.mdb");
    std::ofstream(path) << "questo non è un database";
    // Opened for writing on purpose: this is the mode in which a failed open could have altered
    // the file, which the read below rules out.
    ExpectVbError(err::kCantOpenDatabase, [&] { Database::Open(path, Exclusive::No, ReadOnly::No, ""); });
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "questo non è un database");
}

TEST(Database, TruncatedSqliteFileFailsWith3049WithoutCrashing) {
    TempDir dir;
    const std::string path = dir.File("cut.mdb");
    {
        auto db = Database::Create(path, "");
        db->CreateTable({"T", {{"Id", DataType::Long}, {"Testo", DataType::Memo}}, {{"Id", {{"Id"}}, true, true}}});
        // One transaction for all the inserts, so the 2000 rows cost one commit. At 200 characters
        // each they hold at least 400,000 bytes of text, enough to spread the table over many
        // pages.
        db->BeginTrans();
        for (int i = 0; i < 2000; ++i) db->Execute("INSERT INTO T VALUES (?, ?)", {i, std::string(200, 'x')});
        db->CommitTrans();
    }
    const auto size = std::filesystem::file_size(path);
    for (const auto cut : {size / 2, size - 100, std::uintmax_t{50}}) {
        std::filesystem::resize_file(path, cut);
        try {
            auto db = Database::Open(path, Exclusive::No, ReadOnly::No, "");
            // The damage may show at the open or only when the table is read; counting the rows
            // forces the read, and either place must give the same error.
            auto rs = db->OpenRecordset("SELECT count(*) FROM T");
            ADD_FAILURE() << "read a damaged table";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, err::kCantOpenDatabase) << cut << ": " << e.description;
        }
        // The failed open has neither repaired, extended nor emptied the file.
        EXPECT_EQ(std::filesystem::file_size(path), cut);
    }
}

TEST(Database, WrongPasswordIs3031AndNotInMessage) {
    TempDir dir;
    const std::string path = dir.File("p.mdb");
    // The result is dropped, so the new database is closed at the end of this statement.
    Database::Create(path, "MS Access;pwd=Segreto1");
    try {
        Database::Open(path, Exclusive::No, ReadOnly::No, "MS Access;pwd=Sbagliata9");
        FAIL();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, err::kInvalidPassword);
        EXPECT_EQ(e.description.find("Sbagliata9"), std::string::npos);
        EXPECT_EQ(e.description.find("Segreto1"), std::string::npos);
    }
    // The refused attempt leaves no lock or other trace that would stop the right password.
    EXPECT_NO_THROW(Database::Open(path, Exclusive::No, ReadOnly::No, "MS Access;pwd=Segreto1"));
}

TEST(Database, ExclusiveOpenLocksOutOthersUntilClosed) {
    TempDir dir;
    const std::string path = dir.File("e.mdb");
    Database::Create(path, "");
    auto holder = Database::Open(path, Exclusive::Yes, ReadOnly::No, "");
    ExpectVbError(err::kAlreadyInUse, [&] { Database::Open(path, Exclusive::No, ReadOnly::No, ""); });
    // Asking for read-only does not help: while the holder is open, any second open is refused.
    ExpectVbError(err::kAlreadyInUse, [&] { Database::Open(path, Exclusive::Yes, ReadOnly::Yes, ""); });
    // The lock ends with Close, although the holder object is still alive.
    holder->Close();
    auto shared1 = Database::Open(path, Exclusive::No, ReadOnly::No, "");
    auto shared2 = Database::Open(path, Exclusive::No, ReadOnly::Yes, "");
    // Exclusive use needs the file to be free of all other connections, and here two shared ones
    // are open.
    ExpectVbError(err::kAlreadyInUse, [&] { Database::Open(path, Exclusive::Yes, ReadOnly::No, ""); });
}

// Closing a database closes only its own descriptors, however often the file was
// opened and closed before: a file opened meanwhile by someone else stays open.
TEST(Database, ClosingLeavesOtherFilesDescriptorsOpen) {
    TempDir dir;
    const std::string path = dir.File("a.mdb");
    Database::Create(path, testing::kConnect)->CreateTable({"T", {{"Id", DataType::Long}}, {}});
    for (int round = 0; round < 3; ++round) {
        auto first = Database::Open(path, Exclusive::No, ReadOnly::Yes, testing::kConnect);
        auto second = Database::Open(path, Exclusive::No, ReadOnly::Yes, testing::kConnect);
        first->Close();
        second->Close();
    }
    // Files that take the descriptor numbers the databases had.
    std::ofstream(dir.File("other.txt")) << "0123456789";
    std::vector<std::unique_ptr<std::ifstream>> others;
    // The system hands out the lowest free descriptor numbers, so these streams take over those
    // the closed databases had. A number closed once too often would now belong to one of them.
    for (int i = 0; i < 8; ++i) {
        others.push_back(std::make_unique<std::ifstream>(dir.File("other.txt"), std::ios::binary));
        ASSERT_TRUE(*others.back());
    }
    for (int round = 0; round < 3; ++round) {
        auto db = Database::Open(path, Exclusive::No, ReadOnly::Yes, testing::kConnect);
        db->Close();
    }
    for (auto& other : others) {
        char bytes[10] = {};
        // Nothing has been read from the stream before, so this read has to go through its
        // descriptor and fails if that was closed.
        EXPECT_TRUE(other->read(bytes, sizeof bytes));
        EXPECT_EQ(std::string(bytes, sizeof bytes), "0123456789");
    }
}

TEST(Database, TwoOpensOfOneFileSeeEachOthersWrites) {
    TempDir dir;
    const std::string path = dir.File("two.mdb");
    Database::Create(path, "")->CreateTable({"T", {{"Id", DataType::Long}}, {{"Id", {{"Id"}}, true, true}}});
    auto reader = Database::Open(path, Exclusive::No, ReadOnly::Yes, "");
    auto writer = Database::Open(path, Exclusive::No, ReadOnly::No, "");
    auto rs = reader->OpenRecordset("T");
    rs->SetIndex("Id");
    rs->Seek("=", {1});
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(writer->Execute("INSERT INTO T VALUES (1)"), 1);  // the reader's open read does not block it
    EXPECT_EQ(reader->OpenRecordset("SELECT * FROM T")->RecordCount(), 1);
    writer->BeginTrans();
    writer->Execute("INSERT INTO T VALUES (2)");
    writer->CommitTrans();
    // The same recordset, opened while the table was empty, must find a row committed later
    // through the other connection.
    rs->Seek("=", {2});
    EXPECT_FALSE(rs->NoMatch());
    // Makes the row with Id 1 the current one, which the writer deletes below.
    rs->MoveFirst();
    EXPECT_EQ(rs->RecordCount(), 2);  // the index order read before the writes is read again
    writer->Execute("DELETE FROM T WHERE Id = 1");
    EXPECT_EQ(rs->RecordCount(), 1);
    // The recordset still stands on the deleted row: the count has dropped to 1, but reading a
    // field raises an error instead of giving the old value or moving on to Id 2.
    ExpectVbError(err::kRecordDeleted, [&] { (void)rs->GetField("Id"); });
}

TEST(Database, ReadOnlyRefusesChanges) {
    TempDir dir;
    const std::string path = dir.File("r.mdb");
    Database::Create(path, "")->CreateTable({"T", {{"Id", DataType::Long}}, {}});
    auto db = Database::Open(path, Exclusive::No, ReadOnly::Yes, "");
    ExpectVbError(err::kReadOnly, [&] { db->Execute("INSERT INTO T (Id) VALUES (1)"); });
    auto rs = db->OpenRecordset("T");
    // SQL and recordsets are two ways to write, and both must refuse; here the refusal comes
    // already at AddNew, before any field is set.
    ExpectVbError(err::kReadOnly, [&] { rs->AddNew(); });
}

}  // namespace
}  // namespace vek::jet
