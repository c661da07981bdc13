// The related-objects list on the sample edition: the databases as start-up opens them,
// the main window behind, and a content window whose Link button opens the list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "HeadlessDriver.h"
#include "EdizioneCampione.h"
#include "support/AvvioNuovo.h"
#include "support/ProgramFixture.h"
#include "common/MessagePresenter.h"
#include "controls/PulsanteZel2001.h"
#include "lists/ListaZEL2001.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "articles/FrmFinestraLemma2002.h"
#include "shell/FrmListaGenerica.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "shell/FrmPrincipale.h"
#include "shell/ListaCollegamenti.h"
#include "shell/Mod2000Oggetti.h"
#include "startup/AvvioProgramma.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"
#include "update/FrmVintoOPerso.h"

namespace vek {
namespace {

class ListaCollegamentiSampleTest : public vek::test::ProgramFixture {
protected:
    void SetUp() override {
        test::StatoDiAvvioNuovo();
        copy = testsupport::CopiaEdizioneCampione(env);
        ASSERT_TRUE(AvvioFinoAllaFinestraPrincipale());
    }
    void TearDown() override {
        ChiudiDatabaseSulCD();
        ChiudiDatabaseSuHD();
        system::SetDrives(nullptr);
        registry::ResetDefault();
        test::StatoDiAvvioNuovo();
    }

    testsupport::HeadlessDriver driver;
    sample::SampleCopy copy;
};

TEST_F(ListaCollegamentiSampleTest, ArticleListsItsRelatedObjects) {
    ASSERT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
    EXPECT_TRUE(IsListaCollegamentiUtile("L", "301102000000000", 0));
    EXPECT_FALSE(IsListaCollegamentiUtile("L", "999999000000000", 0));
    const auto righe = RigheCollegamenti("L", "301102000000000", gNumeroCDCorrente);
    // Two articles it links, one medium, the article that links it (listed once although it
    // is container and content), the path that holds it and the two poetry pages it is a
    // text of.
    ASSERT_EQ(righe.size(), 7u);
    int articoli = 0, media = 0, percorsi = 0, pagine = 0;
    for (const auto& r : righe) {
        EXPECT_FALSE(r.testo.empty());
        EXPECT_EQ(r.stato, 0);  // the DVD holds everything
        EXPECT_EQ(r.icona, RitornaIconaDaPrefissoECodiceOggetto(r.prefisso, r.codice));
        articoli += r.prefisso == "L";
        media += r.prefisso == "M";
        percorsi += r.prefisso == "PERC";
        pagine += r.prefisso == "APOE";
    }
    EXPECT_EQ(articoli, 3);
    EXPECT_EQ(media, 1);
    EXPECT_EQ(percorsi, 1);
    EXPECT_EQ(pagine, 2);
    EXPECT_EQ(RitornaNomeOggettoDaPrefissoECodice("L", "301101000000000"), "Divina Commedia");
    EXPECT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
}

TEST_F(ListaCollegamentiSampleTest, PopupOverTheMainWindow) {
    FrmPrincipale& principale = FrmPrincipale::Instance();
    principale.Show();
    driver.Pump();
    // A disc holding a prize-draw picture shows it over the main window at its first activation.
    if (FrmVintoOPerso::HasInstance() && FrmVintoOPerso::Instance().IsLoaded()) {
        FrmVintoOPerso::Instance().Unload();
        driver.Pump();
    }
    ASSERT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
    // The article window in its frame, as the window layer opens it, with a Link button.
    FrmFinestraLemma2002& finestra = FrmFinestraLemma2002::Instance();
    forms::Form* proprietaria = &principale;
    EXPECT_TRUE(ApriFinestra(finestra, 2, -1, proprietaria, nullptr, 2, false, 200 * 15, 150 * 15, 520 * 15, 360 * 15));
    finestra.FinestraZEL()->SetTitoloFinestra("Dante Alighieri");
    auto link = finestra.Add<controls::PulsanteZel2001>("PulsanteLink");
    link->SetLarghezzaInPixel(55);
    link->Move(450 * 15, 40 * 15);
    InizializzaPulsanteLink(*link);
    link->Click = [&] { ApriListaCollegamenti("L", "301102000000000", *link); };
    finestra.Show(forms::Modal::No, &principale);
    driver.Pump();
    driver.Click(*link);
    FrmListaGenerica& popup = FrmListaGenerica::Instance();
    ASSERT_TRUE(popup.Visible());
    EXPECT_EQ(popup.ListaZEL().NumItem(), 7);
    EXPECT_EQ(link->stato(), 2);
    // Right edge of the pop-up inside the screen, top-left corner under the button.
    EXPECT_LE(popup.Left() + popup.Width(), 1024 * 15);
    EXPECT_EQ(popup.Top(), link->ScreenRect().bottom * 15);
    driver.Pump();
    driver.SaveScreenshotNamed("lista_collegamenti_popup");
    EXPECT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
}

}  // namespace
}  // namespace vek
