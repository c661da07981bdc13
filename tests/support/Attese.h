// Waits of the tests for what another thread or process does. Each waits for the event
// itself, never for a stretch of time: its only bound is a guard against a hang, far past
// any run however busy the machine, yet well short of the bound ctest is given for a case
// (scripts/test: 300 s, 600 s under the sanitizers), so that the case fails with its own
// message and lets go of what it holds.
#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace vek::test {

inline constexpr std::chrono::seconds kGuardiaAttesa{120};

// Runs the loop of a HeadlessDriver until `fatto` answers true, sleeping between turns
// until another thread posts work (which wakes the screen). False only past kGuardiaAttesa.
// It waits for no open under way: a test may hold a drive while it waits.
template <class Driver>
bool PompaFinche(Driver& driver, const std::function<bool()>& fatto) {
    // A wake that came between a turn and the sleep after it costs one slice, no more.
    constexpr int kFettaMs = 50;
    const auto guardia = std::chrono::steady_clock::now() + kGuardiaAttesa;
    driver.App().DoEvents();
    while (!fatto()) {
        if (std::chrono::steady_clock::now() > guardia) return false;
        driver.Backend().WaitForWake(kFettaMs);
        driver.App().DoEvents();
    }
    return true;
}

// Waits until `fatto` answers true, looking again whenever the folder `cartella` tells one of
// the changes in `eventi` (inotify's IN_ masks). False only past kGuardiaAttesa.
inline bool AttendiNellaCartella(const std::filesystem::path& cartella, std::uint32_t eventi,
                                 const std::function<bool()>& fatto) {
    const int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0) return false;
    inotify_add_watch(fd, cartella.c_str(), eventi);
    const auto guardia = std::chrono::steady_clock::now() + kGuardiaAttesa;
    while (!fatto()) {
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(guardia - std::chrono::steady_clock::now());
        if (resta.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(resta.count())) > 0) {
            char letti[4096];
            while (::read(fd, letti, sizeof letti) > 0) {
            }
        }
    }
    ::close(fd);
    return fatto();
}

// Waits until `file` is there (made in, or renamed into, its folder). False only past
// kGuardiaAttesa.
inline bool AttendiFile(const std::filesystem::path& file) {
    return AttendiNellaCartella(file.parent_path(), IN_CREATE | IN_MOVED_TO,
                                [&] { return std::filesystem::exists(file); });
}

// Waits until the folder `cartella` is empty (its files removed or moved away). False only
// past kGuardiaAttesa.
inline bool AttendiCartellaVuota(const std::filesystem::path& cartella) {
    return AttendiNellaCartella(cartella, IN_DELETE | IN_MOVED_FROM,
                                [&] { return std::filesystem::is_empty(cartella); });
}

// Waits until the process `pid` has ended, whoever its parent. False only past
// kGuardiaAttesa, or when the system cannot watch it.
inline bool AttendiFineDi(pid_t pid) {
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return errno == ESRCH;  // gone already
    pollfd p{fd, POLLIN, 0};
    const int pronto = ::poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kGuardiaAttesa).count()));
    ::close(fd);
    return pronto > 0;
}

// Waits until the thread `tid` of this process sleeps: a thread that does nothing but wait
// sleeps only in its wait, so what another thread does next happens while it waits. False
// only past kGuardiaAttesa.
inline bool AttendiCheDorma(pid_t tid) {
    const std::string stato = "/proc/self/task/" + std::to_string(tid) + "/stat";
    const auto guardia = std::chrono::steady_clock::now() + kGuardiaAttesa;
    while (std::chrono::steady_clock::now() < guardia) {
        std::string riga;
        std::getline(std::ifstream(stato), riga);
        // "tid (name) S ...": the name may hold anything, the state follows its last ')'.
        const std::size_t fine_nome = riga.rfind(')');
        if (fine_nome != std::string::npos && fine_nome + 2 < riga.size() && riga[fine_nome + 2] == 'S') return true;
        std::this_thread::yield();
    }
    return false;
}

// Writes at `script` a runner of programs that only notes its arguments in `segno`, whole
// once it is there (written aside, then renamed), for AttendiFile.
inline void EsecutoreCheSegna(const std::filesystem::path& script, const std::filesystem::path& segno) {
    const std::string accanto = segno.string() + ".scrivendo";
    std::ofstream(script, std::ios::trunc) << "#!/bin/sh\necho \"$@\" > \"" << accanto << "\" && mv \"" << accanto
                                           << "\" \"" << segno.string() << "\"\n";
    ::chmod(script.c_str(), 0755);
}

}  // namespace vek::test
