// The geographic atlas window on the sample edition: its links, " Apri la voce ", its
// titles by code, its tree, its centring of the map, and a missing atlas database.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "SessioneCampione.h"
#include "articles/FrmFinestraStruttura.h"
#include "lists/ListaZEL2001.h"
#include "lists/TlistZEL2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "maps/FrmAtlanteGeografico.h"
#include "maps/ModAree.h"
#include "platform/jet/Database.h"
#include "search/FrmFinestraRicercaGenerica.h"
#include "shell/ModAmbienti.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {

// Tests the geographic atlas window in three settings: on the sample edition, without an atlas
// database, and on a disc whose places table already has rows. In the first, SetUp opens the atlas
// through the real opener and then puts a recorder in its place, so links followed later leave
// their requests in a list instead of opening windows. The tests call the window's handlers
// directly and read that list, the messages shown, the tree or the map control. The windows are
// shared instances, so each fixture unloads them at the end.
class AtlanteTest : public ::testing::Test {
protected:
    void SetUp() override {
        copia = test::PreparaCopiaCampione(env, utente);
        test::AvviaFinoAllaPrincipale(utente, driver);
        // Environment 6 is this atlas, and "1" is the map it opens on.
        ASSERT_EQ(AMBIENTE_ApriAmbiente(6, "1", true, -99, nullptr, "", "", ""), EsitoApertura::Aperto);
        driver.AdvanceClock(200);
        ASSERT_TRUE(Atlante().IsInit());
        // Comes after the opening above, which needs the real opener; from here on requests are
        // only recorded.
        test::RegistraAperture(aperture);
    }
    void TearDown() override {
        // The recorder fills this fixture's list, so it is taken out before that list is
        // destroyed.
        SetApertoreAmbienti({});
        test::ScaricaFinestre();
        test::RipristinaProgramma();
    }
    static FrmAtlanteGeografico& Atlante() { return FrmAtlanteGeografico::Instance(); }
    static lists::TlistZEL2001& Albero() {
        // The structure window is held through a shared global pointer and must be open here. The
        // cast to a reference throws if it is a window of another type.
        return *dynamic_cast<FrmFinestraStruttura&>(*gFrmStrutturaAtlanti).TlistZEL();
    }

    testsupport::TestEnvironment env;
    test::UtenteCheIgnora utente;
    testsupport::HeadlessDriver driver;
    sample::SampleCopy copia;
    std::vector<RichiestaAmbiente> aperture;
};

TEST_F(AtlanteTest, LinksByKindAndCode) {
    // The request that a link should raise; a case without one must open nothing.
    struct Atteso {
        std::int32_t ambiente;
        std::string codice, prefisso;
    };
    // Kind 1 opens a map in this atlas and kind 2 an article. For kind 2, "0042" and "42" are both
    // map 42 and lead to that map's article, while "12345" is passed on unchanged. Zero, negative
    // and non-numeric codes, and kinds 0 and 3, are ignored.
    const struct {
        const char* codice;
        std::int32_t tipo;
        std::optional<Atteso> apertura;
    } casi[] = {
        {"3", 1, Atteso{6, "3", ""}},
        {"0042", 2, Atteso{1, "301401000000000", "L"}},  // four characters: map 42's article
        {"42", 2, Atteso{1, "301401000000000", "L"}},
        {"12345", 2, Atteso{1, "12345", "L"}},             // five characters: an article code
        {"301402000000000", 2, Atteso{1, "301402000000000", "L"}},
        {"7", 2, std::nullopt},   // a map without an article
        {"99", 2, std::nullopt},  // no such map
        {"0", 1, std::nullopt},
        {"-3", 1, std::nullopt},
        {"abc", 1, std::nullopt},
        {"3", 3, std::nullopt},
        {"3", 0, std::nullopt},
    };
    for (const auto& c : casi) {
        aperture.clear();
        // The result is true even where nothing opens, so only the recorded list tells the cases
        // apart.
        EXPECT_TRUE(Atlante().VaiAlLink(c.codice, c.tipo));
        if (!c.apertura) {
            EXPECT_TRUE(aperture.empty()) << c.codice << " " << c.tipo;
            continue;
        }
        // Must be fatal, since the lines below read the first element.
        ASSERT_EQ(aperture.size(), 1u) << c.codice << " " << c.tipo;
        EXPECT_EQ(aperture[0].ambiente, c.apertura->ambiente) << c.codice;
        EXPECT_EQ(aperture[0].codice, c.apertura->codice) << c.codice;
        EXPECT_EQ(aperture[0].prefisso, c.apertura->prefisso) << c.codice;
        EXPECT_TRUE(aperture[0].aggiungi_history) << c.codice;
        EXPECT_EQ(aperture[0].sotto_ambiente, -99) << c.codice;
        // Only an article request names the atlas as its calling window; a map request carries a
        // null pointer.
        EXPECT_EQ(aperture[0].finestra_chiamante, c.apertura->ambiente == 1 ? &Atlante() : nullptr) << c.codice;
    }
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(AtlanteTest, AMapLinkSetsTheCurrentMapWhateverTheOpenerAnswers) {
    // Replaces the recorder with an opener that refuses every request.
    SetApertoreAmbienti([](const RichiestaAmbiente&) { return EsitoApertura::NonAperto; });
    EXPECT_TRUE(Atlante().VaiAlLink("5", 1));
    // The current code has moved to 5 although the opening was refused, so it does not depend on
    // the result.
    EXPECT_EQ(Atlante().CodiceImmagineCorrente(), 5);
}

TEST_F(AtlanteTest, ApriLaVoceOpensTheArticleOfTheMapOnScreen) {
    // Sets the code alone, without loading a map: the button looks up the article by this value.
    Atlante().SetCodiceImmagineCorrente(2);
    Atlante().PulsanteZel_Click();
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 1);
    EXPECT_EQ(aperture[0].codice, "301402000000000");
    // The planisphere has no article: nothing opens.
    aperture.clear();
    Atlante().SetCodiceImmagineCorrente(1);
    Atlante().PulsanteZel_Click();
    EXPECT_TRUE(aperture.empty());
}

