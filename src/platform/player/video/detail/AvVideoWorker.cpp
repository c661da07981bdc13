// The decoding thread of one open video and its bounded queue.
#include "platform/player/video/detail/AvVideoWorker.h"

#include "platform/player/detail/LoneThread.h"
#include "platform/player/detail/ThreadName.h"
#include "platform/player/detail/WorkerFailure.h"

namespace vek::player::detail {

namespace {
std::size_t BytesOf(const VideoFrame& f) {
    return f.picture ? static_cast<std::size_t>(f.picture->Width()) * f.picture->Height() * 4 : 0;
}
}  // namespace

AvVideoWorker::AvVideoWorker(std::unique_ptr<VideoSource> source, std::function<void()> frame_after_starving,
                             std::function<void(const std::string& what)> failed,
                             std::shared_ptr<std::atomic<bool>> abort)
    : m(std::make_shared<Core>(std::move(source), std::move(frame_after_starving), std::move(failed),
                               std::move(abort))) {
    // The thread holds the worker's state, and nothing else: the worker's end does not
    // wait for a read stalled on the drive.
    StartLoneThread([core = m] {
        NameThisThread(kVideoThreadName);
        RunWorkerBody([&] { core->Run(); }, [&](const std::string& what) { core->GiveUp(what); });
    });
}

AvVideoWorker::~AvVideoWorker() { m->Stop(); }

const AvVideoInfo& AvVideoWorker::Info() const { return m->Info(); }
const std::shared_ptr<AvSoundFeed>& AvVideoWorker::SoundFeed() const { return m->SoundFeed(); }
AvVideoWorker::Due AvVideoWorker::Take(std::int64_t ms, std::optional<std::chrono::milliseconds> wait) {
    return m->Take(ms, wait);
}
void AvVideoWorker::Seek(std::int64_t ms) { m->Seek(ms); }
bool AvVideoWorker::RestoreOpening() { return m->RestoreOpening(); }
bool AvVideoWorker::Failed() const { return m->Failed(); }

AvVideoWorker::Core::Core(std::unique_ptr<VideoSource> source, std::function<void()> frame_after_starving,
                          std::function<void(const std::string& what)> failed,
                          std::shared_ptr<std::atomic<bool>> abort)
    : m_info(source->Info()),
      m_feed(source->SoundFeed()),
      m_file(std::move(source)),
      m_frame_after_starving(std::move(frame_after_starving)),
      m_failed_callback(std::move(failed)),
      m_abort(abort ? std::move(abort) : std::make_shared<std::atomic<bool>>(false)) {
    // A frame the source holds decoded is queued at once: the presentation finds it
    // without waiting for the thread to start.
    if (std::optional<VideoFrame> first = m_file->TakeDecodedFrame()) {
        m_queued_bytes += BytesOf(*first);
        m_first = *first;
        m_queue.push_back(std::move(*first));
    }
    if (m_feed) {
        // The sound's decoder took packets: the reader may have to read on for it.
        m_feed->SetWake([this] {
            { std::lock_guard lock(m_mutex); }
            m_changed.notify_all();
        });
    }
}

void AvVideoWorker::Core::Stop() {
    if (m_feed) m_feed->SetWake(nullptr);
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    *m_abort = true;  // ends a read in progress
    m_changed.notify_all();
    std::function<void()> frame_after_starving;
    std::function<void(const std::string&)> failed;
    {
        std::lock_guard lock(m_callback_mutex);
        m_let_go = true;
        frame_after_starving = std::move(m_frame_after_starving);
        failed = std::move(m_failed_callback);
    }
    // What they hold goes here, on the UI thread, whenever the thread ends.
}

template <class Call>
void AvVideoWorker::Core::Tell(const Call& call) {
    std::lock_guard lock(m_callback_mutex);
    if (!m_let_go) call();
}

void AvVideoWorker::Core::Run() {
    for (;;) {
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(m_mutex);
            const auto decode = [this] {
                if (m_ended) return false;
                const bool looking = m_file->WantsLookingAhead();
                const std::size_t most = looking ? kQueuedFramesLookingAhead : kQueuedFrames;
                const bool full = m_queue.size() >= most || (!m_queue.empty() && m_queued_bytes >= kQueuedBytes);
                // Full, the source looks ahead until half the frames are taken.
                if (full) {
                    m_looking_ahead = looking;
                } else if (!looking || m_queue.size() <= kQueuedFrames) {
                    m_looking_ahead = false;
                }
                return !full && !m_looking_ahead;
            };
            // The source is this thread's alone: asking it here, under the lock, is safe.
            m_changed.wait(lock, [&] {
                return m_stop || m_seek || decode() || m_file->WantsReading() || m_file->WantsLookingAhead();
            });
            if (m_stop) return;
            generation = m_generation;
            if (m_seek) {
                const std::int64_t target = *m_seek;
                m_seek.reset();
                // Under the lock the seek was asked under: the sound's packets from here on
                // belong to the reading it started.
                if (m_feed) m_feed->Follow();
                lock.unlock();
                m_file->Seek(target);
                continue;
            }
            if (!decode()) {
                // The sound's packets first; with nothing else to do, a step of what the
                // source reads ahead.
                const bool for_sound = m_file->WantsReading();
                lock.unlock();
                if (for_sound) m_file->ReadForSound();
                else m_file->LookAhead();
                continue;
            }
        }
        std::optional<VideoFrame> frame = m_file->NextFrame();
        bool wake_ui = false;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop) return;
            if (generation != m_generation || m_seek) continue;  // a seek came meanwhile
            if (frame) {
                m_queued_bytes += BytesOf(*frame);
                m_queue.push_back(std::move(*frame));
            } else {
                m_ended = true;
                m_data_ends_at = m_file->DataEndsAt();
            }
            wake_ui = m_starving;
            m_starving = false;
        }
        m_changed.notify_all();
        if (wake_ui) Tell([this] {
            if (m_frame_after_starving) m_frame_after_starving();
        });
    }
}

