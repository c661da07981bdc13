// The reading thread of a medium's file.
#include "platform/player/detail/MediaRead.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/base/DriveCalls.h"
#include "platform/base/RegularFile.h"
#include "platform/player/detail/LoneThread.h"
#include "platform/player/detail/ReadBuffer.h"
#include "platform/player/detail/ThreadName.h"
#include "platform/player/detail/WorkerFailure.h"

namespace vek::player::detail {

struct MediaRead::Shared {
    std::string path;
    Progress progress;  // the thread's alone once it runs
    BytesAtEnd at_end = BytesAtEnd::Kept;
    std::shared_ptr<ReadBuffer> bytes;  // written by the thread only
    std::size_t filled = 0;             // the thread's, till the end
    std::atomic<bool> stop{false};
    mutable std::mutex mutex;
    mutable std::condition_variable ended;
    // Guarded by mutex:
    State state = State::Reading;
    std::size_t size = 0;
    std::shared_ptr<const std::uint8_t> shared;  // the bytes, once made

    bool Stopped() const { return stop.load(); }

    void Tell(const std::uint8_t* data, std::size_t count, State told) {
        if (progress) progress(data, count, told);
    }

    void Run(const ReaderOpener& open, std::size_t max_bytes) {
        // A read given up before it began costs nothing: no file opened, no buffer made.
        if (Stopped()) return Finish(State::Stopped);
        // Opening may wait on the drive as well: it is done here, never on the UI thread.
        BeforeDriveCall();
        errno = 0;
        std::unique_ptr<ByteReader> reader = path.empty() ? nullptr : open(path);
        const int refused = errno;
        if (Stopped()) return Finish(State::Stopped);
        if (!reader) {
            // A FIFO, a device or a folder in the file's place holds no bytes to read: a read
            // that failed, told at once.
            if (NotARegularFile(refused)) return Finish(State::Failed);
            std::error_code error;
            Finish(!path.empty() && std::filesystem::exists(path, error) ? State::Unopenable : State::Missing);
            return;
        }
        // The size the drive tells is a hint, both ways. A size past the cap, or none, is not
        // taken on trust: the file is read to its end in room for the cap and one byte more,
        // whose pages are taken only as bytes arrive, and only what is read decides. A size
        // within the cap sets the room first; a read past it then shows whether the drive
        // told too little (RoomForTheCap).
        const std::int64_t told = reader->Size();
        bool told_fits = told > 0 && static_cast<std::uint64_t>(told) <= max_bytes;
        const std::size_t room = told_fits ? static_cast<std::size_t>(told) : max_bytes + 1;
        bytes = std::make_shared<ReadBuffer>(room, max_bytes + 1);
        {
            std::lock_guard lock(mutex);
            size = told_fits ? room : 0;
            shared = std::shared_ptr<const std::uint8_t>(bytes, bytes->Data());
        }
        std::size_t got = 0;
        for (;;) {
            if (Stopped()) return Finish(State::Stopped);
            if (got == bytes->Size()) {
                // One byte past the cap read: too large. At the size told: only a read that
                // brings nothing is the end.
                if (!told_fits) break;
                BeforeDriveCall();
                const long more = RoomForTheCap(*reader, got, max_bytes);
                if (more < 0) return Finish(State::Failed);
                if (more == 0) break;
                told_fits = false;
                got += static_cast<std::size_t>(more);
                if (Stopped()) return Finish(State::Stopped);
                Tell(bytes->Data(), got, State::Reading);
                continue;
            }
            const std::size_t want = std::min(kChunkBytes, bytes->Size() - got);
            BeforeDriveCall();
            const long n = reader->Read(bytes->Data() + got, want);
            if (n < 0) return Finish(State::Failed);
            if (n == 0) break;  // the file shrank since it was measured: what is there counts
            got += static_cast<std::size_t>(n);
            // A read given up while the drive stalled ends here, telling nobody.
            if (Stopped()) return Finish(State::Stopped);
            Tell(bytes->Data(), got, State::Reading);
        }
        // A file that shrank is as long as what was read; the buffer keeps its size, so
        // that nobody who holds it sees it change.
        if (got > max_bytes) return Finish(State::TooLarge);
        filled = got;
        if (!told_fits) {
            std::lock_guard lock(mutex);
            size = got;
        }
        Finish(got == 0 ? State::Empty : State::Whole);
    }

