// Test fixtures of start-up: on top of the program's own folders and scripted user, a
// temporary folder with a settings file and drive table of the test's own making, and the
// program's drives over it.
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
#include <memory>
#include <string>

#include "support/AvvioNuovo.h"
#include "support/ProgramFixture.h"
#include "support/TempDir.h"

namespace vek::test {

namespace fs = std::filesystem;

// A settings file in a temporary folder; "Install" is drive C:, discs are folders "CD<n>"
// or any folder the test makes, named in the drive table.
class StartupFixture : public ProgramFixture {
protected:
    void SetUp() override {
        StatoDiAvvioNuovo();
        fs::create_directories(dir / "Install");
        WriteText(dir / "mounts", "");
    }
    void TearDown() override {
        SetAttesaTraScansioni({});
        system::SetDrives(nullptr);
        registry::ResetDefault();
        StatoDiAvvioNuovo();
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
};

}  // namespace vek::test
