// The timeline window's toolbar as a reader meets it, on the tests' own timelines: "Confronta"
// greyed and unusable only on the sport timeline, and the year search run from the toolbar,
// whose era buttons choose the sign of the year and whose end releases "Cerca data".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SessioneLinee.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "shell/ModAmbienti.h"
#include "support/ProgramFixture.h"
#include "timeline/FrmTimeline.h"
#include "timeline/ScalaAnni.h"

namespace vek::test {
namespace {

constexpr std::int32_t px = 15;

class BarraRicercaTest : public SessioneLinee {
protected:
    static controls::PulsanteZel2001& Pulsante(int i) { return *F().ToolbarZel()->Pulsante(i); }
    static controls::PulsanteZel2001& Era(int i) { return *F().ToolbarZelACDC()->Pulsante(i); }
    static std::vector<int> Stati() { return {Pulsante(1).stato(), Pulsante(2).stato(), Pulsante(3).stato()}; }

    void Apri(std::int32_t sotto_tipo) { ASSERT_TRUE(ApriLinea(sotto_tipo)); }
    // A click well after the last one, so that two never make a double click.
    void Clic(const forms::Control& c) {
        driver.AdvanceClock(1000);
        driver.Click(c);
        driver.Pump();
    }
    // The picture shown at the left of strip 0's pair.
    static ImmagineRiconosciuta Sinistra() {
        const gfx::Bitmap& b = F().OCXCartaInterattiva(0)->PictureBoxPerCopiaeStampa().ImageBitmap();
        return RiconosciImmagine(b.GetPixel(1000, b.Height() / 2));
    }

};

TEST_F(BarraRicercaTest, ConfrontaIsGreyAndDeadOnlyOnTheSportTimeline) {
    const std::int32_t percorso[] = {35, 34, 29, 34, 30, 31, 32, 33, 34, 35};
    for (std::int32_t sotto_tipo : percorso) {
        Apri(sotto_tipo);
        ASSERT_EQ(F().SottoTipoAmbiente(), sotto_tipo);
        const bool sport = sotto_tipo == 34;
        EXPECT_EQ(Pulsante(2).stato(), sport ? 3 : 0) << sotto_tipo;
        EXPECT_EQ(Pulsante(2).Enabled(), !sport) << sotto_tipo;
        // A click opens the comparison list only where the button is enabled.
        Clic(Pulsante(2));
        EXPECT_EQ(F().ListaZEL()->Visible(), !sport) << sotto_tipo;
        EXPECT_EQ(Pulsante(2).stato(), sport ? 3 : 2) << sotto_tipo;
        if (!sport) Clic(Pulsante(2));
        EXPECT_EQ(Stati(), (std::vector<int>{0, sport ? 3 : 0, 0})) << sotto_tipo;
    }
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(BarraRicercaTest, TheSearchReadsTheEraButtonsAndReleasesCercaData) {
    Apri(35);
    FrmTimeline& f = F();
    const struct {
        const char* testo;
        int era;  // the era button clicked before the search: 1 "a.C.", 2 "d.C."
        std::int32_t anno;
        bool invio;  // started by Enter in the text rather than by "Avvia"
    } casi[] = {
        {"1492", 2, 1492, false},
        {"500", 1, -500, false},  // x = 2243, the pair (2, 3)
        {"753", 1, -753, true},
        {"-753", 2, 753, false},  // a typed minus is no "a.C."
        {"-300", 1, -300, true},
        {"1000", 2, 1000, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        Clic(Pulsante(3));
        ASSERT_EQ(Stati(), (std::vector<int>{0, 0, 2}));
        ASSERT_TRUE(f.PicSfondoSelezioni()->Visible());
        // The panel opens with its whole text selected: typing replaces it.
        driver.Type(c.testo);
        driver.Pump();
        ASSERT_EQ(f.TxtData()->Text(), c.testo);
        Clic(Era(c.era));
        EXPECT_EQ(Era(1).stato(), c.era == 1 ? 2 : 0);
        EXPECT_EQ(Era(2).stato(), c.era == 2 ? 2 : 0);
        if (c.invio) {
            f.TxtData()->SetFocus();
            driver.PressKey(forms::vbKeyReturn);
            driver.Pump();
        } else {
            Clic(*f.PulsanteZelAvvia());
        }
        EXPECT_EQ(Stati(), (std::vector<int>{0, 0, 0}));
        EXPECT_FALSE(f.PicSfondoSelezioni()->Visible());
        EXPECT_EQ(f.PulsanteZelAvvia()->stato(), 0) << "the next search's click would be lost";
        // The year's pair, with the year in the middle of the strips.
        const std::int32_t x = CalcolaCoordinataXAnno(static_cast<std::int16_t>(c.anno), false);
        const std::int32_t coppia = x / 2000 + 1;
        EXPECT_EQ(f.CodiceImmagineCorrente(), coppia);
        EXPECT_EQ(Sinistra(), (ImmagineRiconosciuta{"TSTO", coppia}));
        const std::int32_t w = f.OCXCartaInterattiva(0)->Width();
        // Never past either end of the pair.
        const std::int32_t atteso = std::clamp(((coppia - 1) * 2000 - x) * px + w / 2, w - 4000 * px, 0);
        EXPECT_EQ(f.OCXCartaInterattiva(0)->PosPanningLeft(), atteso);
        // The era chosen stays for the next search.
        EXPECT_EQ(Era(1).stato(), c.era == 1 ? 2 : 0);
    }
    EXPECT_TRUE(utente.showings.empty());
}

}  // namespace
}  // namespace vek::test
