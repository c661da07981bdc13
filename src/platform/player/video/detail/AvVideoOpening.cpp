// The open of one video on its own thread.
#include "platform/player/video/detail/AvVideoOpening.h"

#include <exception>
#include <mutex>

#include "platform/player/detail/LoneThread.h"

namespace vek::player::detail {

struct AvVideoOpening::Shared {
    // The flag the open, and then the source it opened, watches.
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
    std::mutex mutex;
    // Guarded by mutex:
    bool done = false;
    bool let_go = false;  // the opening is gone: a source opened after is closed here
    std::unique_ptr<VideoSource> source;
    std::exception_ptr error;
};

AvVideoOpening::AvVideoOpening(VideoSourceOpener opener, std::string path, std::function<void()> ended)
    : m(std::make_shared<Shared>()) {
    StartLoneThread([shared = m, opener = std::move(opener), path = std::move(path), ended = std::move(ended)] {
        std::unique_ptr<VideoSource> source;
        std::exception_ptr error;
        // Whatever the open raises is the UI thread's to report, as if it had opened the
        // file itself: nothing escapes this thread.
        try {
            source = opener(path, shared->stop);
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(shared->mutex);
            if (!shared->let_go) {
                shared->source = std::move(source);
                shared->error = error;
            }
            shared->done = true;
        }
        // A source nobody takes any more is closed here, on this thread, with the opener
        // it came from still held.
        source.reset();
        if (ended) ended();
    });
}

AvVideoOpening::~AvVideoOpening() {
    Stop();
    std::unique_ptr<VideoSource> source;
    {
        std::lock_guard lock(m->mutex);
        m->let_go = true;
        source = std::move(m->source);  // opened and never taken: closed now
    }
}

bool AvVideoOpening::Done() {
    std::lock_guard lock(m->mutex);
    return m->done;
}

std::unique_ptr<VideoSource> AvVideoOpening::Take(std::shared_ptr<std::atomic<bool>>* stop) {
    std::lock_guard lock(m->mutex);
    if (m->error) std::rethrow_exception(m->error);
    // The source watches the flag for as long as it lives: the opening's end, which
    // stops the open, is no stop of the source taken. Whoever takes the source may
    // keep the flag, to stop it.
    if (stop) *stop = m->stop;
    m->stop = std::make_shared<std::atomic<bool>>(false);
    return std::move(m->source);
}

void AvVideoOpening::Stop() { *m->stop = true; }

}  // namespace vek::player::detail
