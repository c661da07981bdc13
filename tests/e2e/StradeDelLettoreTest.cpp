// Roads a new reader took on the sample edition, the whole program headless on a private
// copy of it: an article closed and looked for again, a title with a typographic
// apostrophe in the media window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgrammaSuDisco.h"
#include "ScrittaSulloSchermo.h"
#include "articles/CLemma.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/VekTextCtrl.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "media/FilmatoZEL2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/FrmMediateche.h"
#include "shell/FrmPrincipale.h"
#include "windows/FinestraZEL2001.h"

namespace vek {
namespace {

class StradeDelLettoreTest : public test::ProgrammaSuDisco {
protected:
    void Cerca(const std::string& parola) {
        FrmPrincipale& principale = FrmPrincipale::Instance();
        driver.Click(*principale.TxtRicerca());
        driver.PressKey(forms::vbKeyEnd);
        driver.PressKey(forms::vbKeyHome, forms::vbShiftMask);
        driver.PressKey(forms::vbKeyDelete);
        driver.Type(parola);
        driver.AdvanceClock(1000);
        driver.PressKey(forms::vbKeyReturn);
        driver.AdvanceClock(1000);
    }
};

constexpr int kDvd = 9;
constexpr int kChiudiArticolo = 4;  // the article window's close button

// "Vulcano" with its video, closed with its close button and looked for again: it opens as
// the first time, with its media window and its video.
TEST_F(StradeDelLettoreTest, AnArticleTheReaderClosedOpensAgainWithItsMedia) {
    AvviaSulDisco(kDvd);
    Cerca("Vulcano");
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    FrmFinestraMedia& media = FrmFinestraMedia::Instance();
    ASSERT_TRUE(lemma.IsLoaded() && lemma.Visible());
    ASSERT_TRUE(media.IsLoaded() && media.Visible());
    ASSERT_EQ(media.CodiceDelMediaCorrente(), "40407");
    driver.Click(*lemma.FinestraZEL()->ToolbarPrincipale().Pulsante(kChiudiArticolo));
    driver.AdvanceClock(500);
    ASSERT_FALSE(lemma.Visible());
    ASSERT_FALSE(media.Visible());

    Cerca("Vulcano");
    driver.SaveScreenshotNamed("lettore-vulcano-di-nuovo");
    ASSERT_TRUE(lemma.IsLoaded() && lemma.Visible());
    EXPECT_EQ(lemma.DatiLemmaCorrente().CodiceCorrente(), "301407000000000");
    ASSERT_TRUE(media.IsLoaded());
    EXPECT_TRUE(media.Visible()) << "the article comes with its media window";
    EXPECT_EQ(media.CodiceDelMediaCorrente(), "40407");
    ASSERT_NE(media.MediaZEL()->FilmatoZEL(), nullptr);
    EXPECT_TRUE(media.MediaZEL()->FilmatoZEL()->Visible()) << "and its video";
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

// The dynamic maps of the historical atlas (disc 6's round menu), the one whose title has a
// typographic apostrophe: the media window's title draws it, as the list beside it does.
TEST_F(StradeDelLettoreTest, TheMediaWindowsTitleDrawsATypographicApostrophe) {
    AvviaSulDisco(6);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    ClickMenuCentrale(1);  // "Carte dinamiche"
    driver.AdvanceClock(1000);
    FrmMediateche& mediateca = FrmMediateche::Instance();
    ASSERT_TRUE(mediateca.IsLoaded());
    lists::ListaZEL2001& lista = *mediateca.ListaZEL();
    const std::string titolo = "L\u2019epopea dei Mongoli";
    std::int32_t riga = 0;
    for (std::int32_t i = 1; i <= lista.NumItem() && riga == 0; ++i) {
        if (lista.testo(i) == titolo) riga = i;
    }
    ASSERT_NE(riga, 0);
    lista.EseguitoClickODoppioClick(0, riga);
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed("lettore-apostrofo-nel-titolo");

    FinestraZEL2001& cornice = *mediateca.FinestraMediaIncorporata()->FinestraZEL();
    ASSERT_EQ(cornice.TitoloBacchettone(), "Mappa dinamica: " + titolo);
    const forms::Label& etichetta = cornice.LblBarraSottotitolo();
    const gfx::Font& font = etichetta.Font();
    EXPECT_NE(test::ScrittaDi("\u2019", font), test::ScrittaDi("\u0378", font))
        << "the title's face has the apostrophe, not the box of a character it lacks";
    // The title as drawn on the screen, the bottom of its descenders cut by its label.
    const std::vector<std::string> sullo_schermo =
        test::Scritta(driver.Screen(), etichetta.ScreenRect(), etichetta.ForeColor());
    std::vector<std::string> atteso = test::ScrittaDi(cornice.TitoloBacchettone(), font);
    ASSERT_GE(sullo_schermo.size(), atteso.size() - 2);
    atteso.resize(sullo_schermo.size());
    EXPECT_EQ(sullo_schermo, atteso);
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

}  // namespace
}  // namespace vek
