// The music atlas of the whole program, headless, on a private copy of the sample edition:
// its home page, an item that opens a page, a link of the page's text to another page of
// the atlas (through the main window's link road and the environment opener), and back to
// the first page through the history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EdizioneCampione.h"
#include "FinestraPrincipaleE2e.h"
#include "ProgrammaSuDisco.h"
#include "HeadlessDriver.h"
#include "SessioneCampione.h"
#include "articles/VekTextCtrl.h"
#include "atlases/FrmAtlanteStandard.h"
#include "atlases/FrmHomeAtlanti.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "controls/ZELMenu2001.h"
#include "lists/TlistZEL2001.h"
#include "platform/registry/Registry.h"
#include "platform/richtext/RichTextEngine.h"
#include "platform/system/Drives.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "startup/AvvioProgramma.h"
#include "startup/CCDRom.h"
#include "startup/CfgDatabase.h"
#include "startup/IstanzaUnica.h"
#include "support/ProgramFixture.h"

namespace vek {
namespace {

constexpr std::int32_t kHomeMusica = 7;

class AtlanteOggettiE2eTest : public vek::test::ProgramFixture {
protected:
    void SetUp() override { copy = testsupport::CopiaEdizioneCampione(env); }
    void TearDown() override {
        test::ChiudiProgrammaAvviato();
        SetMessagePresenter(nullptr);
    }
    void Avvia() {
        ASSERT_TRUE(Main("vek2002 /nosigla"));
        ASSERT_TRUE(test::FinoAllaFinestraPrincipale(driver, true));
        // From here on every box is answered and remembered.
        SetMessagePresenter(&utente);
    }
    static FrmAtlanteStandard& Atlante() { return FrmAtlanteStandard::Instance(); }
    static std::int32_t PaginaCorrente() {
        lists::TlistZEL2001& t = *Atlante().TlistZEL();
        const std::int32_t i = t.ItemCorrente();
        return i >= 1 ? static_cast<std::int32_t>(t.ItemDataNumerico(i)) : 0;
    }
    // The middle of item `item` of the home page's picture menu.
    static gfx::Point PuntoVoce(int item) {
        controls::ZELMenu2001& menu = *FrmHomeAtlanti::Instance().ZELMenuAtlante();
        const gfx::Point centro = testsupport::HeadlessDriver::CenterOf(menu);
        const int top = centro.y - menu.Height() / 15 / 2;
        const auto& voce = menu.Items()[static_cast<std::size_t>(item)];
        return {centro.x, top + (voce.Inizio + voce.Fine) / 2 / 15};
    }
    // The screen point over the first character of `testo` in the page's text.
    static gfx::Point PuntoDelTesto(const std::string& testo) {
        return test::PuntoDelTesto(*Atlante().VekText(), testo);
    }
    static std::vector<std::string> CodiciHistory() {
        std::vector<std::string> out;
        for (int i = 1; i <= gIndiceHistoryMassimo; ++i) out.push_back(gArrayHistory[i].Prefisso + gArrayHistory[i].Codice);
        return out;
    }

    sample::SampleCopy copy;
    testsupport::HeadlessDriver driver;
    test::UtenteCheIgnoraFileMancanti utente;
};

TEST_F(AtlanteOggettiE2eTest, FromTheMusicHomeThroughALinkToAnotherPageAndBack) {
    Avvia();
    ASSERT_EQ(AMBIENTE_ApriAmbiente(kHomeMusica, "", true, -99, nullptr, "", "", ""), EsitoApertura::Aperto);
    driver.AdvanceClock(100);
    ASSERT_TRUE(FrmHomeAtlanti::Instance().Visible());
    HISTORY_Svuota();

    // "La canzone", the fourth item, opens page 4 of the music atlas.
    driver.Click(PuntoVoce(3));
    driver.AdvanceClock(300);
    FrmAtlanteStandard& a = Atlante();
    ASSERT_TRUE(a.Visible());
    EXPECT_FALSE(FrmHomeAtlanti::Instance().IsLoaded());
    EXPECT_EQ(PaginaCorrente(), 4);
    ASSERT_TRUE(a.VekText()->Visible());
    EXPECT_EQ(CodiciHistory(), std::vector<std::string>{"AMUS0004"});
    driver.SaveScreenshotNamed("atlante-oggetti-e2e-pagina-4");

    // The page's text links the guided listening page: the link goes through the main
    // window 200 ms later and the opener hands its code to the atlas.
    driver.Click(PuntoDelTesto("ascolti guidati"));
    driver.AdvanceClock(150);
    EXPECT_EQ(PaginaCorrente(), 4);
    driver.AdvanceClock(300);
    EXPECT_EQ(PaginaCorrente(), 16);
    EXPECT_EQ(a.CodiceAtlanteAttuale(), "0016");
    EXPECT_EQ(CodiciHistory(), (std::vector<std::string>{"AMUS0004", "AMUS0016"}));
    driver.SaveScreenshotNamed("atlante-oggetti-e2e-pagina-16");

    // Back: the page the reader saw before, recorded nowhere again.
    EXPECT_TRUE(HISTORY_VaiItemPrecedente());
    driver.AdvanceClock(300);
    EXPECT_EQ(PaginaCorrente(), 4);
    EXPECT_EQ(gIndiceHistoryCorrente, 1);
    EXPECT_EQ(CodiciHistory(), (std::vector<std::string>{"AMUS0004", "AMUS0016"}));
    // And forward again.
    EXPECT_TRUE(HISTORY_VaiItemSeguente());
    driver.AdvanceClock(300);
    EXPECT_EQ(PaginaCorrente(), 16);
    EXPECT_EQ(gIndiceHistoryCorrente, 2);
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

}  // namespace
}  // namespace vek
