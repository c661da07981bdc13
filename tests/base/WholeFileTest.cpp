// Files read whole: every byte to the end in as few read calls as the system allows (the
// calls counted as the system sees them), a file that grows or shrinks after its size was
// asked read to the end it then has, whatever size the drive tells, in memory bounded by what
// the file holds; a FIFO or a device refused at once, and each failure told apart.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/WholeFile.h"
#include "support/FifoSenzaScrittore.h"
#include "support/PiccoMemoria.h"
#include "support/ReadCalls.h"
#include "support/TempDir.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WHOLE_FILE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WHOLE_FILE_ASAN 1
#endif

namespace vek {
namespace {

// The limit of the reads that are not about limits: past every file they read.
constexpr std::size_t kLimite = 64u << 20;
constexpr std::int64_t kTebibyte = std::int64_t{1} << 40;

// `size` bytes that differ from place to place, so a piece read twice or missed shows.
std::string Bytes(std::size_t size, char seed = 0) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(seed + i * 131 + i / 251);
    return s;
}

struct Dimensione {
    const char* nome;
    std::size_t size;
};
void PrintTo(const Dimensione& d, std::ostream* os) { *os << d.nome; }

class InteroTest : public ::testing::TestWithParam<Dimensione> {};

TEST_P(InteroTest, EveryByteComesInAtMostTwoCalls) {
    test::TempDir dir;
    const std::string content = Bytes(GetParam().size);
    test::WriteText(dir / "f.bin", content);
    test::ReadCalls calls({dir.Path()});
    std::string text;
    ASSERT_EQ(ReadWholeFile(dir / "f.bin", text, kLimite), WholeFile::Read);
    EXPECT_TRUE(text == content) << text.size() << " bytes of " << content.size();
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(ReadWholeFile(dir / "f.bin", bytes, kLimite), WholeFile::Read);
    EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == content);
    EXPECT_LE(calls.Total(), 4) << "two reads of the file";
    EXPECT_GE(calls.Total(), 2) << "the reads were seen";
}

INSTANTIATE_TEST_SUITE_P(Dimensioni, InteroTest,
                         ::testing::Values(Dimensione{"vuoto", 0}, Dimensione{"un_byte", 1},
                                           Dimensione{"un_blocco_esatto", 8192},
                                           Dimensione{"oltre_un_blocco", 65537},
                                           Dimensione{"tre_mega", 3u << 20}),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- The file changes between its size asked and its bytes read ----

struct Cambio {
    const char* nome;
    std::size_t prima;  // bytes when the size is asked
    long delta;         // bytes added (or, negative, cut) just before the first read
};
void PrintTo(const Cambio& c, std::ostream* os) { *os << c.nome; }

class CambioTest : public ::testing::TestWithParam<Cambio> {};

TEST_P(CambioTest, TheFileIsReadToTheEndItHasAtTheRead) {
    const Cambio& c = GetParam();
    test::TempDir dir;
    const std::filesystem::path file = dir / "f.bin";
    test::WriteText(file, Bytes(c.prima));
    const std::size_t dopo = static_cast<std::size_t>(static_cast<long>(c.prima) + c.delta);
    const std::string atteso = c.delta >= 0 ? Bytes(c.prima) + Bytes(dopo - c.prima, 7) : Bytes(c.prima).substr(0, dopo);
    test::ReadCalls calls({dir.Path()});
    bool cambiato = false;
    calls.BeforeEach([&](const std::string&) {
        if (cambiato) return;
        cambiato = true;
        if (c.delta >= 0) {
            const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
            const std::string altro = Bytes(dopo - c.prima, 7);
            ASSERT_EQ(::write(fd, altro.data(), altro.size()), static_cast<ssize_t>(altro.size()));
            ::close(fd);
        } else {
            ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(dopo)), 0);
        }
    });
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(ReadWholeFile(file, bytes, kLimite), WholeFile::Read);
    ASSERT_TRUE(cambiato);
    EXPECT_EQ(bytes.size(), atteso.size());
    EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == atteso);
    EXPECT_LE(calls.Total(), 4);
}

