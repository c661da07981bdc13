// The search window on the program's own full-text engine: an index of a few documents
// built for the DVD of a private copy, what the user may type (the engine's own syntax,
// SQL, a very long text), and an index that is damaged, missing or on no drive.
#include "RicercaFixture.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "TempDir.h"
#include "VectorSource.h"
#include "support/CpuTime.h"
#include "platform/forms/TextBox.h"
#include "platform/fulltext/FullText.h"
#include "platform/system/Drives.h"

namespace vek {
namespace {

const std::set<std::string> kMessaggiAmmessi = {"Errore di sintassi nel testo di ricerca.", "Ricerca troppo generica."};

class MotoreRealeTest : public test::RicercaFixture {
protected:
    void SetUp() override {
        usa_motore_finto = false;
        Avvia(9);
        ScriviConfigurazione("C:\\Indici\\Vekcd9.cat");
        test::VectorSource documenti({
            {"301302000000000", "L", "", "Giulio Cesare conquistò la Gallia e tornò a Roma da dittatore."},
            {"301102000000000", "L", "", "Dante Alighieri nacque a Firenze e scrisse la Commedia."},
            {"399999000000000", "L", "", "La Gallia romana e le sue città."},
        }, "libreria-di-prova");
        std::filesystem::create_directories(Indice9().parent_path());
        fulltext::BuildIndex(documenti, Indice9());
    }
    std::filesystem::path Indice9() const { return copia.root / "Indici" / "Vekcd9.cat"; }
    // The DVD's configuration file, as start-up wrote it, with another CAT line.
    std::filesystem::path FileConfigurazione() const {
        for (const auto& e : std::filesystem::directory_iterator(copia.root / "Fultext")) {
            if (system::SameNameIgnoringCase(e.path().filename().string(), "Vekcd9.cfg")) return e.path();
        }
        return copia.root / "Fultext" / "Vekcd9.cfg";
    }
    void ScriviConfigurazione(const std::string& cat) {
        test::WriteText(FileConfigurazione(), "CAT = " + cat + "\r\n");
    }
    void Cerca(const std::string& testo) {
        Principale().TxtRicerca()->SetText(testo);
        driver->AdvanceClock(1000);
    }
    std::set<std::string> TestiRisultati() {
        std::set<std::string> testi;
        for (std::int32_t i = 1; i <= Ricerca().RisultatiFulcrumInUso() && i <= Fulcrum().NumItem(); ++i) {
            testi.insert(Fulcrum().testo(i));
        }
        return testi;
    }
};

TEST_F(MotoreRealeTest, TheDiscsIndexGivesTheHits) {
    Cerca("gallia");
    EXPECT_TRUE(utente.showings.empty());
    EXPECT_EQ(TestiRisultati(), (std::set<std::string>{"Giulio Cesare", "Lemma non in indice: 399999000000000"}));
    Cerca("FIRENZE");
    EXPECT_EQ(TestiRisultati(), std::set<std::string>{"Dante Alighieri"});
    Cerca("l'aquila");
    EXPECT_TRUE(TestiRisultati().empty());
    EXPECT_TRUE(utente.showings.empty()) << "no hits, no message";
}

TEST_F(MotoreRealeTest, WhateverIsTypedGivesHitsAKnownWarningOrNothing) {
    const char* const digitati[] = {
        "NEAR(gallia roma)", "\"gallia", "gallia OR", "col:roma", "*", "^roma", "gallia AND NOT", "(", ")",
        "roma' ) ; DROP TABLE Vekcd9; --", "' OR '1'='1", "{ } [ ] \\", "g*", "ga*", "\"\"", "--", "%", "_",
        "TESTO CONTAINS", "Select * From Vekcd9",
    };
    for (const char* testo : digitati) {
        utente.showings.clear();
        Cerca(testo);
        for (const std::string& messaggio : utente.Testi()) {
            EXPECT_TRUE(kMessaggiAmmessi.count(messaggio)) << testo << " -> " << messaggio;
        }
    }
    // The index is whole afterwards.
    utente.showings.clear();
    Cerca("gallia");
    EXPECT_EQ(TestiRisultati().size(), 2u);
    EXPECT_TRUE(utente.showings.empty());
}

// A pause while typing Orazio, Andrea, notte or a bracket sends an operator word or no word
// at all: a plain word, or nothing to find, and no warning while the reader is typing.
TEST_F(MotoreRealeTest, APauseInTheMiddleOfTypingShowsNoWarning) {
    for (const char* testo : {"or", "and", "not", "NEAR", "(", "-", "( -", "gallia AND", "OR gallia", "(gallia"}) {
        utente.showings.clear();
        Cerca(testo);
        EXPECT_EQ(utente.Testi(), std::vector<std::string>{}) << testo;
    }
    Cerca("(gallia");
    EXPECT_EQ(TestiRisultati().size(), 2u);
    Cerca("gallia AND roma");
    EXPECT_EQ(TestiRisultati(), std::set<std::string>{"Giulio Cesare"});
}

// Tenfold the CPU seconds the engine takes to answer the text below on a quiet machine
// (0.02 s; 0.11 s under the sanitizers).
constexpr double kSecondiDiUnaRisposta = test::CpuBound(0.2, 1.5);

TEST_F(MotoreRealeTest, An8000CharacterTextAnswersPromptly) {
    std::string lungo;
    for (int i = 0; lungo.size() < 8000; ++i) lungo += "gallia" + std::to_string(i) + " ";
    lungo.resize(8000);
    const double inizio = test::ThreadCpuSeconds();
    Cerca(lungo);
    EXPECT_LT(test::ThreadCpuSeconds() - inizio, kSecondiDiUnaRisposta) << "CPU seconds";
    for (const std::string& messaggio : utente.Testi()) EXPECT_TRUE(kMessaggiAmmessi.count(messaggio)) << messaggio;
    EXPECT_TRUE(TestiRisultati().empty());
}

TEST_F(MotoreRealeTest, ADamagedIndexIsReportedAsTheEnginesFailure) {
    std::string byte;
    {
        std::ifstream in(Indice9(), std::ios::binary);
        byte.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(byte.size(), 4096u);
    test::WriteText(Indice9(), byte.substr(0, 4096) + std::string(byte.size() - 4096, '\0'));
    Cerca("gallia");
    ASSERT_EQ(utente.showings.size(), 1u);
    EXPECT_EQ(utente.showings[0].box, ScriptedMessagePresenter::Showing::Box::Sistema);
    EXPECT_NE(utente.showings[0].richiesta.messaggio.find("SQLState: 80900"), std::string::npos)
        << utente.showings[0].richiesta.messaggio;
    EXPECT_TRUE(TestiRisultati().empty());
}

TEST_F(MotoreRealeTest, AMissingConfigurationOrDriveLeavesTheListEmptyOnTheDvd) {
    std::filesystem::remove(FileConfigurazione());
    Cerca("gallia");
    EXPECT_TRUE(utente.showings.empty());
    EXPECT_TRUE(TestiRisultati().empty());
    ScriviConfigurazione("Q:\\Dati\\Fulcrum\\Vekcd9.cat");
    Cerca("roma");
    EXPECT_TRUE(utente.showings.empty());
    EXPECT_TRUE(TestiRisultati().empty());
    // Back on its index, the same window finds again.
    ScriviConfigurazione("C:\\Indici\\Vekcd9.cat");
    Cerca("gallia");
    EXPECT_EQ(TestiRisultati().size(), 2u);
}

}  // namespace
}  // namespace vek
