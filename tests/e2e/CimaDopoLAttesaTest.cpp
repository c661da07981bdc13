// The window on top keeps the keys after the roads that put the wait window up on their own
// way, the whole program headless on a private copy of the sample edition: an article found by
// the quick search (and, on disc 3, the library from the round menu over it), then
// - a search for an article on another disc, the library's author whose article lies on
//   another disc, or the main menu's geopolitical atlas on another disc: the disc is asked
//   for, the disc change runs under the wait window and the new disc's window comes forward;
// - a program started (through the settings' runner) from the main menu or the round menu and
//   ended: the main window is given the focus back, under the windows the reader had over it
//   (or alone, when its search box takes the keys);
// - the quick search on a disc whose full-text index is missing: the search window comes up
//   over the library as the reader types, and the index is built under the wait window while
//   the reader goes on typing in the box.
// Afterwards the screen's order is as the road left it, and the keys go where the reader
// looks: to the window on top, or to the box the reader was typing in.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EdizioneCampione.h"
#include "ProgrammaSuDisco.h"
#include "TastiInCima.h"
#include "StradeDelLettore.h"
#include "common/FrmAttendere.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ZELMenu2001.h"
#include "mediawindows/FrmMediateche.h"
#include "platform/forms/Application.h"
#include "platform/forms/TextBox.h"
#include "platform/registry/Registry.h"
#include "search/MotoreFulcrum.h"
#include "shell/FrmMenu2002.h"
#include "shell/FrmPrincipale.h"
#include "shell/LayoutBarraMenu.h"
#include "startup/CCDRom.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

constexpr int kVoceMediateche = 1;   // of the round menu, on disc 3
constexpr int kVoceSimulazioni = 1;  // of the round menu, on disc 2: a program
constexpr int kVoceAtlanteGeopolitico = 5;  // of the main menu, on disc 5
constexpr int kVoceCrediti = 30;            // of the main menu: a program on the current disc

class CimaDopoLAttesaTest;

struct StradaConAttesa {
    const char* nome;
    int disco;
    const char* articolo;  // found by the quick search first, on that disc; null: none
    int voce;              // of the round menu, opened over it; -1: none
    bool senza_indice;     // the disc's full-text index missing
    std::function<void(CimaDopoLAttesaTest&)> percorri;
    std::vector<std::string> schermo;  // afterwards, bottom first
    const char* attiva;                // the window active and taking the keys
};
void PrintTo(const StradaConAttesa& s, std::ostream* os) { *os << s.nome; }

class CimaDopoLAttesaTest : public test::ProgrammaSuDisco, public ::testing::WithParamInterface<StradaConAttesa> {
public:
    // A search for an article on disc 5: the reader puts the disc in when asked.
    void ArticoloSuUnAltroDisco() {
        SetAttesaTraScansioni([this] { DriveD(5); });
        test::CercaCon(driver, "leonardo da vinci");
        EXPECT_EQ(gNumeroCDCorrente, 5);
    }

    // The author of the library's current work, whose article lies on disc 5.
    void AutoreSuUnAltroDisco() {
        SetAttesaTraScansioni([this] { DriveD(5); });
        auto* mediateche = dynamic_cast<FrmMediateche*>(forms::Application::Get().FindForm("FrmMediateche"));
        ASSERT_NE(mediateche, nullptr);
        ASSERT_TRUE(mediateche->PulsanteAutore()->Visible());
        driver.Click(*mediateche->PulsanteAutore());
        driver.AdvanceClock(1000);
        EXPECT_EQ(gNumeroCDCorrente, 5);
    }

    // Item `voce` of the main menu, opened from the main window's bar.
    void VoceDelMenu(int voce) {
        ApriDalMenuPrincipale(voce, 1000);
        EXPECT_FALSE(FrmMenu2002::Instance().Visible());
    }

