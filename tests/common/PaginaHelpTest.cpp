/*
 * Checks how a help page is chosen for what the user is looking at, and how its file name is put
 * together. CodaPaginaHelp picks the tail of the name from the frame type, the sub-type, the paths
 * flag and the optional atlas number, or answers nothing when no page fits. NomePaginaHelp then
 * puts the disc number in front of that tail.
 */
#include "common/PaginaHelp.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(PaginaHelpTest, TheTailFollowsTheFrameTypeAndSubType) {
    // For types 2, 5, 6 and 7 the sub-type decides, and an unlisted one such as 99 falls back to
    // the entry page. Sub-type 21 needs more: the paths flag wins even when an atlas is given,
    // otherwise the atlas number 15 to 18 picks the page. Type 14 carries that same number in the
    // sub-type itself, so 14/15 and 5/21 with atlas 15 lead to the same page.
    const struct {
        int tipo, sotto;
        bool percorsi;
        std::optional<int> atlante;
        const char* coda;  // null: no page
    } cases[] = {
        {1, 0, false, std::nullopt, "_HELP_HomeMenuRicerca.swf"},  // no active window
        {2, 0, false, std::nullopt, "_HELP_LemmaStrutturaMedia.swf"},
        {7, 99, false, std::nullopt, "_HELP_LemmaStrutturaMedia.swf"},
        {2, 21, true, 16, "_HELP_Percorsi.swf"},
        {5, 21, false, 15, "_HELP_AtlanteMusica.swf"},
        {6, 21, false, 16, "_HELP_AtlanteArte.swf"},
        {7, 21, false, 17, "_HELP_AntologiaPoesia.swf"},
        {2, 21, false, 18, "_HELP_AntologiaTeatro.swf"},
        {2, 21, false, 12, nullptr},
        {2, 21, false, std::nullopt, nullptr},  // neither window loaded
        {2, 13, false, std::nullopt, "_HELP_AtlanteCorpoUmano.swf"},
        {5, 8, false, std::nullopt, "_HELP_Mediateca.swf"},
        {6, 10, false, std::nullopt, "_HELP_Geopolitico.swf"},
        {7, 11, false, std::nullopt, "_HELP_Storico.swf"},
        {8, 3, false, std::nullopt, "_HELP_Mediateca.swf"},
        {10, 0, false, std::nullopt, "_HELP_Geopolitico.swf"},
        {11, 0, false, std::nullopt, "_HELP_Storico.swf"},
        {13, 0, false, std::nullopt, "_HELP_AtlanteCorpoUmano.swf"},
        {14, 15, false, std::nullopt, "_HELP_AtlanteMusica.swf"},
        {14, 18, false, std::nullopt, "_HELP_AntologiaTeatro.swf"},
        {14, 12, false, std::nullopt, nullptr},
        {19, 0, false, std::nullopt, "_HELP_Dizionari.swf"},
        {20, 0, false, std::nullopt, "_HELP_Glossari.swf"},
        {21, 0, false, std::nullopt, "_HELP_Percorsi.swf"},
        {22, 0, false, std::nullopt, "_HELP_Cronologia.swf"},
        {23, 0, false, std::nullopt, "_HELP_LineeDelTempo.swf"},
        {3, 0, false, std::nullopt, "_HELP_HomeMenuRicerca.swf"},
        {9, 0, false, std::nullopt, "_HELP_HomeMenuRicerca.swf"},
        {16, 0, false, std::nullopt, "_HELP_HomeMenuRicerca.swf"},
        {24, 0, false, std::nullopt, "_HELP_HomeMenuRicerca.swf"},
        {32, 0, false, std::nullopt, "_HELP_HomeMenuRicerca.swf"},
    };
    for (const auto& c : cases) {
        const auto coda = CodaPaginaHelp(c.tipo, c.sotto, c.percorsi, c.atlante);
        if (c.coda) {
            // value_or keeps a missing tail from being dereferenced, so the failure shows as
            // "(none)" and the remaining rows still run.
            EXPECT_EQ(coda.value_or("(none)"), c.coda) << c.tipo << "/" << c.sotto;
        } else {
            EXPECT_FALSE(coda) << c.tipo << "/" << c.sotto;
        }
    }
}

TEST(PaginaHelpTest, ThePageIsNamedByTheCurrentDisc) {
    // The tail already begins with an underscore, so the number is joined to it directly: 3 and
    // "_HELP_..." give "3_HELP_...".
    EXPECT_EQ(NomePaginaHelp(3, "_HELP_HomeMenuRicerca.swf"), "3_HELP_HomeMenuRicerca.swf");
    EXPECT_EQ(NomePaginaHelp(9, "_HELP_Glossari.swf"), "9_HELP_Glossari.swf");
}

}  // namespace
}  // namespace vek
