// For test programs that define _Exit themselves to watch the program's own end: that
// definition comes before the C library's for every library the program loads (shared or
// not), and ends the process through this, as the C library's _Exit does.
#pragma once

#include <sys/syscall.h>
#include <unistd.h>

namespace vek::test {

[[noreturn]] inline void EndProcess(int code) {
    ::syscall(SYS_exit_group, code);
    __builtin_unreachable();
}

}  // namespace vek::test
