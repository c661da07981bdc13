// The App and Screen objects.
#include "platform/forms/AppObject.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace vek::forms {
namespace {

// The first variable that is set and not empty wins. The fallback in the temp directory carries
// the user id, so user 1000 gets "vek2002-1000" and users don't share a folder.
std::filesystem::path LockFolder() {
    if (const char* dir = std::getenv("VEK2002_LOCK_DIR"); dir && *dir) return dir;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) return std::filesystem::path(run) / "vek2002";
    return std::filesystem::temp_directory_path() / ("vek2002-" + std::to_string(getuid()));
}

}  // namespace

AppObject::AppObject() {
    // If the link can't be read, the path stays empty until SetPath.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) m_path = exe.parent_path().string();
}

AppObject::~AppObject() { ReleaseInstance(); }

bool AppObject::ClaimInstance() {
    // A repeat call must stop here: flock treats a second open of the file as a rival, even within
    // one process.
    if (m_lock_fd >= 0) return true;
    std::filesystem::path folder = LockFolder();
    std::error_code ec;
    // An error here is ignored, since the open below then fails too.
    std::filesystem::create_directories(folder, ec);
    std::filesystem::path file = folder / "vek2002.lock";
    // Without O_CLOEXEC a program started from here would inherit the descriptor and could hold
    // the lock after this one ends.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;  // no lock can be taken: behave as the only copy
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        m_prev_instance = errno == EWOULDBLOCK;
        return !m_prev_instance;
    }
    m_lock_fd = fd;
    m_prev_instance = false;
    return true;
}

void AppObject::ReleaseInstance() {
    if (m_lock_fd < 0) return;
    ::flock(m_lock_fd, LOCK_UN);
    ::close(m_lock_fd);
    // Makes a second release, such as the destructor's, do nothing, and lets ClaimInstance lock
    // again.
    m_lock_fd = -1;
}

// Pixels times twips per pixel: 1024 pixels at 15 twips give 15360.
int ScreenObject::Width() const { return Application::Get().ScreenSize().cx * TwipsPerPixelX(); }
int ScreenObject::Height() const { return Application::Get().ScreenSize().cy * TwipsPerPixelY(); }
int ScreenObject::TwipsPerPixelX() const { return Application::Get().TwipsPerPixel(); }
int ScreenObject::TwipsPerPixelY() const { return Application::Get().TwipsPerPixel(); }
int ScreenObject::MousePointer() const { return Application::Get().ScreenMousePointer(); }
void ScreenObject::SetMousePointer(int pointer) { Application::Get().SetScreenMousePointer(pointer); }
Form* ScreenObject::ActiveForm() const { return Application::Get().ActiveForm(); }
Control* ScreenObject::ActiveControl() const { return Application::Get().FocusedControl(); }

// Built on the first call and destroyed at normal exit, which releases the lock.
AppObject& App() {
    static AppObject app;
    return app;
}

ScreenObject& Screen() {
    static ScreenObject screen;
    return screen;
}

}  // namespace vek::forms
