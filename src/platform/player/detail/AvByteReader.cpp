// A file read with the system's own calls.
#include "platform/player/detail/AvByteReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vek::player::detail {

namespace {

class FileReader : public ByteReader {
public:
    FileReader(int fd, std::int64_t size) : m_fd(fd), m_size(size) {}
    ~FileReader() override { ::close(m_fd); }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    long Read(std::uint8_t* into, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(m_fd, into, size);
            if (n >= 0) return static_cast<long>(n);
            if (errno != EINTR) return -1;
        }
    }
    bool SeekTo(std::int64_t offset) override { return offset >= 0 && ::lseek(m_fd, offset, SEEK_SET) == offset; }
    std::int64_t Size() const override { return m_size; }

private:
    int m_fd;
    std::int64_t m_size;
};

}  // namespace

std::unique_ptr<ByteReader> OpenFileReader(const std::string& path) {
    // Not blocking: opening a FIFO with no writer, or a device, would otherwise wait for
    // ever; only regular files are read, and their reads do not heed the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileReader>(fd, static_cast<std::int64_t>(st.st_size));
}

}  // namespace vek::player::detail
