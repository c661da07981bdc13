// The quick search of the whole program, headless, on a private copy of the sample edition
// whose DVD has lost its full-text index file: the first search builds the index from the
// disc's articles, later searches reuse it, and the hits are those of the disc's own index.
// Typed over an open article and its media window, every key reaches the quick-search box,
// though the build's wait window comes and goes between them; letters typed while the build's
// pump runs under that window reach the box once it has gone, in order, and none inside it.
//
// And the search window's query closed at each pass of the loop its build runs: the window
// unloaded (its Unload, or its ✕ through the unload queue) or the disc change reaching it.
// The query goes on in the engine it began in, which nothing frees under it (the sanitizer
// build reports any use of what went), and delivers nothing to the window afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "Contapassi.h"
#include "EdizioneCampione.h"
#include "FinestraPrincipaleE2e.h"
#include "HeadlessDriver.h"
#include "LettoreSottoLAttesa.h"
#include "articles/FrmFinestraLemma2002.h"
#include "common/FrmAttendere.h"
#include "lists/ListaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/forms/Application.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/TextBox.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "search/FrmRicerca2002.h"
#include "search/MotoreFulcrum.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/AvvioProgramma.h"
#include "startup/CfgDatabase.h"
#include "startup/IstanzaUnica.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"
#include "update/FrmVintoOPerso.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

class FulcrumPigroE2eTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        copy = testsupport::CopiaEdizioneCampione(env);
        // The DVD as it is, but for its index folder, which is empty.
        const fs::path disco = copy.root / "CdImages" / "CD9";
        const fs::path specchio = copy.root / "SenzaIndice" / "CD9";
        fs::create_directories(specchio / "Dati" / "Fulcrum");
        for (const auto& e : fs::directory_iterator(disco)) {
            if (e.path().filename() != "Dati") fs::create_directory_symlink(fs::canonical(e.path()), specchio / e.path().filename());
        }
        for (const auto& e : fs::directory_iterator(disco / "Dati")) {
            if (e.path().filename() != "Fulcrum") fs::create_symlink(fs::canonical(e.path()), specchio / "Dati" / e.path().filename());
        }
        testsupport::ImpostaDrive(copy, 'D', "SenzaIndice/CD9");
    }
    void TearDown() override { test::ChiudiProgrammaAvviato(); }
    bool FinoAllaFinestraPrincipale() { return test::FinoAllaFinestraPrincipale(driver, true); }
    // Types a new text into the quick-search box and lets the second pass.
    void Cerca(const std::string& testo) {
        FrmPrincipale& principale = FrmPrincipale::Instance();
        principale.TxtRicerca()->SetText("");
        driver.Click(*principale.TxtRicerca());
        driver.Type(testo);
        driver.AdvanceClock(1000);
    }
    // The number of hits the list holds and the code of its first row.
    std::string Risultati() {
        lists::ListaZEL2001& lista = *FrmRicerca2002::Instance().ListaZELFulcrum();
        if (!lista.VirtualMode()) return "nessuno";
        return std::to_string(lista.vNumrecordTotali()) + " " + lista.ItemDataStringa(1);
    }
    fs::path Cache() const { return env.CacheDir() / "vek2002" / "fulltext"; }
    // The index built by an earlier search goes: the next search builds it again.
    void SenzaIndiceCostruito() {
        std::error_code ec;
        fs::remove_all(Cache(), ec);
    }
    std::vector<fs::path> Costruiti() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Cache(), ec)) out.push_back(e.path());
        return out;
    }
    static std::string Identita(const fs::path& p) {
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0) return {};
        return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    }

    testsupport::HeadlessDriver driver;
    sample::SampleCopy copy;
};

