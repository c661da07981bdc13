// The history store and back/forward, with a fake opener standing for the environments'
// loaders (the article loader records its own steps).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

// Exercises the history list, held in a global array whose slots count from 1, and the moves back
// and forward over it. A move asks the environment opener to show the step, and SetUp replaces
// that opener with one that logs each request and answers as the test chooses. The list, the
// current disc and the opener are all global, so SetUp resets them before each test.
class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        HISTORY_Svuota();
        gNumeroCDCorrente = 1;
        SetApertoreAmbienti([this](const RichiestaAmbiente& r) {
            aperture.push_back(r);
            // Like the article loader: every article shown is recorded, whatever the flag.
            if (r.ambiente == 1) HISTORY_ADDItem(gNumeroCDCorrente, 1, "L", r.codice, "Articolo " + r.codice);
            return apre ? EsitoApertura::Aperto : EsitoApertura::NonAperto;
        });
    }
    // The opener captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { SetApertoreAmbienti({}); }

    void Articolo(const std::string& codice) {
        HISTORY_ADDItem(gNumeroCDCorrente, 1, "L", codice, "Articolo " + codice);
    }
    std::vector<std::string> Codici() const {
        std::vector<std::string> out;
        for (int i = 1; i <= gIndiceHistoryMassimo; ++i) out.push_back(gArrayHistory[i].Codice);
        return out;
    }

    std::vector<RichiestaAmbiente> aperture;
    // When false the opener refuses, but the request is still logged in aperture.
    bool apre = true;
};

TEST_F(HistoryTest, RecordingScripts) {
    struct Caso {
        const char* nome;
        std::vector<std::string> descrizioni;  // recorded in order, all on type 6 "AGEO" code = description
        std::vector<std::string> attese;
        int corrente;
    };
    // A step is dropped only if it equals the current one: in "a", "b", "a" the last is compared
    // with "b" and so is kept.
    const std::vector<Caso> casi = {
        {"first", {"a"}, {" a"}, 1},
        {"duplicate", {"a", "a"}, {" a"}, 1},
        {"blanks count as same", {"a", "  a  "}, {" a"}, 1},
        {"case differs", {"a", "A"}, {" a", " A"}, 2},
        {"only current slot compared", {"a", "b", "a"}, {" a", " b", " a"}, 3},
    };
    for (const auto& c : casi) {
        HISTORY_Svuota();
        // Type and code are the same in every call, so only the description can make two steps
        // differ. It is stored with one blank in front: "a" is read back as " a".
        for (const auto& d : c.descrizioni) HISTORY_ADDItem(1, 6, "AGEO", "x", d);
        std::vector<std::string> got;
        for (int i = 1; i <= gIndiceHistoryMassimo; ++i) got.push_back(gArrayHistory[i].Descrizione);
        EXPECT_EQ(got, c.attese) << c.nome;
        EXPECT_EQ(gIndiceHistoryCorrente, c.corrente) << c.nome;
    }
}

TEST_F(HistoryTest, TwentyFirstStepDropsTheOldest) {
    for (int i = 1; i <= 21; ++i) Articolo(std::to_string(i));
    // The list holds 20 steps. The 21st moves the others down a slot, so "2" lands in slot 1 and
    // the index stays at 20.
    EXPECT_EQ(gIndiceHistoryCorrente, 20);
    EXPECT_EQ(HISTORY_ItemUtilizzati(), 20);
    EXPECT_EQ(gArrayHistory[1].Codice, "2");
    EXPECT_EQ(gArrayHistory[20].Codice, "21");
}

TEST_F(HistoryTest, EmptyHistoryAndBoundsOpenNothing) {
    // The moves answer true even with nowhere to go; only the empty request log shows that nothing
    // was opened.
    EXPECT_TRUE(HISTORY_VaiItemPrecedente());
    EXPECT_TRUE(HISTORY_VaiItemSeguente());
    EXPECT_TRUE(aperture.empty());
    Articolo("A");
    EXPECT_TRUE(HISTORY_VaiItemPrecedente());
    EXPECT_TRUE(HISTORY_VaiItemSeguente());
    EXPECT_TRUE(aperture.empty());
}

