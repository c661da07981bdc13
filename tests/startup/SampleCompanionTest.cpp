// Laboratory simulations and reference programs started from the sample edition's DVD.
#include "HeadlessDriver.h"
#include "StartupFixture.h"
#include "EdizioneCampione.h"
#include "support/ProgramFixture.h"
#include "sample/SampleEdition.h"
#include "platform/forms/TextBox.h"
#include "shell/FrmPrincipale.h"
#include "startup/ProgrammiCompagni.h"
#include "startup/StartupGlobals.h"
#include "startup/CfgSettings.h"

#include <sys/stat.h>

namespace vek {
namespace {

namespace fs = std::filesystem;

// Starts laboratory simulations and reference programs from a private copy of the sample edition
// and checks what is run, what the user is told and how the main window behaves during the wait. A
// shell script named in the "ExeRunner" setting takes the place of the real runner and writes its
// arguments to ran.txt, which the cases read back. A case must install that script before it
// starts a program; without it the failure path is tested. An observer called during the wait
// samples the state of the window, and messages collect in user.showings. Observer, drives and
// registry are process-wide, so TearDown puts them back.
class SampleCompanionTest : public vek::test::ProgramFixture {
protected:
    void SetUp() override {
        copy = testsupport::CopiaEdizioneCampione(env);
        gBaseDir = "C:\\";
        gNumeroCDCorrente = 9;
    }
    void TearDown() override {
        // The observers set by the cases capture locals of the test body by reference, so none may
        // stay installed once the body has returned.
        SetOsservatoreAttesaProgramma({});
        system::SetDrives(nullptr);
        registry::ResetDefault();
    }
    // A stand-in runner of Windows programs that writes its arguments to a file.
    fs::path Runner() {
        const fs::path script = env.Root() / "runner.sh";
        test::WriteText(script, "#!/bin/sh\necho \"$@\" > \"" + (env.Root() / "ran.txt").string() + "\"\n");
        ::chmod(script.c_str(), 0755);
        // The setting goes into the process-wide registry that TearDown resets. A case that wants
        // no runner simply does not call this helper.
        registry::Default().SetSetting("ExeRunner", script.string());
        // The path returned is that of the script's output, not of the script. The file appears
        // only once the script has run, so its absence shows that nothing was started.
        return env.Root() / "ran.txt";
    }

