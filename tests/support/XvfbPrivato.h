// A private X server for a test: Xvfb on a display number it picks itself, ready once it
// accepts connections, ended when the object goes. Header-only.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/Attese.h"

extern char** environ;

namespace vek::test {

class XvfbPrivato {
public:
    // Starts Xvfb with one screen of `schermo` ("320x240x24").
    explicit XvfbPrivato(const std::string& schermo) {
        int fds[2];
        if (pipe(fds) != 0) return;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        std::string fd_arg = std::to_string(fds[1]);
        std::string schermo_arg = schermo;
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd_arg, "-nolisten", "tcp", "-screen", "0", schermo_arg};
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
            return;
        }
        m_installato = true;
        // Xvfb writes its display number once it accepts connections.
        std::string numero;
        const auto limite = std::chrono::steady_clock::now() + kGuardiaAttesa;
        while (numero.empty() || numero.back() != '\n') {
            const auto resta =
                std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now()).count();
            pollfd p{fds[0], POLLIN, 0};
            if (resta <= 0 || poll(&p, 1, static_cast<int>(resta)) <= 0) break;
            char buf[16];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            numero.append(buf, static_cast<std::size_t>(n));
        }
        close(fds[0]);
        if (!numero.empty()) m_display = ":" + numero.substr(0, numero.find('\n'));
    }
    ~XvfbPrivato() {
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }
    XvfbPrivato(const XvfbPrivato&) = delete;
    XvfbPrivato& operator=(const XvfbPrivato&) = delete;

    // False when Xvfb is not installed.
    bool Installato() const { return m_installato; }
    // ":N", empty when the server did not start.
    const std::string& Display() const { return m_display; }

private:
    pid_t m_server = 0;
    bool m_installato = false;
    std::string m_display;
};

}  // namespace vek::test