INSTANTIATE_TEST_SUITE_P(Cambi, CambioTest,
                         ::testing::Values(Cambio{"cresce_di_un_byte", 5000, 1},
                                           Cambio{"cresce_di_un_mega", 5000, 1 << 20},
                                           Cambio{"da_vuoto_cresce", 0, 70000},
                                           Cambio{"cala_a_meta", 100000, -50000},
                                           Cambio{"si_svuota", 100000, -100000}),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- The size the drive tells is a hint ----

struct Detta {
    const char* nome;
    std::int64_t detta;  // the size the drive tells
    std::size_t vera;    // the bytes the file holds
    int chiamate;        // the most read calls the file may take
};
void PrintTo(const Detta& d, std::ostream* os) { *os << d.nome; }

class DettaTest : public ::testing::TestWithParam<Detta> {};

TEST_P(DettaTest, TheFileIsReadWholeInAFewCallsAndMemoryFitForWhatItHolds) {
    const Detta& d = GetParam();
    // Far below what a buffer of the size told would cost, far above what a megabyte costs
    // with the most set aside on the word of the size told.
    constexpr long kPiccoMassimoKb = 64 * 1024;
    test::TempDir dir;
    const std::string content = Bytes(d.vera);
    test::WriteText(dir / "f.bin", content);
    test::ReadCalls calls({dir.Path()});
    calls.TellSizeWhere([](const std::string&) { return true; }, d.detta);
    std::vector<std::uint8_t> bytes;
    test::AzzeraPiccoMemoria();
    const long prima = test::PiccoMemoriaKb();
    ASSERT_EQ(ReadWholeFile(dir / "f.bin", bytes, std::size_t{1} << 50), WholeFile::Read);
    const long picco = test::PiccoMemoriaKb() - prima;
    EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == content) << bytes.size() << " bytes of " << d.vera;
    EXPECT_LE(calls.Total(), d.chiamate);
    EXPECT_LE(picco, kPiccoMassimoKb) << "kB more held at once";
    EXPECT_LE(bytes.capacity(), 2 * d.vera) << "the buffer handed on fits the file";
}

INSTANTIATE_TEST_SUITE_P(Dette, DettaTest,
                         ::testing::Values(Detta{"un_tebibyte_per_un_mega", kTebibyte, 1u << 20, 2},
                                           Detta{"un_tebibyte_per_un_file_vuoto", kTebibyte, 0, 1},
                                           Detta{"nessuna_per_trecento_kilobyte", 0, 300000, 3},
                                           Detta{"cento_byte_per_un_mega", 100, 1u << 20, 3}),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- A drive that answers in pieces: a short read is not the end ----

struct APezzi {
    const char* nome;
    std::int64_t detta;  // the size the drive tells
    std::size_t vera;    // the bytes the file holds
    std::size_t pezzo;   // the most one call gives
};
void PrintTo(const APezzi& p, std::ostream* os) { *os << p.nome; }

class APezziTest : public ::testing::TestWithParam<APezzi> {};

TEST_P(APezziTest, ShortReadsThatLandOnTheToldSizeAreNotTheEnd) {
    const APezzi& p = GetParam();
    test::TempDir dir;
    const std::string content = Bytes(p.vera);
    test::WriteText(dir / "f.jpg", content);
    test::ReadCalls calls({dir.Path()});
    calls.TellSizeWhere([](const std::string&) { return true; }, p.detta);
    calls.GiveAtMostEachCall(p.pezzo);
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(ReadWholeFile(dir / "f.jpg", bytes, kLimite), WholeFile::Read);
    EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == content) << bytes.size() << " bytes of " << p.vera;
    // The pieces, one the buffer's edge splits, and the call that finds the end.
    EXPECT_LE(calls.Total(), static_cast<int>(p.vera / p.pezzo) + 3) << "each call as large as the drive gives";
}

