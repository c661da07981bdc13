/*
 * Checks the path of an error report: GestisciErrore writes a line to the log, asks the user what
 * to do and turns the button pressed into an answer for the caller. The first report uses the
 * program's own box; one that arrives while that box is up goes to the system box instead. What
 * separates the two is shared state, the report in progress with its number and description. The
 * scripted presenter takes its answers in the order they were queued, so they must be queued
 * before the report.
 */
#include "common/ErrorReporter.h"

#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vek {
namespace {

class ErrorReporterTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        // Fixes the time of log lines so they can be compared whole. Months count from 0 and years
        // from 1900, so these values are 1 February 2002, written as 01-02-2002.
        SetLogClock([] {
            std::tm t{};
            t.tm_mday = 1, t.tm_mon = 1, t.tm_year = 102, t.tm_hour = 10;
            return t;
        });
    }
    void TearDown() override { SetLogClock(nullptr); }
    // Passes its own copies of the number and description, so a test can give literals. The nested
    // tests call GestisciErrore directly with their own variables, one of them to check that these
    // come back unchanged.
    std::int16_t Report(std::string_view routine, std::int32_t number, std::string description) {
        return GestisciErrore(routine, number, description);
    }
};

// An empty description drops out along with its separator: the log line ends after the number, and
// the dialog goes straight from the number to the blank line before the question. Negative numbers
// are written with their sign.
TEST_F(ErrorReporterTest, TextsOfAReport) {
    const struct {
        const char* routine;
        int number;
        const char* description;
        const char* log;
        const char* dialog;
    } cases[] = {
        {"Form_Load", 53, "Impossibile trovare il file", "Routine: <Form_Load> - Errore: <53> - Impossibile trovare il file",
         "Routine: <Form_Load> - Codice problema = <53>\r\nImpossibile trovare il file\r\n\r\n Cosa si desidera fare?"},
        {"Apri", 9, "", "Routine: <Apri> - Errore: <9>", "Routine: <Apri> - Codice problema = <9>\r\n\r\n Cosa si desidera fare?"},
        {"Lemma_VaiAlLemma", -2147221482, "Lemma non trovato.",
         "Routine: <Lemma_VaiAlLemma> - Errore: <-2147221482> - Lemma non trovato.",
         "Routine: <Lemma_VaiAlLemma> - Codice problema = <-2147221482>\r\nLemma non trovato.\r\n\r\n Cosa si desidera fare?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestoLogErrore(c.routine, c.number, c.description), c.log);
        EXPECT_EQ(TestoDialogoErrore(c.routine, c.number, c.description), c.dialog);
    }
}

TEST_F(ErrorReporterTest, AFullReportIsLoggedThenAskedInTheProgramsBox) {
    // The callback runs while the box is up, before its answer is returned, so it sees the log
    // exactly as it stands when the user is asked.
    user.WhileShown([this] {
        // The line is in the log before the question is on screen.
        EXPECT_EQ(Log(), "\"- 01-02-2002 10:00:00 Routine: <Form_Load> - Errore: <53> - Manca\"\r\n");
    });
    user.Answer(vbRetry);
    EXPECT_EQ(Report("Form_Load", 53, "Manca"), kRispostaRiprova);
    ASSERT_EQ(user.showings.size(), 1u);
    const auto& shown = user.showings[0];
    EXPECT_EQ(shown.box, ScriptedMessagePresenter::Showing::Box::Messaggio);
    EXPECT_EQ(shown.richiesta.titolo, "Problema con Rozuvodazire Quendar Moravent 2002");
    EXPECT_EQ(shown.richiesta.messaggio, "Routine: <Form_Load> - Codice problema = <53>\r\nManca\r\n\r\n Cosa si desidera fare?");
    EXPECT_EQ(shown.richiesta.tipo_msg_box, 2);
    // Stops the test here if there are no captions, since the next lines dereference them.
    ASSERT_TRUE(shown.richiesta.testo_pulsanti);
    EXPECT_EQ((*shown.richiesta.testo_pulsanti)[0], "Fine programma");
    EXPECT_EQ((*shown.richiesta.testo_pulsanti)[1], "Riprova");
    EXPECT_EQ((*shown.richiesta.testo_pulsanti)[2], "Ignora l'errore");
    // The number and description outlast the closed box; only the mark of a report in progress is
    // cleared.
    EXPECT_EQ(NumeroErroreInCorso(), 53);
    EXPECT_EQ(DescrizioneErroreInCorso(), "Manca");
    EXPECT_FALSE(SegnalazioneErroreInCorso());
}

TEST_F(ErrorReporterTest, ButtonsMapToAnswers) {
    const struct {
        std::optional<std::int32_t> pressed;
        std::int16_t answer;
    } cases[] = {
        {vbAbort, kRispostaEsci},          // "Fine programma"
        {vbRetry, kRispostaRiprova},       // "Riprova"
        {vbIgnore, kRispostaContinua},     // "Ignora l'errore"
        {std::nullopt, kRispostaNessuna},  // no button pressed: the caller leaves
    };
    for (const auto& c : cases) {
        // Each pass queues one answer and makes one report, which uses it up, so the cases cannot
        // take each other's answers.
        user.Answer(c.pressed);
        EXPECT_EQ(Report("X", 5, "y"), c.answer);
    }
}

TEST_F(ErrorReporterTest, AFailureDuringAReportIsAskedInTheSystemBoxWithItsOwnNumberAndText) {
    std::int16_t nested_answer = -1;
    std::int32_t nested_number = 11;
    std::string nested_description = "Divisione per zero";
    user.WhileShown([&] {
        EXPECT_TRUE(SegnalazioneErroreInCorso());
        // This call runs inside the outer report, which is still waiting for its own answer.
        nested_answer = GestisciErrore("Timer1_Timer", nested_number, nested_description);
    });
    // The nested box closes first and so takes the first answer. The boxes are recorded in the
    // order they open, which is the reverse: the outer report is showings[0] and the nested one
    // showings[1].
    user.Answer(vbYes);     // the nested question, answered first
    user.Answer(vbIgnore);  // then the report on screen
    EXPECT_EQ(Report("Form_Load", 53, "Manca"), kRispostaContinua);
    EXPECT_EQ(nested_answer, kRispostaContinua);
    // The nested failure keeps its own number and text, in the log and in the question.
    EXPECT_EQ(nested_number, 11);
    EXPECT_EQ(nested_description, "Divisione per zero");
    EXPECT_NE(Log().find("Routine: <Timer1_Timer> - Errore: <11> - Divisione per zero"), std::string::npos);
    ASSERT_EQ(user.showings.size(), 2u);
    const auto& nested = user.showings[1];
    EXPECT_EQ(nested.box, ScriptedMessagePresenter::Showing::Box::Sistema);
    // The nested box offers only Yes and No, where Yes means going on, the same answer that the
    // ignore button gives in the program's box.
    EXPECT_EQ(nested.richiesta.tipo_msg_box, vbYesNo);
    EXPECT_EQ(nested.richiesta.titolo, "Problema con Rozuvodazire Quendar Moravent 2002");
    EXPECT_EQ(nested.richiesta.messaggio,
              "Routine: <Timer1_Timer> - Codice problema = <11>\r\nDivisione per zero\r\n\r\n Cosa si desidera fare?");
    // The report on screen stays the one of the program's box.
    EXPECT_EQ(NumeroErroreInCorso(), 53);
}

// No has an answer of its own, kRispostaNo, and it goes to the nested caller alone; the outer
// report takes the answer queued after it.
TEST_F(ErrorReporterTest, NoInANestedReportLeaves) {
    std::int16_t nested_answer = -1;
    user.WhileShown([&] {
        std::int32_t n = 6;
        std::string d = "Overflow";
        nested_answer = GestisciErrore("Calcola", n, d);
    });
    user.Answer(vbNo);
    user.Answer(vbIgnore);
    Report("Form_Load", 53, "Manca");
    EXPECT_EQ(nested_answer, kRispostaNo);
}

// The end of the second report must not clear the mark set by the first. If it did, the third
// would count as a new report and open the program's box on top of the one already up.
TEST_F(ErrorReporterTest, AThirdFailureWhileTheFirstBoxIsUpIsStillNested) {
    user.WhileShown([&] {
        std::int32_t n = 6;
        std::string d = "Overflow";
        GestisciErrore("Secondo", n, d);  // answered Yes
        n = 7;
        d = "Memoria esaurita";
        GestisciErrore("Terzo", n, d);    // the first box is still up
    });
    user.Answer(vbYes);
    user.Answer(vbYes);
    user.Answer(vbIgnore);
    Report("Primo", 53, "Manca");
    ASSERT_EQ(user.showings.size(), 3u);
    EXPECT_EQ(user.showings[1].box, ScriptedMessagePresenter::Showing::Box::Sistema);
    EXPECT_EQ(user.showings[2].box, ScriptedMessagePresenter::Showing::Box::Sistema);
    EXPECT_NE(user.showings[2].richiesta.messaggio.find("<Terzo> - Codice problema = <7>"), std::string::npos);
}

TEST_F(ErrorReporterTest, ALostLogLineStillAsksTheQuestion) {
    // No folder can be created under /proc, so both places set here refuse the log file. The
    // failed write must neither stop the report nor change its answer.
    ImpostaCartellaProgrammaPerLog("/proc/no-such-folder");
    ::setenv("XDG_STATE_HOME", "/proc/no-such-folder", 1);
    user.Answer(vbIgnore);
    EXPECT_EQ(Report("X", 1, ""), kRispostaContinua);
    EXPECT_EQ(user.showings.size(), 1u);
}

TEST_F(ErrorReporterTest, APresenterThatFailsGivesNoAnswer) {
    // Throws in place of showing a box. GestisciErrore must catch this and return the same answer
    // as when no button is pressed.
    class Broken : public ScriptedMessagePresenter {
        std::optional<std::int32_t> MostraMessaggio(const RichiestaMessaggio&) override {
            throw std::runtime_error("no screen");
        }
    } broken;
    SetMessagePresenter(&broken);
    EXPECT_EQ(Report("X", 1, "y"), kRispostaNessuna);
    // The mark has to be cleared on the failing path too, or every later report would be taken for
    // a nested one.
    EXPECT_FALSE(SegnalazioneErroreInCorso());
}

}  // namespace
}  // namespace vek
