// Whole-file reads with the system's own calls.
#include "platform/base/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vek {

namespace {

// The first call's size for a file whose size the system does not tell (a pipe, a file
// of /proc); the buffer doubles from there.
constexpr std::size_t kUnsizedChunk = 64u << 10;

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    // Keeps errno: it tells the caller why the read failed.
    ~Descriptor() {
        const int reason = errno;
        ::close(m_fd);
        errno = reason;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

template <class Bytes>
WholeFile ReadInto(const std::filesystem::path& path, Bytes& into, std::size_t max_bytes) {
    into.clear();
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return WholeFile::NotOpened;
    const Descriptor file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return WholeFile::Failed;
    const bool sized = S_ISREG(st.st_mode);
    std::uint64_t size = sized ? static_cast<std::uint64_t>(st.st_size) : 0;
    if (size > max_bytes) return WholeFile::TooLarge;
    // One byte more than allowed is the most ever asked for: reading it shows the file too large.
    const std::size_t most = max_bytes == kAnySize ? kAnySize : max_bytes + 1;
    // Room for a byte past the size the system gave: a call that fills it shows the file
    // has grown since, and its size is asked again.
    into.resize(std::min<std::size_t>(sized ? static_cast<std::size_t>(size) + 1 : kUnsizedChunk, most));
    std::size_t filled = 0;
    for (;;) {
        if (filled == into.size()) {
            std::size_t room = std::max(2 * filled, filled + kUnsizedChunk);
            if (sized && ::fstat(fd, &st) == 0) {
                size = static_cast<std::uint64_t>(st.st_size);
                if (size > max_bytes) {
                    into.clear();
                    return WholeFile::TooLarge;
                }
                if (size >= filled) room = static_cast<std::size_t>(size) + 1;
            }
            into.resize(std::min(most, room));
        }
        const std::size_t asked = into.size() - filled;
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(into.data()) + filled, asked);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int reason = errno;
            into.clear();
            errno = reason;
            return WholeFile::Failed;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
        if (filled > max_bytes) {
            into.clear();
            return WholeFile::TooLarge;
        }
        // A regular file's read that brings fewer bytes than asked has met the end; when
        // that end is the size the system gave, no further call is needed to see it.
        if (sized && filled == size && static_cast<std::size_t>(n) < asked) break;
    }
    into.resize(filled);
    return WholeFile::Read;
}

}  // namespace

WholeFile ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& into, std::size_t max_bytes) {
    return ReadInto(path, into, max_bytes);
}

WholeFile ReadWholeFile(const std::filesystem::path& path, std::string& into, std::size_t max_bytes) {
    return ReadInto(path, into, max_bytes);
}

}  // namespace vek
