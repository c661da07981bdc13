// One running copy per user.
#include "startup/IstanzaUnica.h"

#include "StartupFixture.h"

#include <sys/wait.h>
#include <unistd.h>

namespace vek {
namespace {

// Checks the one-copy-per-user rule against a socket kept in a temporary folder, which
// VEK2002_LOCK_DIR selects. AscoltaAltreIstanze opens the listener, AppStillRunning probes it, and
// ControllaRichiesteIstanza hands waiting requests to the callback. TearDown closes the listener
// so that none stays open for the next test.
class IstanzaUnicaTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("VEK2002_LOCK_DIR", dir.Path().c_str(), 1); }
    void TearDown() override { ChiudiAscoltoIstanze(); }
    test::TempDir dir;
};

TEST_F(IstanzaUnicaTest, NoOtherCopyMeansNotRunning) {
    EXPECT_EQ(CartellaIstanza(), dir.Path());
    EXPECT_FALSE(AppStillRunning());
}

TEST_F(IstanzaUnicaTest, ASecondCopyAsksTheFirstToComeForward) {
    int richieste = 0;
    ASSERT_TRUE(AscoltaAltreIstanze([&] { ++richieste; }));
    // The second copy is another process.
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    // _exit skips the exit handlers inherited from the test process; the child's answer comes back
    // as its exit status.
    if (figlio == 0) ::_exit(AppStillRunning() ? 0 : 1);
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    ControllaRichiesteIstanza();
    EXPECT_EQ(richieste, 1);
    ControllaRichiesteIstanza();
    EXPECT_EQ(richieste, 1);
}

TEST_F(IstanzaUnicaTest, ASocketLeftByACrashedCopyIsTakenOver) {
    // A plain file under the socket's name has no listener behind it, so its mere existence must
    // not count as a running copy.
    test::WriteText(dir / "vek2002.sock", "");
    EXPECT_FALSE(AppStillRunning());
    EXPECT_TRUE(AscoltaAltreIstanze([] {}));
    EXPECT_TRUE(AppStillRunning());
    ChiudiAscoltoIstanze();
    EXPECT_FALSE(AppStillRunning());
}

}  // namespace
}  // namespace vek
