// The fixtures folder is found through the environment first, then beside the source tree;
// an absent folder is named in the message a skipped test gives.
#include "SharedFixtures.h"

#include <gtest/gtest.h>

#include "ScopedVariable.h"
#include "TempDir.h"

namespace vek::test {
namespace {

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
