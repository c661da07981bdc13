// Opening and closing a database again and again gives back every descriptor it took,
// also while another connection of the process holds the same file open and reading.
#include <filesystem>
#include <memory>
#include <vector>

#include "TestDb.h"

namespace vek::jet {
namespace {

using testing::TempDir;

std::size_t OpenDescriptors() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

std::string MakeDatabase(const TempDir& dir) {
    const std::string path = dir.File("0_Vek2002.mdb");
    auto db = Database::Create(path, testing::kConnect);
    db->CreateTable({"T", {{"Id", DataType::Long}, {"Nome", DataType::Text, 20}}, {}});
    db->Execute("INSERT INTO T (Id, Nome) VALUES (1, 'uno'), (2, 'due')");
    return path;
}

// Reads a row, so the connection holds its read of the file.
void ReadRow(Database& db) {
    auto rs = db.OpenRecordset("SELECT Nome FROM T ORDER BY Id", RecordsetType::Dynaset);
    EXPECT_EQ((*rs)["Nome"].AsString(), "uno");
}

struct Case {
    const char* name;
    Exclusive resident_exclusive;
    ReadOnly cycled_read_only;
    bool resident_reads;
};

TEST(Descriptors, OpenAndCloseGiveBackTheirDescriptorsBesideAResidentConnection) {
    const std::vector<Case> cases = {
        {"resident reading, cycled read-write", Exclusive::No, ReadOnly::No, true},
        {"resident reading, cycled read-only", Exclusive::No, ReadOnly::Yes, true},
        {"resident idle, cycled read-write", Exclusive::No, ReadOnly::No, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = MakeDatabase(dir);
        auto resident = Database::Open(path, c.resident_exclusive, ReadOnly::No, testing::kConnect);
        if (c.resident_reads) ReadRow(*resident);
        // The first cycle may leave what is kept for the file's life; later ones add nothing.
        {
            auto db = Database::Open(path, Exclusive::No, c.cycled_read_only, testing::kConnect);
            ReadRow(*db);
            db->Close();
        }
        const std::size_t before = OpenDescriptors();
        for (int i = 0; i < 5; ++i) {
            auto db = Database::Open(path, Exclusive::No, c.cycled_read_only, testing::kConnect);
            ReadRow(*db);
            db->Close();
            EXPECT_EQ(OpenDescriptors(), before) << "cycle " << i;
        }
        ReadRow(*resident);
        resident->Close();
    }
}

TEST(Descriptors, ClosingEveryConnectionGivesBackEveryDescriptor) {
    TempDir dir;
    const std::string path = MakeDatabase(dir);
    const std::size_t before = OpenDescriptors();
    {
        auto a = Database::Open(path, Exclusive::No, ReadOnly::No, testing::kConnect);
        ReadRow(*a);
        for (int i = 0; i < 3; ++i) {
            auto b = Database::Open(path, Exclusive::No, ReadOnly::No, testing::kConnect);
            ReadRow(*b);
            b->Close();
        }
        a->Close();
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace vek::jet
