// A medium's file read whole on a thread of its own, so that a slow drive never holds up
// the UI thread: sounds, Flash movies and panoramas open through one. The thread reads
// the file chunk by chunk into one buffer whose bytes never move (ReadBuffer.h), and
// tells a callback of its own after every chunk and at the end; what the engine makes of
// the file (a parse, an index) is made there too, on the reading thread, and handed to
// the UI thread by posting. Nothing on the UI thread waits for the reading thread.
//
// Nobody waits for the thread: a read that stalls on the drive (a sector read again and
// again) ends on its own, holding only the read's own state, once the drive answers; a
// read given up meanwhile (its owner closed, or gone) reads nothing more and makes
// nothing of what it read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
        Unopenable,  // there, but it cannot be opened for reading (no right to)
        Empty,
        TooLarge,    // over the cap the engine gave
        Failed,      // a read failed on the way, or what is there is no regular file (a FIFO,
                     // a device, a folder: RegularFile.h)
        Stopped,     // the read was given up (the engine closed or opened another file)
    };
    static constexpr std::size_t kChunkBytes = 64u << 10;
    // What becomes of the bytes once the read has ended: kept for Bytes(), or given back
    // on the reading thread right after the final state was told (a read whose callback
    // makes there all that is wanted of them), so that the thread that lets the read go
    // never returns a large buffer. Given back, Bytes() answers null from the end on; a
    // copy of it taken before holds the buffer, and the last holder gives it back.
    enum class BytesAtEnd { Kept, GivenBack };

    // Called on the reading thread, never on the UI thread: after each chunk with the
    // state Reading, and once at the end with the final state (Stopped, with no bytes,
    // once the read was given up: a call under way when it was given up is the last
    // other one). `data` holds `filled` bytes read (null before the buffer exists); when
    // the bytes are given back at the end, they are the call's only. It may run after the
    // MediaRead is gone, so it touches only what it holds itself (shared state; the UI
    // thread is reached by posting), never the engine; the UI thread sees the final state
    // only after that call returned. An exception out of it, or out of the reader, ends
    // the read as Failed (the callback is told so, with no bytes).
    using Progress = std::function<void(const std::uint8_t* data, std::size_t filled, State state)>;

    // Starts reading `path` through `open` (null: the file itself), `max_bytes` at most.
    // `open`, the reader it gives and `progress` are the thread's, and may outlive the
    // MediaRead.
    MediaRead(ReaderOpener open, std::string path, std::size_t max_bytes, Progress progress,
              BytesAtEnd at_end = BytesAtEnd::Kept);
    // Gives the read up and returns at once, waiting for nothing (see LoneThread.h).
    ~MediaRead();
    MediaRead(const MediaRead&) = delete;
    MediaRead& operator=(const MediaRead&) = delete;

    // Gives the read up (the thread ends it after the chunk it reads); any thread.
    void Stop();
    State Current() const;
    bool Ended() const { return Current() != State::Reading; }
    // The file's first byte, holding the buffer; null before the reading thread made it.
    // Bytes past those read so far (past the end of a file that shrank while read) are
    // not to be looked at.
    std::shared_ptr<const std::uint8_t> Bytes() const;
    // The file's size, once the thread knows it: the size the drive told, when within the
    // cap and no byte came past it; else what was read, once it is all read (0 before).
    std::size_t FileSize() const;
    // Blocks the calling thread, running no loop, until the read has ended (its final
    // state told). For tests, and for code off the UI thread.
    void WaitForEnd() const;

private:
    struct Shared;  // what the reading thread uses: it holds it as long as it runs
    std::shared_ptr<Shared> m;
};

// Reads `path` whole (`max_bytes` at most) and makes a `T` of it on the reading thread:
// `make` is told the read's final state and, when every byte was read, the bytes. The `T`
// is then handed to `post` in work that gives it to `deliver` (the open's end, on the UI
// thread), and the bytes go back on the reading thread: the `T` must not point into them.
// A read given up makes nothing and posts nothing.
template <class T>
std::unique_ptr<MediaRead> ReadWholeThen(ReaderOpener open, const std::string& path, std::size_t max_bytes,
                                         std::function<T(const std::uint8_t*, std::size_t, MediaRead::State)> make,
                                         std::function<void(std::function<void()>)> post,
                                         std::function<void(T&&)> deliver) {
    return std::make_unique<MediaRead>(
        std::move(open), path, max_bytes,
        [make = std::move(make), post = std::move(post), deliver = std::move(deliver)](
            const std::uint8_t* data, std::size_t filled, MediaRead::State state) {
            if (state == MediaRead::State::Reading || state == MediaRead::State::Stopped) return;
            auto made = std::make_shared<T>(make(data, filled, state));
            post([deliver, made] { deliver(std::move(*made)); });
        },
        MediaRead::BytesAtEnd::GivenBack);
}

// The engines with every file they open read through `open` (tests and benchmarks).
std::shared_ptr<SoundPlayer> MakeSoundPlayerOver(ReaderOpener open);
std::shared_ptr<FlashPlayer> MakeFlashPlayerOver(ReaderOpener open);
std::shared_ptr<PanoramaPlayer> MakePanoramaPlayerOver(ReaderOpener open);
// Every file a FileRead or a ReadAhead reads from now on goes through `open` (tests); null:
// the files themselves. UI thread.
void ReadFilesThrough(ReaderOpener open);
// What they read through now. UI thread.
ReaderOpener FilesReadThrough();

}  // namespace vek::player::detail
