// Damaged Jet files: every copy of a real file cut at a page boundary either imports
// whole or fails with 3049 within the import's bounds, leaving nothing in the cache.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "TestDb.h"
#include "platform/jet/detail/MdbImport.h"
#include "support/Attese.h"
#include "support/SharedFixtures.h"

namespace vek::jet {
namespace {

using testing::TempDir;

// Damages copies of real Jet files, by cutting them short or changing bytes, and opens them
// through Database::Open with a fresh cache folder. The outcome is judged from three sides: the
// error number or the row counts, the files left in the cache, and the lines the import logged.
// The fixture class redirects the log into a member and sets generous import limits, and undoes
// both after the test, since they are set through free functions and would outlive it.
struct JetFixture {
    const char* name;
    std::size_t page;
};
// PageCuts picks an entry by its index here. The page size must be the file's own, as cuts are
// made at multiples of it.
const JetFixture kFixtures[] = {
    {"DateTestDatabase.mdb", 4096},
    {"compIndexTestV1997.mdb", 2048},
    {"indexTestV1997.mdb", 2048},
    {"queryTestV1997.mdb", 2048},
};
constexpr int kShards = 4;  // each fixture's cuts run as this many test cases

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A cache folder that was never created gives an empty list: with the error code passed, the
// iterator starts at its end instead of throwing. Failed imports are checked this way whether or
// not they got as far as making the folder.
std::vector<std::filesystem::path> CacheFiles(const std::filesystem::path& cache) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(cache, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    return files;
}

// The text must lie within a single line; it is not found when split over two.
bool Logged(const std::vector<std::string>& log, const std::string& text) {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Row count of every table, as the layer opens the file.
std::map<std::string, long> TableRows(Database& db) {
    // Maps are compared whole, so a table that vanished shows up as well as one with fewer rows.
    std::map<std::string, long> rows;
    for (const std::string& t : db.TableNames()) rows[t] = db.OpenRecordset(t)->RecordCount();
    return rows;
}

class DamagedImport : public ::testing::Test {
protected:
    void SetUp() override {
        VEK_SKIP_WITHOUT_SHARED_FIXTURES();
        // A hang shows within the test's time, yet an import a busy machine (and the
        // sanitizers) stretch many times over is never stopped at its time.
        detail::SetImportLimits({test::kGuardiaAttesa, detail::kImportMemory, detail::kImportRepeatedLines});
        // The callback holds this fixture's address, so TearDown has to remove it before the
        // object goes away.
        SetImportLog([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        SetImportLog(nullptr);
        // Without this, limits set by one test, such as the 1 ms bound further down, would still
        // hold in the next.
        detail::ClearImportLimits();
    }

    // Opens `path` with a cache folder of its own.
    std::unique_ptr<Database> OpenWithCache(const std::string& path, const std::filesystem::path& cache) {
        // The variable belongs to the whole process and is overwritten at each open. A folder of
        // its own means that what CacheFiles finds there came from this open alone.
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        return Database::Open(path, Exclusive::No, ReadOnly::Yes, "");
    }

    TempDir m_dir;
    // Filled by the callback set in SetUp. Tests that open several files clear it before each one,
    // so that a line from an earlier file cannot satisfy a later check.
    std::vector<std::string> m_log;
};

// The parameter is a pair: index into kFixtures, then shard number.
class PageCuts : public DamagedImport, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(PageCuts, OpenWholeOrFailWith3049LeavingNothingCached) {
    const JetFixture& fx = kFixtures[std::get<0>(GetParam())];
    const int shard = std::get<1>(GetParam());
    const std::string bytes = ReadAll(test::SharedFixture(std::string("jet/") + fx.name));
    // Guards the page size in kFixtures: if it did not divide the file, the last cut would not be
    // a whole number of pages short.
    ASSERT_EQ(bytes.size() % fx.page, 0u);
    // The undamaged file goes through the same import, so its counts are what any cut that opens
    // has to reproduce.
    const auto whole = TableRows(*OpenWithCache(test::SharedFixture(std::string("jet/") + fx.name), m_dir.path() / "whole"));
    ASSERT_FALSE(whole.empty());

    const std::size_t pages = bytes.size() / fx.page;
    // Shard 0 takes cuts of 1, 5, 9... pages and shard 3 takes 4, 8, 12..., so the four shards
    // together try each length from one page to one short of the whole file exactly once.
    for (std::size_t cut = 1 + static_cast<std::size_t>(shard); cut < pages; cut += kShards) {
        const std::size_t size = cut * fx.page;
        const std::string path = (m_dir.path() / ("cut" + std::to_string(size) + ".mdb")).string();
        // The stream is a temporary, so the copy is flushed and closed at the end of this
        // statement, before the import opens it.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
        const auto cache = m_dir.path() / ("cache" + std::to_string(size));
        m_log.clear();
        const auto start = std::chrono::steady_clock::now();
        try {
            auto db = OpenWithCache(path, cache);
            // Counting rows sits inside the try as well: an error raised while reading the tables
            // is held to the same rules as one raised by the open.
            EXPECT_EQ(TableRows(*db), whole) << fx.name << " cut to " << size << " opened with rows missing";
            EXPECT_EQ(CacheFiles(cache).size(), 1u) << size;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, err::kCantOpenDatabase) << fx.name << " cut to " << size << ": " << e.description;
            EXPECT_EQ(CacheFiles(cache), std::vector<std::filesystem::path>{}) << fx.name << " cut to " << size;
            EXPECT_FALSE(m_log.empty()) << fx.name << " cut to " << size << " failed without a log line";
        }
        // Applies to both outcomes. The extra 5 seconds leave room for the work around the import,
        // including counting the rows.
        EXPECT_LT(std::chrono::steady_clock::now() - start, detail::ImportLimits(0).wall + std::chrono::seconds(5))
            << fx.name << " cut to " << size;
        std::filesystem::remove(path);
    }
}

// Four fixtures by four shards give 16 test cases. The first range follows the array's size, so a
// new fixture is picked up by itself.
INSTANTIATE_TEST_SUITE_P(EveryFixture, PageCuts,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kFixtures))),
                                            ::testing::Range(0, kShards)));

