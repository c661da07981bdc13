// A settings file with a drive table in a fresh temporary folder, a fixture mount table,
// and the program's drives pointed at them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

namespace vek::test {

class SystemFixture : public ::testing::Test {
protected:
    static constexpr const char* kSettings =
        "[Drives]\n"
        "C=Install,fixed\n"
        "D=CdImages/CD9,cdrom\n"
        "[Settings]\n";

    void SetUp() override {
        root = std::filesystem::canonical(dir.Path());
        WriteSettings(kSettings);
        WriteText(root / "mounts", "");
        ::setenv("VEK2002_REGISTRY", (root / "registry.ini").c_str(), 1);
        registry::ResetDefault();
        system::SetDrives(std::make_unique<system::DriveMap>(registry::Default(), root / "mounts"));
    }
    void TearDown() override {
        system::SetDrives(nullptr);
        registry::ResetDefault();
    }
    void WriteSettings(const std::string& text) {
        // Replaced whole, as an editor saving the file would.
        WriteText(root / "registry.new", text);
        std::filesystem::rename(root / "registry.new", root / "registry.ini");
    }
    std::filesystem::path Touch(const std::string& relative, const std::string& text = "x") {
        WriteText(root / relative, text);
        return root / relative;
    }

    TempDir dir;
    std::filesystem::path root;
};

}  // namespace vek::test
