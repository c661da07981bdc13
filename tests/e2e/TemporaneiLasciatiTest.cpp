// The temporary files an earlier run left because its end could not remove them (a kill, an
// end whose removal a drive held): the settings' write cut short beside the settings file, and
// the printouts in the temporary folder. The program's start removes them once it knows it is
// the only copy; a printout a print command still reads (its lock held) stays, and while
// another copy runs the start removes nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgrammaSuDisco.h"
#include "platform/forms/AppObject.h"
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
        m_in_uso = ::open(StampaInUso().c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(m_in_uso, 0);
        ASSERT_EQ(::flock(m_in_uso, LOCK_EX), 0) << "a print command still reads it";
        DriveD(9);
    }
    void TearDown() override {
        ::close(m_in_uso);
        ProgrammaSuDisco::TearDown();
    }

    fs::path ScritturaInterrotta() const { return copy.root / ".registry.ini.Ab12Cd"; }
    fs::path Stampa() const { return m_temporanei / "vek2002-stampa-Ab12Cd.pdf"; }
    fs::path StampaInUso() const { return m_temporanei / "vek2002-stampa-InUso1.pdf"; }

    const fs::path m_temporanei = env.Root() / "tmp";
    test::ScopedVariable m_tmpdir{"TMPDIR", m_temporanei.string()};
    int m_in_uso = -1;
};

TEST_F(TemporaneiLasciatiTest, TheOnlyCopyRemovesWhatAnEarlierRunLeftButNotAPrintoutInUse) {
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    EXPECT_FALSE(fs::exists(ScritturaInterrotta()));
    EXPECT_FALSE(fs::exists(Stampa()));
    EXPECT_TRUE(fs::exists(StampaInUso()));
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
}

}  // namespace
}  // namespace vek