    // Windows programs start through a runner that notes the program and ends at once.
    fs::path RunnerImmediato() {
        const fs::path runner = env.Root() / "runner.sh";
        const fs::path avviato = env.Root() / "avviato.txt";
        test::WriteText(runner, "#!/bin/sh\necho \"$@\" > \"" + avviato.string() + "\"\n");
        ::chmod(runner.c_str(), 0755);
        registry::Default().SetSetting("ExeRunner", runner.string());
        return avviato;
    }

    // The credits program from the main menu.
    void ProgrammaDalMenu() {
        const fs::path avviato = RunnerImmediato();
        VoceDelMenu(kVoceCrediti);
        EXPECT_NE(test::ReadText(avviato).find("CREDI_Credits.EXE"), std::string::npos);
    }

    // The simulations' program from the round menu (disc 2).
    void ProgrammaDalMenuCentrale() {
        const fs::path avviato = RunnerImmediato();
        ClickMenuCentrale(kVoceSimulazioni);
        driver.AdvanceClock(1000);
        EXPECT_NE(test::ReadText(avviato).find("LABO_Simulazioni.EXE"), std::string::npos);
    }

    // The geopolitical atlas from the main menu: it lies on disc 5, which the reader puts in.
    void AtlanteSuUnAltroDisco() {
        SetAttesaTraScansioni([this] { DriveD(5); });
        VoceDelMenu(kVoceAtlanteGeopolitico);
        EXPECT_EQ(gNumeroCDCorrente, 5);
    }

    // A word typed in the quick-search box while the library lies over the search window: the
    // typing brings the search window forward, and the search builds the missing index.
    void RicercaConIndiceDaCostruire() {
        std::error_code ec;
        fs::remove_all(env.CacheDir() / "vek2002" / "fulltext", ec);  // the first search's index
        FrmPrincipale& principale = FrmPrincipale::Instance();
        principale.TxtRicerca()->SetText("");
        driver.Click(*principale.TxtRicerca());
        driver.Type("rom");
        driver.AdvanceClock(1000);
        EXPECT_FALSE(IndiceFulcrumInCostruzione());
    }

protected:
    // Disc 3 as it is, but for its full-text folder, which is empty: the first search builds
    // the index.
    void DiscoSenzaIndice(int numero) {
        const fs::path disco = copy.root / "CdImages" / ("CD" + std::to_string(numero));
        const fs::path specchio = copy.root / "SenzaIndice" / ("CD" + std::to_string(numero));
        fs::create_directories(specchio / "Dati" / "Fulcrum");
        for (const auto& e : fs::directory_iterator(disco)) {
            if (e.path().filename() != "Dati") {
                fs::create_directory_symlink(fs::canonical(e.path()), specchio / e.path().filename());
            }
        }
        for (const auto& e : fs::directory_iterator(disco / "Dati")) {
            if (e.path().filename() != "Fulcrum") {
                fs::create_symlink(fs::canonical(e.path()), specchio / "Dati" / e.path().filename());
            }
        }
        testsupport::ImpostaDrive(copy, 'D', "SenzaIndice/CD" + std::to_string(numero));
    }

    test::SpiaDeiTasti spia;
};

