// The CPU time used so far: what a test about cost measures, since a busy machine stretches
// the wall clock of a run many times over but barely its CPU time.
#pragma once

#include <time.h>

namespace vek::test {

inline double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The calling thread's CPU seconds (user and system).
inline double ThreadCpuSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

// The CPU seconds of every thread of the process: for work the code under test hands to
// threads of its own.
inline double ProcessCpuSeconds() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }

}  // namespace vek::test
