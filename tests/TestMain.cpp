// The main of every test program: sets the environment the tests expect (the source
// and build folders, SDL's dummy drivers so no test opens a real window or sound
// device), then runs the tests. Values already in the environment win.
#include <gtest/gtest.h>

#include <cstdlib>

// The folders the test sources name through support/TestPaths.h.
namespace vek::testpaths {
const char* SourceDir() { return VEK_CHECKOUT_SOURCE_DIR; }
const char* BinaryDir() { return VEK_CHECKOUT_BINARY_DIR; }
}  // namespace vek::testpaths

int main(int argc, char** argv) {
    setenv("VEK_SOURCE_DIR", VEK_CHECKOUT_SOURCE_DIR, 0);
    setenv("VEK_BINARY_DIR", VEK_CHECKOUT_BINARY_DIR, 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
