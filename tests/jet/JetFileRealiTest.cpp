// Jet files as other programs leave them: row counts Jet has not brought up to date,
// files cut short, damage that sends libmdb round a loop, saved queries in any order, and
// a program that dies while its import child runs.
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>

#include "TestDb.h"
#include "platform/jet/detail/BoundedChild.h"
#include "platform/jet/detail/Connection.h"
#include "platform/jet/detail/MdbImport.h"
#include "platform/jet/detail/SavedQueries.h"
#include "support/Attese.h"
#include "support/SharedFixtures.h"

namespace vek::jet {
namespace {

using namespace std::chrono_literals;
using testing::ExpectVbError;
using testing::TempDir;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

std::uint32_t U32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

// Waits for the process `pid` (a child of this one) to end, up to the tests' guard against
// a hang; its status once it has ended.
std::optional<int> Reaped(pid_t pid) {
    const int ending = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (ending >= 0) {
        pollfd p{ending, POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::chrono::milliseconds(test::kGuardiaAttesa).count()));
        close(ending);
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    return std::nullopt;
}

class JetFileRealiTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CACHE_HOME", (m_dir.path() / "cache").c_str(), 1);
        SetImportLog([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override { SetImportLog(nullptr); }

    std::unique_ptr<Database> Open(const std::string& path) {
        return Database::Open(path, Exclusive::No, ReadOnly::Yes, "");
    }

    // A copy of shared fixture `name` cut to `size` bytes (0 keeps it whole) and changed
    // by `damage`.
    std::string Copy(const std::string& name, std::size_t size, const std::function<void(std::string&)>& damage = {}) {
        std::string bytes = ReadAll(test::SharedFixture("jet/" + name));
        if (size) bytes.resize(size);
        if (damage) damage(bytes);
        const std::string path = m_dir.File(std::to_string(++m_copies) + "-" + name);
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    long LinesWith(const std::string& text) const {
        return std::count_if(m_log.begin(), m_log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    TempDir m_dir;
    std::vector<std::string> m_log;
    int m_copies = 0;
};

// The log's line for an import child stopped at its time bound. A damaged file fails on
// what the import finds in it (or on libmdb's endless warnings), never there: the bound
// is the last resort, far beyond a failure "within seconds".
constexpr const char* kStoppedByTheTimeBound = "fermato: tempo massimo superato";

// DateTest's definition lies on page 18 of the fixture (pages of 4096 bytes); Jet 4 keeps
// the table's row count 16 bytes into it.
constexpr std::size_t kDateTestRowCount = 18 * 4096 + 16;

TEST_F(JetFileRealiTest, MoreRowsThanTheDefinitionStatesImportWithOneLogLineFewerFail) {
    VEK_SKIP_WITHOUT_SHARED_FIXTURES();
    const std::string whole = ReadAll(test::SharedFixture("jet/DateTestDatabase.mdb"));
    ASSERT_EQ(whole[18 * 4096], 0x02) << "page 18 is no table definition";
    const std::uint32_t rows = U32(whole, kDateTestRowCount);
    ASSERT_EQ(rows, 6u);
    const struct {
        int stated_more;
        bool opens;
        const char* logged;
    } cases[] = {
        {-1, true, "'DateTest': lette 6 righe delle 5 dichiarate"},
        {+1, false, "'DateTest': lette 6 righe delle 7 dichiarate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stated_more);
        m_log.clear();
        const std::string path =
            Copy("DateTestDatabase.mdb", 0, [&](std::string& b) { PutU32(b, kDateTestRowCount, rows + c.stated_more); });
        if (c.opens) {
            EXPECT_EQ(Open(path)->OpenRecordset("DateTest")->RecordCount(), 6);
        } else {
            ExpectVbError(err::kCantOpenDatabase, [&] { Open(path); });
        }
        EXPECT_EQ(LinesWith(c.logged), 1) << ::testing::PrintToString(m_log);
    }
}

TEST_F(JetFileRealiTest, ACutFailsWithinSecondsNamingThePageItLost) {
    VEK_SKIP_WITHOUT_SHARED_FIXTURES();
    const struct {
        const char* file;
        std::size_t size;
        const char* logged;  // besides "oltre la fine del file"
    } cases[] = {
        // The catalogue names the properties' page the cut lost.
        {"DateTestDatabase.mdb", 19 * 4096, "le proprietà di 'MSysDb' alla pagina 37"},
        // The catalogue is whole; Table1's usage map names pages the cut lost.
        {"compIndexTestV1997.mdb", 31 * 2048, "'Table1': la mappa delle pagine arriva alla pagina 35"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        m_log.clear();
        const std::string path = Copy(c.file, c.size);
        ExpectVbError(err::kCantOpenDatabase, [&] { Open(path); });
        EXPECT_EQ(LinesWith(kStoppedByTheTimeBound), 0) << ::testing::PrintToString(m_log);
        EXPECT_EQ(LinesWith(c.logged), 1) << ::testing::PrintToString(m_log);
        EXPECT_EQ(LinesWith("oltre la fine del file"), 1);
    }
}

TEST_F(JetFileRealiTest, DamageThatSendsLibmdbRoundALoopFailsWithinSeconds) {
    VEK_SKIP_WITHOUT_SHARED_FIXTURES();
    const struct {
        const char* what;
        const char* file;
        std::function<void(std::string&)> damage;
        std::vector<std::string> logged;  // each in exactly one line
    } cases[] = {
        {"a property entry of no length, which libmdb reads for ever, warning each time", "indexTestV1997.mdb",
         [](std::string& b) {
             // Table1's properties on page 53: the first entry of its first block, now of
             // length 0 and of a kind libmdb cannot read.
             const std::size_t entry = 53 * 2048 + 1477;
             ASSERT_EQ(b[entry], 12);
             b[entry] = b[entry + 1] = b[entry + 3] = 0;
         },
         {"libmdb: Warning: mdb_col_to_string called on unsupported data type 0.",
          "libmdb: [la riga precedente ripetuta altre ", "la stessa riga stampata senza fine"}},
        {"properties whose chain of pages comes back on itself", "DateTestDatabase.mdb",
         [](std::string& b) {
             // MSysDb's properties: one page (37, row 8) made the start of a chain whose
             // only link names that same row again.
             const std::size_t header = b.find(std::string("\x99\x04\x00\x40\x08\x25\x00\x00", 8));
             ASSERT_NE(header, std::string::npos);
             b[header + 3] = 0;
             const std::size_t page = 37 * 4096;
             const std::size_t row = (static_cast<unsigned char>(b[page + 30]) | static_cast<unsigned char>(b[page + 31]) << 8) & 0x1FFF;
             PutU32(b, page + row, (37u << 8) | 8u);
         },
         {"catalogo: le proprietà di 'MSysDb' in una catena di pagine che torna alla pagina 37"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        const std::string path = Copy(c.file, 0, c.damage);
        ExpectVbError(err::kCantOpenDatabase, [&] { Open(path); });
        EXPECT_EQ(LinesWith(kStoppedByTheTimeBound), 0) << ::testing::PrintToString(m_log);
        for (const std::string& line : c.logged) EXPECT_EQ(LinesWith(line), 1) << line << "\n" << ::testing::PrintToString(m_log);
        EXPECT_LT(m_log.size(), 20u);
    }
}

TEST_F(JetFileRealiTest, AColumnLibmdbCannotReadInALongTableImportsEmptyWithoutEndlessWarnings) {
    VEK_SKIP_WITHOUT_SHARED_FIXTURES();
    // Table1 (512 rows) is defined on page 29; its third column, DC_AGENTE, now has a kind
    // no Jet version has.
    const std::string path = Copy("compIndexTestV1997.mdb", 0, [](std::string& b) { b[29 * 2048 + 51 + 2 * 18] = 0x20; });
    auto db = Open(path);
    auto rs = db->OpenRecordset("Table1");
    EXPECT_EQ(rs->RecordCount(), 512);
    EXPECT_EQ(rs->GetField("DC_AGENTE").AsString(), "");
    EXPECT_EQ(LinesWith("'Table1.DC_AGENTE'"), 1) << ::testing::PrintToString(m_log);
    EXPECT_EQ(LinesWith("libmdb: "), 0);
}

TEST_F(JetFileRealiTest, ASmallFilesChildIsHeldToASmallMemoryBudget) {
    EXPECT_LE(detail::ImportLimits(94 * 1024).memory_bytes, std::size_t{160} << 20);
    EXPECT_EQ(detail::ImportLimits(std::uintmax_t{4} << 30).memory_bytes, detail::kImportMemory);
    EXPECT_EQ(detail::ImportLimits(~std::uintmax_t{0}).memory_bytes, detail::kImportMemory);
    EXPECT_GT(detail::ImportLimits(0).repeated_lines, 0u);
}

TEST_F(JetFileRealiTest, TheImportChildHoldsNoReadEndOfItsOwnOutput) {
    const detail::ChildOutcome out = detail::RunInChild(
        [] {
            struct stat own {};
            if (fstat(STDOUT_FILENO, &own) != 0) return false;
            for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
                const int fd = std::atoi(e.path().filename().c_str());
                struct stat st {};
                if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode) || st.st_ino != own.st_ino) continue;
                if ((fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) return false;
            }
            return true;
        },
        {5s, std::size_t{256} << 20});
    EXPECT_EQ(out.ending, detail::ChildOutcome::Ending::Clean) << detail::DescribeEnding(out);
}

TEST_F(JetFileRealiTest, TheImportChildDiesWithTheProgram) {
    // Orphans come back to this process, which can then tell how they ended.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int pids[2];
    ASSERT_EQ(pipe(pids), 0);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        // The program: its import child reports itself, then waits (a child that prints
        // would end on its broken pipe instead).
        close(pids[0]);
        detail::RunInChild(
            [&] {
                const pid_t self = getpid();
                if (write(pids[1], &self, sizeof self) != sizeof self) return false;
                for (;;) pause();
                return true;
            },
            {60s, std::size_t{256} << 20});
        _exit(0);
    }
    close(pids[1]);
    pid_t child = 0;
    ASSERT_EQ(read(pids[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
    close(pids[0]);
    ASSERT_EQ(kill(program, SIGKILL), 0);
    ASSERT_TRUE(Reaped(program).has_value());
    const auto status = Reaped(child);
    if (!status) {
        kill(child, SIGKILL);
        Reaped(child);
        FAIL() << "the import child outlived its program";
    }
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
}

TEST_F(JetFileRealiTest, ACopyLeftByADeadProgramIsRemovedWhenTheCacheIsNextOpened) {
    VEK_SKIP_WITHOUT_SHARED_FIXTURES();
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    ASSERT_TRUE(Reaped(gone).has_value());
    const auto folder = m_dir.path() / "cache" / "vek2002";
    std::filesystem::create_directories(folder);
    const auto abandoned = folder / ("0123456789abcdef-4096-1.0.tmp" + std::to_string(gone));
    const auto being_written = folder / ("fedcba9876543210-4096-1.0.tmp" + std::to_string(getpid()));
    std::ofstream(abandoned) << "half";
    std::ofstream(being_written) << "half";
    Open(test::SharedFixture("jet/indexTestV1997.mdb"));
    EXPECT_FALSE(std::filesystem::exists(abandoned));
    EXPECT_TRUE(std::filesystem::exists(being_written));
}

TEST_F(JetFileRealiTest, ASavedQueryOnALaterSavedQueryIsKept) {
    {
        auto db = Database::Create(m_dir.File("q.mdb"), "");
        db->CreateTable({"Prodotti", {{"Nome", DataType::Text, 20}, {"Prezzo", DataType::Double}}, {}});
        db->Execute("INSERT INTO Prodotti VALUES ('a', 1.5), ('b', 9), ('c', 3), ('d', 7)");
    }
    auto conn = detail::Connection::Open(m_dir.File("q.mdb"), m_dir.File("q.mdb"), "q.mdb", false, false, false);
    // In catalogue order: each query on the next one, and one that cannot run at all.
    detail::CreateSavedQueryViews(*conn,
                                  {{"Carissimi", "SELECT Nome FROM [Cari] WHERE Prezzo > 8;"},
                                   {"Cari", "SELECT Nome, Prezzo FROM [Non economici] WHERE Prezzo > 5;"},
                                   {"Rotta", "SELECT Nome FROM Mancante;"},
                                   {"Non economici", "SELECT Nome, Prezzo FROM Prodotti WHERE Prezzo > 2;"}},
                                  [this](const std::string& l) { m_log.push_back(l); });
    auto rows = [&](const std::string& view) {
        std::vector<std::string> out;
        auto st = conn->Prepare("SELECT Nome FROM \"" + view + "\" ORDER BY Nome", false);
        while (st.Step()) out.push_back(st.Column(0).AsString());
        return out;
    };
    EXPECT_EQ(rows("Carissimi"), std::vector<std::string>{"b"});
    EXPECT_EQ(rows("Cari"), (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(rows("Non economici"), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_FALSE(conn->QueryName("Rotta"));
    ASSERT_EQ(m_log.size(), 1u) << ::testing::PrintToString(m_log);
    EXPECT_NE(m_log[0].find("'Rotta'"), std::string::npos);
}

}  // namespace
}  // namespace vek::jet
