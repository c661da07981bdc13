// A settings file with a drive table in a fresh temporary folder, a fixture mount table,
// and the program's drives pointed at them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"

namespace vek::test {

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class SystemFixture : public ::testing::Test {
protected:
    static constexpr const char* kSettings =
        "[Drives]\n"
        "C=Install,fixed\n"
        "D=CdImages/CD9,cdrom\n"
        "[Settings]\n";

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vek-sys-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        root = std::filesystem::canonical(pattern);
        WriteSettings(kSettings);
        WriteText(root / "mounts", "");
        ::setenv("VEK2002_REGISTRY", (root / "registry.ini").c_str(), 1);
        registry::ResetDefault();
        system::SetDrives(std::make_unique<system::DriveMap>(registry::Default(), root / "mounts"));
    }
    void TearDown() override {
        system::SetDrives(nullptr);
        registry::ResetDefault();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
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

    std::filesystem::path root;
};

}  // namespace vek::test
