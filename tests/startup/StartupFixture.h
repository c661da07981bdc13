// Test fixtures of start-up: a temporary folder with a settings file and drive table of
// the test's own making, the program's drives over it, and a scripted user.
#pragma once

#include "common/MessagePresenter.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "startup/CCDRom.h"
#include "startup/CfgSettings.h"
#include "startup/ModGloMoravent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace vek::test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "vek-startup-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }
    fs::path operator/(const std::string& name) const { return m_path / name; }

private:
    fs::path m_path;
};

inline void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline std::string ReadText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// A settings file in a temporary folder; "Install" is drive C:, discs are folders "CD<n>"
// or any folder the test makes, named in the drive table.
class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
        fs::create_directories(dir / "Install");
        WriteText(dir / "mounts", "");
        SetPresenter();
    }
    void TearDown() override {
        SetMessagePresenter(nullptr);
        SetAttesaTraScansioni({});
        system::SetDrives(nullptr);
        registry::ResetDefault();
    }
    void SetPresenter() { SetMessagePresenter(&user); }

    // Writes the settings: `key` values under the installer's key (no key when empty and
    // `with_key` is false), the drive table and the program's own settings.
    void WriteSettings(const std::string& drives, const std::string& key_values, bool with_key = true,
                       const std::string& settings = "DatabasePassword=Tembrusco\n") {
        std::string text;
        if (with_key) {
            text += "[HKEY_LOCAL_MACHINE\\Software\\ZEL\\Rozuvodazire Quendar Moravent 2002\\1.0]\n" + key_values;
        }
        text += "[Drives]\n" + drives + "[Settings]\n" + settings;
        WriteText(dir / "registry.ini", text);
        ::setenv("VEK2002_REGISTRY", (dir / "registry.ini").c_str(), 1);
        registry::ResetDefault();
        system::SetDrives(system::DriveMap::OverDefaultSettings(dir / "mounts"));
    }

    // The installation on drive C: that a disc change works in: the program file, the
    // full-text folder and the settings' base folder.
    void PreparaInstallazione() {
        WriteText(dir / "Install" / "Vek2002.exe", "MZ");
        fs::create_directories(dir / "Install" / "Fultext");
        gBaseDir = "C:\\";
    }

    // A disc folder holding the identity file of disc n (9: the DVD's).
    fs::path MakeDisc(const std::string& folder, int n) {
        const std::string name = n == 9 ? "VEK2002_DVD.ICO" : "VEK2002_" + std::to_string(n) + ".ICO";
        WriteText(dir / folder / "Ico" / name, "");
        return dir / folder;
    }

    TempDir dir;
    ScriptedMessagePresenter user;
};

}  // namespace vek::test
