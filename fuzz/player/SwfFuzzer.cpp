// Feeds arbitrary bytes to the SWF reader, then draws the last frame and a frame with a
// button pressed at 320x240, and reads its sounds: nothing may crash, leak, read out of
// bounds or hang.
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
    playback.Advance();
    playback.Goto(playback.TotalFrames() - 1);
    vek::gfx::Bitmap frame(320, 240);
    vek::player::SwfButtonStates buttons;
    for (const auto& [depth, instance] : playback.List()) buttons[depth] = vek::player::SwfButtonState::Down;
    vek::player::SwfRenderer(movie).Draw(frame, playback.List(), playback.Frame(), buttons);
    // The sounds are read and their first packets decoded (nothing is played).
    vek::player::SwfSounds sounds(movie);
    return 0;
}
