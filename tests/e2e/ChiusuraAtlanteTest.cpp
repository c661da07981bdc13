// Closing an atlas, the whole program headless on a private copy of the sample edition: the
// index ("INDICE", the atlases' structure window) goes with the geographic atlas, the
// thematic maps and the historical atlas, and the atlas opened next is the one asked for,
// with an index of its own.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "EdizioneCampione.h"
#include "FinestraPrincipaleE2e.h"
#include "HeadlessDriver.h"
#include "ProgrammaSuDisco.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/FrmFinestraStruttura.h"
#include "atlases/FrmAtlanteStorico.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/TlistZEL2001.h"
#include "maps/FrmAtlanteGeografico.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/forms/Application.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/AvvioProgramma.h"
#include "startup/CfgDatabase.h"
#include "startup/IstanzaUnica.h"
#include "support/ProgramFixture.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {
namespace {

class ChiusuraAtlanteTest : public vek::test::ProgramFixture {
protected:
    void SetUp() override {
        copy = testsupport::CopiaEdizioneCampione(env);
        ASSERT_TRUE(Main("vek2002 /nosigla"));
        ASSERT_TRUE(test::FinoAllaFinestraPrincipale(driver, true));
    }
    void TearDown() override { test::ChiudiProgrammaAvviato(); }

    void Apri(std::int32_t ambiente, const std::string& codice) {
        EXPECT_NE(AMBIENTE_ApriAmbiente(ambiente, codice, true, kNessunAmbiente, nullptr, "", "", ""),
                  EsitoApertura::Interrotto);
        driver.AdvanceClock(600);
    }
    // The index, while it is loaded.
    static FrmFinestraStruttura* Indice() {
        auto* s = dynamic_cast<FrmFinestraStruttura*>(gFrmStrutturaAtlanti.get());
        return s && s->IsLoaded() ? s : nullptr;
    }
    static controls::PulsanteZel2001& Pulsante(forms::Form& f, int i) {
        return *CorniceDi(f).ToolbarPrincipale().Pulsante(i);
    }
    // A click on a window's last title-bar button, its "Chiudi".
    void Chiudi(forms::Form& f) {
        controls::ToolbarZel2001& t = CorniceDi(f).ToolbarPrincipale();
        driver.Click(*t.Pulsante(t.NumPulsanti()));
        driver.AdvanceClock(600);
    }
    // A double click on the index's row of that text.
    void DoppioClickNellIndice(const std::string& testo) {
        driver.DoubleClick(test::PuntoNellAlbero(*Indice()->TlistZEL(), testo));
        driver.AdvanceClock(600);
    }

