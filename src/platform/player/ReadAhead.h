// Files read whole ahead of their use, each on a thread of its own as a FileRead reads it
// (detail/MediaRead.h), and made there into what the caller will want of them (a decoded
// picture). Unlike a FileRead's, their ends come back to nobody: no pass of the loop runs for
// them, and the UI thread takes what has come when it needs it, doing without the rest. From
// its start until every file has been read, or it was given up, it counts as one open under
// way (OpensUnderWay.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek::player {

class ReadAhead {
public:
    // On a reading thread, once for each file read whole: what to keep of its bytes (null:
    // nothing). It may run after the ReadAhead is gone, so it touches only what it holds, and
    // what it makes must not point into the bytes.
    using Make = std::function<std::shared_ptr<const void>(const std::uint8_t* data, std::size_t size)>;

    // UI thread. Starts reading each of `paths` (local paths), `max_bytes` at most each.
    ReadAhead(const std::vector<std::string>& paths, std::size_t max_bytes, Make make);
    // Gives up what is still being read, waiting for nothing.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // What was made of `path`, once its read has ended, while the file at `path` is still
    // the one read (FileIdentity.h: it looks at the file); null before, for a file that
    // could not be read whole or made nothing, and for one changed or replaced since.
    std::shared_ptr<const void> Made(const std::string& path) const;

private:
    struct Shared;
    std::shared_ptr<Shared> m;
};

}  // namespace vek::player
