// A drive of the test's own whose calls the kernel holds (support/HeldDrive.cpp, the helper on
// libfuse3): a folder seen through a FUSE mount, whose reads, writes or syncs, once asked, each wait
// a given time, and whose first such call on a chosen file sends SIGTERM to the caller's
// process at a chosen point of the call (as it begins, in its middle, just before it
// returns), the moment written to a note; and whose files may tell another size than they
// hold. Mounted by the test's process; asked to hold by the test or by the program's child,
// which shares the helper's pipes. Unmounted, and the helper ended, when the object goes.
// Where FUSE cannot mount (no /dev/fuse, no right to mount, the helper not built), Mount
// says why, for the row to skip. Header-only.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/Attese.h"

namespace vek::test {

class HeldDrive {
public:
    HeldDrive() = default;
    HeldDrive(const HeldDrive&) = delete;
    HeldDrive& operator=(const HeldDrive&) = delete;
    ~HeldDrive() {
        if (m_helper <= 0) return;
        // Detached first: whatever still holds a file of it, the test's folder can go.
        ::umount2(m_mountpoint.c_str(), MNT_DETACH);
        ::close(m_commands);
        ::close(m_answers);
        ::kill(m_helper, SIGTERM);
        ::waitpid(m_helper, nullptr, 0);
    }

    // Shows `folder` at `mountpoint` (made if missing); the first held call's moment goes to
    // `note`. Empty when mounted; otherwise why it cannot be, for the row to skip.
    std::string Mount(const std::filesystem::path& folder, const std::filesystem::path& mountpoint,
                      const std::filesystem::path& note) {
        const std::filesystem::path helper = std::filesystem::path(VEK_BINARY_DIR) / "tests" / "support" / "held-drive";
        if (!std::filesystem::exists(helper)) return "the FUSE drive's helper is not built (libfuse3-dev is missing)";
        if (::access("/dev/fuse", R_OK | W_OK) != 0) return "no FUSE here: /dev/fuse cannot be opened";
        std::filesystem::create_directories(mountpoint);
        int commands[2];
        int answers[2];
        if (::pipe(commands) != 0) return "no pipe";
        if (::pipe(answers) != 0) {
            ::close(commands[0]);
            ::close(commands[1]);
            return "no pipe";
        }
        std::vector<std::string> args = {helper.string(), folder.string(), mountpoint.string(), note.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t parent = ::getpid();
        m_helper = ::fork();
        if (m_helper == 0) {
            // Only what is safe between a fork and an exec. The drive goes as the thread that
            // made it ends, however it ends.
            if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) ::_exit(127);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::dup2(commands[0], 0);
            ::dup2(answers[1], 1);
            ::close_range(3, ~0U, 0);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(commands[0]);
        ::close(answers[1]);
        m_commands = commands[1];
        m_answers = answers[0];
        if (m_helper < 0) {
            m_helper = 0;
            return "no process for the FUSE drive";
        }
        m_mountpoint = mountpoint;
        if (ReadLine() != "ready") return "FUSE could not mount here (held-drive did not start)";
        return {};
    }

    // How a call is held, besides its time.
    struct Come {
        // How far into the first held call on the path the signal goes; none: no signal.
        std::optional<std::chrono::milliseconds> segnale_a = std::chrono::milliseconds(0);
        // Only the calls on the path are held, not every call of the kind.
        bool solo_sul_percorso = false;
    };

    // From now on each call of `kind` ("read", "write" or "fsync") waits `ms`; the first such
    // call on a path holding `where` (any case) sends SIGTERM to the caller's process, as it
    // begins or as `come` says. Answers once the drive holds so; from the test's process or the
    // program's child.
    bool Hold(const std::string& kind, std::chrono::milliseconds ms, const std::string& where, Come come) const {
        const long long at = come.segnale_a ? come.segnale_a->count() : -1;
        return Command("hold " + kind + " " + std::to_string(ms.count()) + " " + std::to_string(at) + " " +
                       (come.solo_sul_percorso ? "only " : "all ") + where);
    }
    bool Hold(const std::string& kind, std::chrono::milliseconds ms, const std::string& where) const {
        return Hold(kind, ms, where, Come{});
    }

    // No call is held from now on, and no signal is to come.
    bool Free() const { return Command("free"); }

    // From now on each file on a path holding `where` (any case) tells `size` bytes, whatever
    // it holds, as a drive that misreports sizes does; its reads still give every byte, past
    // the size told. Answers once the drive tells so.
    bool TellSize(std::int64_t size, const std::string& where) const {
        return Command("tell " + std::to_string(size) + " " + where);
    }

private:
    bool Command(const std::string& command) const {
        const std::string line = command + "\n";
        if (::write(m_commands, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return false;
        return ReadLine() == "ok";
    }

    std::string ReadLine() const {
        std::string line;
        const auto guardia = std::chrono::steady_clock::now() + kGuardiaAttesa;
        for (char c = 0; c != '\n';) {
            const auto resta =
                std::chrono::duration_cast<std::chrono::milliseconds>(guardia - std::chrono::steady_clock::now()).count();
            pollfd p{m_answers, POLLIN, 0};
            if (resta <= 0 || ::poll(&p, 1, static_cast<int>(resta)) <= 0 || ::read(m_answers, &c, 1) != 1) return {};
            if (c != '\n') line.push_back(c);
        }
        return line;
    }

    pid_t m_helper = 0;
    int m_commands = -1;
    int m_answers = -1;
    std::filesystem::path m_mountpoint;
};

}  // namespace vek::test
