// The program's message box, shown modally on the headless screen and answered by clicks.
#include "common/FrmMessaggio.h"

#include "HeadlessDriver.h"
#include "MessaggioScript.h"
#include "common/ColoriCD.h"
#include "common/FormAttivo.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/ModMsgBox.h"
#include "common/MessagePresenter.h"
#include "startup/StartupGlobals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

using test::CliccaPulsanteMessaggio;
using test::MostraMessaggioVisto;

class FrmMessaggioTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessagePresenter(nullptr);
        gNumeroCDCorrente = 1;
        gColoriCD[1].ColorePrincipale = RGB(0, 60, 140);
        gColoriCD[1].ColorePrincipaleNoFocus = RGB(0, 60, 140);
        gColoriCD[1].ColoreSecondario = RGB(240, 170, 0);
        gColoriCD[1].ColoreNeutroFinestre = RGB(178, 180, 166);
        gColoriCD[1].ColoreTesto2 = RGB(255, 255, 255);
    }
    FrmMessaggio& Box() { return FrmMessaggio::Instance(); }
    std::optional<std::int32_t> Mostra(std::int32_t tipo, int click) {
        driver.SetScriptedUser(CliccaPulsanteMessaggio(visti, [click](const auto&) { return click; }));
        Box().SetTitolo("Titolo");
        Box().SetMessaggio("Testo");
        Box().SetTipoMsgBox(tipo);
        return Box().Mostra();
    }

    testsupport::HeadlessDriver driver;
    std::vector<MostraMessaggioVisto> visti;
};

TEST_F(FrmMessaggioTest, ButtonSetsShowTheirCaptionsAndAnswerTheirCodes) {
    const struct {
        std::int32_t tipo;
        std::vector<std::string> pulsanti;
        std::vector<std::int32_t> codici;
    } cases[] = {
        {0, {"Ok"}, {vbOK}},
        {1, {"Ok", "Annulla"}, {vbOK, vbCancel}},
        {2, {"Annulla", "Riprova", "Ignora"}, {vbAbort, vbRetry, vbIgnore}},
        {3, {"Sì", "No", "Annulla"}, {vbYes, vbNo, vbCancel}},
        {4, {"Sì", "No"}, {vbYes, vbNo}},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < c.codici.size(); ++i) {
            visti.clear();
            EXPECT_EQ(Mostra(c.tipo, static_cast<int>(i) + 1), c.codici[i]) << c.tipo << " " << i;
            ASSERT_EQ(visti.size(), 1u);
            EXPECT_EQ(visti[0].pulsanti, c.pulsanti) << c.tipo;
            EXPECT_EQ(Box().Result(), c.codici[i]);
            EXPECT_FALSE(Box().IsLoaded()) << "it unloads itself";
        }
    }
}

TEST_F(FrmMessaggioTest, ASetOutsideTheTableShowsTheOkSet) {
    Mostra(4, 1);
    visti.clear();
    EXPECT_EQ(Mostra(7, 1), vbOK);
    EXPECT_EQ(visti[0].pulsanti, (std::vector<std::string>{"Ok"}));
}

TEST_F(FrmMessaggioTest, CustomCaptionsServeOneShowingWithTheSetsCodes) {
    Box().TestoPulsanti("Esci", "Ancora", "Avanti");
    EXPECT_EQ(Mostra(2, 2), vbRetry);
    EXPECT_EQ(visti[0].pulsanti, (std::vector<std::string>{"Esci", "Ancora", "Avanti"}));
    EXPECT_EQ(Mostra(2, 3), vbIgnore);
    EXPECT_EQ(visti[1].pulsanti, (std::vector<std::string>{"Annulla", "Riprova", "Ignora"}));
}

TEST_F(FrmMessaggioTest, EmptyTitleAndTextShowTheProductTitleAndTheStandardText) {
    driver.SetScriptedUser(CliccaPulsanteMessaggio(visti, [](const auto&) { return 1; }));
    Box().SetTitolo("");
    Box().SetMessaggio("");
    Box().SetTipoMsgBox(0);
    Box().Mostra();
    EXPECT_EQ(visti[0].titolo, "Rozuvodazire Quendar Moravent 2002");
    EXPECT_EQ(visti[0].testo, std::string(kTestoMessaggioVuoto));
}

TEST_F(FrmMessaggioTest, ABoxClosedWithoutAPressAnswersNothingNotTheLastPress) {
    EXPECT_EQ(Mostra(4, 1), vbYes);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form& modal) {
        if (!test::RispondiAvvisoPlain(modal)) modal.Unload();
    });
    Box().SetTipoMsgBox(4);
    EXPECT_EQ(Box().Mostra(), std::nullopt);
    EXPECT_EQ(Box().Result(), 0);
}

TEST_F(FrmMessaggioTest, PressedButtonStaysShownFor250MsAndASecondPressCountsForNothing) {
    std::int64_t pressed_at = -1;
    driver.SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
        if (test::RispondiAvvisoPlain(modal)) return;
        d.Click(*Box().ToolbarZel().Pulsante(2));  // "No"
        pressed_at = d.App().NowMs();
        d.AdvanceClock(100);
        EXPECT_TRUE(Box().IsLoaded());
        EXPECT_FALSE(Box().ToolbarZel().Enabled());
        d.Click(*Box().ToolbarZel().Pulsante(1));  // "Sì": too late
        d.AdvanceClock(149);
        EXPECT_TRUE(Box().IsLoaded());
        d.AdvanceClock(1);
        EXPECT_FALSE(Box().IsLoaded());
    });
    Box().SetTipoMsgBox(4);
    EXPECT_EQ(Box().Mostra(), vbNo);
}

