/*
 * Starts real child processes through Process::Start and checks how they are waited for, ended and
 * refused. The children are small shell scripts that report back by exit code or by writing a file
 * under the fixture's root. Tests that need a child still alive get one from WaitingChild, whose
 * flag file decides when it ends. The Windows tests rely on the fixture's drive table, where D: is
 * CdImages/CD9 under the root, and on the ExeRunner setting.
 */
#include "platform/system/Process.h"

#include <fcntl.h>
#include <unistd.h>

#include "SystemFixture.h"
#include "platform/base/VbError.h"

namespace vek::system {
namespace {

namespace fs = std::filesystem;

class Processes : public test::SystemFixture {};

using test::ErrorOf;

// A child that waits until `flag` exists, then ends with `code`. It polls with its own
// sleep; the test never sleeps.
Process WaitingChild(const fs::path& flag, int code) {
    // "child" becomes the script's $0 and the flag's path its $1, so the path is data to the shell
    // and not script text.
    return Process::Start("/bin/sh", {"-c", "while [ ! -e \"$1\" ]; do sleep 0.01; done; exit " + std::to_string(code),
                                      "child", flag.string()});
}

TEST_F(Processes, WaitPumpsEventsUntilTheEndAndGivesTheExitCode) {
    Process p = WaitingChild(root / "go", 7);
    EXPECT_TRUE(p.IsRunning());
    int pumps = 0;
    // The third call creates the flag the child polls for, so a Wait that ran no callback would
    // hang here and not merely fail.
    int code = p.Wait([&] {
        if (++pumps == 3) test::WriteText(root / "go", "");  // the user "closes" the program
    });
    EXPECT_EQ(code, 7);
    EXPECT_GE(pumps, 3);
    EXPECT_FALSE(p.IsRunning());
    EXPECT_EQ(p.ExitCode(), 7);
}

TEST_F(Processes, ArgumentsReachTheProgramUntouched) {
    // If a shell parsed this text again, touch would leave a file named pwned in the root or in
    // the current folder; both are looked at below.
    const std::string tricky = "a b; $(touch pwned) `x` | * \"q\" 'r'";
    Process p = Process::Start("/bin/sh", {"-c", "printf '%s' \"$1\" > \"$2\"", "sh", tricky, (root / "out").string()});
    EXPECT_EQ(p.Wait(), 0);
    EXPECT_EQ(test::ReadText(root / "out"), tricky);
    EXPECT_FALSE(fs::exists(root / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(Processes, OpenFilesOfTheProgramDoNotReachTheChild) {
    int fd = ::open((root / "registry.ini").c_str(), O_RDONLY);  // no close-on-exec
    // Descriptors 0 to 2 are the standard streams, which a child normally keeps, so the test needs
    // one above them.
    ASSERT_GE(fd, 3);
    Process p = Process::Start("/bin/sh", {"-c", "[ -e /proc/self/fd/$1 ] && exit 1; exit 0", "sh", std::to_string(fd)});
    EXPECT_EQ(p.Wait(), 0);
    ::close(fd);
}

TEST_F(Processes, KillEndsARunningProgram) {
    Process p = WaitingChild(root / "never", 0);
    // The flag is not created, so the child cannot end by itself; 15 is SIGTERM, reported the
    // shell's way as 143.
    EXPECT_EQ(p.Kill(), 128 + 15);
    EXPECT_FALSE(p.IsRunning());
}

TEST_F(Processes, MissingProgramsAreNotFound) {
    EXPECT_EQ(ErrorOf([] { Process::Start("/no/such/program", {}); }), vberr::kFileNotFound);
    EXPECT_EQ(ErrorOf([] { Process::Start("no-such-program-of-vek2002", {}); }), vberr::kFileNotFound);
    EXPECT_EQ(ErrorOf([] { Process::Start("C:\\Dati\\Labo_Genetica.bin", {}); }), vberr::kFileNotFound);
    EXPECT_EQ(ErrorOf([] { Process::Start("", {}); }), vberr::kBadFileNameOrNumber);
}

TEST_F(Processes, WindowsProgramWithoutRunnerIsAClearError) {
    Touch("CdImages/CD9/Dati/Laboratorio/Labo_Genetica.exe", "exit 4\n");
    std::string text;
    EXPECT_EQ(ErrorOf([] { Process::Start("D:\\Dati\\Laboratorio\\Labo_Genetica.EXE", {}); }, &text), 5);
    EXPECT_NE(text.find("no runner"), std::string::npos) << text;
    EXPECT_NE(text.find("ExeRunner"), std::string::npos) << text;
}

TEST_F(Processes, WindowsProgramsRunThroughTheRunner) {
    auto exe = Touch("CdImages/CD9/Dati/Laboratorio/Labo_Genetica.exe", "exit $1\n");
    // The runner's words: here a shell running the "program" as a script.
    WriteSettings(std::string(kSettings) + "ExeRunner=/usr/bin/env VEK_RUNNER=1 /bin/sh\n");
    Process p = Process::Start("d:\\dati\\LABORATORIO\\labo_genetica.exe", {"6"});
    // The setting is split at blanks into words, then come the path as spelled on disk and the
    // program's own argument. The shell runs the file as a script, so its "exit $1" gives 6.
    EXPECT_EQ(p.Command(), (std::vector<std::string>{"/usr/bin/env", "VEK_RUNNER=1", "/bin/sh", exe.string(), "6"}));
    EXPECT_EQ(p.Wait(), 6);
    // A runner that is not installed is named in the error.
    WriteSettings(std::string(kSettings) + "ExeRunner=no-such-runner-of-vek2002\n");
    std::string text;
    EXPECT_EQ(ErrorOf([] { Process::Start("D:\\Dati\\Laboratorio\\Labo_Genetica.exe", {}); }, &text),
              vberr::kFileNotFound);
    EXPECT_NE(text.find("no-such-runner-of-vek2002"), std::string::npos) << text;
    // A runner does not help a program that is not there.
    EXPECT_EQ(ErrorOf([] { Process::Start("D:\\Dati\\Nothing.exe", {}); }), vberr::kFileNotFound);
}

TEST_F(Processes, MovedProcessIsWaitedForOnce) {
    Process a = Process::Start("/bin/sh", {"-c", "exit 2"});
    Process b = std::move(a);
    EXPECT_EQ(b.Wait(), 2);
    // The system hands out a child's exit status once, so the second call has to answer from a
    // stored code.
    EXPECT_EQ(b.Wait(), 2);
}

}  // namespace
}  // namespace vek::system
