// The video engine: a forms control that opens an AVI file or a QuickTime movie (told
// apart by content), in any codec libavcodec decodes for its pictures and its sound, and
// plays it in place, also while it is moved, resized or reparented. Members mirror the ones the video player drives, with the numbers it
// knows them by:
//   2  SizeMode: 1 the control takes the video's pixel size at every open; 2 (the
//      default) the video fills whatever rectangle the control is given.
//   3  Engine: kept, not used.
//   33 FileName: the file the next open command opens (a local path).
//   34 Command: 1 close, 4 open, 6 pause, 7 play from the position, 11 stop (halts
//      where it stands), 13 back to the start, 14 go to SeekTarget. Each takes effect
//      when it is set. Open starts opening the file and returns at once: the open reads
//      what the first frame needs, never the whole file, on a thread of its own, however
//      long a slow drive takes, and runs no loop. Meanwhile Opening() answers true, the
//      length, position and size read 0, and the commands but stop, close and another
//      open do nothing. Its end raises OpenEnded on the UI thread, from posted work (or
//      before the command returns, when nothing had to be read: a video kept from the
//      last open). An open that failed then raises, from RaiseOpenError, its VbError once
//      (53 missing, AvVideoFile::kBadVideo not a playable video: damaged before its first
//      frame, or with a picture or a sound in a codec nothing decodes); the length reads
//      0 and the other commands do nothing until a file opens. A stop, a close or another
//      open given meanwhile ends it with nothing opened, no OpenEnded and nothing raised.
//      Unknown numbers are accepted and ignored.
//   8  Position, 11 Length: milliseconds; at the end the position equals the length.
//   31 SeekTarget: milliseconds, read by command 14 (kept within the video).
//   72, 76, 78: accepted and kept (Option).
// Signal is raised while playing, at most every 100 ms, and once at the end (the
// playing stops there). A thread per open video reads the file once for the frames,
// which it decodes, and for the sound, which a thread of the sound's decodes; the frames
// are shown by a forms Timer on the UI thread; every event comes on the UI thread. On the virtual clock
// each clock step shows exactly the frame due, waiting up to kLateDecoderMs for a late decoder;
// past that the video fails (closed, length 0, one Signal). On the real clock late
// frames are dropped. When the data of a cut QuickTime movie runs out before the length
// it states, the video fails the same way and VbError kBadVideo is raised once, from the
// timer (or the command) that found it. The picture is scaled smoothly to the control; the
// close command leaves the last picture shown on the control until the next open. A video closed
// just as it was opened (neither played nor moved) stays open, its file and decoder
// thread with it, until the next open, which takes it over when it names the same file
// unchanged; the engine's leaving its window, or its destruction, ends it too. A decoding
// that throws (out of memory, say) closes the video as a failed one (one Signal) and raises VbError
// AvVideoFile::kBadVideo once, from work posted to the UI thread; a failing decoding of
// its sound ends the sound, reported the same way, and the pictures play on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/Control.h"
#include "platform/forms/Variant.h"
#include "platform/player/MediaClock.h"

namespace vek::player {

class VideoPlayer : public forms::Control {
public:
    enum Command {
        kClose = 1,
        kOpen = 4,
        kPause = 6,
        kPlay = 7,
        kStop = 11,
        kRewind = 13,
        kSeek = 14,
    };
    enum SizeModes { kNaturalSize = 1, kFillRectangle = 2 };
    static constexpr int kSignalEveryMs = 100;
    // Under the virtual clock a picture due is awaited this long (real time) before the
    // video is given up: long enough that a decoder starved by a busy machine is never
    // taken for a stuck one.
    static constexpr int kLateDecoderMs = 10000;

    VideoPlayer();

    virtual int SizeMode() const = 0;                            // 2
    virtual void SetSizeMode(int mode) = 0;
    virtual int Engine() const = 0;                              // 3
    virtual void SetEngine(int engine) = 0;
    virtual std::string FileName() const = 0;                    // 33
    virtual void SetFileName(const std::string& path) = 0;
    virtual int LastCommand() const = 0;                         // 34
    virtual void SetCommand(int command) = 0;
    virtual std::int64_t Position() const = 0;                   // 8
    virtual std::int64_t Length() const = 0;                     // 11
    virtual std::int64_t SeekTarget() const = 0;                 // 31
    virtual void SetSeekTarget(std::int64_t ms) = 0;
    virtual forms::Variant Option(int number) const = 0;         // 72, 76, 78
    virtual void SetOption(int number, const forms::Variant& value) = 0;
    // The open video's own size in pixels; 0 while none is open.
    virtual int VideoWidth() const = 0;
    virtual int VideoHeight() const = 0;
    virtual bool Playing() const = 0;
    // An open started and not yet ended (nor given up).
    virtual bool Opening() const { return false; }
    // Raises the VbError the last open ended with, once; nothing after a good open.
    virtual void RaiseOpenError() {}

    // The component's event, without arguments.
    std::function<void()> Signal;
    // The open's end (see Command 4).
    std::function<void()> OpenEnded;

    bool CanFocus() const override { return true; }
};

// Makes the position clock for each opened video. By default a video with sound plays it
// through sound out and takes its position from the samples played, and one without
// takes the forms clock; a factory given here stands for both, and the sound stays silent.
using MediaClockFactory = std::function<std::unique_ptr<MediaClock>()>;
std::shared_ptr<VideoPlayer> MakeVideoPlayer(MediaClockFactory clocks = nullptr);

}  // namespace vek::player
