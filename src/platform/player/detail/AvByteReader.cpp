// A file read with the system's own calls.
#include "platform/player/detail/AvByteReader.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/base/RegularFile.h"

namespace vek::player::detail {

namespace {

class FileReader : public ByteReader {
public:
    explicit FileReader(RegularFile file)
        : m_file(std::move(file)), m_fd(m_file.Descriptor()), m_size(static_cast<std::int64_t>(m_file.ToldSize())) {}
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
    RegularFile m_file;
    int m_fd;
    std::int64_t m_size;
};

}  // namespace

std::unique_ptr<ByteReader> OpenFileReader(const std::string& path) {
    RegularFile file;
    if (!file.Open(path)) return nullptr;
    return std::make_unique<FileReader>(std::move(file));
}

}  // namespace vek::player::detail
