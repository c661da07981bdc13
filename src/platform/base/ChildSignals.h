// The termination signals, and the signals a program this process starts begins with. The
// process blocks the termination signals in every thread but the one that takes them, and the
// mask of the thread that starts a program passes to it: a print command or a viewer started
// so would never end on a signal.
#pragma once

#include <signal.h>
#include <spawn.h>

namespace vek {

// SIGTERM, SIGINT and SIGHUP: the system shutting down, a kill, Ctrl+C, a closed terminal.
inline sigset_t TerminationSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, signal_number);
    return set;
}

// The child starts with no signal blocked, and SIGPIPE and SIGCHLD at their defaults, whatever
// this process changed. Adds to the flags `attr` has.
inline void StartWithDefaultSignals(posix_spawnattr_t& attr) {
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    short flags = 0;
    posix_spawnattr_getflags(&attr, &flags);
    posix_spawnattr_setflags(&attr, static_cast<short>(flags | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));
}

}  // namespace vek
