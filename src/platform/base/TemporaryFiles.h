// The files of the process's own that must not outlive it: a document being written before it
// is sent on, a copy or a settings file written under a temporary name before the rename.
// Whoever makes such a file names it here and forgets it once it is removed or renamed; an end
// of the process that runs no destructor (a termination signal's end without the loop) removes
// whatever is still named.
//
// A file named here may be lent to another process that reads it (the print command reading
// its printout), which holds the file's lock (flock) for as long as it runs: an end while it
// runs does not remove the file under it, but leaves that to the system's `flock` program,
// which waits for the lock and then removes the file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/DriveCalls.h"

namespace vek {

// Any thread. A file named after the removals were taken is removed at once: the process is
// ending.
void RegisterTemporaryFile(const std::string& path);
void ForgetTemporaryFile(const std::string& path);

// Lends the file named `path` to a reader that holds its lock. Any thread.
void LendTemporaryFile(const std::string& path);
// The reader has ended: the file is the process's own again, to remove or forget.
void TakeBackTemporaryFile(const std::string& path);

// The removal of each file named and not forgotten, one step a file, for an end that runs them
// side by side, each within its own bound; a file lent goes once its reader has let go of its
// lock. A file with a call of its writer under way (CallOn below) is left for the next start:
// its removal would wait behind that call for as long as the drive holds it. Any thread; the
// process is expected to end right after.
std::vector<std::function<void()>> TemporaryFileRemovals();

// Runs every removal above, one after the other.
void RemoveTemporaryFiles();

// Holds the lock of the file open on `lock_fd` for as long as `process` (a child of this
// process, not yet waited for) runs, whatever it does with its own descriptors, and past the
// end of this process: a keeper, `tail --pid=PID -f /dev/null` started detached (as the
// removals of files lent are), holding the lock on its descriptor 3 and ending once the
// process has ended and gone. Answers the keeper's process, for the caller to end (SIGKILL)
// and wait for once it has waited for `process` itself; 0 when none could be started.
pid_t KeepLockWhileRunning(pid_t process, int lock_fd);

// The six letters mkstemp and its kin put in place of, between a name's prefix and suffix.
inline constexpr std::string_view kUniqueMark = "XXXXXX";

// Makes a new file from `pattern` (kUniqueMark's six letters, then `suffix_length` characters
// at its end; the name made is left there), locked (flock) from the moment it is there to be
// found: RemoveLeftTemporaryFiles, run by a start of this copy or of another, never takes it
// while the descriptor answered, or a copy of it, is open. -1 when it cannot be made. On a
// drive that keeps no locks the file is made unlocked, and no start removes it either.
int CreateLockedTemporaryFile(std::string& pattern, int suffix_length);

// Removes from `folder` the files an earlier run made as `prefix`, kUniqueMark's six letters
// and `suffix`, and could not remove at its end (a kill, a drive that held the removal): only
// regular files of this user whose lock (flock) nobody holds, so that none a copy still
// writes or a reader still holds goes. Whoever makes such files makes them with
// CreateLockedTemporaryFile and keeps the lock until the file is renamed, handed on or gone.
void RemoveLeftTemporaryFiles(const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix);

// A call on the file at `path` is under way from the object's making to its end. Any thread.
class CallUnderWay {
public:
    explicit CallUnderWay(std::string path);
    ~CallUnderWay();
    CallUnderWay(const CallUnderWay&) = delete;
    CallUnderWay& operator=(const CallUnderWay&) = delete;

private:
    std::string m_path;
};

// Names a file just made for the scope's life: the scope removes or renames it before it ends.
class TemporaryFileName {
public:
    explicit TemporaryFileName(std::string path) : m_path(std::move(path)) { RegisterTemporaryFile(m_path); }
    ~TemporaryFileName() { ForgetTemporaryFile(m_path); }
    TemporaryFileName(const TemporaryFileName&) = delete;
    TemporaryFileName& operator=(const TemporaryFileName&) = delete;

    // Makes `call`, a call on the file's drive (a write, a sync), as the drive's calls are made
    // (BeforeDriveCall), the file counted as having a call under way meanwhile.
    template <class Call>
    auto CallOn(Call call) const {
        BeforeDriveCall();
        const CallUnderWay under_way(m_path);
        return call();
    }

private:
    std::string m_path;
};

}  // namespace vek
