// The CPU time used so far: what a test about cost measures, since a busy machine stretches
// the wall clock of a run many times over but barely its CPU time.
#pragma once

#include <time.h>

namespace vek::test {

// Whether the sanitizers watch this build, which makes its code several times slower: a
// bound on CPU time keeps its tenfold margin over a quiet run of the build it runs in.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CPU_TIME_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CPU_TIME_SANITIZED 1
#endif
#if defined(CPU_TIME_SANITIZED)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

// `plain` CPU seconds in the plain build, `sanitized` under the sanitizers.
constexpr double CpuBound(double plain, double sanitized) { return kSanitized ? sanitized : plain; }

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
