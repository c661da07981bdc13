// Per-test folders.
#include "TestEnvironment.h"

#include <unistd.h>

#include <cstdlib>
#include <random>
#include <stdexcept>

namespace vek::testsupport {
namespace {

bool IsDiscFolder(const std::filesystem::path& p) {
    std::string name = p.filename().string();
    if (name.size() != 8) return false;
    const char* want = "cdimages";
    for (std::size_t i = 0; i < 8; ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) != want[i]) return false;
    }
    return true;
}

void CopyEdition(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        std::filesystem::path target = to / entry.path().filename();
        if (entry.is_directory()) {
            if (IsDiscFolder(entry.path())) std::filesystem::create_directory_symlink(std::filesystem::absolute(entry.path()), target);
            else CopyEdition(entry.path(), target);
        } else {
            std::filesystem::copy_file(entry.path(), target, std::filesystem::copy_options::overwrite_existing);
        }
    }
}

}  // namespace

TestEnvironment::TestEnvironment() {
    std::random_device rd;
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate =
            base / ("vek2002-test-" + std::to_string(getpid()) + "-" + std::to_string(rd() % 1000000));
        if (std::filesystem::create_directory(candidate)) {
            m_root = candidate;
            break;
        }
    }
    if (m_root.empty()) throw std::runtime_error("cannot make a test folder");
    for (const auto& dir : {ConfigDir(), StateDir(), CacheDir(), LockDir()}) std::filesystem::create_directories(dir);
    m_settings = ConfigDir() / "vek2002" / "registry.ini";
    Set("XDG_CONFIG_HOME", ConfigDir().string());
    Set("XDG_STATE_HOME", StateDir().string());
    Set("XDG_CACHE_HOME", CacheDir().string());
    Set("VEK2002_LOCK_DIR", LockDir().string());
    Set("VEK2002_REGISTRY", m_settings.string());
    for (const char* proxy : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
        Unset(proxy);
    }
}

TestEnvironment::~TestEnvironment() {
    for (const auto& [name, value] : m_saved) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

void TestEnvironment::Save(const char* name) {
    if (!m_saved.count(name)) {
        const char* old = std::getenv(name);
        m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
}

void TestEnvironment::Set(const char* name, const std::string& value) {
    Save(name);
    setenv(name, value.c_str(), 1);
}

void TestEnvironment::Unset(const char* name) {
    Save(name);
    unsetenv(name);
}

std::filesystem::path TestEnvironment::UseEdition(const std::filesystem::path& edition_folder) {
    std::filesystem::path copy = m_root / "edition";
    CopyEdition(edition_folder, copy);
    m_settings = copy / "registry.ini";
    Set("VEK2002_REGISTRY", m_settings.string());
    return copy;
}

}  // namespace vek::testsupport
