// A file's identity, read from the system.
#include "platform/base/FileIdentity.h"

#include <sys/stat.h>
#include <time.h>

namespace vek {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
// On a file system that keeps fractions of a second, a change this long after the last one
// shows in the times: it is past a clock tick of the system, and past the coarsest such
// file system's grain (exFAT's 10 ms).
constexpr std::int64_t kSettledAfterNanoseconds = 20'000'000;
// A file system that keeps whole seconds may keep them in steps of two (FAT).
constexpr std::int64_t kSettledAfterSeconds = 2;

std::int64_t Nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * kNanosecondsPerSecond + static_cast<std::int64_t>(t.tv_nsec);
}

// Whether a change after `now` would show in a time that is `stamp` now. A time with no
// fraction of a second is taken as kept in whole seconds: a file system may keep one time
// finely and the other in seconds (FAT), so each is judged by its own grain.
bool Settled(const timespec& stamp, const timespec& now) {
    const std::int64_t grain =
        stamp.tv_nsec != 0 ? kSettledAfterNanoseconds : kSettledAfterSeconds * kNanosecondsPerSecond;
    return Nanoseconds(now) - Nanoseconds(stamp) >= grain;
}

}  // namespace

FileIdentity FileIdentity::At(const std::filesystem::path& path) {
    // The time before the file is looked at: a change made after the look is later still.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    FileIdentity identity;
    identity.found = true;
    identity.regular = S_ISREG(st.st_mode);
    identity.device = static_cast<std::uint64_t>(st.st_dev);
    identity.inode = static_cast<std::uint64_t>(st.st_ino);
    identity.size = static_cast<std::int64_t>(st.st_size);
    identity.modified_seconds = st.st_mtim.tv_sec;
    identity.modified_nanoseconds = st.st_mtim.tv_nsec;
    identity.changed_seconds = st.st_ctim.tv_sec;
    identity.changed_nanoseconds = st.st_ctim.tv_nsec;
    identity.settled = Settled(st.st_mtim, now) && Settled(st.st_ctim, now);
    return identity;
}

}  // namespace vek