// Cuts that libmdb reads without complaint though tables lose rows or vanish.
TEST_F(DamagedImport, CutsThatLoseRowsSilentlyFailNamingWhatIsMissing) {
    struct Case {
        const char* file;
        std::size_t size;
        const char* logged;  // in some log line
    };
    // The sizes are whole pages: 77824 is 19 pages of 4096, 65536 is 32 pages of 2048 and 40960 is
    // 20.
    const Case cases[] = {
        {"DateTestDatabase.mdb", 77824, "DateTest"},
        {"compIndexTestV1997.mdb", 65536, "Table1"},
        {"compIndexTestV1997.mdb", 40960, "danneggiato"},
    };
    for (const Case& c : cases) {
        const std::string bytes = ReadAll(test::SharedFixture(std::string("jet/") + c.file));
        // The name leaves out the size, so the third case overwrites the second one's copy. The
        // cache folder does carry the size, which keeps the two cases apart there.
        const std::string path = (m_dir.path() / ("cut-" + std::string(c.file))).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(c.size));
        const auto cache = m_dir.path() / ("cache-" + std::to_string(c.size));
        m_log.clear();
        testing::ExpectVbError(err::kCantOpenDatabase, [&] { OpenWithCache(path, cache); });
        EXPECT_TRUE(Logged(m_log, c.logged)) << c.file << " cut to " << c.size;
        EXPECT_EQ(CacheFiles(cache), std::vector<std::filesystem::path>{}) << c.file << " cut to " << c.size;
    }
}

// Writes a copy of fixture `name` changed by `damage`, and returns its path.
std::string DamagedCopy(const TempDir& dir, const std::string& name, const std::function<void(std::string&)>& damage) {
    std::string bytes = ReadAll(test::SharedFixture("jet/" + name));
    damage(bytes);
    // Numbers the copies across the whole run, so two copies of one fixture never share a path.
    static int copies = 0;
    const std::string path = dir.File(std::to_string(++copies) + "-" + name);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST_F(DamagedImport, LibmdbPrintingGoesIntoTheImportLog) {
    // libmdb complains on standard error that the first table definition is missing.
    const std::string path = DamagedCopy(m_dir, "compIndexTestV1997.mdb", [](std::string& b) { b.resize(4096); });
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    try {
        OpenWithCache(path, m_dir.path() / "cache");
        // Records the failure without leaving the test, so the two captures begun above are still
        // ended below.
        ADD_FAILURE() << "a file of two pages opened";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, err::kCantOpenDatabase);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Logged(m_log, "libmdb: ")) << ::testing::PrintToString(m_log);
}

