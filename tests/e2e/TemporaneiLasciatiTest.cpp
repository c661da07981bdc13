// The temporary files an earlier run left because its end could not remove them (a kill, an
// end whose removal a drive held): the settings' write cut short beside the settings file, and
// the printouts in the temporary folder. The program's start removes them once it knows it is
// the only copy; a printout a print command still reads (its lock held) stays, a reader's file
// that looks like a leftover stays, and while another copy runs the start removes nothing. A
// copy with a runtime folder of its own (a single-instance lock of its own) started while
// another writes its settings leaves that write alone: the other copy's change lands.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ProgrammaSuDisco.h"
#include "platform/forms/AppObject.h"
#include "platform/registry/Registry.h"
#include "support/Attese.h"
#include "support/HeldDrive.h"
#include "support/ScopedVariable.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

class TemporaneiLasciatiTest : public test::ProgrammaSuDisco {
protected:
    void SetUp() override {
        ProgrammaSuDisco::SetUp();
        // The lock a test before this one in the process took stays with the process.
        forms::App().ReleaseInstance();
        fs::create_directories(m_temporanei);
        for (const fs::path& file : {ScritturaInterrotta(), Stampa(), StampaInUso()}) std::ofstream(file) << "lasciato";
        std::ofstream(CopiaDelLettore()) << "[Settings]\nScreenSize=fullscreen\n";
        m_in_uso = ::open(StampaInUso().c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(m_in_uso, 0);
        ASSERT_EQ(::flock(m_in_uso, LOCK_EX), 0) << "a print command still reads it";
        DriveD(9);
    }
    void TearDown() override {
        ::close(m_in_uso);
        ProgrammaSuDisco::TearDown();
    }

    fs::path ScritturaInterrotta() const { return copy.root / ".registry.ini.Ab12Cd.vek2002-tmp"; }
    // The reader's own copy of the settings, named as a leftover of a write might be.
    fs::path CopiaDelLettore() const { return copy.root / ".registry.ini.backup"; }
    fs::path Stampa() const { return m_temporanei / "vek2002-stampa-Ab12Cd.pdf"; }
    fs::path StampaInUso() const { return m_temporanei / "vek2002-stampa-InUso1.pdf"; }

    const fs::path m_temporanei = env.Root() / "tmp";
    test::ScopedVariable m_tmpdir{"TMPDIR", m_temporanei.string()};
    int m_in_uso = -1;
    // A drive whose calls the kernel holds; it goes after the program the row started.
    test::HeldDrive m_drive;
};

TEST_F(TemporaneiLasciatiTest, TheOnlyCopyRemovesWhatAnEarlierRunLeftButNotAPrintoutInUse) {
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    EXPECT_FALSE(fs::exists(ScritturaInterrotta()));
    EXPECT_FALSE(fs::exists(Stampa()));
    EXPECT_TRUE(fs::exists(StampaInUso()));
    EXPECT_TRUE(fs::exists(CopiaDelLettore())) << "the reader's file went";
}

TEST_F(TemporaneiLasciatiTest, WhileAnotherCopyRunsItsStartRemovesNothing) {
    // The other copy holds the single-instance lock, as a running copy does.
    fs::create_directories(env.LockDir());
    const int altra_copia = ::open((env.LockDir() / "vek2002.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(altra_copia, 0);
    ASSERT_EQ(::flock(altra_copia, LOCK_EX), 0);
    EXPECT_FALSE(Main("vek2002 /nosigla")) << "the start hands over to the copy that runs";
    ::close(altra_copia);
    EXPECT_TRUE(fs::exists(ScritturaInterrotta()));
    EXPECT_TRUE(fs::exists(Stampa()));
    EXPECT_TRUE(fs::exists(StampaInUso()));
    EXPECT_TRUE(fs::exists(CopiaDelLettore()));
}

// The first copy writes its settings to a drive that holds each write 3 s (a home folder on a
// slow network share); a second copy, from another session with a runtime folder of its own,
// starts meanwhile. The second start leaves the first's write alone, and the change lands.
TEST_F(TemporaneiLasciatiTest, ASecondCopyStartedDuringTheFirstsSettingsWriteLetsTheChangeLand) {
    constexpr std::chrono::milliseconds kScritturaTrattenuta{3000};
    // The edition seen through the drive, its settings there; no held call is signalled.
    const fs::path montato = env.Root() / "drive";
    const std::string perche = m_drive.Mount(copy.root, montato, env.Root() / "nota");
    if (!perche.empty()) GTEST_SKIP() << perche;
    const test::ScopedVariable impostazioni{"VEK2002_REGISTRY", (montato / "registry.ini").string()};
    registry::ResetDefault();
    ASSERT_TRUE(m_drive.Hold("write", kScritturaTrattenuta, "nessun-file-ha-questo-nome"));

    std::atomic<bool> finita{false};
    registry::RegStatus esito = registry::RegStatus::WriteFailed;
    std::thread prima_copia([&] {
        registry::Registry prima(montato / "registry.ini");
        esito = prima.SetSetting(registry::setting::kScreenSize, "800x600");
        finita = true;
    });
    // The write's file is there: the write is under way, its bytes held at the drive.
    const bool in_corso = test::AttendiNellaCartella(copy.root, IN_CREATE, [&] {
        for (const auto& e : fs::directory_iterator(copy.root)) {
            const std::string nome = e.path().filename().string();
            if (nome.rfind(".registry.ini.", 0) == 0 && e.path() != ScritturaInterrotta() &&
                e.path() != CopiaDelLettore())
                return true;
        }
        return false;
    });
    // The second start's clean-up looks at the settings' folder, then removes the earlier run's
    // printout: whether the write was still under way then is noted as it goes.
    std::atomic<bool> durante{false};
    if (in_corso) {
        std::thread osservatore([&] {
            if (test::AttendiNellaCartella(m_temporanei, IN_DELETE, [&] { return !fs::exists(Stampa()); }))
                durante = !finita;
        });
        const test::ScopedVariable altra_sessione{"VEK2002_LOCK_DIR", (env.Root() / "altra-sessione").string()};
        EXPECT_TRUE(Main("vek2002 /nosigla")) << "the second copy has a single-instance lock of its own";
        osservatore.join();
    }
    prima_copia.join();
    ASSERT_TRUE(in_corso) << "the first copy's write never began";
    EXPECT_TRUE(durante) << "the second copy's start came after the write had ended";
    EXPECT_EQ(esito, registry::RegStatus::Ok);
    EXPECT_EQ(registry::Registry(copy.settings).Setting(registry::setting::kScreenSize), "800x600")
        << "the first copy's change is lost";
    EXPECT_FALSE(fs::exists(ScritturaInterrotta())) << "the earlier run's leftover stays";
}

}  // namespace
}  // namespace vek
