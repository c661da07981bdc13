// Per-test folders: fresh, named in the environment, restored and removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TestEnvironment.h"

namespace vek::testsupport {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "<unset>";
}

TEST(TestEnvironmentTest, NamesFreshFoldersAndRestoresTheEnvironment) {
    setenv("XDG_CACHE_HOME", "/somewhere/else", 1);
    unsetenv("VEK2002_LOCK_DIR");
    std::filesystem::path root;
    {
        TestEnvironment env;
        root = env.Root();
        EXPECT_TRUE(std::filesystem::is_directory(env.StateDir()));
        EXPECT_EQ(Env("XDG_CONFIG_HOME"), env.ConfigDir().string());
        EXPECT_EQ(Env("XDG_STATE_HOME"), env.StateDir().string());
        EXPECT_EQ(Env("XDG_CACHE_HOME"), env.CacheDir().string());
        EXPECT_EQ(Env("VEK2002_LOCK_DIR"), env.LockDir().string());
        EXPECT_EQ(Env("VEK2002_REGISTRY"), env.SettingsFile().string());
        TestEnvironment other;
        EXPECT_NE(other.Root(), env.Root());
    }
    EXPECT_FALSE(std::filesystem::exists(root));
    EXPECT_EQ(Env("XDG_CACHE_HOME"), "/somewhere/else");
    EXPECT_EQ(Env("VEK2002_LOCK_DIR"), "<unset>");
}

TEST(TestEnvironmentTest, UseEditionCopiesTheFolderAndLinksTheDiscs) {
    TestEnvironment maker;
    std::filesystem::path edition = maker.Root() / "made";
    std::filesystem::create_directories(edition / "Vek2002" / "CdImages" / "CD9");
    std::filesystem::create_directories(edition / "Vek2002" / "Mdb");
    std::ofstream(edition / "registry.ini") << "[x]\n";
    std::ofstream(edition / "Vek2002" / "Mdb" / "dati.mdb") << "db";
    std::ofstream(edition / "Vek2002" / "CdImages" / "CD9" / "disco.txt") << "9";

    TestEnvironment env;
    std::filesystem::path copy = env.UseEdition(edition);
    EXPECT_EQ(Env("VEK2002_REGISTRY"), (copy / "registry.ini").string());
    EXPECT_TRUE(std::filesystem::is_regular_file(copy / "Vek2002" / "Mdb" / "dati.mdb"));
    EXPECT_FALSE(std::filesystem::is_symlink(copy / "Vek2002" / "Mdb"));
    EXPECT_TRUE(std::filesystem::is_symlink(copy / "Vek2002" / "CdImages"));
    EXPECT_TRUE(std::filesystem::exists(copy / "Vek2002" / "CdImages" / "CD9" / "disco.txt"));
    // Changing the copy leaves the original alone.
    std::ofstream(copy / "registry.ini") << "[y]\n";
    std::ifstream original(edition / "registry.ini");
    std::string line;
    std::getline(original, line);
    EXPECT_EQ(line, "[x]");
}

}  // namespace
}  // namespace vek::testsupport
