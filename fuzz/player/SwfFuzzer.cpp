// Feeds arbitrary bytes to the SWF reader, plays a few frames (running the movie's
// actions), presses the pointer across the stage and some keys, draws the last frame at
// 320x240 and reads its sounds: nothing may crash, leak, read out of bounds or hang.
#include <cstddef>
#include <cstdint>

#include "platform/player/SwfPlayback.h"
#include "platform/player/SwfRenderer.h"
#include "platform/player/SwfSounds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vek::NullReporter reporter;
    const auto movie = vek::player::ReadSwf(data, size, reporter);
    vek::player::SwfPlayback playback;
    playback.Load(movie);
    for (int i = 0; i < 3; ++i) playback.Advance();
    for (double at = 0; at < 8000; at += 1000) {
        playback.PointerMove(at, at * 0.75);
        playback.PointerDown();
        playback.PointerUp();
    }
    // Keys reach clips, buttons, listeners and the focused field.
    for (const int key : {37, 65, 13, 8}) {
        playback.KeyPress(key, key == 65 ? 'a' : key);
        playback.KeyRelease(key);
    }
    playback.Goto(playback.TotalFrames() - 1);
    vek::gfx::Bitmap frame(320, 240);
    vek::player::SwfRenderer(movie).Draw(frame, playback.Levels());
    // The sounds are read and their first packets decoded (nothing is played).
    vek::player::SwfSounds sounds(movie);
    return 0;
}
