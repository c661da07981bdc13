// Programs started as processes of their own: never through a shell, with an argument
// vector. The program is a Windows-form path (resolved through the drives), a Linux
// path, or a bare name looked up on PATH. A Windows program (".exe" in any letter case)
// starts only through the runner the settings name (ExeRunner, e.g. "wine"; its words
// split at blanks), else VbError 5 saying so. A program that cannot be started is
// VbError 53 (not found), 70 (not allowed) or 75.
//
// Waiting keeps the program alive: the caller passes the pump that processes its
// events, called between short sleeps on the child (never a busy spin).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace vek::system {

// The window states a Windows program could be started in. Kept for the callers'
// sake; a Linux process has no window of ours to place, so it changes nothing.
enum class WindowStyle { Hidden = 0, NormalFocus = 1, MinimizedFocus = 2, MaximizedFocus = 3, NormalNoFocus = 4, MinimizedNoFocus = 6 };

class Process {
public:
    static Process Start(std::string_view program, const std::vector<std::string>& arguments,
                         WindowStyle style = WindowStyle::NormalFocus);

    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    // Does not stop the process: a started program lives on by itself.
    ~Process();

    pid_t Id() const { return m_pid; }
    // The command actually run (runner included), for messages and logs.
    const std::vector<std::string>& Command() const { return m_command; }

    bool IsRunning();
    // Waits for the end, calling `pump` (may be empty) about every `interval`. Returns
    // the exit code; a process ended by a signal gives 128 + the signal's number.
    int Wait(const std::function<void()>& pump = {},
             std::chrono::milliseconds interval = std::chrono::milliseconds(10));
    // The exit code once the process has ended and was seen to end.
    std::optional<int> ExitCode() const { return m_exit; }
    // Ends the process (SIGTERM, then SIGKILL after `grace`) and waits for it.
    int Kill(std::chrono::milliseconds grace = std::chrono::milliseconds(500));

private:
    Process() = default;
    bool Reap(bool block);
    void Release();

    pid_t m_pid = -1;
    int m_pidfd = -1;
    std::optional<int> m_exit;
    std::vector<std::string> m_command;
};

// The argument vector Start would run (runner, resolved program, arguments); throws as
// Start does when no runner is set for a Windows program.
std::vector<std::string> CommandFor(std::string_view program, const std::vector<std::string>& arguments);

}  // namespace vek::system
