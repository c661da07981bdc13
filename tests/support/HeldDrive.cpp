// A drive whose calls the kernel holds, as a scratched disc or a network share that stopped
// answering holds them: a FUSE file system showing a folder of the test's (links followed, so
// that a linked disc is seen through it too), whose reads or writes, once the test asks,
// each wait a given time before they are served. The kernel waits for the answer however the
// caller is interrupted, so a process with a thread in such a call leaves only once the call
// returns, as on the real drive.
//
//   held-drive FOLDER MOUNTPOINT NOTE
//
// Prints "ready" once mounted. Reads commands from its standard input, one a line, each
// answered "ok" once in force:
//   hold KIND MS AT SCOPE WHERE
//       each call of KIND (read, write or fsync) from now on waits MS ms: every such call
//       (SCOPE "all") or those on a path holding WHERE (any case; SCOPE "only"). AT 0 or more:
//       AT ms into the first held call on a path holding WHERE, SIGTERM goes to the caller's
//       process, the moment (CLOCK_MONOTONIC, ns) written to NOTE just before; AT -1: no signal.
//   free   no call is held from now on, and no signal is to come.
//   tell SIZE WHERE
//       each file on a path holding WHERE (any case) tells SIZE bytes from now on, whatever it
//       holds; its reads still give its bytes (no caching: they reach the drive, past the size
//       told).
// Unmounts and ends when its input ends or on SIGTERM. No caching: every read and write is a
// call the drive answers.
#define FUSE_USE_VERSION 312

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string g_folder;
std::string g_note;

// What a held call of one kind does.
struct Hold {
    std::atomic<int> ms{0};
    std::mutex mutex;
    std::string where;  // under mutex
    bool only = false;  // under mutex: only the calls on `where` are held
    bool armed = false;  // under mutex: the signal is still to be sent
    int signal_at = 0;   // under mutex: how far into its call, in ms
};
Hold g_read;
Hold g_write;
Hold g_fsync;

// The size told of the files on a path holding `where`; none while `where` is empty.
struct Told {
    std::mutex mutex;
    std::string where;
    off_t size = 0;
};
Told g_told;

std::string Real(const char* path) { return g_folder + path; }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

int Errno(int result) { return result < 0 ? -errno : result; }

// The process of the calling thread.
pid_t ProcessOf(pid_t thread) {
    std::ifstream status("/proc/" + std::to_string(thread) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Tgid:", 0) == 0) return static_cast<pid_t>(std::stol(line.substr(5)));
    }
    return thread;
}

void Wait(Hold& hold, const char* path) {
    const int ms = hold.ms.load();
    if (ms <= 0) return;
    int signal_at = -1;
    {
        std::lock_guard lock(hold.mutex);
        const bool on_where = path && Lower(path).find(hold.where) != std::string::npos;
        if (hold.only && !on_where) return;
        if (hold.armed && on_where) {
            hold.armed = false;
            signal_at = std::min(hold.signal_at, ms);
        }
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    if (signal_at >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(signal_at));
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        {
            std::ofstream note(g_note);
            note << static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec << '\n';
        }
        kill(ProcessOf(fuse_get_context()->pid), SIGTERM);
    }
    std::this_thread::sleep_until(until);
}

void* Init(fuse_conn_info*, fuse_config* config) {
    config->direct_io = 1;  // every read and write reaches the drive
    config->kernel_cache = 0;
    config->use_ino = 0;
    config->intr = 0;  // an interrupted call is still answered only when it is done
    config->attr_timeout = 0;  // the size told is asked each time, as soon as it is set
    return nullptr;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
    const int answer = Errno(::stat(Real(path).c_str(), st));
    if (answer == 0 && S_ISREG(st->st_mode)) {
        std::lock_guard lock(g_told.mutex);
        if (!g_told.where.empty() && Lower(path).find(g_told.where) != std::string::npos) st->st_size = g_told.size;
    }
    return answer;
}

int Access(const char* path, int mask) { return Errno(::access(Real(path).c_str(), mask)); }

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags) {
    DIR* dir = ::opendir(Real(path).c_str());
    if (!dir) return -errno;
    while (dirent* entry = ::readdir(dir)) fill(buffer, entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    ::closedir(dir);
    return 0;
}

int Open(const char* path, fuse_file_info* fi) {
    const int fd = ::open(Real(path).c_str(), fi->flags & ~O_NOFOLLOW);
    if (fd < 0) return -errno;
    fi->fh = static_cast<std::uint64_t>(fd);
    return 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* fi) {
    const int fd = ::open(Real(path).c_str(), fi->flags, mode);
    if (fd < 0) return -errno;
    fi->fh = static_cast<std::uint64_t>(fd);
    return 0;
}

int Read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    Wait(g_read, path);
    return static_cast<int>(Errno(static_cast<int>(::pread(static_cast<int>(fi->fh), buffer, size, offset))));
}

int Write(const char* path, const char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    Wait(g_write, path);
    return static_cast<int>(Errno(static_cast<int>(::pwrite(static_cast<int>(fi->fh), buffer, size, offset))));
}

