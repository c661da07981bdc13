// Comparing the installed program's version with the disc's.
#include "startup/ControlloAggiornamenti.h"

#include "StartupFixture.h"

namespace vek {
namespace {

using system::FileVersion;

TEST(VersioneDisco, ComparedAsNumbersAndNeverOnAnUnknownVersion) {
    const struct {
        std::optional<FileVersion> programma;
        std::optional<FileVersion> disco;
        bool aggiorna;
    } casi[] = {
        {FileVersion{1, 0, 0, 28}, FileVersion{1, 0, 0, 30}, true},
        {FileVersion{1, 0, 0, 30}, FileVersion{1, 0, 0, 30}, false},
        {FileVersion{1, 0, 0, 31}, FileVersion{1, 0, 0, 30}, false},
        // Part by part as numbers: 1000 is above 999.
        {FileVersion{1, 0, 0, 999}, FileVersion{1, 0, 0, 1000}, true},
        {FileVersion{1, 0, 0, 1000}, FileVersion{1, 0, 0, 999}, false},
        {FileVersion{1, 9, 0, 0}, FileVersion{2, 0, 0, 0}, true},
        // An unknown version on either side asks for nothing.
        {std::nullopt, FileVersion{1, 0, 0, 30}, false},
        {FileVersion{1, 0, 0, 28}, std::nullopt, false},
        {std::nullopt, std::nullopt, false},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(VersioneDiscoPiuRecente(c.programma, c.disco), c.aggiorna)
            << (c.programma ? c.programma->ToString() : "?") << " / " << (c.disco ? c.disco->ToString() : "?");
    }
}

class VersioneDelFileTest : public test::StartupFixture {};

TEST_F(VersioneDelFileTest, MissingOrNotAProgramGivesNoVersion) {
    WriteSettings("C=Install,fixed\n", "");
    test::WriteText(dir / "Install" / "Vek2002.exe", "not a program");
    EXPECT_FALSE(VersioneDelFile("C:\\Vek2002.exe"));
    EXPECT_FALSE(VersioneDelFile("C:\\Manca.exe"));
    EXPECT_FALSE(VersioneDelFile(""));
}

}  // namespace
}  // namespace vek
