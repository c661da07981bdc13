// The open of one video, on a thread of its own: the headers and the first frame are
// read there, however long a slow drive takes over them, while the UI thread goes on.
// The UI thread waits for it in slices (answering the window between them), takes the
// source it opened, or stops it, in which case the thread ends at its next read.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/player/detail/AvVideoFile.h"

namespace vek::player::detail {

// Opens the source of a path; raises VbError as AvVideoFile::Open does. `stop` turns true
// when the open is no longer wanted.
using VideoSourceOpener = std::function<std::unique_ptr<VideoSource>(const std::string& path, StopFlag stop)>;

class AvVideoOpening {
public:
    // Starts opening `path` through `opener` at once. The opener runs on the opening's
    // thread, so what it captures must outlive the opening.
    AvVideoOpening(VideoSourceOpener opener, std::string path);
    // Stops the open and waits for its thread (one read at most).
    ~AvVideoOpening();
    AvVideoOpening(const AvVideoOpening&) = delete;
    AvVideoOpening& operator=(const AvVideoOpening&) = delete;

    // Waits up to `wait` for the open to end; true once it has.
    bool WaitFor(std::chrono::milliseconds wait);
    bool Done();
    // The source opened, once done; raises what the open raised (null when the opener
    // gave nothing).
    std::unique_ptr<VideoSource> Take();
    // Asks the open to end at its next read; its result is then of no use. A source
    // already taken is not stopped.
    void Stop();

private:
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    std::mutex m_mutex;
    std::condition_variable m_done_changed;
    // Guarded by m_mutex:
    bool m_done = false;
    std::unique_ptr<VideoSource> m_source;
    std::exception_ptr m_error;
    std::thread m_thread;
};

}  // namespace vek::player::detail
