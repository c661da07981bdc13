// The intro ended by one click, the whole program headless on a private copy of the sample
// edition: the DVD's video and a CD's Flash animation, a click on the movie while it plays
// ends the intro and the main window shows; and so does a click while the video is still
// read from a drive that holds its reads (the intro then is an empty dark box).
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

#include "LetturaSulDisco.h"
#include "common/CodaUnload.h"
#include "platform/forms/Application.h"
#include "platform/player/detail/LoneThread.h"
#include "startup/FrmSiglaIniziale.h"

namespace vek {
namespace {

using player::detail::ByteReader;

// A drive whose reads wait until it is opened; it tells when a read is waiting.
class Cancello {
public:
    void Attendi() {
        std::unique_lock lock(m_mutex);
        ++m_in_attesa;
        m_cambiato.notify_all();
        m_cambiato.wait(lock, [this] { return m_aperto; });
        --m_in_attesa;
    }
    void Apri() {
        std::lock_guard lock(m_mutex);
        m_aperto = true;
        m_cambiato.notify_all();
    }
    bool LetturaInAttesa() const {
        std::lock_guard lock(m_mutex);
        return m_in_attesa > 0;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cambiato;
    bool m_aperto = false;
    int m_in_attesa = 0;
};

class LettoreTrattenuto : public ByteReader {
public:
    LettoreTrattenuto(std::unique_ptr<ByteReader> file, std::shared_ptr<Cancello> cancello)
        : m_file(std::move(file)), m_cancello(std::move(cancello)) {}
    long Read(std::uint8_t* into, std::size_t size) override {
        m_cancello->Attendi();
        return m_file->Read(into, size);
    }
    bool SeekTo(std::int64_t offset) override { return m_file->SeekTo(offset); }
    std::int64_t Size() const override { return m_file->Size(); }

private:
    std::unique_ptr<ByteReader> m_file;
    std::shared_ptr<Cancello> m_cancello;
};

struct Sigla {
    const char* nome;
    int disco;
    bool trattenuta;  // the drive holds the video's reads while the user clicks
};
void PrintTo(const Sigla& s, std::ostream* os) { *os << s.nome; }

class SiglaClicTest : public test::LetturaSulDisco, public ::testing::WithParamInterface<Sigla> {
protected:
    void TearDown() override {
        cancello->Apri();
        player::detail::WaitForLoneThreads(std::chrono::seconds(30));
        LetturaSulDisco::TearDown();
    }
    // Runs the loop until the intro is on the screen (and, for a held drive, its read waits).
    bool FinoAllaSigla(bool trattenuta) {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < limite) {
            if (FrmSiglaIniziale::HasInstance() && FrmSiglaIniziale::Instance().IsLoaded() &&
                FrmSiglaIniziale::Instance().Visible() && (!trattenuta || cancello->LetturaInAttesa())) {
                return true;
            }
            driver.Backend().WaitForWake(10);
            driver.App().DoEvents();
            driver.AdvanceClock(10);
        }
        return false;
    }

    std::shared_ptr<Cancello> cancello = std::make_shared<Cancello>();
};

TEST_P(SiglaClicTest, OneClickOnTheMovieEndsTheIntro) {
    const Sigla& s = GetParam();
    DriveD(s.disco);
    if (s.trattenuta) {
        driver.SetWaitsForOpens(false);
        MotoriSulDisco([c = cancello](std::unique_ptr<ByteReader> file) -> std::unique_ptr<ByteReader> {
            return std::make_unique<LettoreTrattenuto>(std::move(file), c);
        });
    }
    ASSERT_TRUE(Main("vek2002"));
    ASSERT_TRUE(FinoAllaSigla(s.trattenuta));
    FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
    if (!s.trattenuta) driver.AdvanceClock(500);  // it plays
    driver.SaveScreenshotNamed(std::string("sigla-clic-") + s.nome);
    ASSERT_TRUE(sigla.IsLoaded());
    ASSERT_FALSE(FrmPrincipale::Instance().Visible());

    driver.Click(testsupport::HeadlessDriver::CenterOf(sigla));
    driver.AdvanceClock(100);
    EXPECT_FALSE(sigla.IsLoaded()) << "one click ends the intro";
    EXPECT_TRUE(FrmPrincipale::Instance().Visible());
    EXPECT_EQ(gNumFormInCodaUnload, 0);
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

INSTANTIATE_TEST_SUITE_P(SiglaClicTest, SiglaClicTest,
                         ::testing::Values(Sigla{"video_dvd", 9, false}, Sigla{"flash_cd", 1, false},
                                           Sigla{"video_letta", 9, true}),
                         [](const ::testing::TestParamInfo<Sigla>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