    testsupport::HeadlessDriver driver;
    sample::SampleCopy copy;
};

TEST_F(SampleCompanionTest, SimulationRunsWithTheMainWindowHidden) {
    const fs::path ran = Runner();
    FrmPrincipale::Instance().Show();
    ASSERT_TRUE(FrmPrincipale::Instance().Visible());
    int passate = 0;
    bool nascosta = true;
    SetOsservatoreAttesaProgramma([&] {
        ++passate;
        // The samples are joined with "and", so a single pass that sees the window visible makes
        // the result false for good.
        nascosta = nascosta && !FrmPrincipale::Instance().Visible();
    });
    EXPECT_TRUE(CFG_RunSimulation(8, false));
    EXPECT_TRUE(nascosta);
    EXPECT_TRUE(FrmPrincipale::Instance().Visible());
    const std::string argomenti = test::ReadText(ran);
    EXPECT_NE(argomenti.find("CdImages/CD9/Dati/Laboratorio/Labo_Hanoi.exe"), std::string::npos) << argomenti;
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(SampleCompanionTest, WithoutARunnerTheFailureIsSaidAndTheProgramGoesOn) {
    FrmPrincipale::Instance().Show();
    // The answer is true although nothing could be run, so the result alone does not tell a start
    // from a failure. The message checked below does.
    EXPECT_TRUE(CFG_RunSimulation(8, false));
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio,
              "Impossibile eseguire la simulazione: D:\\Dati\\Laboratorio\\Labo_Hanoi.exe");
    EXPECT_TRUE(FrmPrincipale::Instance().Visible());
}

TEST_F(SampleCompanionTest, RefusedDiscStartsNothing) {
    // With a working runner in place, a missing ran.txt can only come from the refused disc and
    // not from a failed start.
    const fs::path ran = Runner();
    gNumeroCDCorrente = 3;
    // Disc 3 in the drive, disc 5 asked for and refused.
    testsupport::ImpostaDrive(copy, 'D', "CdImages/CD3");
    EXPECT_TRUE(CFG_RunSimulation(0, false));
    EXPECT_FALSE(fs::exists(ran));
    EXPECT_TRUE(user.showings.empty());
}

// A runner that writes each of its arguments on a line of its own.
class ReferenceProgramTest : public SampleCompanionTest {
protected:
    // A stand-in that writes its arguments one per line; `poi` runs after (a pause keeps
    // it alive long enough for the wait to be seen).
    fs::path RunnerPerRighe(const std::string& poi = "") {
        const fs::path script = env.Root() / "runner.sh";
        // printf repeats its format for each argument, so the file shows where one argument ends
        // and the next begins; echo would join them with blanks. The text in `poi` follows, so the
        // arguments are already written when a pause starts.
        test::WriteText(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + (env.Root() / "ran.txt").string() + "\"\n" + poi);
        ::chmod(script.c_str(), 0755);
        registry::Default().SetSetting("ExeRunner", script.string());
        return env.Root() / "ran.txt";
    }
    // Whether every control of the main window but its text boxes and timers is disabled.
    static bool ControlliDisabilitati() {
        for (forms::Control* c : FrmPrincipale::Instance().Controls()) {
            if (dynamic_cast<forms::TextBox*>(c) || dynamic_cast<forms::Timer*>(c)) {
                // A text box must still be enabled, otherwise the answer is false. A timer passes
                // in either state.
                if (dynamic_cast<forms::TextBox*>(c) && !c->Enabled()) return false;
                continue;
            }
            if (c->Enabled()) return false;
        }
        return true;
    }
    // ... and, afterwards, enabled (text boxes and timers keep their own state).
    static bool ControlliAbilitati() {
        for (forms::Control* c : FrmPrincipale::Instance().Controls()) {
            if (dynamic_cast<forms::TextBox*>(c) || dynamic_cast<forms::Timer*>(c)) continue;
            if (!c->Enabled()) return false;
        }
        return true;
    }
};

TEST_F(ReferenceProgramTest, TheArgumentIsOneWordAndTheControlsWaitDisabled) {
    const fs::path ran = RunnerPerRighe("sleep 0.3\n");
    // The control checks go through the controls of the main window, and an empty list would
    // satisfy both of them, so the window is loaded first.
    FrmPrincipale::Instance().Load();
    int passate = 0;
    bool disabilitati = true;
    bool clessidra = true;
    SetOsservatoreAttesaProgramma([&] {
        ++passate;
        disabilitati = disabilitati && ControlliDisabilitati();
        clessidra = clessidra && user.MousePointer() == vbHourglass;
    });
    std::int32_t ambiente = 37;
    // Blanks and a shell's special characters stay inside the one argument.
    EXPECT_TRUE(EseguiApplicazione("LABO_TavolaPeriodica.EXE", ambiente, "atl tavp; touch rotto"));
    const std::string righe = test::ReadText(ran);
    // The newline between program and argument and the one after "rotto" prove that the whole text
    // arrived as a single argument. The folders before CdImages depend on the temporary copy and
    // are left out of the comparison.
    EXPECT_NE(righe.find("CdImages/CD9/Dati/Laboratorio/LABO_TavolaPeriodica.EXE\natl tavp; touch rotto\n"),
              std::string::npos)
        << righe;
    // A shell that interpreted the argument would have taken the part after the semicolon as a
    // command and made this file in the current folder.
    EXPECT_FALSE(fs::exists(fs::current_path() / "rotto"));
    // Both flags start as true, so they prove something only if the observer was called at least
    // once.
    EXPECT_GT(passate, 0) << "the program was waited for";
    EXPECT_TRUE(disabilitati);
    EXPECT_TRUE(clessidra);
    EXPECT_TRUE(ControlliAbilitati());
    EXPECT_EQ(user.MousePointer(), vbDefault);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(ReferenceProgramTest, AnEmptyArgumentAddsNone) {
    const fs::path ran = RunnerPerRighe();
    std::int32_t ambiente = -99;
    EXPECT_TRUE(EseguiApplicazione("CREDI_Credits.EXE", ambiente, ""));
    const std::string righe = test::ReadText(ran);
    // An empty argument handed on would print one more empty line after the program's name, and
    // the text would no longer end here.
    EXPECT_TRUE(righe.ends_with("CREDI_Credits.EXE\n")) << righe;
}

TEST_F(ReferenceProgramTest, AMissingProgramIsSaidAndTheControlsComeBack) {
    // The runner is installed so that the message can only be about the missing program file; the
    // next case covers the missing runner, which has another message.
    RunnerPerRighe();
    FrmPrincipale::Instance().Load();
    std::int32_t ambiente = -99;
    EXPECT_TRUE(EseguiApplicazione("LABO_Inesistente.EXE", ambiente, ""));
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "Non trovato il file D:\\Dati\\Laboratorio\\LABO_Inesistente.EXE");
    EXPECT_TRUE(ControlliAbilitati());
}

TEST_F(ReferenceProgramTest, WithoutARunnerTheFailureIsSaidAndTheProgramGoesOn) {
    FrmPrincipale::Instance().Load();
    std::int32_t ambiente = -99;
    EXPECT_TRUE(EseguiApplicazione("LABO_TavolaPeriodica.EXE", ambiente, "atltavp"));
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio,
              "Impossibile eseguire la simulazione: D:\\Dati\\Laboratorio\\LABO_TavolaPeriodica.EXE");
    EXPECT_TRUE(ControlliAbilitati());
    EXPECT_EQ(user.MousePointer(), vbDefault);
}

}  // namespace
}  // namespace vek
