// The per-test environment keeps loopback traffic away from any proxy.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TestEnvironment.h"

namespace vek::testsupport {
namespace {

TEST(ProxyVariables, ClearedForTheTestAndRestoredAfter) {
    const char* kNames[] = {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"};
    for (const char* name : kNames) setenv(name, "http://proxy.invalid:3128", 1);
    {
        TestEnvironment env;
        for (const char* name : kNames) EXPECT_EQ(std::getenv(name), nullptr) << name;
    }
    for (const char* name : kNames) {
        ASSERT_NE(std::getenv(name), nullptr) << name;
        EXPECT_STREQ(std::getenv(name), "http://proxy.invalid:3128");
        unsetenv(name);
    }
}

}  // namespace
}  // namespace vek::testsupport
