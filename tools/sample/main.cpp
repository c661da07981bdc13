// sample-content OUT: writes the sample edition into the folder OUT.
#include <cstdio>
#include <exception>

#include "Edition.h"

// Passes its one argument to BuildEdition and returns 0 when that completes, 1 after printing a
// caught std::exception, or 2 with a usage text for a wrong argument count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT\n  writes the sample edition into the folder OUT (new or empty)\n",
                     argc > 0 ? argv[0] : "sample-content");
        return 2;
    }
    try {
        vek::sample::BuildEdition(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sample-content: %s\n", e.what());
        return 1;
    }
    return 0;
}
