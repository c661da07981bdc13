// What tells one file at a path from another, so that what was made of a file (its
// settings parsed, a picture decoded, an index opened) is used again only while the file
// is still the one it was made of: its device, inode, size, and the times of its last
// change of content and of state. A file renamed over the path, or rewritten in place,
// shows as another.
#pragma once

#include <cstdint>
#include <filesystem>

namespace vek {

struct FileIdentity {
    bool found = false;    // the path led to a file; errno tells why not, when it did not
    bool regular = false;  // a regular file (not a folder, a FIFO, a device)
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_seconds = 0, modified_nanoseconds = 0;
    std::int64_t changed_seconds = 0, changed_nanoseconds = 0;
    // Taken long enough after the file's last change that any later change shows in the
    // times. File times are coarse (a clock tick, or up to two seconds on some file
    // systems): a file changed just before it was looked at may change again, in place and
    // at the same size, without its times moving.
    bool settled = false;

    // The file at `path` (links followed) now. Any thread.
    static FileIdentity At(const std::filesystem::path& path);

    // Whether `now` is surely still the file this identity was taken of: the same file,
    // looked at after it had settled.
    bool StillIn(const FileIdentity& now) const { return found && settled && *this == now; }

    // The same device, inode, size and times (whether either had settled aside).
    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        return a.found == b.found && a.regular == b.regular && a.device == b.device && a.inode == b.inode &&
               a.size == b.size && a.modified_seconds == b.modified_seconds &&
               a.modified_nanoseconds == b.modified_nanoseconds && a.changed_seconds == b.changed_seconds &&
               a.changed_nanoseconds == b.changed_nanoseconds;
    }
};

}  // namespace vek
