// The SDL window asks for SDL's plain framebuffer, unless the environment names another
// way of presenting.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/base/VbError.h"
#include "platform/display/Display.h"

namespace vek::display {
namespace {

// The hint's value once an SDL window was opened with the environment variable set to
// `from_environment` (nullptr: unset).
std::string AccelerationAfterOpening(const char* from_environment) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    if (from_environment) {
        setenv("SDL_FRAMEBUFFER_ACCELERATION", from_environment, 1);
    } else {
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    }
    Settings settings;
    settings.size = {64, 48};
    std::unique_ptr<Backend> backend;
    try {
        backend = MakeSdlBackend(settings);
    } catch (const VbError& e) {
        return "skip: " + e.description;
    }
    const char* value = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    return value ? value : "(unset)";
}

TEST(FramebufferHint, PlainFramebufferUnlessTheEnvironmentSaysOtherwise) {
    struct {
        const char* environment;
        const char* expected;
    } const cases[] = {{nullptr, "0"}, {"1", "1"}, {"opengl", "opengl"}};
    for (const auto& c : cases) {
        const std::string value = AccelerationAfterOpening(c.environment);
        if (value.starts_with("skip: ")) GTEST_SKIP() << "no SDL video driver here: " << value;
        EXPECT_EQ(value, c.expected) << (c.environment ? c.environment : "(unset)");
    }
}

}  // namespace
}  // namespace vek::display
