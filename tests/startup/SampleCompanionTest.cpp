// Laboratory simulations started from the sample edition's DVD.
#include "HeadlessDriver.h"
#include "StartupFixture.h"
#include "TestEnvironment.h"
#include "sample/SampleEdition.h"
#include "shell/FrmPrincipale.h"
#include "startup/ProgrammiCompagni.h"
#include "startup/StartupGlobals.h"
#include "startup/CfgSettings.h"

#include <sys/stat.h>

namespace vek {
namespace {

namespace fs = std::filesystem;

class SampleCompanionTest : public ::testing::Test {
protected:
    void SetUp() override {
        copy = sample::CopySampleEdition(VEK_BINARY_DIR, env.Root() / "edition");
        ::setenv("VEK2002_REGISTRY", copy.settings.c_str(), 1);
        test::WriteText(env.Root() / "mounts", "");
        registry::ResetDefault();
        system::SetDrives(system::DriveMap::OverDefaultSettings(env.Root() / "mounts"));
        SetMessagePresenter(&user);
        gBaseDir = "C:\\";
        gNumeroCDCorrente = 9;
    }
    void TearDown() override {
        SetOsservatoreAttesaProgramma({});
        SetMessagePresenter(nullptr);
        system::SetDrives(nullptr);
        registry::ResetDefault();
    }
    // A stand-in runner of Windows programs that writes its arguments to a file.
    fs::path Runner() {
        const fs::path script = env.Root() / "runner.sh";
        test::WriteText(script, "#!/bin/sh\necho \"$@\" > \"" + (env.Root() / "ran.txt").string() + "\"\n");
        ::chmod(script.c_str(), 0755);
        registry::Default().SetSetting("ExeRunner", script.string());
        return env.Root() / "ran.txt";
    }

    testsupport::TestEnvironment env;
    testsupport::HeadlessDriver driver;
    sample::SampleCopy copy;
    ScriptedMessagePresenter user;
};

TEST_F(SampleCompanionTest, SimulationRunsWithTheMainWindowHidden) {
    const fs::path ran = Runner();
    FrmPrincipale::Instance().Show();
    ASSERT_TRUE(FrmPrincipale::Instance().Visible());
    int passate = 0;
    bool nascosta = true;
    SetOsservatoreAttesaProgramma([&] {
        ++passate;
        nascosta = nascosta && !FrmPrincipale::Instance().Visible();
    });
    CFG_RunSimulation(8, false);
    EXPECT_TRUE(nascosta);
    EXPECT_TRUE(FrmPrincipale::Instance().Visible());
    const std::string argomenti = test::ReadText(ran);
    EXPECT_NE(argomenti.find("CdImages/CD9/Dati/Laboratorio/Labo_Hanoi.exe"), std::string::npos) << argomenti;
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(SampleCompanionTest, WithoutARunnerTheFailureIsSaidAndTheProgramGoesOn) {
    FrmPrincipale::Instance().Show();
    CFG_RunSimulation(8, false);
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio,
              "Impossibile eseguire la simulazione: D:\\Dati\\Laboratorio\\Labo_Hanoi.exe");
    EXPECT_TRUE(FrmPrincipale::Instance().Visible());
}

TEST_F(SampleCompanionTest, RefusedDiscStartsNothing) {
    const fs::path ran = Runner();
    gNumeroCDCorrente = 3;
    // Disc 3 in the drive, disc 5 asked for and refused.
    std::string text = test::ReadText(copy.settings);
    const auto at = text.find("D=");
    text.replace(at, text.find('\n', at) - at, "D=CdImages/CD3,cdrom");
    test::WriteText(copy.settings, text);
    CFG_RunSimulation(0, false);
    EXPECT_FALSE(fs::exists(ran));
    EXPECT_TRUE(user.showings.empty());
}

}  // namespace
}  // namespace vek
