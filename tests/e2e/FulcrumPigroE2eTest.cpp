// The quick search of the whole program, headless, on a private copy of the sample edition
// whose DVD has lost its full-text index file: the first search builds the index from the
// disc's articles, later searches reuse it, and the hits are those of the disc's own index.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EdizioneCampione.h"
#include "FinestraPrincipaleE2e.h"
#include "HeadlessDriver.h"
#include "common/FrmAttendere.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/TextBox.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "search/FrmRicerca2002.h"
#include "search/MotoreFulcrum.h"
#include "shell/FrmPrincipale.h"
#include "startup/AvvioProgramma.h"
#include "startup/CfgDatabase.h"
#include "startup/IstanzaUnica.h"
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

}  // namespace
}  // namespace vek
