// Shared sample edition for tests, built once under a lock, and private copies of it.
#include "SampleEdition.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Edition.h"
#include "ExternalTools.h"

namespace vek::sample {

namespace fs = std::filesystem;

namespace {

// Held for the life of the object: an exclusive lock on a file beside the edition.
class FileLock {
public:
    // Opening a file of its own per object gives each lock its own file description, so flock also
    // keeps two threads of one process apart. O_CLOEXEC stops a program started while the lock is
    // held from inheriting the descriptor, which would keep the lock alive after close.
    explicit FileLock(const fs::path& file) {
        m_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0) throw std::runtime_error("cannot open the lock file " + file.string());
        // flock blocks until the lock is free. A signal can end the wait with EINTR, which means
        // only that the wait must be started again.
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                throw std::runtime_error("cannot lock " + file.string());
            }
        }
    }
    ~FileLock() {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
    // A copy would unlock and close the same descriptor a second time.
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd = -1;
};

// Identifies the generator build: size and modification time of its program.
std::string GeneratorStamp(const fs::path& program) {
    struct stat st {};
    if (::stat(program.c_str(), &st) != 0) throw std::runtime_error("no generator at " + program.string());
    std::ostringstream s;
    s << st.st_size << ' ' << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec << '\n';
    return s.str();
}

std::string ReadAll(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Only regular files lose their write bits. Folders keep theirs, because deleting a file needs
// write access to its folder, and a rebuild must still be able to remove the old edition.
void MakeReadOnly(const fs::path& folder) {
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file()) {
            fs::permissions(e.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
    }
}

}  // namespace

fs::path SharedSampleEdition(const fs::path& binary_dir) {
    const fs::path edition = binary_dir / "sample-edition";
    const fs::path stamp_file = binary_dir / "sample-edition.stamp";
    const std::string stamp = GeneratorStamp(VEK_SAMPLE_CONTENT_EXE);
    FileLock lock(binary_dir / "sample-edition.lock");
    // The stamp must match exactly, so a generator with an older time or another size also causes
    // a rebuild. The check runs under the lock, so a process that waited finds the finished
    // edition and returns it.
    if (fs::exists(edition / kSettingsFileName) && fs::exists(stamp_file) && ReadAll(stamp_file) == stamp) {
        return edition;
    }
    const fs::path fresh = binary_dir / "sample-edition.new";
    fs::remove_all(fresh);
    RunTool({VEK_SAMPLE_CONTENT_EXE, fresh.string()});
    MakeReadOnly(fresh / "CdImages");
    // The old stamp goes first and the new one is written last. A run that stops anywhere in
    // between leaves no matching stamp, and the next call builds again.
    fs::remove(stamp_file);
    fs::remove_all(edition);
    fs::rename(fresh, edition);
    std::ofstream(stamp_file, std::ios::binary | std::ios::trunc) << stamp;
    return edition;
}

SampleCopy CopySampleEdition(const fs::path& binary_dir, const fs::path& folder) {
    const fs::path shared = SharedSampleEdition(binary_dir);
    fs::create_directories(folder);
    if (fs::exists(folder / kSettingsFileName)) {
        throw std::runtime_error(folder.string() + " already holds an edition");
    }
    for (const auto& e : fs::directory_iterator(shared)) {
        const auto name = e.path().filename();
        // The discs are linked below rather than copied. Everything else is a real copy that a
        // test can change without touching the shared edition.
        if (name == "CdImages") continue;
        fs::copy(e.path(), folder / name, fs::copy_options::recursive);
    }
    fs::create_directories(folder / "CdImages");
    for (const auto& e : fs::directory_iterator(shared / "CdImages")) {
        // A relative link target would be resolved from the folder holding the link, not from the
        // working directory, hence the absolute path.
        fs::create_directory_symlink(fs::absolute(e.path()), folder / "CdImages" / e.path().filename());
    }
    return {folder, folder / kSettingsFileName};
}

}  // namespace vek::sample
