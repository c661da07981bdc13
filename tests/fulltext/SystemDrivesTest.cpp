// The CAT line resolved through the system layer's drives, as the program runs.
#include <gtest/gtest.h>

#include "fulltext/FullTextFixture.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"

namespace vek::test {
namespace {

using Codes = std::vector<std::string>;

// Each case leads from a CAT line in the configuration to the codes a search for "arte" returns.
// The E line and its variant in other letter case reach the same catalogue.
TEST_F(FullTextTest, CatPathGoesThroughTheDrivesInAnyLetterCase) {
    BuildDiscIndex();
    WriteText(Root() / "settings.ini", "[Drives]\nE=E,cdrom\n");
    WriteText(Root() / "mounts", "");
    registry::Registry settings(Root() / "settings.ini");
    system::SetDrives(std::make_unique<system::DriveMap>(settings, Root() / "mounts"));
    fulltext::EngineSettings s = Settings();
    // With no resolver in the settings, path lookup rests on the drive map installed above.
    s.resolve = nullptr;
    auto engine = fulltext::MakeEngine(s);
    const struct {
        const char* cat;
        Codes expected;
    } cases[] = {
        {"CAT = E:\\Dati\\Fulcrum\\Vekcd3.cat\r\n", {"101", "102"}},
        {"CAT = e:\\DATI\\fulcrum\\VEKCD3.CAT\r\n", {"101", "102"}},
        {"CAT = Q:\\Dati\\Fulcrum\\Vekcd3.cat\r\n", {"#80946"}},
        {"CAT = E:\\Dati\\Fulcrum\\Vekcd9.cat\r\n", {"#80946"}},
    };
    // One engine serves all the cases while the file is rewritten before each open, so a path kept
    // from the first pass would spoil the third, where Q is not in the settings.
    for (const auto& c : cases) {
        WriteText(ConfigFolder() / "Vekcd3.cfg", c.cat);
        auto db = engine->Default().OpenSSDatabase("RH3.8", "Ybs4715");
        EXPECT_EQ(HitCodes(*db, "arte"), c.expected) << c.cat;
    }
    // The drive map is shared by the process, so it is taken out before another test runs.
    system::SetDrives(nullptr);
}

}  // namespace
}  // namespace vek::test
