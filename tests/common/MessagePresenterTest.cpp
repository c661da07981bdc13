// The default presenter asks through the program's own box and the forms layer's plain box,
// answered here by the headless driver's scripted user.
#include "common/MessagePresenter.h"

#include "HeadlessDriver.h"
#include "common/ErrorReporter.h"
#include "common/LogFile.h"
#include "MessaggioScript.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vek {
namespace {

// The contents of a plain box, copied while it is up so that they can be checked after it has been
// answered.
struct Seen {
    std::string title;
    std::string prompt;
    int flags;
};

// Each test creates its own driver rather than sharing one here, and seen collects the plain boxes
// it answers.
class DefaultPresenterTest : public test::ProgramFixture {
protected:
    void SetUp() override { SetMessagePresenter(nullptr); }  // the default presenter, not the script

    std::vector<Seen> seen;
};

TEST_F(DefaultPresenterTest, AReportIsAskedInTheProgramsOwnBoxWithItsButtons) {
    testsupport::HeadlessDriver driver;
    std::vector<test::MostraMessaggioVisto> visti;
    driver.SetScriptedUser(test::CliccaPulsanteMessaggio(visti, [](const auto&) { return 3; }));  // "Ignora"
    std::int32_t numero = 53;
    std::string descrizione = "File non trovato";
    EXPECT_EQ(GestisciErrore("Form_Load", numero, descrizione), kRispostaContinua);
    ASSERT_EQ(visti.size(), 1u);
    EXPECT_EQ(visti[0].titolo, "Problema con Rozuvodazire Quendar Moravent 2002");
    // The expected text comes from the function that builds the report, so this checks that it
    // reaches the box whole, not its wording.
    EXPECT_EQ(visti[0].testo, TestoDialogoErrore("Form_Load", 53, "File non trovato"));
    EXPECT_EQ(visti[0].pulsanti.size(), 3u);
}

TEST_F(DefaultPresenterTest, EmptyTitleAndTextBecomeTheProductTitleAndTheStandardText) {
    testsupport::HeadlessDriver driver;
    std::vector<test::MostraMessaggioVisto> visti;
    driver.SetScriptedUser(test::CliccaPulsanteMessaggio(visti, [](const auto&) { return 1; }));
    RichiestaMessaggio r;
    // Type 4 is the Yes/No box, so clicking button 1 must answer vbYes.
    r.tipo_msg_box = 4;
    EXPECT_EQ(Presenter().MostraMessaggio(r), vbYes);
    ASSERT_EQ(visti.size(), 1u);
    EXPECT_EQ(visti[0].titolo, "Rozuvodazire Quendar Moravent 2002");
    // The length counts bytes: the phrase has 26 characters, and its accented letter takes two
    // bytes in UTF-8.
    EXPECT_EQ(visti[0].testo.substr(0, 27), "Si è verificato un errore:");
    EXPECT_EQ(visti[0].pulsanti, (std::vector<std::string>{"Sì", "No"}));
}

TEST_F(DefaultPresenterTest, AMessageWhileTheBoxIsUpIsAskedInThePlainBox) {
    testsupport::HeadlessDriver driver;
    std::vector<test::MostraMessaggioVisto> visti;
    std::optional<std::int32_t> inner;
    // This callback runs for every modal box, including the one opened from inside itself, so it
    // first sorts plain boxes from the program's own.
    driver.SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
        if (auto* plain = dynamic_cast<forms::MessageBoxForm*>(&modal)) {
            if (plain->Prompt().rfind("Non trovato file", 0) == 0) {  // no background picture here
                plain->Answer(vbOK);
                return;
            }
            seen.push_back({plain->Title(), plain->Prompt(), plain->Flags()});
            plain->Answer(vbNo);
            return;
        }
        // The entry is added before the second question is asked, so the question is put only
        // once.
        if (visti.empty()) {
            visti.push_back({});
            RichiestaMessaggio second;
            second.titolo = "Secondo";
            second.messaggio = "Altra domanda";
            second.tipo_msg_box = 4;
            inner = Presenter().MostraMessaggio(second);
        }
        // The first box is clicked only after the inner question has been answered, which keeps it
        // up during the whole second call.
        d.Click(*FrmMessaggio::Instance().ToolbarZel().Pulsante(1));
    });
    RichiestaMessaggio first;
    first.titolo = "Primo";
    first.messaggio = "Domanda";
    first.tipo_msg_box = 4;
    EXPECT_EQ(Presenter().MostraMessaggio(first), vbYes);
    // The two boxes are answered differently, Yes outside and No inside, so a mixed-up result
    // would show.
    EXPECT_EQ(inner, vbNo);
    // (Without an installation the file locator also tells that the program's folder is missing.)
    const auto it = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.title == "Secondo"; });
    ASSERT_NE(it, seen.end());
    EXPECT_EQ(it->prompt, "Altra domanda");
    EXPECT_EQ(it->flags, 4);
}

TEST_F(DefaultPresenterTest, TheSystemBoxIsTheFormsLayersPlainBox) {
    testsupport::HeadlessDriver driver;
    driver.SetScriptedUser(testsupport::HeadlessDriver::AnswerMessageBoxes([&](const forms::MessageBoxForm& box) {
        seen.push_back({box.Title(), box.Prompt(), box.Flags()});
        return vbOK;
    }));
    // Unlike MostraMessaggio, MsgBox goes straight to the plain box even when the program's own
    // box is free.
    EXPECT_EQ(Presenter().MsgBox("Testo", vbCritical, "Titolo"), vbOK);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Titolo");
    EXPECT_EQ(seen[0].flags, vbCritical);
}

TEST_F(DefaultPresenterTest, TheScreenPointerIsTheFormsLayers) {
    testsupport::HeadlessDriver driver;
    Presenter().SetMousePointer(vbHourglass);
    EXPECT_EQ(driver.App().ScreenMousePointer(), vbHourglass);
    EXPECT_EQ(Presenter().MousePointer(), vbHourglass);
    // Puts the pointer back to its default after the check.
    Presenter().SetMousePointer(vbDefault);
}

// Uses no fixture and creates no driver, because the case needs the forms layer to be down; the
// assertion stops the test if it is still up.
TEST(NoFormsPresenterTest, WithoutTheFormsLayerNobodyAnswers) {
    SetMessagePresenter(nullptr);
    ASSERT_FALSE(forms::Application::IsInitialized());
    RichiestaMessaggio r;
    r.messaggio = "prova";
    // Having nobody to ask gives an empty answer rather than a default button, so callers must be
    // ready for a result without a value.
    EXPECT_FALSE(Presenter().MostraMessaggio(r));
    EXPECT_FALSE(Presenter().MsgBox("prova", vbYesNo, "titolo"));
}

}  // namespace
}  // namespace vek
