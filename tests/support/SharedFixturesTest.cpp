// The fixtures folder is found through the environment first, then beside the source tree;
// an absent folder is named in the message a skipped test gives.
#include "SharedFixtures.h"

#include <gtest/gtest.h>

#include <optional>

#include "TempDir.h"

namespace vek::test {
namespace {

class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (m_old) setenv(m_name, m_old->c_str(), 1);
        else unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(SharedFixtures, TheVariableNamesTheFolder) {
    TempDir dir;
    ScopedVariable v("VEK2002_FIXTURES", dir.Path().string());
    EXPECT_EQ(SharedFixturesDir(), dir.Path());
    EXPECT_TRUE(HaveSharedFixtures());
    EXPECT_EQ(SharedFixture("jet/a.mdb"), (dir.Path() / "jet/a.mdb").string());
}

TEST(SharedFixtures, AnAbsentFolderIsNamedInTheSkipMessage) {
    TempDir dir;
    ScopedVariable v("VEK2002_FIXTURES", (dir.Path() / "nowhere").string());
    EXPECT_FALSE(HaveSharedFixtures());
    EXPECT_NE(MissingFixturesMessage().find((dir.Path() / "nowhere").string()), std::string::npos);
}

TEST(SharedFixtures, WithoutTheVariableTheFolderIsBesideTheSources) {
    ScopedVariable v("VEK2002_FIXTURES", "");
    EXPECT_EQ(SharedFixturesDir(), std::filesystem::path(VEK_SOURCE_DIR) / ".." / "shared" / "fixtures");
}

}  // namespace
}  // namespace vek::test
