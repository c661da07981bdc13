// Runs one piece of work in a forked child process held to a wall-clock time and a
// memory budget, with everything the child prints captured instead of reaching the
// program's own streams. It stands between the program and a library that may loop or
// allocate without end on damaged input. The child dies with the program.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace vek::jet::detail {

struct ChildBounds {
    std::chrono::milliseconds wall;  // the child is killed when it runs longer
    std::size_t memory_bytes;        // growth allowed beyond what the child starts with
    // The child is stopped when it prints the same line this many times in a row (a
    // library caught in a loop warns the same way on every turn); 0 never stops it.
    std::size_t repeated_lines = 0;
};

struct ChildOutcome {
    enum class Ending {
        Clean,        // the work returned true
        Failed,       // the work returned false or threw
        Died,         // ended by a signal or an unexpected exit code
        TimedOut,     // killed at the wall-clock bound or its processor-time limit
        OutOfMemory,  // killed for outgrowing its memory budget
        Repeating,    // killed for printing one line over and over
        NotStarted,   // no pipe or no fork
    };
    Ending ending = Ending::NotStarted;
    int status = 0;          // exit code, or the signal when `signalled`
    bool signalled = false;
    // Standard output and error together, head and tail kept when long; a run of one
    // line is kept once, followed by a note of how often it came again.
    std::string output;
};

// Forks, runs `work` in the child with standard output and error sent into a pipe, and
// waits within `bounds`. Whatever the child leaves is not cleaned here: the caller
// removes its files on any ending but Clean. The child is killed when the calling
// process ends, however it ends. Never throws; the work's exceptions end the child as
// Failed. Call from the one thread that may fork (the UI thread).
ChildOutcome RunInChild(const std::function<bool()>& work, const ChildBounds& bounds);

// A short description of how the child ended, for the log.
std::string DescribeEnding(const ChildOutcome& outcome);

}  // namespace vek::jet::detail