TEST_F(AtlanteTest, TitlesByCodeText) {
    const struct {
        const char* codice;
        const char* titolo;
    } casi[] = {{"2", "Europa"}, {"2.5", "Europa"}, {"3.5", "Francia"}, {"42", "Regione alpina"}, {"99", ""}};
    for (const auto& c : casi) EXPECT_EQ(Atlante().DescrizioneDaCodice(c.codice), c.titolo) << c.codice;
    // Checked before the next call, so that the single message counted below can only come from
    // "nord".
    EXPECT_TRUE(utente.showings.empty());
    EXPECT_EQ(Atlante().DescrizioneDaCodice("nord"), "");
    EXPECT_EQ(utente.showings.size(), 1u) << "a code that is no number is reported";
}

TEST_F(AtlanteTest, TheTreeHoldsEveryMapByLevelAndIsNotFilledTwice) {
    lists::TlistZEL2001& t = Albero();
    // Another atlas's rows in the shared structure window go before the maps come.
    t.AggiungiDatoItem(1, 0, true, 0, "Altro atlante", -1, "", 77, "");
    Atlante().FinestraZEL_ClickPulsante(1);  // closes it
    driver.AdvanceClock(200);
    Atlante().FinestraZEL_ClickPulsante(1);  // opens it again
    driver.AdvanceClock(200);
    // The tree is fetched again, because the window was closed and opened in between and the
    // earlier reference may no longer hold.
    lists::TlistZEL2001& albero = Albero();
    // Eight rows mean that the foreign row is gone and that opening again did not add the maps a
    // second time.
    ASSERT_EQ(albero.NumItem(), 8);
    // The order is that of the tree, not of the codes: 42 comes straight after 4.
    const double mappe[] = {1, 2, 3, 4, 42, 5, 6, 7};
    for (std::int32_t i = 1; i <= 8; ++i) {
        // Tree rows count from 1 and the array from 0, so row 5 is compared with mappe[4], which
        // is 42.
        EXPECT_EQ(albero.ItemDataNumerico(i), mappe[i - 1]) << i;
        EXPECT_NE(albero.StatoSottolivello(i), 2) << "expanded: " << i;
    }
    EXPECT_EQ(albero.StatoSottolivello(8), 0) << "the last row is a leaf";
    // The current row is map 1, the one that SetUp opened the atlas on.
    EXPECT_EQ(albero.ItemDataNumerico(albero.ItemCorrente()), 1);
}

