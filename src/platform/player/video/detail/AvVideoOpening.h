// The open of one video, on a thread of its own: the headers and the first frame are
// read there, however long a slow drive takes over them, while the UI thread goes on.
// The thread tells its end through a callback of its own (the engine posts it to the UI
// thread), and the UI thread then takes the source it opened; or the UI thread stops
// it, in which case the thread ends at its next read. Nobody waits for the thread: one
// stalled on the drive ends on its own, holding only the opening's own state, the
// opener and the callback.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/player/video/detail/AvVideoFile.h"

namespace vek::player::detail {

// Opens the source of a path; raises VbError as AvVideoFile::Open does. `stop` turns true
// when the open is no longer wanted.
using VideoSourceOpener = std::function<std::unique_ptr<VideoSource>(const std::string& path, StopFlag stop)>;

class AvVideoOpening {
public:
    // Starts opening `path` through `opener` at once. The opener runs on the opening's
    // thread, which keeps it, so what it captures must outlive that thread (see
    // LoneThread.h), not only the opening. `ended` (may be null) is called on that
    // thread once the open ended, however; it too may outlive the opening.
    AvVideoOpening(VideoSourceOpener opener, std::string path, std::function<void()> ended = nullptr);
    // Stops the open and returns at once; a source it opens after is closed on its thread.
    ~AvVideoOpening();
    AvVideoOpening(const AvVideoOpening&) = delete;
    AvVideoOpening& operator=(const AvVideoOpening&) = delete;

    bool Done();
    // The source opened, once done; raises what the open raised (null when the opener
    // gave nothing). With `stop`, the flag the source watches (see AvVideoFile::Open):
    // setting it ends a read of the source's in progress.
    std::unique_ptr<VideoSource> Take(std::shared_ptr<std::atomic<bool>>* stop = nullptr);
    // Asks the open to end at its next read; its result is then of no use. A source
    // already taken is not stopped.
    void Stop();

private:
    struct Shared;  // what the opening's thread uses: it holds it as long as it runs
    std::shared_ptr<Shared> m;
};

}  // namespace vek::player::detail
