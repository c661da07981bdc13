// The open of one video on its own thread.
#include "platform/player/detail/AvVideoOpening.h"

namespace vek::player::detail {

AvVideoOpening::AvVideoOpening(VideoSourceOpener opener, std::string path) {
    m_thread = std::thread([this, opener = std::move(opener), path = std::move(path)] {
        std::unique_ptr<VideoSource> source;
        std::exception_ptr error;
        // Whatever the open raises is the UI thread's to report, as if it had opened the
        // file itself: nothing escapes this thread.
        try {
            source = opener(path, m_stop);
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(m_mutex);
            m_source = std::move(source);
            m_error = error;
            m_done = true;
        }
        m_done_changed.notify_all();
    });
}

AvVideoOpening::~AvVideoOpening() {
    Stop();
    m_thread.join();
}

bool AvVideoOpening::WaitFor(std::chrono::milliseconds wait) {
    std::unique_lock lock(m_mutex);
    return m_done_changed.wait_for(lock, wait, [this] { return m_done; });
}

bool AvVideoOpening::Done() {
    std::lock_guard lock(m_mutex);
    return m_done;
}

std::unique_ptr<VideoSource> AvVideoOpening::Take() {
    std::lock_guard lock(m_mutex);
    if (m_error) std::rethrow_exception(m_error);
    // The source watches the flag for as long as it lives: the opening's end, which
    // stops the open, is no stop of the source taken.
    m_stop = std::make_shared<std::atomic<bool>>(false);
    return std::move(m_source);
}

void AvVideoOpening::Stop() { *m_stop = true; }

}  // namespace vek::player::detail
