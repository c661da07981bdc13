// An X server of the test's own: Xvfb on a display number it picks itself, ended (and waited
// for) when the object goes, however the test ends.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/Attese.h"

extern char** environ;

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
        int fds[2];
        if (pipe(fds) != 0) return Start::Failed;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        std::string fd_arg = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd_arg, "-nolisten", "tcp", "-screen", "0", screen};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&m_server, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            m_server = 0;
            return Start::NotInstalled;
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

    // SDL's window, made from now on in this process, opens on this server.
    void TakesSdlsWindow() const {
        setenv("DISPLAY", m_name.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // SDL drops a click that comes as its window takes the focus: the tests' clicks are
        // about other things.
        setenv("SDL_MOUSE_FOCUS_CLICKTHROUGH", "1", 1);
    }

private:
    pid_t m_server = 0;
    std::string m_name;
};

}  // namespace vek::test
