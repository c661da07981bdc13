// The sound engine: an invisible forms control that plays an MP3 file through sound
// out. Its unit of position is the MPEG audio frame (576 or 1152 samples).
//
// Members mirror the ones the sound player drives, by their numbers there:
//   Open (17)     starts opening and answers kOpening at once; the answer comes with
//                 OpenEnded(answer) on the UI thread, from posted work: 0 opened; 640
//                 while a present sound device refuses to open (try again); 1 when the
//                 file is missing, empty or does not decode. Two empty names close what
//                 is open and answer 1 at once. An opened file is held at frame 0. An
//                 open, a close or a stop given meanwhile gives the open up at once: no
//                 OpenEnded comes for it.
//   Play (18)     650 when no file is open (never opened, closed, or played to its end);
//                 else 0, playing from the frame held or resuming after a pause.
//   Pause (19), GotoFrame (20), Stop (21, back to frame 0), Close (22): done, and the
//                 sound silent, when they return; no event raised before them arrives
//                 after them.
//   Length (3)    the open file's length in frames, 0 when none is open.
// Events, on the UI thread: ActFrame(frame) while playing, at most 10 times a second;
// ThreadEnded once when a sound has played to its end (the file is closed then).
//
// A thread reads the file, a worker decodes; the UI thread's 100 ms timer reads the sound
// clock and raises the events. An open ends once the first frames are read, and runs no
// loop meanwhile; the rest is read as the sound plays, and Length, until then, is what
// the first frame says the file holds, then the exact count. A decoding that throws (out of
// memory, say), or a read that fails after the open, ends the sound where it stands, as
// its end, and raises VbError 321 under "Mp3Play" once, from work posted to the UI
// thread. Paths are local file paths.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/Control.h"

namespace vek::player {

class SoundPlayer : public forms::Control {
public:
    static constexpr int kOpened = 0;
    static constexpr int kNotDecoded = 1;
    static constexpr int kBusy = 640;
    static constexpr int kNotOpen = 650;
    static constexpr int kOpening = -1;  // Open's answer while the open goes on

    SoundPlayer();

    virtual int Open(const std::string& file, const std::string& second) = 0;  // 17
    virtual int Play() = 0;                                                    // 18
    virtual void Pause() = 0;                                                  // 19
    virtual void GotoFrame(std::int32_t frame) = 0;                            // 20
    virtual void Stop() = 0;                                                   // 21
    virtual void Close() = 0;                                                  // 22
    virtual std::int32_t Length() const = 0;                                   // 3
    // An open started and not yet ended (nor given up).
    virtual bool Opening() const { return false; }

    // The open's end, with Open's answer.
    std::function<void(int answer)> OpenEnded;
    std::function<void(std::int32_t frame)> ActFrame;
    std::function<void()> ThreadEnded;

    bool CanFocus() const override { return false; }
};

std::shared_ptr<SoundPlayer> MakeSoundPlayer();

}  // namespace vek::player