    sample::SampleCopy copy;
    testsupport::HeadlessDriver driver;
};

struct Atlante {
    const char* nome;
    std::int32_t ambiente;
    const char* codice;
    bool geografico;
};
std::ostream& operator<<(std::ostream& out, const Atlante& a) { return out << a.nome; }

class ChiusuraConIndiceTest : public ChiusuraAtlanteTest, public ::testing::WithParamInterface<Atlante> {};

TEST_P(ChiusuraConIndiceTest, TheIndexClosesWithItsAtlas) {
    const Atlante& a = GetParam();
    Apri(a.ambiente, a.codice);
    forms::Form& atlante = a.geografico ? static_cast<forms::Form&>(FrmAtlanteGeografico::Instance())
                                        : static_cast<forms::Form&>(FrmAtlanteStorico::Instance());
    ASSERT_TRUE(atlante.IsLoaded());
    ASSERT_NE(Indice(), nullptr);
    EXPECT_TRUE(Indice()->Visible());
    // The historical atlas's text card lies over its title bar.
    if (FrmFinestraLemma2002::Instance().IsLoaded()) FrmFinestraLemma2002::Instance().Unload();

    Chiudi(atlante);
    driver.SaveScreenshotNamed(std::string("chiusura-atlante-") + a.nome);
    EXPECT_FALSE(atlante.IsLoaded());
    EXPECT_EQ(Indice(), nullptr) << "no index left on the main window";
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

INSTANTIATE_TEST_SUITE_P(ChiusuraAtlanteTest, ChiusuraConIndiceTest,
                         ::testing::Values(Atlante{"geografico", kAmbienteAtlanteGeopolitico, "1", true},
                                           Atlante{"cartetematiche", kAmbienteCarteTematiche, "1", false},
                                           Atlante{"storico", kAmbienteAtlanteStoria, "GE205", false}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ChiusuraAtlanteTest, TheHistoricalAtlasOpensAfterTheThematicMaps) {
    Apri(kAmbienteCarteTematiche, "1");
    FrmAtlanteStorico& atlante = FrmAtlanteStorico::Instance();
    ASSERT_TRUE(atlante.IsLoaded());
    ASSERT_NE(Indice(), nullptr);
    DoppioClickNellIndice("I vulcani");
    ASSERT_EQ(atlante.CodiceImmagineNumerico(), 4);
    if (FrmFinestraLemma2002::Instance().IsLoaded()) FrmFinestraLemma2002::Instance().Unload();
    Chiudi(atlante);
    ASSERT_FALSE(atlante.IsLoaded());

    Apri(kAmbienteAtlanteStoria, "GE205");
    ASSERT_TRUE(atlante.IsLoaded());
    EXPECT_EQ(CorniceDi(atlante).TipoFinestra(), 11);
    EXPECT_EQ(CorniceDi(atlante).TitoloFinestra(), "   ATLANTE STORICO - Aree Geografiche");
    // "GE205" is a group: the atlas goes on to its first map.
    EXPECT_EQ(atlante.CodiceImmagineCorrente(), "GE206");
    ASSERT_NE(Indice(), nullptr);
    EXPECT_TRUE(Indice()->Visible());
    EXPECT_EQ(CorniceDi(*Indice()).SottoTipoFinestra(), 11);
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

// An index put away by its own button, then its atlas closed: the next atlas shows an index
// of its own, its "Indice" button pressed.
TEST_F(ChiusuraAtlanteTest, AnotherAtlasOpensWithItsOwnIndex) {
    Apri(kAmbienteAtlanteGeopolitico, "1");
    FrmAtlanteGeografico& geografico = FrmAtlanteGeografico::Instance();
    ASSERT_NE(Indice(), nullptr);
    Chiudi(*Indice());
    EXPECT_EQ(Pulsante(geografico, 1).stato(), 0);
    Chiudi(geografico);
    ASSERT_FALSE(geografico.IsLoaded());
    EXPECT_EQ(Indice(), nullptr);

    Apri(kAmbienteAtlanteStoria, "GE205");
    FrmAtlanteStorico& storico = FrmAtlanteStorico::Instance();
    ASSERT_TRUE(storico.IsLoaded());
    ASSERT_NE(Indice(), nullptr);
    EXPECT_TRUE(Indice()->Visible());
    EXPECT_EQ(CorniceDi(*Indice()).SottoTipoFinestra(), 11);
    EXPECT_EQ(Pulsante(storico, 2).stato(), 2);
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}


// The map's text card and the media window it opened are the historical atlas's own: they go
// with it; an article of its own opened from an atlas's link outlives the atlas.
TEST_F(ChiusuraAtlanteTest, TheTextCardAndItsMediaGoWithTheAtlasAnArticleStays) {
    Apri(kAmbienteAtlanteStoria, "CR203");
    FrmAtlanteStorico& storico = FrmAtlanteStorico::Instance();
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    FrmFinestraMedia& media = FrmFinestraMedia::Instance();
    ASSERT_TRUE(lemma.IsLoaded() && lemma.Visible());
    ASSERT_EQ(CorniceDi(lemma).SottoTipoFinestra(), kSottoTipoSchedaAtlante);
    ASSERT_TRUE(media.IsLoaded() && media.Visible());
    std::int16_t chiudi = 9;  // the text card lies over the title bar: its button as a click raises it
    CorniceDi(storico).ClickPulsante(chiudi);
    driver.AdvanceClock(600);
    driver.SaveScreenshotNamed("chiusura-atlante-storico-scheda");
    EXPECT_FALSE(storico.IsLoaded());
    EXPECT_FALSE(lemma.IsLoaded());
    EXPECT_FALSE(media.IsLoaded());
    EXPECT_EQ(Indice(), nullptr);

    Apri(kAmbienteAtlanteGeopolitico, "1");
    FrmAtlanteGeografico& geografico = FrmAtlanteGeografico::Instance();
    ASSERT_TRUE(geografico.VaiAlLink("0042", 2));  // the article of map 42
    driver.AdvanceClock(600);
    ASSERT_TRUE(lemma.IsLoaded() && lemma.Visible());
    ASSERT_NE(CorniceDi(lemma).SottoTipoFinestra(), kSottoTipoSchedaAtlante);
    std::int16_t chiudi_geografico = 5;
    CorniceDi(geografico).ClickPulsante(chiudi_geografico);
    driver.AdvanceClock(600);
    EXPECT_FALSE(geografico.IsLoaded());
    EXPECT_TRUE(lemma.IsLoaded() && lemma.Visible());
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

}  // namespace
}  // namespace vek