TEST_P(CimaDopoLAttesaTest, AfterTheRoadTheKeysGoToTheWindowTheReaderLooksAt) {
    const StradaConAttesa& s = GetParam();
    if (s.senza_indice) {
        DiscoSenzaIndice(s.disco);
        ASSERT_TRUE(Main("vek2002 /nosigla"));
        ASSERT_TRUE(test::FinoAllaFinestraPrincipale(driver, true));
        ASSERT_EQ(gNumeroCDCorrente, s.disco);
    } else {
        AvviaSulDisco(s.disco);
    }
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    user.Answer(vbYes);
    if (s.articolo) {
        test::CercaCon(driver, s.articolo);
        ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
    }
    if (s.voce >= 0) {
        ClickMenuCentrale(s.voce);
        driver.AdvanceClock(1000);
        ASSERT_TRUE(Caricata("FrmMediateche"));
        ASSERT_EQ(forms::Application::Get().ActiveForm()->Name(), "FrmMediateche");
    }

    const std::uint64_t attesa_prima = FrmAttendere::Instance().LoadSerial();
    s.percorri(*this);
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(FrmAttendere::Instance().LoadSerial(), attesa_prima) << "the road showed the wait window";
    EXPECT_FALSE(FrmAttendere::Instance().IsLoaded()) << "the wait window went";
    driver.SaveScreenshotNamed(std::string("cima-dopo-l-attesa-") + s.nome);

    EXPECT_EQ(test::SulloSchermo(), s.schermo);
    forms::Form* attiva = forms::Application::Get().ActiveForm();
    ASSERT_NE(attiva, nullptr);
    EXPECT_EQ(attiva->Name(), s.attiva);
    spia.Metti();
    const std::string testo_prima = FrmPrincipale::Instance().TxtRicerca()->Text();
    driver.Type("ab");
    EXPECT_EQ(spia.Tasti(), (std::vector<std::string>{s.attiva, s.attiva})) << "the keys reach it";
    if (attiva == &FrmPrincipale::Instance()) {
        EXPECT_EQ(FrmPrincipale::Instance().TxtRicerca()->Text(), testo_prima + "ab") << "in the quick-search box";
    }
    // The user's answers: the disc change's question, when it came, was the only box.
    for (const std::string& m : Messaggi()) {
        if (m.find("inserire") == std::string::npos) ADD_FAILURE() << m;
    }
}

INSTANTIATE_TEST_SUITE_P(
    CimaDopoLAttesaTest, CimaDopoLAttesaTest,
    ::testing::Values(
        StradaConAttesa{"cambio_disco", 3, "impero romano", kVoceMediateche, false,
                        [](CimaDopoLAttesaTest& t) { t.ArticoloSuUnAltroDisco(); },
                        {"FrmPrincipale", "FrmMediateche", "FrmFinestraLemma2002", "FrmFinestraMedia"},
                        "FrmFinestraLemma2002"},
        StradaConAttesa{"cambio_disco_dalla_mediateca", 3, "impero romano", kVoceMediateche, false,
                        [](CimaDopoLAttesaTest& t) { t.AutoreSuUnAltroDisco(); },
                        {"FrmPrincipale", "FrmMediateche", "FrmFinestraLemma2002", "FrmFinestraMedia"},
                        "FrmFinestraLemma2002"},
        StradaConAttesa{"cambio_disco_dal_menu", 3, "impero romano", kVoceMediateche, false,
                        [](CimaDopoLAttesaTest& t) { t.AtlanteSuUnAltroDisco(); },
                        {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia", "FrmAtlanteGeografico",
                         "FrmFinestraStruttura"},
                        "FrmFinestraStruttura"},
        StradaConAttesa{"programma_dal_menu", 3, "impero romano", kVoceMediateche, false,
                        [](CimaDopoLAttesaTest& t) { t.ProgrammaDalMenu(); },
                        {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia", "FrmMediateche"},
                        "FrmMediateche"},
        StradaConAttesa{"programma_sulla_sola_finestra_principale", 3, nullptr, -1, false,
                        [](CimaDopoLAttesaTest& t) { t.ProgrammaDalMenu(); }, {"FrmPrincipale"}, "FrmPrincipale"},
        StradaConAttesa{"programma_dal_menu_centrale", 2, "rinascimento", -1, false,
                        [](CimaDopoLAttesaTest& t) { t.ProgrammaDalMenuCentrale(); },
                        {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia"}, "FrmFinestraMedia"},
        StradaConAttesa{"indice_costruito_digitando", 3, "impero romano", kVoceMediateche, true,
                        [](CimaDopoLAttesaTest& t) { t.RicercaConIndiceDaCostruire(); },
                        {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia", "FrmMediateche",
                         "FrmRicerca2002"},
                        "FrmPrincipale"}),
    [](const ::testing::TestParamInfo<StradaConAttesa>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