void AvVideoWorker::Core::GiveUp(const std::string& what) {
    {
        std::lock_guard lock(m_mutex);
        m_failed = true;
        m_ended = true;
        m_seek.reset();
        // Under the lock a seek is asked under, so the end reaches the sound's last reading.
        if (m_feed) m_feed->Follow();
    }
    m_changed.notify_all();  // a Take waiting for a frame learns that none will come
    if (m_feed) m_feed->End();  // nor will the sound's packets
    Tell([&] {
        if (m_failed_callback) m_failed_callback(what);
    });
}

AvVideoWorker::Due AvVideoWorker::Core::Take(std::int64_t ms, std::optional<std::chrono::milliseconds> wait) {
    Due due;
    std::unique_lock lock(m_mutex);
    const auto deadline = std::chrono::steady_clock::now() + wait.value_or(std::chrono::milliseconds(0));
    for (;;) {
        bool took = false;
        while (!m_queue.empty() && m_queue.front().pts_ms <= ms) {
            m_queued_bytes -= BytesOf(m_queue.front());
            due.frame = std::move(m_queue.front());
            m_queue.pop_front();
            took = true;
            if (m_first && !m_first_taken && due.frame->picture == m_first->picture) {
                m_first_taken = true;
            } else {
                m_first.reset();  // moved on past the opening
            }
        }
        if (took) m_changed.notify_all();  // room for the worker
        if (!m_queue.empty()) {
            due.next_pts = m_queue.front().pts_ms;
            break;
        }
        if (m_ended && !m_seek) {
            due.ended = true;
            due.data_ends_at = m_data_ends_at;
            break;
        }
        if (!wait) {
            m_starving = true;
            break;
        }
        if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout && m_queue.empty() &&
            !(m_ended && !m_seek)) {
            due.timed_out = true;
            break;
        }
    }
    return due;
}

void AvVideoWorker::Core::Seek(std::int64_t ms) {
    {
        std::lock_guard lock(m_mutex);
        if (m_failed) return;  // no thread is left to take it up
        m_queue.clear();
        m_queued_bytes = 0;
        m_ended = false;
        m_data_ends_at.reset();
        m_seek = ms;
        ++m_generation;
        m_first.reset();
        if (m_feed) m_feed->Restart();
    }
    m_changed.notify_all();
}

bool AvVideoWorker::Core::RestoreOpening() {
    std::lock_guard lock(m_mutex);
    if (!m_first || m_failed || (m_feed && !m_feed->Untouched())) return false;
    if (m_first_taken) {
        m_queued_bytes += BytesOf(*m_first);
        m_queue.push_front(*m_first);
        m_first_taken = false;
    }
    m_starving = false;
    return true;
}

}  // namespace vek::player::detail