int Release(const char*, fuse_file_info* fi) { return Errno(::close(static_cast<int>(fi->fh))); }

int Fsync(const char* path, int data_only, fuse_file_info* fi) {
    Wait(g_fsync, path);
    const int fd = static_cast<int>(fi->fh);
    return Errno(data_only ? ::fdatasync(fd) : ::fsync(fd));
}

int Truncate(const char* path, off_t size, fuse_file_info* fi) {
    return Errno(fi ? ::ftruncate(static_cast<int>(fi->fh), size) : ::truncate(Real(path).c_str(), size));
}

int Chmod(const char* path, mode_t mode, fuse_file_info*) { return Errno(::chmod(Real(path).c_str(), mode)); }

int Chown(const char* path, uid_t uid, gid_t gid, fuse_file_info*) {
    return Errno(::chown(Real(path).c_str(), uid, gid));
}

int Utimens(const char* path, const timespec times[2], fuse_file_info*) {
    return Errno(::utimensat(AT_FDCWD, Real(path).c_str(), times, 0));
}

int Unlink(const char* path) { return Errno(::unlink(Real(path).c_str())); }
int Mkdir(const char* path, mode_t mode) { return Errno(::mkdir(Real(path).c_str(), mode)); }
int Rmdir(const char* path) { return Errno(::rmdir(Real(path).c_str())); }

int Rename(const char* from, const char* to, unsigned int flags) {
    if (flags != 0) return -EINVAL;
    return Errno(::rename(Real(from).c_str(), Real(to).c_str()));
}

int StatFs(const char* path, struct statvfs* st) { return Errno(::statvfs(Real(path).c_str(), st)); }

fuse_operations Operations() {
    fuse_operations ops{};
    ops.init = Init;
    ops.getattr = GetAttr;
    ops.access = Access;
    ops.readdir = ReadDir;
    ops.open = Open;
    ops.create = Create;
    ops.read = Read;
    ops.write = Write;
    ops.release = Release;
    ops.fsync = Fsync;
    ops.truncate = Truncate;
    ops.chmod = Chmod;
    ops.chown = Chown;
    ops.utimens = Utimens;
    ops.unlink = Unlink;
    ops.mkdir = Mkdir;
    ops.rmdir = Rmdir;
    ops.rename = Rename;
    ops.statfs = StatFs;
    return ops;
}

// The test's commands, until its end of the pipe closes; then the drive ends.
void ReadCommands() {
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string verb, kind, scope, where;
        int ms = 0;
        int at = 0;
        in >> verb;
        if (verb == "tell") {
            long long size = -1;
            in >> size;
            std::getline(in >> std::ws, where);
            if (size < 0 || where.empty()) {
                std::cout << "bad command" << std::endl;
                continue;
            }
            {
                std::lock_guard lock(g_told.mutex);
                g_told.where = Lower(where);
                g_told.size = static_cast<off_t>(size);
            }
            std::cout << "ok" << std::endl;
            continue;
        }
        if (verb == "free") {
            for (Hold* hold : {&g_read, &g_write, &g_fsync}) {
                hold->ms = 0;
                std::lock_guard lock(hold->mutex);
                hold->armed = false;
            }
            std::cout << "ok" << std::endl;
            continue;
        }
        in >> kind >> ms >> at >> scope;
        std::getline(in >> std::ws, where);
        Hold* hold = kind == "read" ? &g_read : kind == "write" ? &g_write : kind == "fsync" ? &g_fsync : nullptr;
        if (verb != "hold" || !hold || ms <= 0 || !in || (scope != "all" && scope != "only")) {
            std::cout << "bad command" << std::endl;
            continue;
        }
        {
            std::lock_guard lock(hold->mutex);
            hold->where = Lower(where);
            hold->only = scope == "only";
            hold->armed = at >= 0;
            hold->signal_at = at;
        }
        hold->ms = ms;
        std::cout << "ok" << std::endl;
    }
    kill(getpid(), SIGTERM);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: held-drive FOLDER MOUNTPOINT NOTE\n");
        return 2;
    }
    g_folder = argv[1];
    g_note = argv[3];
    fuse_args args = FUSE_ARGS_INIT(0, nullptr);
    fuse_opt_add_arg(&args, "held-drive");
    const fuse_operations ops = Operations();
    fuse* drive = fuse_new(&args, &ops, sizeof ops, nullptr);
    if (!drive) return 1;
    if (fuse_mount(drive, argv[2]) != 0) {
        fuse_destroy(drive);
        return 1;
    }
    fuse_session* session = fuse_get_session(drive);
    fuse_set_signal_handlers(session);
    // The commands' thread takes no signal: the drive's own threads end the loop on one.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    std::thread(ReadCommands).detach();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    std::cout << "ready" << std::endl;
    fuse_loop_config* config = fuse_loop_cfg_create();
    fuse_loop_cfg_set_max_threads(config, 32);
    const int result = fuse_loop_mt(drive, config);
    fuse_loop_cfg_destroy(config);
    fuse_remove_signal_handlers(session);
    fuse_unmount(drive);
    fuse_destroy(drive);
    fuse_opt_free_args(&args);
    return result == 0 ? 0 : 1;
}
