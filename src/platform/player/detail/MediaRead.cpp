// The reading thread of a medium's file, and the UI thread's wait with the loop running.
#include "platform/player/detail/MediaRead.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/forms/Application.h"
#include "platform/player/detail/LoneThread.h"
#include "platform/player/detail/OpenGuards.h"
#include "platform/player/detail/WorkerFailure.h"

namespace vek::player::detail {

struct MediaRead::Shared {
    std::string path;
    std::shared_ptr<std::vector<std::uint8_t>> bytes;  // written by the thread only
    std::size_t filled = 0;                            // the thread's, till the end
    // The callback, called under its own lock: the MediaRead's end lets it go there, so
    // that no call comes after.
    std::mutex progress_mutex;
    Progress progress;
    bool let_go = false;
    mutable std::mutex mutex;
    std::condition_variable changed;
    // Guarded by mutex:
    State state = State::Reading;
    std::size_t size = 0;
    bool stop = false;
    std::shared_ptr<const std::vector<std::uint8_t>> shared;  // bytes, once made

    bool Stopped() const {
        std::lock_guard lock(mutex);
        return stop;
    }

    // Tells the callback, if it is still there; false when it is not (the read was let go).
    bool Tell(const std::uint8_t* data, std::size_t count, State told) {
        std::lock_guard lock(progress_mutex);
        if (let_go) return false;
        if (progress) progress(data, count, told);
        return true;
    }

    void Run(const ReaderOpener& open, std::size_t max_bytes) {
        // Opening may wait on the drive as well: it is done here, never on the UI thread.
        std::unique_ptr<ByteReader> reader = path.empty() ? nullptr : open(path);
        if (!reader) {
            std::error_code error;
            Finish(!path.empty() && std::filesystem::exists(path, error) ? State::Unopenable : State::Missing);
            return;
        }
        const std::int64_t length = reader->Size();
        if (length < 0) return Finish(State::Failed);
        if (length == 0) return Finish(State::Empty);
        if (static_cast<std::uint64_t>(length) > max_bytes) return Finish(State::TooLarge);
        bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(length));
        {
            std::lock_guard lock(mutex);
            size = static_cast<std::size_t>(length);
            shared = bytes;
        }
        std::size_t got = 0;
        while (got < bytes->size()) {
            if (Stopped()) return Finish(State::Stopped);
            const std::size_t want = std::min(kChunkBytes, bytes->size() - got);
            const long n = reader->Read(bytes->data() + got, want);
            if (n < 0) return Finish(State::Failed);
            if (n == 0) break;  // the file shrank since it was measured: what is there counts
            got += static_cast<std::size_t>(n);
            // A read let go while the drive stalled ends here, telling nobody.
            if (!Tell(bytes->data(), got, State::Reading)) return Finish(State::Stopped);
            changed.notify_all();
        }
        // A file that shrank is as long as what was read; the buffer keeps its size, so
        // that nobody who holds it sees it change.
        filled = got;
        Finish(got == 0 ? State::Empty : State::Whole);
    }

    void Finish(State final_state) {
        const std::size_t count = final_state == State::Whole ? filled : 0;
        try {
            Tell(bytes ? bytes->data() : nullptr, count, final_state);
        } catch (...) {
            // The callback could not take what was read: told once more, as a failure.
            final_state = State::Failed;
            try {
                Tell(nullptr, 0, final_state);
            } catch (...) {
            }
        }
        {
            std::lock_guard lock(mutex);
            state = final_state;
        }
        changed.notify_all();
    }
};

MediaRead::MediaRead(ReaderOpener open, std::string path, std::size_t max_bytes, Progress progress)
    : m(std::make_shared<Shared>()) {
    m->path = std::move(path);
    m->progress = std::move(progress);
    if (!open) open = [](const std::string& p) { return OpenFileReader(p); };
    // The thread holds the read's state, the opener and the reader: nothing of the
    // engine, which may be gone long before a stalled drive answers.
    StartLoneThread([shared = m, open = std::move(open), max_bytes] {
        // Whatever fails on the way (memory, say) fails the read: the engine then takes
        // the file as one that cannot be read, and the program goes on.
        RunWorkerBody([&] { shared->Run(open, max_bytes); },
                      [&](const std::string&) { shared->Finish(State::Failed); });
    });
}

MediaRead::~MediaRead() {
    Stop();
    // Waits for a callback in progress (never for the drive); none comes after.
    std::lock_guard lock(m->progress_mutex);
    m->let_go = true;
    m->progress = nullptr;
}

void MediaRead::Stop() {
    {
        std::lock_guard lock(m->mutex);
        m->stop = true;
    }
    m->changed.notify_all();  // a PumpUntil waiting for the read returns
}

MediaRead::State MediaRead::Current() const {
    std::lock_guard lock(m->mutex);
    return m->state;
}

std::shared_ptr<const std::vector<std::uint8_t>> MediaRead::Bytes() const {
    std::lock_guard lock(m->mutex);
    return m->shared;
}

std::size_t MediaRead::FileSize() const {
    std::lock_guard lock(m->mutex);
    return m->size;
}

void MediaRead::PumpUntil(const std::function<bool()>& ready) {
    const auto done = [&] { return m->state != State::Reading || m->stop || (ready && ready()); };
    for (;;) {
        {
            std::unique_lock lock(m->mutex);
            if (m->changed.wait_for(lock, std::chrono::milliseconds(kPumpEveryMs), done)) return;
        }
        if (!forms::Application::IsInitialized()) continue;
        forms::Application& app = forms::Application::Get();
        // The program is ending: the read is given up and nothing waits for it.
        if (app.QuitRequested()) return Stop();
        app.DoEvents();
        // What the loop ran may have ended the program.
        if (app.QuitRequested()) return Stop();
    }
}

void MediaRead::ReadWhole(ReaderOpener open, const std::string& path, std::size_t max_bytes, const Take& take,
                          MediaRead*& current, const std::function<bool()>& give_up) {
    MediaRead read(std::move(open), path, max_bytes, [&take](const std::uint8_t* data, std::size_t filled, State state) {
        if (state != State::Reading) take(data, filled, state);
    });
    const PointedWhile<MediaRead> pointed(current, &read);
    read.PumpUntil(give_up);
}

}  // namespace vek::player::detail
