// Feeds arbitrary bytes to the SWF reader, plays a few frames (running the movie's
// actions), presses the pointer across the stage and some keys, draws every frame it
// plays at 320x240 and hands the sounds each frame starts to the sound engine: nothing may
// crash, leak, read out of bounds or hang.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/player/SoundOut.h"
#include "platform/player/flash/SwfPlayback.h"
#include "platform/player/flash/SwfRenderer.h"
#include "platform/player/flash/SwfSounds.h"

namespace {

// A sound device that never opens: the sound engine cuts and reads every sound a movie
// starts as it would for a device, and no worker is started to decode it.
class RefusingDevice : public vek::player::SoundDevice {
public:
    bool Open(Fill) override { return false; }
    void Close() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool kRefusing = [] {
        vek::player::SoundOut::Get().UseDevice(std::make_shared<RefusingDevice>());
        return true;
    }();
    (void)kRefusing;
    vek::NullReporter reporter;
    const auto movie = vek::player::ReadSwf(data, size, reporter);
    vek::player::SwfPlayback playback;
    playback.Load(movie);
    // The sounds are read and their first packets decoded; what each frame starts (a
    // script's Sound.start at any offset among them) is cut as it would be played.
    vek::player::SwfSounds sounds(movie);
    vek::gfx::Bitmap frame(320, 240);
    auto play = [&] {
        sounds.Update(playback.TakeSoundStarts(), playback.Streams(), true);
        vek::player::SwfRenderer(movie).Draw(frame, playback.Levels());
    };
    play();
    for (int i = 0; i < 3; ++i) {
        playback.Advance();
        play();
    }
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
    play();
    return 0;
}
