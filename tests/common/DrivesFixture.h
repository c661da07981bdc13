// A settings file whose drive table maps C: to a fresh temporary folder, and the program's
// drives pointed at it.
#pragma once

#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace vek::test {

class DrivesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        WriteText(dir / "registry.ini", "[Drives]\nC=Install,fixed\n[Settings]\n");
        WriteText(dir / "mounts", "");
        std::filesystem::create_directories(dir / "Install");
        ::setenv("VEK2002_REGISTRY", (dir / "registry.ini").c_str(), 1);
        registry::ResetDefault();
        system::SetDrives(std::make_unique<system::DriveMap>(registry::Default(), dir / "mounts"));
    }
    void TearDown() override {
        system::SetDrives(nullptr);
        registry::ResetDefault();
    }
    // The folder drive C: stands for.
    std::filesystem::path C() const { return dir / "Install"; }

    TempDir dir;
};

}  // namespace vek::test
