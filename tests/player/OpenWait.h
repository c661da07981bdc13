// Waits for an engine's open to end as a reader waits for a medium to show: the loop runs
// with the test clock standing still until the engine raised OpenEnded, each pass woken
// by what the reading threads post; past a generous bound of real time the test fails
// rather than hang.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <type_traits>

#include "HeadlessDriver.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/player/FlashPlayer.h"
#include "platform/player/PanoramaPlayer.h"
#include "platform/player/SoundPlayer.h"
#include "platform/player/VideoPlayer.h"

namespace vek::player::test {

// Far beyond any open of a test file, on a machine however loaded.
inline constexpr std::chrono::seconds kOpenBound{60};

// Runs the loop of the application on `screen` until `done` answers true; false, with the
// test failed, past `bound`.
inline bool PumpUntil(display::HeadlessBackend& screen, const std::function<bool()>& done,
                      std::chrono::milliseconds bound = kOpenBound) {
    const auto give_up = std::chrono::steady_clock::now() + bound;
    forms::Application::Get().DoEvents();
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) {
            ADD_FAILURE() << "waited " << bound.count() << " ms in vain";
            return false;
        }
        screen.WaitForWake(10);
        forms::Application::Get().DoEvents();
    }
    return true;
}
inline bool PumpUntil(testsupport::HeadlessDriver& driver, const std::function<bool()>& done,
                      std::chrono::milliseconds bound = kOpenBound) {
    return PumpUntil(driver.Backend(), done, bound);
}

// Runs `start`, which may start an open of `engine`, then, when it did, the loop until the
// engine raised OpenEnded, once; answers what OpenEnded gave (the sound engine's answer;
// else 0). The handler the test set is called as ever.
template <class Engine>
int OpenAndWait(testsupport::HeadlessDriver& driver, Engine& engine, const std::function<void()>& start) {
    int ends = 0, answer = 0;
    const auto before = engine.OpenEnded;
    if constexpr (std::is_same_v<decltype(engine.OpenEnded), std::function<void(int)>>) {
        engine.OpenEnded = [&](int told) {
            ++ends;
            answer = told;
            if (before) before(told);
        };
    } else {
        engine.OpenEnded = [&] {
            ++ends;
            if (before) before();
        };
    }
    start();
    if (engine.Opening() || ends > 0) {
        PumpUntil(driver, [&] { return ends > 0; });
        EXPECT_EQ(ends, 1) << "one open, one end";
    }
    engine.OpenEnded = before;
    return answer;
}

// The sound engine's Open, waited for: the answer its end gave (or Open's own, when it
// answered at once).
inline int OpenSound(testsupport::HeadlessDriver& driver, SoundPlayer& sound, const std::string& file,
                     const std::string& second = "") {
    int at_once = SoundPlayer::kOpening;
    const int answer = OpenAndWait(driver, sound, [&] { at_once = sound.Open(file, second); });
    return at_once != SoundPlayer::kOpening ? at_once : answer;
}

// A movie loaded into the Flash engine, waited for.
inline void LoadMovie(testsupport::HeadlessDriver& driver, FlashPlayer& flash, const std::string& path) {
    OpenAndWait(driver, flash, [&] { flash.SetMovie(path); });
}

// A panorama opened, waited for; what the open ended with is raised (RaiseOpenError).
inline void OpenPanorama(testsupport::HeadlessDriver& driver, PanoramaPlayer& panorama, const std::string& path) {
    OpenAndWait(driver, panorama, [&] { panorama.SetFile(path); });
    panorama.RaiseOpenError();
}

// The video engine's command 4, waited for; what the open ended with is raised.
inline void OpenCommand(testsupport::HeadlessDriver& driver, VideoPlayer& video) {
    OpenAndWait(driver, video, [&] { video.SetCommand(VideoPlayer::kOpen); });
    video.RaiseOpenError();
}
inline void OpenVideo(testsupport::HeadlessDriver& driver, VideoPlayer& video, const std::string& path) {
    video.SetFileName(path);
    OpenCommand(driver, video);
}

}  // namespace vek::player::test
