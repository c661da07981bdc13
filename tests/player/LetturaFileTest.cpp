// A file read whole off the UI thread (FileRead), on a drive that stalls: the read starts
// and returns at once, counts as an open under way, and its end comes once, posted to the
// UI thread, with what the reading thread made of the bytes and how the read ended; a
// read let go while the drive holds it is given up at once and nothing of it ever comes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "FifoSenzaScrittore.h"
#include "SlowDrive.h"
#include "StalledDriveFixture.h"
#include "TempDir.h"
#include "platform/forms/MessageBox.h"
#include "platform/player/FileRead.h"
#include "platform/player/OpensUnderWay.h"
#include "platform/player/detail/MappedMemory.h"
#include "platform/player/detail/MediaRead.h"

namespace vek::player::test {
namespace {

using namespace std::chrono_literals;

// What the reading thread makes of a file: its size, or the outcome when it was not read.
struct Letto {
    std::size_t byte = 0;
    FileRead::Outcome esito = FileRead::Outcome::Failed;
    bool sul_filo_della_lettura = false;
};

struct LetturaFileTest : StalledDriveFixture {
    LetturaFileTest() {
        std::ofstream(file, std::ios::binary) << std::string(10000, 'x');
        detail::ReadFilesThrough(StallingOpener(log, stall));
    }
    ~LetturaFileTest() override { detail::ReadFilesThrough(nullptr); }

    std::unique_ptr<FileRead> Leggi(const std::string& path, std::optional<Letto>& arrivato, int& arrivi) {
        const std::thread::id ui = std::this_thread::get_id();
        return FileRead::Then<Letto>(
            *form, path, 1u << 20,
            [ui](const std::uint8_t*, std::size_t size, FileRead::Outcome esito) {
                return Letto{size, esito, std::this_thread::get_id() != ui};
            },
            [&](Letto&& letto) {
                arrivato = letto;
                ++arrivi;
            });
    }

    vek::test::TempDir dir;
    std::string file = (dir.Path() / "tabella.ZEL").string();
    std::shared_ptr<Stall> stall = StallAt(0);
};

TEST_F(LetturaFileTest, TheReadReturnsAtOnceAndItsEndComesOncePostedWithWhatTheThreadMade) {
    std::optional<Letto> arrivato;
    int arrivi = 0;
    auto lettura = Leggi(file, arrivato, arrivi);
    ASSERT_TRUE(stall->WaitStalled());
    EXPECT_EQ(OpensUnderWay(), 1);
    driver.Pump();
    EXPECT_EQ(arrivi, 0) << "nothing comes while the drive holds the read";

    ExpectTheStalledReadEnds(*stall);
    EXPECT_EQ(arrivi, 0) << "the end is posted, not run on the reading thread";
    driver.Pump();
    ASSERT_EQ(arrivi, 1);
    EXPECT_EQ(arrivato->esito, FileRead::Outcome::Whole);
    EXPECT_EQ(arrivato->byte, 10000u);
    EXPECT_TRUE(arrivato->sul_filo_della_lettura) << "made on the reading thread";
    EXPECT_EQ(OpensUnderWay(), 0) << "counted until its end was handed over";
    driver.Pump();
    EXPECT_EQ(arrivi, 1);
}

TEST_F(LetturaFileTest, AReadLetGoWhileTheDriveHoldsItIsGivenUpAtOnceAndNothingComes) {
    std::optional<Letto> arrivato;
    int arrivi = 0;
    auto lettura = Leggi(file, arrivato, arrivi);
    ASSERT_TRUE(stall->WaitStalled());
    ExpectItComesBackWithTheDriveHeld(*stall, [&] { lettura.reset(); });
    EXPECT_EQ(OpensUnderWay(), 0) << "given up at once";
    ExpectTheStalledReadEnds(*stall);
    driver.Pump();
    EXPECT_EQ(arrivi, 0);
}

// A question asked while the drive holds the read: the read ends inside it, and its end,
// handed over as the asking window's events are, waits for the answer; it comes then while
// the read is still held, or never when the read was let go meanwhile.
struct LetturaFileDomandaTest : LetturaFileTest {
    int ArriviDopoLaDomanda(bool lasciata_nella_domanda) {
        std::optional<Letto> arrivato;
        int arrivi = 0;
        auto lettura = Leggi(file, arrivato, arrivi);
        EXPECT_TRUE(stall->WaitStalled());
        driver.SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
            ExpectTheStalledReadEnds(*stall);
            d.Pump();
            EXPECT_EQ(arrivi, 0) << "the end came inside the question";
            EXPECT_EQ(OpensUnderWay(), 0) << "the read is over: nothing waits for the drive";
            if (lasciata_nella_domanda) lettura.reset();
            d.Click(*dynamic_cast<forms::MessageBoxForm&>(modal).ButtonFor(forms::vbNo));
        });
        EXPECT_EQ(forms::MsgBox("Si desidera uscire?", forms::vbYesNo), forms::vbNo);
        driver.Pump();
        EXPECT_EQ(driver.App().ZOrder(), std::vector<forms::Form*>{form.get()}) << "no window left over";
        driver.Pump();
        return arrivi;
    }
};

