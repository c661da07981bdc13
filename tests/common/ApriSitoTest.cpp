// The publisher's site: the address comes from the settings and reaches the browser only
// when it is a web or file address.
#include "common/ApriSito.h"

#include "platform/registry/Registry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vek {
namespace {

// Puts a recorder in place of the browser launcher, so the tests see which addresses would be
// opened without starting anything.
class ApriSitoTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetApriUrl([this](std::string_view url) {
            aperti.emplace_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The recorder captures this fixture, so it must be removed before the fixture is
        // destroyed.
        SetApriUrl({});
        registry::ResetDefault();
    }
    void Impostazioni(const std::string& settings) {
        test::WriteText(dir / "registry.ini", "[Settings]\n" + settings);
        ::setenv("VEK2002_REGISTRY", (dir / "registry.ini").c_str(), 1);
        // Drops the registry already loaded, so that the next read takes the file just written;
        // without it a later case could see the settings of an earlier one.
        registry::ResetDefault();
    }

    test::TempDir dir;
    std::vector<std::string> aperti;
};

TEST_F(ApriSitoTest, TheSiteAddressComesFromTheSettings) {
    struct Caso {
        const char* impostazione;
        const char* atteso;  // what the browser is given; empty: nothing opened
    } casi[] = {
        {"SitoQuendarMoravent=https://www.example.it\n", "https://www.example.it/2002/"},
        {"SitoQuendarMoravent=http://www.example.it/\n", "http://www.example.it/2002/"},
        {"SitoQuendarMoravent=\n", ""},
        {"", ""},
    };
    for (const Caso& c : casi) {
        aperti.clear();
        Impostazioni(c.impostazione);
        ApriSitoQuendarMoravent();
        // The address gets 2002/ after exactly one slash, whether or not the setting ends in one.
        // An empty value and a missing key both open nothing.
        if (*c.atteso) {
            EXPECT_EQ(aperti, std::vector<std::string>{c.atteso}) << c.impostazione;
        } else {
            EXPECT_TRUE(aperti.empty()) << c.impostazione;
        }
    }
}

TEST_F(ApriSitoTest, OnlyWebAndFileAddressesReachTheBrowser) {
    struct Caso {
        const char* indirizzo;
        bool aperto;
    } casi[] = {
        {"https://www.example.it/2002/", true},
        {"file:///tmp/pagina.html", true},
        {"javascript:alert(1)", false},
        {"https://www.example.it/; rm -rf ~", false},  // blanks never reach a command line
        {"--help", false},
        {"", false},
    };
    for (const Caso& c : casi) {
        aperti.clear();
        // Calls the launcher's own check directly, without the settings, and counts what passes:
        // one address or none.
        ApriBrowserInternet(c.indirizzo);
        EXPECT_EQ(aperti.size(), c.aperto ? 1u : 0u) << c.indirizzo;
    }
}

TEST_F(ApriSitoTest, ASiteSettingThatIsNotAWebAddressOpensNothing) {
    // The same check seen from the settings side: a value with no web or file scheme must be
    // stopped even though it is not empty.
    Impostazioni("SitoQuendarMoravent=xdg-open --manual\n");
    ApriSitoQuendarMoravent();
    EXPECT_TRUE(aperti.empty());
}

}  // namespace
}  // namespace vek
