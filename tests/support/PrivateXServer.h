// An X server of the test's own: Xvfb on a display number it picks itself, ended (and waited
// for) when the object goes, and by the system when the thread that started it ends however
// it ends (a crash, a timeout's kill), so that no server outlives its test.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "support/Attese.h"

namespace vek::test {

class PrivateXServer {
public:
    enum class Start { Started, NotInstalled, Failed };

    PrivateXServer() = default;
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    ~PrivateXServer() {
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }

    // Starts the server with one screen of `screen` ("WIDTHxHEIGHTxDEPTH") and waits, up to
    // the tests' guard, until it takes connections.
    Start Run(const std::string& screen) {
        const std::optional<std::string> program = OnThePath("Xvfb");
        if (!program) return Start::NotInstalled;
        int fds[2];
        if (pipe(fds) != 0) return Start::Failed;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        std::string fd_arg = std::to_string(fds[1]);
        std::vector<std::string> args = {*program, "-displayfd", fd_arg, "-nolisten", "tcp", "-screen", "0", screen};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t parent = getpid();
        m_server = fork();
        if (m_server == 0) {
            // Only what is safe between a fork and an exec. The server gets the signal as
            // this thread ends; one that ended already is not waited for.
            if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            signal(SIGTERM, SIG_DFL);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        if (m_server < 0) {
            close(fds[0]);
            m_server = 0;
            return Start::Failed;
        }
        // Xvfb picks a free display and writes its number once it accepts connections.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + kGuardiaAttesa;
        while (number.empty() || number.back() != '\n') {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            pollfd p{fds[0], POLLIN, 0};
            if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
            char buf[16];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<std::size_t>(n));
        }
        close(fds[0]);
        if (number.empty() || number.back() != '\n') return Start::Failed;
        m_name = ":" + number.substr(0, number.find('\n'));
        return Start::Started;
    }

    // The display's name (":N"), once started.
    const std::string& Name() const { return m_name; }

private:
    static std::optional<std::string> OnThePath(std::string_view program) {
        const char* path = std::getenv("PATH");
        std::string_view rest = path ? path : "/usr/bin:/bin";
        for (;;) {
            const std::size_t colon = rest.find(':');
            std::string candidate(rest.substr(0, colon));
            candidate += '/';
            candidate += program;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
            if (colon == std::string_view::npos) return std::nullopt;
            rest.remove_prefix(colon + 1);
        }
    }

    pid_t m_server = 0;
    std::string m_name;
};

// The X server SDL's window opens on. SDL keeps the display it opened its first window on
// until the process ends (the backend never quits its video), so the tests of one process
// that put SDL's window on X share one server: started by the first of them, from the main
// thread, with the screen that first one asks for, ended with the process.
class SdlsXServer {
public:
    // A screen of 320x240 pixels: what a window of a few controls needs.
    static constexpr const char* kSmallScreen = "320x240x24";

    // Starts the server with `screen` ("WIDTHxHEIGHTxDEPTH") if this process has none yet, and
    // makes SDL's windows, made from now on in this process, open on it. Video that SDL runs on
    // another driver (the tests' window-less one) is ended first, so that the next window opens
    // on X.
    static PrivateXServer::Start Take(const char* screen = kSmallScreen) {
        static const PrivateXServer::Start start = Server().Run(screen);
        if (start != PrivateXServer::Start::Started) return start;
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            const char* driver = SDL_GetCurrentVideoDriver();
            if (!driver || std::string_view(driver) != "x11") {
                while (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
            }
        }
        setenv("DISPLAY", Name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        return start;
    }

    // The server's display name (":N"), once taken.
    static const std::string& Name() { return Server().Name(); }

private:
    static PrivateXServer& Server() {
        static PrivateXServer server;
        return server;
    }
};

}  // namespace vek::test

// In a test's body or SetUp: takes SDL's X server (with `screen`, or the small one when
// empty), skipping the test where Xvfb is not installed and failing it where it did not start.
#define VEK_TAKE_SDLS_X_SERVER(...)                                                          \
    switch (::vek::test::SdlsXServer::Take(__VA_ARGS__)) {                                   \
        case ::vek::test::PrivateXServer::Start::Started: break;                             \
        case ::vek::test::PrivateXServer::Start::NotInstalled:                               \
            GTEST_SKIP() << "no X server here: Xvfb is not installed";                       \
        case ::vek::test::PrivateXServer::Start::Failed: FAIL() << "Xvfb did not start";     \
    }