TEST_F(LetturaFileDomandaTest, AnEndThatComesDuringAQuestionOverTheAskerComesAfterTheAnswer) {
    EXPECT_EQ(ArriviDopoLaDomanda(false), 1);
}

TEST_F(LetturaFileDomandaTest, AReadLetGoWhileItsEndWaitsForTheAnswerNeverComes) {
    EXPECT_EQ(ArriviDopoLaDomanda(true), 0);
}

// The buffer a large file is read into goes back on the reading thread, whatever the read
// ended with: once that thread has ended, before the UI thread has run anything of the
// read, none of it is still mapped.
struct BufferRestituito {
    const char* nome;
    bool lasciata_nel_blocco;  // the read is let go while the drive holds it
    int arrivi;
};

void PrintTo(const BufferRestituito& b, std::ostream* os) { *os << b.nome; }

struct LetturaGrandeTest : LetturaFileTest, ::testing::WithParamInterface<BufferRestituito> {
    static constexpr std::size_t kByte = 3 * detail::kMappedFrom;  // mapped on its own
    std::string grande = (dir.Path() / "grande.ZEL").string();
    LetturaGrandeTest() { std::ofstream(grande, std::ios::binary) << std::string(kByte, 'x'); }
};

TEST_P(LetturaGrandeTest, TheBufferGoesBackOnTheReadingThread) {
    const std::size_t prima = detail::MappedBytes();
    std::optional<Letto> arrivato;
    int arrivi = 0;
    auto lettura = Leggi(grande, arrivato, arrivi);
    ASSERT_TRUE(stall->WaitStalled());
    ASSERT_EQ(detail::MappedBytes(), prima + kByte) << "the buffer is set aside while the drive holds the read";
    if (GetParam().lasciata_nel_blocco) lettura.reset();

    ExpectTheStalledReadEnds(*stall);
    EXPECT_EQ(detail::MappedBytes(), prima) << "the UI thread is left the buffer to give back";
    driver.Pump();
    EXPECT_EQ(arrivi, GetParam().arrivi);
    if (arrivato) {
        EXPECT_EQ(arrivato->byte, kByte) << "every byte was there to make it of";
    }
    lettura.reset();
    EXPECT_EQ(detail::MappedBytes(), prima);
}

INSTANTIATE_TEST_SUITE_P(Lettura, LetturaGrandeTest,
                         ::testing::Values(BufferRestituito{"letta_intera", false, 1},
                                           BufferRestituito{"lasciata_nel_blocco", true, 0}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(LetturaFileTest, AMissingFileEndsAsMissing) {
    std::optional<Letto> arrivato;
    int arrivi = 0;
    auto lettura = Leggi((dir.Path() / "assente.ZEL").string(), arrivato, arrivi);
    EXPECT_TRUE(detail::WaitForLoneThreads(kLongestWait));
    driver.Pump();
    ASSERT_EQ(arrivi, 1);
    EXPECT_EQ(arrivato->esito, FileRead::Outcome::Missing);
    EXPECT_EQ(arrivato->byte, 0u);
}

TEST_F(LetturaFileTest, AFifoNobodyWritesToEndsAsAFailedReadAndNothingWaitsForAWriter) {
    detail::ReadFilesThrough(nullptr);
    vek::test::FifoSenzaScrittore fifo(dir.Path() / "fifo.ZEL");
    std::optional<Letto> arrivato;
    int arrivi = 0;
    std::unique_ptr<FileRead> lettura;
    EXPECT_TRUE(fifo.Ritorna([&] {
        lettura = Leggi(fifo.Percorso().string(), arrivato, arrivi);
        EXPECT_TRUE(detail::WaitForLoneThreads(kLongestWait));
    })) << "the reading thread waited for a writer";
    driver.Pump();
    ASSERT_EQ(arrivi, 1);
    EXPECT_EQ(arrivato->esito, FileRead::Outcome::Failed) << "no bytes to read there: a read error";
}

}  // namespace
}  // namespace vek::player::test