INSTANTIATE_TEST_SUITE_P(Pezzi, APezziTest,
                         ::testing::Values(APezzi{"centomila_detti_a_pezzi_di_cinquantamila", 100000, 268974, 50000},
                                           APezzi{"cento_detti_a_pezzi_di_cento", 100, 268974, 100},
                                           APezzi{"la_verita_detta_a_pezzi", 268974, 268974, 65536}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(WholeFileTest, AFileLargerThanMemoryIsTooLargeOnceItsLimitIsRead) {
    // A sparse file of a tebibyte: its size is true, and its bytes (zeros) are there.
    test::TempDir dir;
    const std::filesystem::path file = dir / "rado.bin";
    test::WriteSparse(file, kTebibyte);
    std::vector<std::uint8_t> bytes;
    errno = 0;
    test::AzzeraPiccoMemoria();
    const long prima = test::PiccoMemoriaKb();
    EXPECT_EQ(ReadWholeFile(file, bytes, 8u << 20), WholeFile::TooLarge);
    EXPECT_EQ(errno, EFBIG);
    EXPECT_LE(test::PiccoMemoriaKb() - prima, 64 * 1024) << "kB more held at once";
    EXPECT_TRUE(bytes.empty());
}

TEST(WholeFileTest, NoMemoryForTheBytesIsAFailedRead) {
#if defined(WHOLE_FILE_ASAN)
    GTEST_SKIP() << "the sanitizer's allocator ends the process on an allocation it cannot make, raising nothing";
#endif
    // A sparse file of 256 MB, in a process given room for a quarter of it: told as a read
    // that failed for want of memory, with nothing held.
    test::TempDir dir;
    const std::filesystem::path file = dir / "rado.bin";
    test::WriteSparse(file, 256u << 20);
    const auto lettura_stretta = [&file] {
        std::ifstream status("/proc/self/status");
        std::string riga;
        long vm_kb = 0;
        while (std::getline(status, riga)) {
            if (riga.rfind("VmSize:", 0) == 0) vm_kb = std::atol(riga.c_str() + 7);
        }
        const rlimit stanza{static_cast<rlim_t>(vm_kb + 64 * 1024) * 1024, RLIM_INFINITY};
        if (vm_kb <= 0 || ::setrlimit(RLIMIT_AS, &stanza) != 0) std::_Exit(2);
        std::vector<std::uint8_t> bytes;
        errno = 0;
        const WholeFile esito = ReadWholeFile(file, bytes, std::size_t{1} << 30);
        std::_Exit(esito == WholeFile::Failed && errno == ENOMEM && bytes.empty() ? 0 : 1);
    };
    EXPECT_EXIT(lettura_stretta(), ::testing::ExitedWithCode(0), "");
}

// ---- What is not a regular file ----

TEST(WholeFileTest, AFifoNobodyWritesToIsRefusedAtOnce) {
    test::TempDir dir;
    test::FifoSenzaScrittore fifo(dir / "fifo");
    std::string text = "left over";
    WholeFile esito = WholeFile::Read;
    int perche = 0;
    EXPECT_TRUE(fifo.Ritorna([&] {
        esito = ReadWholeFile(fifo.Percorso(), text, kLimite);
        perche = errno;
    })) << "the read waited for a writer";
    EXPECT_EQ(esito, WholeFile::Failed);
    EXPECT_EQ(perche, EINVAL);
    EXPECT_TRUE(text.empty());
}

TEST(WholeFileTest, AFileOfNoToldSizeIsReadToItsEnd) {
    // A file of /proc tells no size, and holds bytes.
    std::string text;
    ASSERT_EQ(ReadWholeFile("/proc/self/status", text, kLimite), WholeFile::Read);
    EXPECT_NE(text.find("VmHWM:"), std::string::npos) << text;
}

// ---- Failures ----

struct Errore {
    const char* nome;
    const char* file;   // in the test's folder: "f.bin" holds 1000 bytes, "cartella" is a folder;
                        // or a path of the machine
    std::size_t massimo;
    WholeFile esito;
    int errno_atteso;   // 0: not looked at
};
void PrintTo(const Errore& e, std::ostream* os) { *os << e.nome; }

class ErroreTest : public ::testing::TestWithParam<Errore> {};

TEST_P(ErroreTest, EachFailureIsToldApartAndLeavesNoBytes) {
    const Errore& e = GetParam();
    test::TempDir dir;
    test::WriteText(dir / "f.bin", Bytes(1000));
    std::filesystem::create_directory(dir / "cartella");
    std::string text = "left over";
    errno = 0;
    EXPECT_EQ(ReadWholeFile(dir / e.file, text, e.massimo), e.esito);
    const int perche = errno;
    if (e.errno_atteso != 0) {
        EXPECT_EQ(perche, e.errno_atteso);
    }
    EXPECT_EQ(text.size(), e.esito == WholeFile::Read ? 1000u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Errori, ErroreTest,
    ::testing::Values(Errore{"mancante", "nessuno.bin", kLimite, WholeFile::NotOpened, ENOENT},
                      Errore{"sotto_un_file", "f.bin/dentro", kLimite, WholeFile::NotOpened, ENOTDIR},
                      Errore{"una_cartella", "cartella", kLimite, WholeFile::Failed, EISDIR},
                      Errore{"un_dispositivo", "/dev/zero", 1u << 20, WholeFile::Failed, EINVAL},
                      Errore{"oltre_il_massimo", "f.bin", 999, WholeFile::TooLarge, EFBIG},
                      Errore{"al_massimo", "f.bin", 1000, WholeFile::Read, 0}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