    // The file's first `got` bytes fill the room the size told set: a read past them shows
    // whether there are more. None: 0. Some (the drive told too little): the buffer grows in
    // place to room for the cap and one byte more, the bytes read so far staying where they
    // are for whoever looks at them, the read's bytes go after them, and their count is the
    // answer. -1 when the read fails.
    long RoomForTheCap(ByteReader& reader, std::size_t got, std::size_t max_bytes) {
        std::vector<std::uint8_t> past(std::min(kChunkBytes, max_bytes + 1 - got));
        const long n = reader.Read(past.data(), past.size());
        if (n <= 0) return n;
        bytes->Grow(max_bytes + 1);
        std::copy_n(past.data(), static_cast<std::size_t>(n), bytes->Data() + got);
        std::lock_guard lock(mutex);
        size = 0;
        return n;
    }

    void Finish(State final_state) {
        // Given up meanwhile: nothing is made of what was read.
        if (Stopped()) final_state = State::Stopped;
        const std::size_t count = final_state == State::Whole ? filled : 0;
        try {
            Tell(bytes ? bytes->Data() : nullptr, count, final_state);
        } catch (...) {
            // The callback could not take what was read: told once more, as a failure.
            final_state = State::Failed;
            try {
                Tell(nullptr, 0, final_state);
            } catch (...) {
            }
        }
        // What the callback holds goes with the read's end, on this thread.
        progress = nullptr;
        // Returning a large buffer's touched pages costs milliseconds: they go back here,
        // before the end is known, never on the thread that lets the read go.
        if (at_end == BytesAtEnd::GivenBack) GiveBytesBack();
        {
            std::lock_guard lock(mutex);
            state = final_state;
        }
        ended.notify_all();
    }

    void GiveBytesBack() {
        std::shared_ptr<const std::uint8_t> given_back;
        {
            std::lock_guard lock(mutex);
            given_back = std::move(shared);
        }
        bytes.reset();
        // The last holder returns the buffer, and not under the lock.
        given_back.reset();
    }
};

MediaRead::MediaRead(ReaderOpener open, std::string path, std::size_t max_bytes, Progress progress,
                     BytesAtEnd at_end)
    : m(std::make_shared<Shared>()) {
    m->path = std::move(path);
    m->progress = std::move(progress);
    m->at_end = at_end;
    if (!open) open = [](const std::string& p) { return OpenFileReader(p); };
    // The thread holds the read's state, the opener and the reader: nothing of the
    // engine, which may be gone long before a stalled drive answers.
    StartLoneThread([shared = m, open = std::move(open), max_bytes] {
        NameThisThread(kReadThreadName);
        // Whatever fails on the way (memory, say) fails the read: the engine then takes
        // the file as one that cannot be read, and the program goes on.
        RunWorkerBody([&] { shared->Run(open, max_bytes); },
                      [&](const std::string&) { shared->Finish(State::Failed); });
    });
}

MediaRead::~MediaRead() { Stop(); }

void MediaRead::Stop() { m->stop = true; }

MediaRead::State MediaRead::Current() const {
    std::lock_guard lock(m->mutex);
    return m->state;
}

std::shared_ptr<const std::uint8_t> MediaRead::Bytes() const {
    std::lock_guard lock(m->mutex);
    return m->shared;
}

std::size_t MediaRead::FileSize() const {
    std::lock_guard lock(m->mutex);
    return m->size;
}

void MediaRead::WaitForEnd() const {
    std::unique_lock lock(m->mutex);
    m->ended.wait(lock, [this] { return m->state != State::Reading; });
}

}  // namespace vek::player::detail