TEST_F(FulcrumPigroE2eTest, TheFirstSearchBuildsTheMissingIndexAndLaterOnesReuseIt) {
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    ASSERT_EQ(gNumeroCDCorrente, 9);
    EXPECT_TRUE(Costruiti().empty());

    Cerca("roma");
    const std::string roma = Risultati();
    EXPECT_NE(roma, "nessuno");
    EXPECT_FALSE(IndiceFulcrumInCostruzione());
    EXPECT_FALSE(FrmAttendere::HasInstance() && FrmAttendere::Instance().IsLoaded());
    const std::vector<fs::path> costruiti = Costruiti();
    ASSERT_EQ(costruiti.size(), 1u);
    // What was built is what the disc's own index holds.
    EXPECT_EQ(test::ReadText(costruiti[0]),
              test::ReadText(copy.root / "CdImages" / "CD9" / "Dati" / "Fulcrum" / "Vekcd9.cat"));
    const std::string identita = Identita(costruiti[0]);
    driver.SaveScreenshotNamed("e2e-fulcrum-indice-costruito");

    Cerca("citt\xc3\xa0");
    EXPECT_NE(Risultati(), "nessuno");
    Cerca("roma");
    EXPECT_EQ(Risultati(), roma);
    EXPECT_EQ(Costruiti(), costruiti);
    EXPECT_EQ(Identita(costruiti[0]), identita);
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

TEST_F(FulcrumPigroE2eTest, EveryKeyTypedOverAnArticleReachesTheSearchBoxWhileTheWaitWindowComesAndGoes) {
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    // "Melodramma", with its sound and picture in the media window.
    ASSERT_EQ(AMBIENTE_ApriAmbiente(kAmbienteLemma, "301701000000000", true, -99, nullptr, "", "L", ""),
              EsitoApertura::Aperto);
    driver.AdvanceClock(500);
    ASSERT_TRUE(FrmFinestraLemma2002::Instance().Visible());
    ASSERT_TRUE(FrmFinestraMedia::Instance().IsLoaded() && FrmFinestraMedia::Instance().Visible());
    FrmPrincipale& principale = FrmPrincipale::Instance();
    driver.Click(*principale.TxtRicerca());
    ASSERT_EQ(forms::Application::Get().ActiveForm(), &principale);
    std::vector<std::string> sullo_schermo;
    for (const forms::Form* f : forms::Application::Get().ZOrder()) sullo_schermo.push_back(f->Name());

    const std::uint64_t attesa_prima = FrmAttendere::HasInstance() ? FrmAttendere::Instance().LoadSerial() : 0;
    driver.Type("rom");
    driver.AdvanceClock(1000);
    ASSERT_TRUE(FrmAttendere::HasInstance());
    ASSERT_NE(FrmAttendere::Instance().LoadSerial(), attesa_prima) << "the search built the index under the wait window";
    EXPECT_FALSE(FrmAttendere::Instance().IsLoaded());
    ASSERT_EQ(Costruiti().size(), 1u);
    driver.Type("a");
    driver.AdvanceClock(1000);
    EXPECT_EQ(principale.TxtRicerca()->Text(), "roma") << "every key reached the search box";
    EXPECT_EQ(forms::Application::Get().ActiveForm(), &principale);
    // The search's own window may have come on top since; the others keep their order.
    std::vector<std::string> dopo;
    for (const forms::Form* f : forms::Application::Get().ZOrder()) {
        if (f->Name() != "FrmRicerca2002") dopo.push_back(f->Name());
    }
    EXPECT_EQ(dopo, sullo_schermo) << "the article and its media window stay where they were";
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

// ---- The window's roads through the engine, closed at each of their passes ----

using test::Contapassi;

// The window's roads that run the loop while they hold the engine: the query (a lazy build of
// the index), the same query on the window closed (its load connects the engine first) and
// the connection the disc change makes.
enum class Strada { Query, QueryDaChiusa, Connessione };
bool DiQuery(Strada s) { return s != Strada::Connessione; }
// What happens to the window at the chosen pass.
enum class Evento { Unload, Croce, CambioDisco };

const char* NomeStrada(Strada s) {
    return s == Strada::Query ? "query" : s == Strada::QueryDaChiusa ? "query_da_chiusa" : "connessione";
}
void PrintTo(Strada s, std::ostream* os) { *os << NomeStrada(s); }
void PrintTo(Evento e, std::ostream* os) {
    *os << (e == Evento::Unload ? "Unload" : e == Evento::Croce ? "Croce" : "CambioDisco");
}

forms::Form* FinestraRicerca() { return FrmRicerca2002::HasInstance() ? &FrmRicerca2002::Instance() : nullptr; }

// Passes tried past those of the road.
constexpr int kPassiOltre = 2;
// The documents between two passes of the build's pump, and the passes the build runs.
constexpr int kDocumentiPerPasso = 250;
constexpr int kPassiDellaCostruzione = 3;

// The disc's documents for the build, enough of them that the build runs a few passes of the
// loop: each holds the searched word.
class MoltiDocumenti final : public fulltext::DocumentSource {
public:
    explicit MoltiDocumenti(fs::path libreria) : m_libreria(std::move(libreria)) {}
    bool Next(fulltext::Document& document) override {
        if (m_dati == kDocumentiPerPasso * kPassiDellaCostruzione) return false;
        ++m_dati;
        document.code = std::to_string(m_dati);
        document.prefix = "L";
        document.themes.clear();
        document.text = "roma " + std::to_string(m_dati);
        return true;
    }
    fs::path LibraryPath() const override { return m_libreria; }

private:
    fs::path m_libreria;
    int m_dati = 0;
};

// The program's own engine, its wait window and guards, over those documents.
void MotoreSuMoltiDocumenti(const sample::SampleCopy& copy) {
    const fs::path libreria = copy.root / "MoltiDocumenti.lib";
    test::WriteText(libreria, "documenti");
    ImpostaCreatoreMotoreFulcrum([libreria] {
        fulltext::EngineSettings settings;
        settings.config_folder = system::ResolvePath(PathProgramma() + "\\Fultext\\");
        settings.sources = [libreria](int) { return std::make_unique<MoltiDocumenti>(libreria); };
        return MotoreFulcrumConAttesa(std::move(settings));
    });
}

// The engine built over a library of many documents, for the cases' own installation.
class SuMoltiDocumenti : public FulcrumPigroE2eTest {
protected:
    void SetUp() override {
        FulcrumPigroE2eTest::SetUp();
        MotoreSuMoltiDocumenti(copy);
    }
    void TearDown() override {
        ImpostaCreatoreMotoreFulcrum({});
        FulcrumPigroE2eTest::TearDown();
    }
};

class StradaDelMotore : public SuMoltiDocumenti, public ::testing::WithParamInterface<std::tuple<Strada, Evento>> {
protected:
    // The window loaded, its full-text list empty and no index built; then closed for the
    // query that loads it.
    void Prepara(Strada strada) {
        FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
        if (!ricerca.IsLoaded()) ricerca.Load();
        driver.AdvanceClock(100);
        EXPECT_TRUE(ricerca.CercaTesto(""));
        SenzaIndiceCostruito();
        if (strada == Strada::QueryDaChiusa) {
            ricerca.Unload();
            driver.AdvanceClock(100);
        }
    }
    // The road, with the window's event at pass `k` (0: never). Answers whether the loop came
    // to pass `k`, the road's or one after it; `passi` takes the passes the road ran.
    bool PercorriConEvento(Strada strada, Evento evento, int k, int* passi = nullptr) {
        auto contapassi = std::make_shared<Contapassi>();
        contapassi->ospite = &FinestraRicerca;
        contapassi->k = k;
        if (evento == Evento::CambioDisco) {
            // The disc change reaches the window as it calls every loaded window.
            contapassi->al_passo = [](forms::Form& ospite) {
                forms::CallByName(ospite, "CambioCD", forms::CallType::Method);
            };
        } else {
            contapassi->chiusura = evento == Evento::Unload ? test::ChiusuraAlPasso::Unload : test::ChiusuraAlPasso::Croce;
        }
        test::Posta(contapassi);
        FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
        const bool avanti =
            static_cast<bool>(DiQuery(strada) ? ricerca.CercaTestoInFulcrum("roma") : ricerca.CambioCD());
        // The road lets its caller go on exactly while the window is still there.
        EXPECT_EQ(avanti, ricerca.IsLoaded()) << "the road's answer";
        if (passi) *passi = contapassi->passi;
        driver.AdvanceClock(300);
        const bool arrivato = k > 0 && contapassi->passi >= k;
        contapassi->fermo = true;
        return arrivato;
    }
};

// Whether pass `k` of a query whose whole road runs `passi` passes comes while its build
// runs: the build's are the road's last passes.
bool DuranteLaCostruzione(int k, int passi) { return k > passi - kPassiDellaCostruzione && k <= passi; }

TEST_P(StradaDelMotore, TheWindowGoneOrItsEngineReplacedAtAnyPassIsNeverTouchedAgain) {
    const auto [strada, evento] = GetParam();
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    // The road once whole: the passes it runs.
    Prepara(strada);
    int passi = 0;
    PercorriConEvento(strada, evento, 0, &passi);
    ASSERT_GT(passi, 0) << "the road ran no pass of the loop";
    if (DiQuery(strada)) {
        ASSERT_GE(passi, kPassiDellaCostruzione) << "the build ran fewer passes than its documents make";
        ASSERT_NE(Risultati(), "nessuno");
    }
    ASSERT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
    const int passi_della_strada = passi;
    passi += kPassiOltre;
    for (int k = 1; k <= passi; ++k) {
        SCOPED_TRACE("the event at pass " + std::to_string(k));
        Prepara(strada);
        if (!PercorriConEvento(strada, evento, k)) break;  // the loop ran fewer passes: every one was tried
        driver.AdvanceClock(100);
        EXPECT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
        EXPECT_FALSE(IndiceFulcrumInCostruzione());
        EXPECT_FALSE(FrmAttendere::HasInstance() && FrmAttendere::Instance().IsLoaded()) << "the wait window went";
        if (evento != Evento::CambioDisco) {
            EXPECT_FALSE(FrmRicerca2002::Instance().IsLoaded()) << "the window closed stays closed";
        } else if (DiQuery(strada) && DuranteLaCostruzione(k, passi_della_strada)) {
            // The hits of the engine the change replaced under the build are not delivered.
            EXPECT_EQ(Risultati(), "nessuno");
        }
        test::ProgrammaRisponde(driver);
        if (HasFailure()) break;
    }
    // The window's query runs whole again.
    Prepara(Strada::Query);
    PercorriConEvento(Strada::Query, evento, 0);
    EXPECT_NE(Risultati(), "nessuno");
    EXPECT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
}

std::string NomeDelCaso(const ::testing::TestParamInfo<std::tuple<Strada, Evento>>& info) {
    const auto [strada, evento] = info.param;
    return std::string(NomeStrada(strada)) +
           (evento == Evento::Unload ? "_unload" : evento == Evento::Croce ? "_croce" : "_cambio_disco");
}

INSTANTIATE_TEST_SUITE_P(FulcrumPigro, StradaDelMotore,
                         ::testing::Combine(::testing::Values(Strada::Query, Strada::QueryDaChiusa, Strada::Connessione),
                                            ::testing::Values(Evento::Unload, Evento::Croce, Evento::CambioDisco)),
                         NomeDelCaso);

// ---- Letters typed while the build's passes run ----

class LettereDuranteLaCostruzione : public SuMoltiDocumenti {};

// The reader types a letter at each pass of the build's pump, under its wait window: each
// reaches the quick-search box after the build, in order, and none inside it.
TEST_F(LettereDuranteLaCostruzione, EveryLetterTypedAtEachPassOfTheBuildReachesTheBoxInOrderAfterIt) {
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    FrmPrincipale& principale = FrmPrincipale::Instance();
    driver.Click(*principale.TxtRicerca());
    auto lettore = std::make_shared<test::LettoreSottoLAttesa>();
    for (const char c : std::string("nze")) lettore->gesti.push_back(test::Digitato(std::string(1, c)));
    lettore->osserva = [&] { return principale.TxtRicerca()->Text(); };
    test::Posta(lettore, driver);
    driver.Type("roma");
    driver.AdvanceClock(1000);  // the pause after typing: the full-text search builds the index
    lettore->fermo = true;
    driver.AdvanceClock(1000);

    ASSERT_GE(lettore->passi_con_attesa, kPassiDellaCostruzione) << "the build ran its passes under the wait window";
    ASSERT_TRUE(lettore->letto_con_attesa) << "a pass of the build read a letter under the wait window";
    for (const std::string& visto : lettore->visti) EXPECT_EQ(visto, "roma") << "a letter reached the box inside the build";
    EXPECT_FALSE(test::AttesaSulloSchermo());
    EXPECT_EQ(principale.TxtRicerca()->Text(), "romanze") << "every letter, in order";
    EXPECT_EQ(forms::Application::Get().ActiveForm(), &principale);
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

}  // namespace
}  // namespace vek