TEST_F(DamagedImport, UnreadableColumnNamesFailAs3049NotAsASyntaxError) {
    // Two columns of one table now carry the same name.
    const std::string path = DamagedCopy(m_dir, "compIndexTestV1997.mdb", [](std::string& b) {
        // Both names have 9 bytes, so nothing else in the file moves. The search can resume at the
        // same place because the text there no longer matches.
        for (std::size_t at = b.find("DC_AGENTE"); at != std::string::npos; at = b.find("DC_AGENTE", at)) b.replace(at, 9, "RS_AGENTE");
    });
    testing::ExpectVbError(err::kCantOpenDatabase, [&] { OpenWithCache(path, m_dir.path() / "cache"); });
    EXPECT_TRUE(Logged(m_log, "Table1")) << ::testing::PrintToString(m_log);
    EXPECT_EQ(CacheFiles(m_dir.path() / "cache"), std::vector<std::filesystem::path>{});
    // The same inside this process.
    testing::ExpectVbError(err::kCantOpenDatabase, [&] { detail::ImportJetFile(path, m_dir.File("direct.sqlite")); });
}

TEST_F(DamagedImport, AnIndexLibmdbCannotReadIsLoggedByTableAndName) {
    // The key column of Table1's index "id" now points past the table's columns.
    const std::string path = DamagedCopy(m_dir, "indexTestV1997.mdb", [](std::string& b) { b[37 * 2048 + 200] = 0x7f; });
    // The open must succeed: one unreadable index costs that index and a log line, not the whole
    // import.
    auto db = OpenWithCache(path, m_dir.path() / "cache");
    std::vector<std::string> names;
    for (const IndexDef& i : db->Indexes("Table1")) names.push_back(i.name);
    EXPECT_EQ(names, std::vector<std::string>{"PrimaryKey"});
    // Index and table have to be named in the same line; two calls of Logged would also accept
    // them in separate lines.
    EXPECT_TRUE(std::any_of(m_log.begin(), m_log.end(), [](const std::string& l) {
        return l.find("'id'") != std::string::npos && l.find("'Table1'") != std::string::npos;
    })) << ::testing::PrintToString(m_log);
}

TEST_F(DamagedImport, AnImportOverrunningItsBoundFailsAndLeavesNothingCached) {
    // Replaces the ample limits from SetUp. The file itself is undamaged, so the failure has to
    // come from the time bound.
    detail::SetImportLimits({std::chrono::milliseconds(1), detail::kImportMemory, detail::kImportRepeatedLines});
    const auto cache = m_dir.path() / "cache";
    testing::ExpectVbError(err::kCantOpenDatabase, [&] { OpenWithCache(test::SharedFixture("jet/DateTestDatabase.mdb"), cache); });
    EXPECT_TRUE(Logged(m_log, "tempo massimo superato")) << ::testing::PrintToString(m_log);
    EXPECT_EQ(CacheFiles(cache), std::vector<std::filesystem::path>{});
}

TEST_F(DamagedImport, AColumnKindLibmdbCannotReadIsLoggedByTableAndColumn) {
    // The kind of Table1's fourth column, "data" (text), is now one no Jet version has.
    const std::string path = DamagedCopy(m_dir, "indexTestV1997.mdb", [](std::string& b) { b[37 * 2048 + 75 + 3 * 18] = 0x20; });
    auto db = OpenWithCache(path, m_dir.path() / "cache");
    // All four rows survive although one column's kind cannot be read.
    EXPECT_EQ(db->OpenRecordset("Table1")->RecordCount(), 4);
    EXPECT_TRUE(Logged(m_log, "'Table1.data'")) << ::testing::PrintToString(m_log);
}

}  // namespace
}  // namespace vek::jet