TEST_F(HistoryTest, BackAndForwardOverArticlesLoseNothing) {
    Articolo("A");
    Articolo("B");
    Articolo("C");
    EXPECT_TRUE(HISTORY_VaiItemPrecedente());
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 1);
    EXPECT_EQ(aperture[0].codice, "B");
    EXPECT_EQ(aperture[0].prefisso, "L");
    // The flag is false, yet the fake opener records the article anyway, so the list stays intact
    // only if recording is ignored during a history move.
    EXPECT_FALSE(aperture[0].aggiungi_history);
    // The loader's own recording was a history move: the store is as it was.
    EXPECT_EQ(Codici(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(gIndiceHistoryCorrente, 2);
    EXPECT_TRUE(HISTORY_VaiItemPrecedente());
    EXPECT_EQ(gIndiceHistoryCorrente, 1);
    EXPECT_TRUE(HISTORY_VaiItemSeguente());
    EXPECT_TRUE(HISTORY_VaiItemSeguente());
    EXPECT_EQ(gIndiceHistoryCorrente, 3);
    EXPECT_EQ(aperture.back().codice, "C");
    EXPECT_TRUE(HISTORY_VaiItemSeguente());  // nothing beyond C
    // Two moves back (B, A) and two forward (B, C) make four requests; the fifth call adds none.
    EXPECT_EQ(aperture.size(), 4u);
    EXPECT_EQ(Codici(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(HISTORY_SpostamentoInCorso());
}

TEST_F(HistoryTest, NewStepAfterGoingBackKeepsTheStepsAbove) {
    for (const char* c : {"1", "2", "3", "4", "5"}) Articolo(c);
    EXPECT_EQ(HISTORY_VaiItem(3), EsitoApertura::Aperto);
    Articolo("nuovo");
    // The new step takes slot 4, just after the current one, and replaces "4" alone; "5" stays
    // reachable.
    EXPECT_EQ(Codici(), (std::vector<std::string>{"1", "2", "3", "nuovo", "5"}));
    EXPECT_EQ(gIndiceHistoryCorrente, 4);
    EXPECT_TRUE(HISTORY_VaiItemSeguente());
    EXPECT_EQ(aperture.back().codice, "5");
    EXPECT_EQ(gIndiceHistoryCorrente, 5);
}

TEST_F(HistoryTest, RefusedOpenKeepsTheSlot) {
    Articolo("A");
    Articolo("B");
    apre = false;
    EXPECT_TRUE(HISTORY_VaiItemPrecedente());
    // The index moves only once the opener has accepted, so a refusal leaves it on B even though
    // the move answers true.
    EXPECT_EQ(gIndiceHistoryCorrente, 2);
    EXPECT_EQ(aperture.size(), 1u);
}

TEST_F(HistoryTest, TimelineStepReopensAsTimelineWithCodeOne) {
    HISTORY_ADDItem(1, 31, "", "", "Linee del Tempo");
    Articolo("A");
    EXPECT_TRUE(HISTORY_VaiItemPrecedente());
    ASSERT_EQ(aperture.size(), 1u);
    // The recorded type 31 travels as the sub-environment of 28, and the empty code becomes "1".
    EXPECT_EQ(aperture[0].ambiente, 28);
    EXPECT_EQ(aperture[0].sotto_ambiente, 31);
    EXPECT_EQ(aperture[0].codice, "1");
}

TEST_F(HistoryTest, StepOfAnotherDiscIsNotReopenedWhileThatDiscIsNotCurrent) {
    // Set before recording, so that A belongs to the current disc and only the first step,
    // recorded for disc 3, is out of reach.
    gNumeroCDCorrente = 9;
    HISTORY_ADDItem(3, 6, "AGEO", "12", "Italia");
    Articolo("A");
    EXPECT_TRUE(HISTORY_VaiItemPrecedente());
    EXPECT_TRUE(aperture.empty());
    EXPECT_EQ(gIndiceHistoryCorrente, 2);
}

}  // namespace
}  // namespace vek
