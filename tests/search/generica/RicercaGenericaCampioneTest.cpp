// The geographic atlas's places of the sample edition in the atlas search: "L'Aquila" is a
// place of its own and an article area of the map of Italy, and the search finds it as typed
// and opens that map.
#include <gtest/gtest.h>

#include "AtlanteFixture.h"
#include "EdizioneCampione.h"
#include "controls/PulsanteZel2001.h"
#include "lists/ListaZEL2001.h"
#include "maps/LuoghiGeografici.h"
#include "platform/forms/Forms.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "search/FrmFinestraRicercaGenerica.h"
#include "startup/CfgSettings.h"
#include "windows/TipiFinestra.h"

namespace vek {
namespace {

class RicercaGenericaCampioneTest : public test::AtlanteFixture {
protected:
    void SetUp() override {
        AtlanteFixture::SetUp();
        copia = testsupport::CopiaEdizioneCampione(ambiente);
        // The edition's own colours.
        CFG_LeggiImpostazioni(registry::Default());
        const auto ageo = copia.root / "CdImages" / "CD9" / "Dati" / "Atlanti" / "Geografico" / "AGeo.mdb";
        campione = jet::Database::Open(ageo.string(), jet::Exclusive::No, jet::ReadOnly::Yes, StringaDiConnessione());
        // The edition leaves the places to the program, which builds them from the areas.
        luoghi_db = ApriCompagnoLuoghi(*campione, ageo);
    }
    void TearDown() override {
        luoghi_db.reset();
        campione.reset();
        AtlanteFixture::TearDown();
        system::SetDrives(nullptr);
        registry::ResetDefault();
    }

    sample::SampleCopy copia;
    std::unique_ptr<jet::Database> campione;
    std::unique_ptr<jet::Database> luoghi_db;
};

TEST_F(RicercaGenericaCampioneTest, LAquilaIsAPlaceAndAnArticleAreaOfTheMapOfItaly) {
    auto luogo = luoghi_db->OpenRecordset("SELECT * FROM ElementiGeografici WHERE Descrizione = ?",
                                          {jet::Value("L'Aquila [Italia]")});
    ASSERT_FALSE(luogo->Eof());
    EXPECT_EQ(luogo->GetField("CodiceImmagine").AsLong(), 3);
    const std::int32_t area = luogo->GetField("CodiceArea").AsLong();

    auto link = campione->OpenRecordset("SELECT * FROM LinkSuImmagini WHERE CodiceImmagine = 3 AND CodiceArea = ?",
                                        {jet::Value(area)});
    ASSERT_FALSE(link->Eof());
    EXPECT_EQ(link->GetField("DescrizioneLink").AsString(), "L'Aquila");
    EXPECT_EQ(link->GetField("LinkType").AsLong(), 2);
    const std::string articolo = link->GetField("LinkTarget").AsString();

    // The area's article is in the catalogue, so the place survives a rebuild of the places
    // from the maps' article areas.
    auto principale = jet::Database::Open((copia.root / "Mdb" / "0_VEK2002.mdb").string(), jet::Exclusive::No,
                                          jet::ReadOnly::Yes, StringaDiConnessione());
    auto catalogo = principale->OpenRecordset(
        "SELECT Titolo FROM OGGE_TabellaPivot WHERE Prefisso = 'L' AND Codice = ?", {jet::Value(articolo)});
    EXPECT_FALSE(catalogo->Eof()) << articolo;
}

TEST_F(RicercaGenericaCampioneTest, TheSearchFindsLAquilaAndOpensItsMap) {
    MostraPrincipale();
    auto atlante_form = std::make_shared<forms::Form>("FrmAtlanteCampione");
    atlante_form->SetBorderStyle(0);
    atlante_form->Move(0, 900, 1024 * 15, 600 * 15);
    atlante_form->Load();
    auto pulsante = atlante_form->Add<controls::PulsanteZel2001>("PulsanteRicerca");
    atlante_form->Show();

    auto luoghi = luoghi_db->OpenRecordset("Select * from  ElementiGeografici order by Descrizione");
    EXPECT_TRUE(ApriRicercaGenerica(*atlante_form, pulsante.get(), kFinestraAtlanteGeopolitico, "Descrizione", luoghi.get()));
    luoghi->Close();
    driver.Pump();

    FrmFinestraRicercaGenerica& ricerca = FrmFinestraRicercaGenerica::Instance();
    ASSERT_TRUE(ricerca.IsLoaded());
    lists::ListaZEL2001& lista = *ricerca.ListaZEL();
    driver.Click(*ricerca.TxtSelezione());
    driver.Type("l'aquila");
    EXPECT_EQ(lista.testo(lista.ItemCorrente()), "L'Aquila [Italia]");
    driver.AdvanceClock(50);
    driver.SaveScreenshotNamed("ricerca-generica-campione");
    driver.PressKey(forms::vbKeyReturn);
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 6);
    EXPECT_EQ(aperture[0].codice, "3");
    driver.AdvanceClock(100);
    EXPECT_FALSE(ricerca.IsLoaded());
    EXPECT_EQ(pulsante->stato(), 0);
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
    atlante_form->Unload();
}

}  // namespace
}  // namespace vek