TEST_F(AtlanteTest, ALargeZoomedPictureIsCentredInTheFrame) {
    FinestraZEL2001& f = *Atlante().FinestraZEL();
    CartaInterattivaZEL2& carta = *Atlante().OCXCartaInterattiva();
    // In the first case the picture is 3000 twips narrower and 1200 lower than the frame, so half
    // of each, 1500 and 600, is left on either side. In the second it is larger than the frame
    // both ways, and the control is held to the frame's own area.
    const struct {
        std::int32_t x, y;
        std::int32_t left, top, width, height;
    } casi[] = {
        {f.ScaleWidth() - 3000, f.ScaleHeight() - 1200, f.ScaleLeft() + 1500, f.ScaleTop() + 600, f.ScaleWidth() - 3000,
         f.ScaleHeight() - 1200},
        {f.ScaleWidth() + 5000, f.ScaleHeight() + 5000, f.ScaleLeft(), f.ScaleTop(), f.ScaleWidth(), f.ScaleHeight()},
    };
    for (const auto& c : casi) {
        std::int32_t x = c.x, y = c.y;
        Atlante().OCXCartaInterattiva_ResizeTroppoGrande(x, y);
        EXPECT_EQ(carta.Left(), c.left);
        EXPECT_EQ(carta.Top(), c.top);
        EXPECT_EQ(carta.Width(), c.width);
        EXPECT_EQ(carta.Height(), c.height);
    }
}

TEST_F(AtlanteTest, ClosingReleasesEverythingBound) {
    // Unloading must also undo what the window bound elsewhere: the area bindings and the
    // recordset of places.
    Atlante().Unload();
    driver.AdvanceClock(100);
    EXPECT_FALSE(Atlante().IsInit());
    EXPECT_FALSE(AREAVB_IsInit());
    // The point is given in twips, for pixel 1300, 1000. With the bindings dropped no area can be
    // hit.
    EXPECT_EQ(AREAVB_AreaFind(15 * 1300, 15 * 1000), 0);
    EXPECT_EQ(Atlante().RsLuoghi(), nullptr);
}

}  // namespace
}  // namespace vek

namespace vek {
namespace {

// Without the program started: no disc, so no atlas database to be found.
class AtlanteSenzaDatabaseTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        // The presenter is set before the main window is shown, so that messages raised on the way
        // go to the test's user.
        SetMessagePresenter(&utente);
        test::MostraPrincipaleSenzaAvvio();
        // Messages from showing the main window are dropped, so the test counts from zero.
        utente.showings.clear();
    }
    void TearDown() override {
        test::ScaricaFinestre();
        // The presenter is a pointer to a member of this fixture, so it is cleared before that
        // member is destroyed.
        SetMessagePresenter(nullptr);
    }
    testsupport::HeadlessDriver driver;
    test::UtenteCheIgnora utente;
};

TEST_F(AtlanteSenzaDatabaseTest, AMissingAtlasDatabaseIsSaidOnceAndTheWindowStaysEmpty) {
    FrmAtlanteGeografico& atlante = FrmAtlanteGeografico::Instance();
    forms::Form* nessuno = nullptr;
    EXPECT_TRUE(ApriFinestra(atlante, 10, -1, nessuno, nullptr, 1, true, -1, -1, -1, -1));
    // Init answers true even without a database; the failure shows only in the message and in
    // IsInit.
    EXPECT_TRUE(atlante.Init(1));
    ASSERT_EQ(utente.showings.size(), 1u);
    // rfind with position 0 tests for a prefix, so the file path after "<" is left open.
    EXPECT_EQ(utente.showings[0].richiesta.messaggio.rfind("Non trovato file <", 0), 0u)
        << utente.showings[0].richiesta.messaggio;
    EXPECT_FALSE(atlante.IsInit());
    // From here on the window is used without its data: a jump, a title, a mouse move and the
    // article button must all do nothing.
    AREAVB_AreaJump(1);
    EXPECT_EQ(AREAVB_DescrizioneDaCodice(1), "");
    std::int32_t tipo = 0;
    atlante.OCXCartaInterattiva_MouseMoveSuCarta(0, 0, 150, 150, tipo);
    EXPECT_EQ(tipo, 0);
    atlante.PulsanteZel_Click();
    // Still one message: none of the calls above reported the missing database again.
    EXPECT_EQ(utente.showings.size(), 1u);
    atlante.Unload();
    driver.AdvanceClock(100);
    EXPECT_FALSE(atlante.IsLoaded());
}

}  // namespace
}  // namespace vek

