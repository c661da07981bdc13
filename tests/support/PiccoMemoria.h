// The most resident memory the process held at once (the kernel's high-water mark), counted
// from a point the test chooses: what a test of memory bounded by a file's bytes measures,
// whatever the allocator keeps or the sanitizer adds in between.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace vek::test {

// The most resident memory held at once, in kB, since the mark was last started again.
inline long PiccoMemoriaKb() {
    std::ifstream status("/proc/self/status");
    std::string riga;
    while (std::getline(status, riga)) {
        if (riga.rfind("VmHWM:", 0) == 0) return std::atol(riga.c_str() + 6);
    }
    return -1;
}

// Starts the high-water mark again from what the process holds now.
inline void AzzeraPiccoMemoria() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace vek::test
