// Regular files opened without waiting, with the system's own calls.
#include "platform/base/RegularFile.h"

#include "platform/base/DriveCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace vek {

namespace {

// The most set aside before the bytes of a range arrive: a range read from a damaged index
// may name gigabytes, and costs this at most unless the file holds them.
constexpr std::size_t kFirstRoom = 16u << 20;

}  // namespace

RegularFile::~RegularFile() { Close(); }

RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_told(std::exchange(other.m_told, 0)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_told = std::exchange(other.m_told, 0);
    }
    return *this;
}

bool RegularFile::Open(const std::filesystem::path& path) {
    Close();
    BeforeDriveCall();
    int fd = -1;
    // Not blocking: the open returns at once whatever is there. A regular file's reads do
    // not heed the flag.
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    m_fd = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        Close();
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        Close();
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    m_told = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    return true;
}

std::string RegularFile::ProcPath() const { return "/proc/self/fd/" + std::to_string(m_fd); }

bool RegularFile::ReadAt(std::uint64_t offset, std::size_t length, std::string& into) const {
    into.clear();
    std::size_t filled = 0;
    while (filled < length) {
        if (filled == into.size()) into.resize(std::min(length, std::max(kFirstRoom, 2 * filled)));
        BeforeDriveCall();
        const ssize_t n = ::pread(m_fd, into.data() + filled, into.size() - filled, static_cast<off_t>(offset + filled));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A failed read, or the end of the file before the range's.
            std::string().swap(into);
            return false;
        }
        filled += static_cast<std::size_t>(n);
    }
    return true;
}

int RegularFile::Release() {
    m_told = 0;
    return std::exchange(m_fd, -1);
}

void RegularFile::Close() {
    if (m_fd < 0) return;
    const int reason = errno;
    ::close(m_fd);
    errno = reason;
    m_fd = -1;
    m_told = 0;
}

}  // namespace vek
