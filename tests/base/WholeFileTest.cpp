// Files read whole: every byte to the end in as few read calls as the system allows (the
// calls counted as the system sees them), a file that grows or shrinks after its size was
// asked read to the end it then has, and each failure told apart.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/WholeFile.h"
#include "support/ReadCalls.h"
#include "support/TempDir.h"

namespace vek {
namespace {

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
    ASSERT_EQ(ReadWholeFile(dir / "f.bin", text), WholeFile::Read);
    EXPECT_TRUE(text == content) << text.size() << " bytes of " << content.size();
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(ReadWholeFile(dir / "f.bin", bytes), WholeFile::Read);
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
    ASSERT_EQ(ReadWholeFile(file, bytes), WholeFile::Read);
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

// ---- A file whose size the system does not tell ----

TEST(WholeFileTest, AFileOfUntoldSizeIsReadToItsEnd) {
    test::TempDir dir;
    const std::filesystem::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string content = Bytes(300000);
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        for (std::size_t at = 0; at < content.size();) {
            const ssize_t n = ::write(fd, content.data() + at, content.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        ::close(fd);
    });
    std::string text;
    EXPECT_EQ(ReadWholeFile(fifo, text), WholeFile::Read);
    writer.join();
    EXPECT_TRUE(text == content) << text.size() << " bytes of " << content.size();
}

// ---- Failures ----

struct Errore {
    const char* nome;
    const char* file;   // in the test's folder: "f.bin" holds 1000 bytes, "cartella" is a folder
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
    ::testing::Values(Errore{"mancante", "nessuno.bin", kAnySize, WholeFile::NotOpened, ENOENT},
                      Errore{"sotto_un_file", "f.bin/dentro", kAnySize, WholeFile::NotOpened, ENOTDIR},
                      Errore{"una_cartella", "cartella", kAnySize, WholeFile::Failed, EISDIR},
                      Errore{"oltre_il_massimo", "f.bin", 999, WholeFile::TooLarge, 0},
                      Errore{"al_massimo", "f.bin", 1000, WholeFile::Read, 0}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
