// Runs one piece of work in a forked child process held to a wall-clock time and a
// memory budget, with everything the child prints captured instead of reaching the
// program's own streams. It stands between the program and a library that may loop or
// allocate without end on damaged input.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace vek::jet::detail {

struct ChildBounds {
    std::chrono::milliseconds wall;  // the child is killed when it runs longer
    std::size_t memory_bytes;        // growth allowed beyond what the child starts with
};

struct ChildOutcome {
    enum class Ending {
        Clean,        // the work returned true
        Failed,       // the work returned false or threw
        Died,         // ended by a signal or an unexpected exit code
        TimedOut,     // killed at the wall-clock bound or its processor-time limit
        OutOfMemory,  // killed for outgrowing its memory budget
        NotStarted,   // no pipe or no fork
    };
    Ending ending = Ending::NotStarted;
    int status = 0;          // exit code, or the signal when `signalled`
    bool signalled = false;
    std::string output;  // standard output and error together, head and tail kept when long
};

// Forks, runs `work` in the child with standard output and error sent into a pipe, and
// waits within `bounds`. Whatever the child leaves is not cleaned here: the caller
// removes its files on any ending but Clean. Never throws; the work's exceptions end the
// child as Failed. Call from the one thread that may fork (the UI thread).
ChildOutcome RunInChild(const std::function<bool()>& work, const ChildBounds& bounds);

// A short description of how the child ended, for the log.
std::string DescribeEnding(const ChildOutcome& outcome);

}  // namespace vek::jet::detail
