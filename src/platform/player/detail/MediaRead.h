// A medium's file read whole on a thread of its own, so that a slow drive never holds up
// the UI thread: sounds, Flash movies and panoramas open through one. The thread reads
// the file chunk by chunk into one buffer whose bytes never move, and tells a callback
// of its own after every chunk and at the end; the UI thread looks at how far it came,
// and, where an engine's member must answer with what the file holds, waits for it with
// the forms loop running (PumpUntil), so that the window answers meanwhile.
//
// Nobody waits for the thread: a read that stalls on the drive (a sector read again and
// again) ends on its own, holding only the read's own state, once the drive answers; the
// read given up meanwhile (its owner closed, or gone) tells its callback nothing more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/player/detail/AvByteReader.h"

namespace vek::player {
class FlashPlayer;
class PanoramaPlayer;
class SoundPlayer;
}  // namespace vek::player

namespace vek::player::detail {

// Opens a file for reading: the file itself, or in tests a stand-in (a slow one, say).
// Called on the reading thread; null when the file cannot be opened.
using ReaderOpener = std::function<std::unique_ptr<ByteReader>(const std::string& path)>;

class MediaRead {
public:
    enum class State {
        Reading,
        Whole,       // every byte is read
        Missing,     // no such file
        Unopenable,  // there, but it cannot be opened for reading
        Empty,
        TooLarge,    // over the cap the engine gave
        Failed,      // a read failed on the way
        Stopped,     // the read was given up (the engine closed or opened another file)
    };
    static constexpr std::size_t kChunkBytes = 64u << 10;
    // While it waits, the UI thread runs the forms loop at least this often.
    static constexpr int kPumpEveryMs = 5;

    // Called on the reading thread, never on the UI thread: after each chunk with the
    // state Reading, and once at the end with the final state. `data` holds `filled`
    // bytes read (null before the buffer exists). It must touch no forms; what it keeps
    // for the UI thread it guards itself, or leaves for the end (the UI thread sees the
    // final state only after that call returned). An exception out of it, or out of the
    // reader, ends the read as Failed (the callback is told so, with no bytes).
    using Progress = std::function<void(const std::uint8_t* data, std::size_t filled, State state)>;

    // Starts reading `path` through `open` (null: the file itself), `max_bytes` at most.
    // `open` and the reader it gives are the thread's, and may outlive the MediaRead.
    MediaRead(ReaderOpener open, std::string path, std::size_t max_bytes, Progress progress);
    // Stops the read and returns at once: it waits for a callback in progress, never for
    // the drive. The callback is not called after it. The thread ends on its own (see
    // LoneThread.h).
    ~MediaRead();
    MediaRead(const MediaRead&) = delete;
    MediaRead& operator=(const MediaRead&) = delete;

    // Gives the read up (the thread ends it after the chunk it reads); any thread.
    void Stop();
    State Current() const;
    bool Ended() const { return Current() != State::Reading; }
    // The file's bytes; null before the reading thread made the buffer. Bytes past those
    // read so far (past the end of a file that shrank while read) are not to be looked at.
    std::shared_ptr<const std::vector<std::uint8_t>> Bytes() const;
    // The file's size, once the thread knows it (0 before).
    std::size_t FileSize() const;

    // Waits until `ready()` answers true, the read ended or it was stopped (Stop), running the forms loop every
    // few milliseconds meanwhile (input, posted work, timers and paints are handled, so
    // what they do may come back into the caller: it must hold itself alive and check,
    // after the wait, that its read is still the one it waits for). Without a forms
    // application it just waits. `ready` may be null (the end is waited for). Once the
    // program's end is asked (Application::Quit) the read is given up (Stop) and the wait
    // returns at once, the read still going.
    void PumpUntil(const std::function<bool()>& ready);

    // Reads `path` whole, `take` running on the reading thread once, at the end (with
    // the bytes when every one was read), while the forms loop runs as PumpUntil says.
    // `current` points at the read while it goes on, so that an open made meanwhile can
    // give it up (Stop); it is null again after, however the wait ends. `give_up` (may be
    // null), asked as `ready` is, gives the read up when it answers true. A read given up
    // returns at once, and `take` may then not run (nor ever after the return).
    using Take = std::function<void(const std::uint8_t* data, std::size_t filled, State state)>;
    static void ReadWhole(ReaderOpener open, const std::string& path, std::size_t max_bytes, const Take& take,
                          MediaRead*& current, const std::function<bool()>& give_up = nullptr);

private:
    struct Shared;  // what the reading thread uses: it holds it as long as it runs
    std::shared_ptr<Shared> m;
};

// The engines with every file they open read through `open` (tests and benchmarks).
std::shared_ptr<SoundPlayer> MakeSoundPlayerOver(ReaderOpener open);
std::shared_ptr<FlashPlayer> MakeFlashPlayerOver(ReaderOpener open);
std::shared_ptr<PanoramaPlayer> MakePanoramaPlayerOver(ReaderOpener open);

}  // namespace vek::player::detail
