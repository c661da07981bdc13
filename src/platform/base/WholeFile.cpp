// Whole-file reads with the system's own calls.
#include "platform/base/WholeFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "platform/base/DriveCalls.h"
#include "platform/base/RegularFile.h"

namespace vek {

namespace {

// The most set aside on the word of the size the drive tells, before a byte is read. Every
// file the program reads whole (a skin, an article, a formula) is well under it and comes in
// one call, and one more that finds its end; a drive that tells far more than the file holds costs a buffer this large at
// worst, and the caller's own limit may keep it smaller.
constexpr std::size_t kMostOnTheHint = 16u << 20;
// The first call's size for a file whose size the drive tells as nothing (a file of /proc).
constexpr std::size_t kUntoldFirst = 64u << 10;
// The least a full buffer grows by: past the hint the buffer doubles, from this at least.
constexpr std::size_t kLeastGrowth = 1u << 20;

std::size_t Clamp(std::uint64_t wanted, std::size_t most) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(wanted, most));
}

// The buffer's next size once `filled` bytes filled it: the size the drive tells now (and a
// byte past it, whose filling shows the file grew) when that is near, else twice as much.
std::size_t NextRoom(std::size_t filled, std::uint64_t hint, std::size_t most) {
    const std::uint64_t doubled = static_cast<std::uint64_t>(filled) + std::max(filled, kLeastGrowth);
    const std::uint64_t wanted = hint >= filled ? std::min(hint + 1, doubled) : doubled;
    return Clamp(wanted, most);
}

template <class Bytes>
WholeFile ReadAll(const std::filesystem::path& path, Bytes& into, std::size_t max_bytes) {
    RegularFile file;
    if (!file.Open(path)) return NotARegularFile(errno) ? WholeFile::Failed : WholeFile::NotOpened;
    const int fd = file.Descriptor();
    struct stat st {};
    std::uint64_t hint = file.ToldSize();
    // One byte more than allowed is the most ever asked for: reading it shows the file too large.
    const std::size_t most = max_bytes < SIZE_MAX ? max_bytes + 1 : max_bytes;
    // Room for a byte past the size told: a call that fills it shows the file has grown since,
    // or the drive told too little, and the size is asked again.
    into.resize(Clamp(hint > 0 ? std::min<std::uint64_t>(hint + 1, kMostOnTheHint) : kUntoldFirst, most));
    std::size_t filled = 0;
    for (;;) {
        if (filled == into.size()) {
            if (::fstat(fd, &st) == 0) hint = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
            into.resize(NextRoom(filled, hint, most));
        }
        const std::size_t asked = into.size() - filled;
        BeforeDriveCall();
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(into.data()) + filled, asked);
        if (n < 0) {
            if (errno == EINTR) continue;
            return WholeFile::Failed;
        }
        // Only a call that brings nothing is the end: a drive may tell a size its bytes pass,
        // and a call that brings less than asked may stop anywhere.
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
        if (filled > max_bytes) {
            errno = EFBIG;
            return WholeFile::TooLarge;
        }
    }
    into.resize(filled);
    // A buffer set aside for far more than the file held (the drive told too much) is not
    // handed on as it is.
    if (into.capacity() / 2 > filled) into.shrink_to_fit();
    return WholeFile::Read;
}

template <class Bytes>
WholeFile ReadInto(const std::filesystem::path& path, Bytes& into, std::size_t max_bytes) {
    into.clear();
    WholeFile answer = WholeFile::Failed;
    try {
        answer = ReadAll(path, into, max_bytes);
    } catch (const std::bad_alloc&) {
        // No memory for the bytes is a read that failed, told as the others are.
        Bytes().swap(into);
        errno = ENOMEM;
        return WholeFile::Failed;
    }
    if (answer != WholeFile::Read) {
        const int reason = errno;
        Bytes().swap(into);
        errno = reason;
    }
    return answer;
}

}  // namespace

WholeFile ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& into, std::size_t max_bytes) {
    return ReadInto(path, into, max_bytes);
}

WholeFile ReadWholeFile(const std::filesystem::path& path, std::string& into, std::size_t max_bytes) {
    return ReadInto(path, into, max_bytes);
}

}  // namespace vek
