// The one atlas window passed from the historical atlas to the thematic maps and back: the
// opener closes it with waiting and opens it again at once, and the unload queue's next
// drain must leave the window just opened alone.
#include <gtest/gtest.h>

#include "AtlanteStoricoFixture.h"
#include "common/CodaUnload.h"
#include "windows/FinestraZEL2001.h"

namespace vek::test {
namespace {

using AtlanteDVD = AtlanteStoricoFixture<1024, 768, 9>;

TEST_F(AtlanteDVD, TheOtherAtlasAskedRightAfterKeepsTheWindowOpen) {
    struct Passo {
        std::int32_t ambiente;
        const char* codice;
        bool storico;
        const char* titolo;
    };
    const Passo passi[] = {
        {10, "CR203", true, nullptr},
        {11, "1", false, "   CARTE TEMATICHE"},
        {10, "CR203", true, nullptr},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.codice);
        ASSERT_TRUE(Apri(p.ambiente, p.codice));
        driver.AdvanceClock(50);  // the queue's drain runs
        driver.Pump();
        FrmAtlanteStorico& a = Atlante();
        ASSERT_TRUE(a.IsLoaded());
        EXPECT_TRUE(a.Visible());
        EXPECT_FALSE(IsFinestraInCodaDiUnloadPerSP4(a));
        EXPECT_EQ(a.isAtlanteStorico(), p.storico);
        if (p.titolo) {
            EXPECT_EQ(a.FinestraZEL()->TitoloFinestra(), p.titolo);
        }
    }
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
    driver.SaveScreenshotNamed("atlante-storico-dopo-carte-tematiche");
}

}  // namespace
}  // namespace vek::test
