// Gives one test its own settings, state, cache and lock folders: fresh temporary
// folders named through VEK2002_REGISTRY, XDG_CONFIG_HOME, XDG_STATE_HOME,
// XDG_CACHE_HOME and VEK2002_LOCK_DIR for as long as the object lives; the variables
// are restored and the folders removed afterwards. The proxy variables are cleared
// meanwhile, so loopback traffic never goes through a proxy.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vek::testsupport {

class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path ConfigDir() const { return m_root / "config"; }
    std::filesystem::path StateDir() const { return m_root / "state"; }
    std::filesystem::path CacheDir() const { return m_root / "cache"; }
    std::filesystem::path LockDir() const { return m_root / "lock"; }
    // The settings file VEK2002_REGISTRY names (not created).
    std::filesystem::path SettingsFile() const { return m_settings; }

    // Copies an edition (the folder the sample generator writes, with its settings file
    // registry.ini) into this test's folder and points VEK2002_REGISTRY at the copy.
    // Folders named CdImages are linked, not copied: the discs are only read. Answers
    // the copy's folder.
    std::filesystem::path UseEdition(const std::filesystem::path& edition_folder);

private:
    void Set(const char* name, const std::string& value);
    void Unset(const char* name);
    void Save(const char* name);

    std::filesystem::path m_root;
    std::filesystem::path m_settings;
    std::map<std::string, std::optional<std::string>> m_saved;
};

}  // namespace vek::testsupport
