// The log writer.
#include "common/LogFile.h"

#include "common/VbFunctions.h"
#include "platform/base/VbError.h"
#include "startup/StartupGlobals.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace vek {
namespace {

// Builds a timestamped record and appends it to a named file or, by default, to the log in the
// program folder, with a per-user state folder as the second choice. The folder and the clock are
// shared settings behind one mutex, held only to copy or replace them and not during file work.
// System errors come back as the old runtime's numbers.
constexpr int kDiskFull = 61;

// The folder and the clock are set on the UI thread and read by every write, an end on the
// signal's thread among them.
std::mutex& SettingsMutex() {
    // A function-local static is built on first use, so a write made during static initialisation
    // still finds it ready.
    static std::mutex mutex;
    return mutex;
}

std::filesystem::path& ProgramFolder() {
    static std::filesystem::path folder;
    return folder;
}

std::function<std::tm()>& Clock() {
    static std::function<std::tm()> clock;
    return clock;
}

// Returns a copy, because a reference would be read after the lock is gone.
std::filesystem::path CurrentProgramFolder() {
    std::lock_guard lock(SettingsMutex());
    return ProgramFolder();
}

std::tm Now() {
    std::function<std::tm()> clock;
    {
        std::lock_guard lock(SettingsMutex());
        clock = Clock();
    }
    // Called with the mutex released: a clock that itself calls SetLogClock would otherwise
    // deadlock.
    if (clock) return clock();
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// The old runtime's numbers for the reasons a file cannot be appended to.
std::int16_t ErrorNumber(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR: return vberr::kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS: return vberr::kPermissionDenied;
        case ENOSPC:
        case EDQUOT: return kDiskFull;
        case EISDIR: return vberr::kPathFileAccessError;
        default: return vberr::kDeviceIoError;
    }
}

// One append of the whole record in one write, so records never interleave.
std::int16_t Append(const std::filesystem::path& file, const std::string& record) {
    // O_CREAT makes the file but not its folder; a missing folder ends as kPathNotFound.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return ErrorNumber(errno);
    std::size_t done = 0;
    std::int16_t result = kLogScritto;
    while (done < record.size()) {
        const ssize_t n = ::write(fd, record.data() + done, record.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            result = ErrorNumber(errno);
            break;
        }
        // A write may take only part of the record: if 30 of 50 bytes go, the next pass sends the
        // remaining 20 from offset 30.
        done += static_cast<std::size_t>(n);
    }
    // A failed close counts as a failed write, but an earlier write error keeps precedence.
    if (::close(fd) != 0 && result == kLogScritto) result = ErrorNumber(errno);
    return result;
}

}  // namespace

std::string RecordDiLog(const std::tm& local_time, std::string_view testo) {
    std::string record = "\"- ";
    record += vb::FormatDataOra(local_time);
    record += ' ';
    record += testo;
    record += "\"\r\n";
    return record;
}

void ImpostaCartellaProgrammaPerLog(std::filesystem::path folder) {
    std::lock_guard lock(SettingsMutex());
    ProgramFolder() = std::move(folder);
}

std::filesystem::path CartellaLogDiRiserva() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A variable that is set but empty counts as unset.
    if (state && *state) return std::filesystem::path(state) / "vek2002";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "state" / "vek2002";
}

void SetLogClock(std::function<std::tm()> clock) {
    std::lock_guard lock(SettingsMutex());
    Clock() = std::move(clock);
}

std::int16_t ScriviLogFile(std::string_view testo, const std::optional<std::filesystem::path>& file) {
    try {
        const std::string record = RecordDiLog(Now(), testo);
        // A file named by the caller has no fallback; its error is the answer.
        if (file) return Append(*file, record);
        const std::filesystem::path folder = CurrentProgramFolder();
        if (!folder.empty()) {
            const std::int16_t result = Append(folder / std::string(kNomeFileLog), record);
            // On failure this error number is dropped, and the caller gets the fallback's result
            // instead.
            if (result == kLogScritto) return result;
        }
        const std::filesystem::path fallback = CartellaLogDiRiserva();
        std::error_code ec;
        // With `ec` a failure to create the folder does not throw; it shows when Append cannot
        // open the file.
        std::filesystem::create_directories(fallback, ec);
        return Append(fallback / std::string(kNomeFileLog), record);
    } catch (...) {
        // Out of memory while building the record: the record is lost, as any failed write.
        return vberr::kDeviceIoError;
    }
}

void ScriviLogDebug(std::string_view testo) {
    if (gDebug) ScriviLogFile(testo);
}

}  // namespace vek
