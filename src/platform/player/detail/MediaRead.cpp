// The reading thread of a medium's file, and the UI thread's wait with the loop running.
#include "platform/player/detail/MediaRead.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/forms/Application.h"
#include "platform/player/detail/WorkerFailure.h"

namespace vek::player::detail {

MediaRead::MediaRead(ReaderOpener open, std::string path, std::size_t max_bytes, Progress progress)
    : m_path(std::move(path)), m_progress(std::move(progress)) {
    if (!open) open = [](const std::string& p) { return OpenFileReader(p); };
    m_thread = std::thread([this, open = std::move(open), max_bytes] {
        // Whatever fails on the way (memory, say) fails the read: the engine then takes
        // the file as one that cannot be read, and the program goes on.
        RunWorkerBody([&] { Run(open, max_bytes); }, [this](const std::string&) { Finish(State::Failed); });
    });
}

MediaRead::~MediaRead() {
    Stop();
    m_thread.join();
}

void MediaRead::Stop() {
    std::lock_guard lock(m_mutex);
    m_stop = true;
}

MediaRead::State MediaRead::Current() const {
    std::lock_guard lock(m_mutex);
    return m_state;
}

std::shared_ptr<const std::vector<std::uint8_t>> MediaRead::Bytes() const {
    std::lock_guard lock(m_mutex);
    return m_shared;
}

std::size_t MediaRead::FileSize() const {
    std::lock_guard lock(m_mutex);
    return m_size;
}

void MediaRead::Run(ReaderOpener open, std::size_t max_bytes) {
    // Opening may wait on the drive as well: it is done here, never on the UI thread.
    std::unique_ptr<ByteReader> reader = m_path.empty() ? nullptr : open(m_path);
    if (!reader) {
        std::error_code error;
        Finish(!m_path.empty() && std::filesystem::exists(m_path, error) ? State::Unopenable : State::Missing);
        return;
    }
    const std::int64_t size = reader->Size();
    if (size < 0) return Finish(State::Failed);
    if (size == 0) return Finish(State::Empty);
    if (static_cast<std::uint64_t>(size) > max_bytes) return Finish(State::TooLarge);
    m_bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(size));
    {
        std::lock_guard lock(m_mutex);
        m_size = static_cast<std::size_t>(size);
        m_shared = m_bytes;
    }
    std::size_t filled = 0;
    while (filled < m_bytes->size()) {
        bool stop = false;
        {
            std::lock_guard lock(m_mutex);
            stop = m_stop;
        }
        if (stop) return Finish(State::Stopped);
        const std::size_t want = std::min(kChunkBytes, m_bytes->size() - filled);
        const long n = reader->Read(m_bytes->data() + filled, want);
        if (n < 0) return Finish(State::Failed);
        if (n == 0) break;  // the file shrank since it was measured: what is there counts
        filled += static_cast<std::size_t>(n);
        if (m_progress) m_progress(m_bytes->data(), filled, State::Reading);
        m_changed.notify_all();
    }
    // A file that shrank is as long as what was read; the buffer keeps its size, so that
    // nobody who holds it sees it change.
    m_filled = filled;
    Finish(filled == 0 ? State::Empty : State::Whole);
}

void MediaRead::Finish(State state) {
    if (m_progress) {
        const std::size_t filled = state == State::Whole ? m_filled : 0;
        try {
            m_progress(m_bytes ? m_bytes->data() : nullptr, filled, state);
        } catch (...) {
            // The callback could not take what was read: told once more, as a failure.
            state = State::Failed;
            try {
                m_progress(nullptr, 0, state);
            } catch (...) {
            }
        }
    }
    {
        std::lock_guard lock(m_mutex);
        m_state = state;
    }
    m_changed.notify_all();
}

void MediaRead::PumpUntil(const std::function<bool()>& ready) {
    const auto done = [&] { return m_state != State::Reading || (ready && ready()); };
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            if (m_changed.wait_for(lock, std::chrono::milliseconds(kPumpEveryMs), done)) return;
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
                          MediaRead*& current) {
    MediaRead read(std::move(open), path, max_bytes, [&take](const std::uint8_t* data, std::size_t filled, State state) {
        if (state != State::Reading) take(data, filled, state);
    });
    current = &read;
    read.PumpUntil(nullptr);
    if (current == &read) current = nullptr;
}

}  // namespace vek::player::detail
