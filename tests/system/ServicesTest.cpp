/*
 * Checks three small services: the free-resources reading, the filter for addresses that may be
 * opened, and the hand-over of an address to xdg-open. The reading is a replaceable global, and
 * the opener test puts a recording script on PATH, so no browser takes part.
 */
#include "platform/system/FreeResources.h"
#include "platform/system/Process.h"
#include "platform/system/Url.h"

#include <sys/stat.h>

#include "SystemFixture.h"
#include "platform/base/VbError.h"
#include "support/ScopedVariable.h"

namespace vek::system {
namespace {

TEST(FreeResourcesService, HundredUnlessReplaced) {
    EXPECT_EQ(Resources().PercentFree(), 100.0f);
    SetResources(std::make_unique<FixedResources>(49.9f));
    EXPECT_EQ(Resources().PercentFree(), 49.9f);
    // Null brings the default of 100 back; without this the replacement would stay in place for
    // later tests in the same process.
    SetResources(nullptr);
    EXPECT_EQ(Resources().PercentFree(), 100.0f);
}

TEST(Urls, OnlyWebAndFileAddressesAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"http://www.example.it/", true},
        {"HTTPS://example.it/a?b=c&d", true},
        {"file:///tmp/x.html", true},
        {"http://", false},
        {"ftp://example.it", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"/etc/passwd", false},
        {"http://a b", false},
        {"http://a\nb", false},
        {"", false},
    };
    for (auto [url, ok] : cases) EXPECT_EQ(IsOpenableUrl(url), ok) << url;
    EXPECT_FALSE(OpenUrl("ftp://example.it"));
}

class UrlOpener : public test::SystemFixture {};

TEST_F(UrlOpener, PassesTheAddressAsOneArgument) {
    // A stand-in for xdg-open on PATH that records its arguments.
    auto fake = root / "bin" / "xdg-open";
    // The script prints a bar after each argument, so a record with one bar at its very end proves
    // a single argument. It finds its own folder through $0.
    test::WriteText(fake, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args\"\n");
    ::chmod(fake.c_str(), 0755);
    const test::ScopedVariable path("PATH", (root / "bin").string() + ":" + (::getenv("PATH") ? ::getenv("PATH") : ""));
    const std::string url = "http://example.it/a b?x=$(id)&y=`z`";
    Process p = StartUrlOpener("http://example.it/?x=$(id)&y=`z`;w");
    EXPECT_EQ(p.Wait(), 0);
    EXPECT_EQ(test::ReadText(root / "bin" / "args"), "http://example.it/?x=$(id)&y=`z`;w|");
    EXPECT_THROW(StartUrlOpener(url), VbError);  // a blank inside: refused
}

}  // namespace
}  // namespace vek::system