TEST_F(FrmMessaggioTest, LayoutSharesTheInnerWidthAndCentresTheTextAboveTheButtons) {
    driver.SetScriptedUser([&](testsupport::HeadlessDriver&, forms::Form& modal) {
        if (test::RispondiAvvisoPlain(modal)) return;
        FinestraZEL2001& f = Box().FinestraZEL();
        const int tpp = driver.App().TwipsPerPixel();
        EXPECT_EQ(Box().Width(), 400 * tpp);
        EXPECT_EQ(Box().Height(), 300 * tpp);
        EXPECT_EQ(Box().ToolbarZel().Pulsante(1)->Width(), (f.ScaleWidth() / 3) / tpp * tpp);
        forms::Label& l = Box().LblTestoAvviso();
        const int sopra = l.Top() - f.ScaleTop();
        const int sotto = (f.ScaleTop() + f.ScaleHeight() - Box().ToolbarZel().Height()) - (l.Top() + l.Height());
        EXPECT_LE(std::abs(sopra - sotto), 1);
        EXPECT_EQ(l.Width(), f.ScaleWidth() - 10 * tpp);
        EXPECT_GT(l.Height(), 2 * 14 * tpp) << "the long text wraps";
        Box().ToolbarZel_ButtonClick(1);
    });
    Box().SetTipoMsgBox(3);
    Box().SetMessaggio(std::string(20, 'x') + " una frase lunga che non sta su una riga sola del riquadro dei messaggi");
    Box().Mostra();
}

TEST_F(FrmMessaggioTest, ALongPathWrapsWithinTheTextAndLosesNoLetter) {
    const std::string path = "D:\\Dati\\Laboratorio\\Simulazioni\\Genetica\\LABO_GENETICA_MENDELIANA.EXE";
    std::vector<std::string> righe;
    driver.SetScriptedUser([&](testsupport::HeadlessDriver&, forms::Form& modal) {
        if (test::RispondiAvvisoPlain(modal)) return;
        forms::Label& l = Box().LblTestoAvviso();
        righe = l.Lines();
        gfx::Bitmap scratch(1, 1);
        gfx::Dc dc(scratch);
        dc.SetFont(l.Font());
        for (const std::string& riga : righe) EXPECT_LE(dc.MeasureText(riga).cx, l.Bounds().Width()) << riga;
        Box().ToolbarZel_ButtonClick(1);
    });
    Box().SetTipoMsgBox(0);
    Box().SetMessaggio("Impossibile eseguire la simulazione: " + path);
    Box().Mostra();
    ASSERT_GE(righe.size(), 3u);
    std::string percorso;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const auto at = righe[i].find("D:\\");
        if (percorso.empty() && at == std::string::npos) continue;
        percorso += percorso.empty() ? righe[i].substr(at) : righe[i];
    }
    EXPECT_EQ(percorso, path);
}

TEST_F(FrmMessaggioTest, CentredOnTheScreen) {
    driver.SetScriptedUser([&](testsupport::HeadlessDriver&, forms::Form& modal) {
        if (test::RispondiAvvisoPlain(modal)) return;
        const int tpp = driver.App().TwipsPerPixel();
        EXPECT_EQ(Box().Left(), (1024 * tpp - Box().Width()) / 2);
        EXPECT_EQ(Box().Top(), (768 * tpp - Box().Height()) / 2);
        Box().ToolbarZel_ButtonClick(1);
    });
    Box().Mostra();
}

TEST_F(FrmMessaggioTest, AnIndexOutsideTheButtonsIsReported) {
    ScriptedMessagePresenter presenter;
    SetMessagePresenter(&presenter);
    presenter.Answer(6);
    Box().ToolbarZel_ButtonClick(4);
    ASSERT_EQ(presenter.showings.size(), 1u);
    EXPECT_NE(presenter.showings[0].richiesta.messaggio.find("ToolbarZel_ButtonClick"), std::string::npos);
    SetMessagePresenter(nullptr);
}

TEST_F(FrmMessaggioTest, WrappersAskAndAnswer) {
    driver.SetScriptedUser(CliccaPulsanteMessaggio(visti, [](const auto& v) { return v.pulsanti.size() == 2 ? 2 : 1; }));
    EXPECT_EQ(MSGBOX_RichiestaConferma("Uscire?", "Domanda"), vbNo);
    EXPECT_EQ(visti[0].titolo, "Domanda");
    MSGBOX_Avviso("Fatto");
    EXPECT_EQ(visti[1].titolo, "AVVISO");
    EXPECT_EQ(visti[1].pulsanti, (std::vector<std::string>{"Ok"}));
}

TEST_F(FrmMessaggioTest, ActivationRecordsTheBoxAndGivesItsFrameTheFocusedLook) {
    driver.SetScriptedUser([&](testsupport::HeadlessDriver&, forms::Form& modal) {
        if (test::RispondiAvvisoPlain(modal)) return;
        EXPECT_EQ(Box().FinestraZEL().ShpTitoloFinestra().FillColor(), ColoreControllo(gColoriCD[1].ColorePrincipale));
        EXPECT_EQ(gFormAttivo.get(), &Box());
        Box().ToolbarZel_ButtonClick(1);
    });
    Box().Mostra();
}

}  // namespace
}  // namespace vek