namespace vek {
namespace {

namespace fs = std::filesystem;

// A disc whose places table already has rows (the atlas database of disc 9 made a file of the
// test's own, the rest of the disc left linked): they are listed as they are, never filled
// again, and no companion database is made.
class AtlanteLuoghiSulDiscoTest : public ::testing::Test {
protected:
    void SetUp() override {
        copia = test::PreparaCopiaCampione(env, utente);
        // Needs the sample copy in place, and must be done before the program starts and reads the
        // disc.
        ScriviLuoghiSulDisco();
        test::AvviaFinoAllaPrincipale(utente, driver);
    }
    void TearDown() override {
        test::ScaricaFinestre();
        test::RipristinaProgramma();
    }
    // Disc 9 as a folder of links to the shared disc's entries, but for the atlas database,
    // copied, with two places written into it.
    void ScriviLuoghiSulDisco() {
        const fs::path disco = copia.root / "CdImages" / "CD9";
        // The link's target is read before the link is removed, as it could not be found
        // afterwards. Removing a symbolic link leaves the shared disc itself untouched.
        const fs::path condiviso = fs::read_symlink(disco);
        fs::remove(disco);
        fs::path qui = disco, la = condiviso;
        // Walks down both trees in step. The first round makes CD9 a real folder, links everything
        // in it except Dati, and moves on to Dati; the next rounds do the same for Atlanti and
        // Geografico.
        for (const char* parte : {"Dati", "Atlanti", "Geografico"}) {
            fs::create_directory(qui);
            for (const auto& e : fs::directory_iterator(la)) {
                if (e.path().filename() != parte) fs::create_symlink(e.path(), qui / e.path().filename());
            }
            qui /= parte;
            la /= parte;
        }
        // The last folder is made outside the loop, since what is left out here is a file and not
        // a folder to go down into.
        fs::create_directory(qui);
        for (const auto& e : fs::directory_iterator(la)) {
            if (e.path().filename() != "AGeo.mdb") fs::create_symlink(e.path(), qui / e.path().filename());
        }
        atlante = qui / "AGeo.mdb";
        // A real copy, because writing through a link would change the shared disc for other
        // tests.
        fs::copy_file(la / "AGeo.mdb", atlante);
        auto db = jet::Database::Open(atlante.string(), jet::Exclusive::No, jet::ReadOnly::No, "");
        // Inserted out of alphabetical order, so that the sorted list expected later cannot come
        // from the order of the rows.
        for (const auto& [testo, mappa] : {std::pair{"Vesuvio [Italia]", 3}, std::pair{"Italia", 3}}) {
            db->Execute("INSERT INTO ElementiGeografici (Descrizione, CodiceImmagine, CodiceArea) VALUES (?, ?, ?)",
                        {jet::Value(testo), jet::Value::Long(mappa), jet::Value::Long(-1)});
        }
    }

    testsupport::TestEnvironment env;
    test::UtenteCheIgnora utente;
    testsupport::HeadlessDriver driver;
    sample::SampleCopy copia;
    fs::path atlante;
};

TEST_F(AtlanteLuoghiSulDiscoTest, TheDiscsPlacesAreListedAsTheyAreAndNoCompanionIsMade) {
    ASSERT_EQ(AMBIENTE_ApriAmbiente(6, "1", true, -99, nullptr, "", "", ""), EsitoApertura::Aperto);
    driver.AdvanceClock(200);
    FrmAtlanteGeografico& a = FrmAtlanteGeografico::Instance();
    ASSERT_TRUE(a.IsInit());
    // Taken after the places were written and the atlas was opened, so a later change could only
    // come from the search.
    const auto tempo = fs::last_write_time(atlante);
    std::int16_t ricerca = 2;
    CorniceDi(a).ClickPulsante(ricerca);
    driver.AdvanceClock(300);

    FrmFinestraRicercaGenerica& r = FrmFinestraRicercaGenerica::Instance();
    ASSERT_TRUE(r.IsLoaded());
    lists::ListaZEL2001& lista = *r.ListaZEL();
    std::vector<std::string> righe;
    for (std::int32_t i = 1; i <= lista.NumItem(); ++i) {
        // Rows without text are passed over, so only the places themselves are compared.
        if (!lista.testo(i).empty()) righe.push_back(lista.testo(i));
    }
    EXPECT_EQ(righe, (std::vector<std::string>{"Italia", "Vesuvio [Italia]"}));
    EXPECT_EQ(fs::last_write_time(atlante), tempo) << "the disc's file is not written";
    // With an error code a missing cache folder gives an empty range instead of an exception. The
    // loop then does not run, which fits: no companion was made.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(env.CacheDir() / "vek2002", ec)) {
        // A prefix test again: no file name in the cache may begin with "AGeo-".
        EXPECT_NE(e.path().filename().string().rfind("AGeo-", 0), 0u) << e.path();
    }
    // The streamed text is worked out only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

}  // namespace
}  // namespace vek
