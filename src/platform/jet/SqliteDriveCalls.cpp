// SQLite's reads and writes, made as the drive's calls are made.
#include <sqlite3.h>
#include <sys/types.h>

#include <mutex>

#include "platform/base/DriveCalls.h"
#include "platform/jet/Database.h"

namespace vek::jet {
namespace {

// One of SQLite's own system calls and the one it made before: it is made here, past
// BeforeDriveCall.
template <const char* kName, class Result, class... Args>
struct Checked {
    static inline sqlite3_syscall_ptr before = nullptr;
    static Result Call(Args... args) {
        BeforeDriveCall();
        return reinterpret_cast<Result (*)(Args...)>(before)(args...);
    }
    static void Install(sqlite3_vfs* vfs) {
        before = vfs->xGetSystemCall(vfs, kName);
        // A call this SQLite does not make stays as it is.
        if (before) vfs->xSetSystemCall(vfs, kName, reinterpret_cast<sqlite3_syscall_ptr>(&Call));
    }
};

constexpr char kRead[] = "read";
constexpr char kPread[] = "pread";
constexpr char kPread64[] = "pread64";
constexpr char kWrite[] = "write";
constexpr char kPwrite[] = "pwrite";
constexpr char kPwrite64[] = "pwrite64";

}  // namespace

void CheckSqliteDriveCalls() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        if (!vfs || vfs->iVersion < 3) return;
        Checked<kRead, ssize_t, int, void*, size_t>::Install(vfs);
        Checked<kPread, ssize_t, int, void*, size_t, off_t>::Install(vfs);
        Checked<kPread64, ssize_t, int, void*, size_t, off_t>::Install(vfs);
        Checked<kWrite, ssize_t, int, const void*, size_t>::Install(vfs);
        Checked<kPwrite, ssize_t, int, const void*, size_t, off_t>::Install(vfs);
        Checked<kPwrite64, ssize_t, int, const void*, size_t, off_t>::Install(vfs);
    });
}

}  // namespace vek::jet
