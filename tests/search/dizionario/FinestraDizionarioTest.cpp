// The dictionary window on the sample edition, driven like a reader: it opens on the
// Italian dictionary with the first entry shown, moves at every key typed to the first
// entry at or after the text, shows bodies as they are written, looks up double-clicked
// words, switches dictionaries, and takes hostile or oversized text without harm.
#include <filesystem>
#include <string>
#include <vector>

#include "DizionarioFixture.h"
#include "common/CodaUnload.h"
#include "controls/PulsanteZel2001.h"
#include "common/ColoriCD.h"
#include "common/FormAttivo.h"
#include "platform/jet/Recordset.h"
#include "startup/CambioCD.h"
#include "startup/StartupGlobals.h"
#include "windows/ModFinestre.h"
#include "windows/SplitterZEL2001.h"

namespace vek::test {
namespace {

TEST_F(DizionarioTest, OpensOnTheItalianDictionaryWithItsFirstEntryShown) {
    FrmFinestraDizionario& f = Apri();
    ASSERT_TRUE(f.IsLoaded());
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.FinestraZEL()->TitoloFinestra(), "DIZIONARI");
    EXPECT_EQ(f.FinestraZEL()->TitoloBarraSotto(),
              "Un doppio clic su una qualsiasi parola del testo attiva la ricerca nel dizionario");
    controls::ToolbarZel2001& t = *f.ToolbarZelTipoLista();
    ASSERT_EQ(t.NumPulsanti(), 2);
    EXPECT_EQ(t.Pulsante(1)->Caption(), "LINGUA ITALIANA");
    EXPECT_EQ(t.Pulsante(2)->Caption(), "SINONIMI E CONTRARI");
    EXPECT_EQ(t.Pulsante(1)->stato(), 2);
    EXPECT_NE(t.Pulsante(2)->stato(), 2);
    // The toolbar ends where the frame's own buttons begin.
    EXPECT_EQ(t.Left() + t.Width(), f.FinestraZEL()->ToolbarPrincipale().Left());
    EXPECT_FALSE(f.bSinonimi());
    ASSERT_NE(f.rsDizionario(), nullptr);
    EXPECT_EQ(f.rsDizionario()->Index(), "PrimaryKey");
    // More entries than one screen of the list.
    EXPECT_EQ(Lista().vNumrecordTotali(), f.rsDizionario()->RecordCount());
    EXPECT_GT(Lista().vNumrecordTotali(), Lista().NumItemVisualizzabili());
    EXPECT_EQ(Lista().vItemCorrente(), 1);
    EXPECT_EQ(VoceCorrente(), "abete");
    EXPECT_EQ(TestoMostrato(), "abete s.m.\nAlbero delle conifere, sempreverde, con foglie aghiformi e pigne erette.");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(DizionarioTest, TheFrameShowsWhetherTheWindowIsActive) {
    FrmFinestraDizionario& f = Apri();
    EXPECT_EQ(gFormAttivo.get(), &f);
    EXPECT_TRUE(f.FinestraZEL()->FinestraAttiva());
    // Another window of the program taking the activation shows the frame as not focused.
    driver.Click({900, 700});
    driver.Pump();
    EXPECT_FALSE(f.FinestraZEL()->FinestraAttiva());
    driver.Click(*f.TxtSelezione());
    driver.Pump();
    EXPECT_TRUE(f.FinestraZEL()->FinestraAttiva());
    EXPECT_EQ(gFormAttivo.get(), &f);
}

TEST_F(DizionarioTest, EveryKeyTypedMovesTheListToTheFirstEntryAtOrAfterTheText) {
    Apri();
    Casella().SetFocus();
    const struct {
        const char* tasto;
        const char* voce;
    } passi[] = {
        {"p", "pane"}, {"e", "perché"}, {"s", "pesca (1)"}, {"c", "pesca (1)"}, {"a", "pesca (1)"},
        {" ", "pesca (1)"}, {"(", "pesca (1)"}, {"2", "pesca (2)"},
    };
    for (const auto& p : passi) {
        driver.Type(p.tasto);
        driver.Pump();
        EXPECT_EQ(VoceCorrente(), p.voce) << Casella().Text();
        EXPECT_EQ(F().rsDizionario()->Index(), "PrimaryKey") << Casella().Text();
    }
    EXPECT_EQ(Casella().Text(), "pesca (2");
    EXPECT_EQ(TestoMostrato(), "pesca (2) s.f.\nL'attività del pescare.\nLa pesca d'altura si fa in mare aperto.");
}

TEST_F(DizionarioTest, TypedTextIsComparedAsTitlesAre) {
    Apri();
    const struct {
        const char* testo;
        const char* voce;
    } casi[] = {
        {"ancora", "àncora"},   // two headwords share the key: the first of them
        {"ANCÓRA", "àncora"},   {"citta", "città"},     {"Città ", "città"},
        {"perche", "perché"},   {"allerta", "all'erta"}, {"all'e", "all'erta"},
        {"dacc", "d'accordo"},  {"po", "po'"},          {"po'", "po'"},
        {"pesca", "pesca (1)"}, {"pesca (2)", "pesca (2)"}, {"villaggio", "villaggio"},
        {"  nave", "nave"},
    };
    for (const auto& c : casi) {
        Digita(c.testo);
        EXPECT_EQ(VoceCorrente(), c.voce) << c.testo;
        // The text pane follows the list.
        EXPECT_EQ(TestoMostrato().substr(0, std::string(c.voce).size()), c.voce) << c.testo;
    }
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(DizionarioTest, AnEntryBeyondTheFirstScreenBringsItsRowsIntoView) {
    Apri();
    const std::int32_t righe = Lista().NumItemVisualizzabili();
    Digita("villaggio");
    ASSERT_EQ(VoceCorrente(), "villaggio");
    EXPECT_GT(Lista().vPrimoItemVisibile(), 1);
    // The window of rows ends at the last entry, and every row holds its own entry.
    EXPECT_EQ(Lista().vPrimoItemVisibile() + righe - 1, Lista().vNumrecordTotali());
    EXPECT_EQ(Lista().testo(righe), "zaino");
    for (std::int32_t r = 1; r <= righe; ++r) {
        EXPECT_EQ(Lista().ItemDataNumerico(r), Lista().vPrimoItemVisibile() + r - 1) << r;
    }
    Digita("abete");
    EXPECT_EQ(Lista().vPrimoItemVisibile(), 1);
    EXPECT_EQ(Lista().testo(1), "abete");
}

TEST_F(DizionarioTest, TextAfterEveryEntryLeavesTheListWhereItWas) {
    Apri();
    Digita("nave");
    const std::int32_t corrente = Lista().vItemCorrente();
    const std::int32_t primo = Lista().vPrimoItemVisibile();
    // In one change: typed key by key its first letter would land on "zaino".
    Casella().SetText("zzz");
    driver.Pump();
    EXPECT_EQ(Lista().vItemCorrente(), corrente);
    EXPECT_EQ(Lista().vPrimoItemVisibile(), primo);
    EXPECT_EQ(VoceCorrente(), "nave");
    EXPECT_EQ(F().rsDizionario()->Index(), "PrimaryKey");
    // The list works as before: a key down moves to the next entry and writes it into the box.
    driver.PressKey(forms::vbKeyDown);
    driver.Pump();
    EXPECT_EQ(VoceCorrente(), "nuvola");
    EXPECT_EQ(Casella().Text(), "nuvola");
    EXPECT_EQ(TestoMostrato().substr(0, 6), "nuvola");
}

TEST_F(DizionarioTest, AClickedRowWritesItsHeadwordWithoutSearchingAgain) {
    Apri();
    Digita("ancora");
    ASSERT_EQ(VoceCorrente(), "àncora");
    // "ancóra" shares the key of "àncora": a search for the written headword would go back.
    lists::ListaZEL2001& l = Lista();
    std::int32_t riga = 0;
    for (std::int32_t r = 1; r <= l.NumItem(); ++r) {
        if (l.testo(r) == "ancóra") riga = r;
    }
    ASSERT_GT(riga, 0);
    const gfx::Rect area = l.ScreenRect();
    const int altezza = l.AltezzaItem() / forms::Application::Get().TwipsPerPixel();
    driver.Click({area.left + 20, area.top + (riga - 1) * altezza + altezza / 2});
    driver.Pump();
    EXPECT_EQ(Casella().Text(), "ancóra");
    EXPECT_EQ(VoceCorrente(), "ancóra");
    EXPECT_EQ(TestoMostrato(), "ancóra avv.\nTuttora, anche adesso.\nDi nuovo, un'altra volta.");
    EXPECT_TRUE(Casella().Enabled());
}

TEST_F(DizionarioTest, AnEmptiedBoxMovesToTheSmallestKey) {
    Apri();
    Digita("nave");
    ASSERT_EQ(VoceCorrente(), "nave");
    for (int i = 0; i < 4; ++i) driver.PressKey(forms::vbKeyBack);
    driver.Pump();
    EXPECT_EQ(Casella().Text(), "");
    EXPECT_EQ(VoceCorrente(), "abete");
    EXPECT_EQ(TestoMostrato().substr(0, 5), "abete");
}

TEST_F(DizionarioTest, EnterAddsNoLineBreakAndShowsTheEntryAgain) {
    Apri();
    Digita("nave");
    F().VekTextDida()->SetTestoRTF("{\\rtf1 altro}");
    ASSERT_EQ(TestoMostrato(), "altro");
    driver.PressKey(forms::vbKeyReturn);
    driver.Pump();
    EXPECT_EQ(Casella().Text(), "nave");
    EXPECT_EQ(TestoMostrato(), "nave s.f.\nGrande imbarcazione per il trasporto di persone e merci.");
    EXPECT_EQ(VoceCorrente(), "nave");
}

TEST_F(DizionarioTest, ABodyIsShownAsWrittenBracesAndBackslashesIncluded) {
    Apri();
    Digita("graffa");
    ASSERT_EQ(VoceCorrente(), "graffa");
    EXPECT_EQ(TestoMostrato(),
              "graffa s.f.\nCiascuno dei due segni { e } che racchiudono un gruppo di elementi, come in {a, b}.\n"
              "Da non confondere con la barra rovescia \\ usata nei percorsi, come in C:\\Dati\\{nuovo}.");
    // The next entry is whole too: nothing of the body leaked into the document's markup.
    driver.PressKey(forms::vbKeyDown);
    driver.Pump();
    EXPECT_EQ(TestoMostrato(), "isola s.f.\nTerra circondata interamente dalle acque.");
}

TEST_F(DizionarioTest, ADoubleClickedWordIsLookedUpWithoutItsLeadingMarks) {
    Apri();
    const struct {
        const char* parola;
        const char* casella;
        const char* voce;
    } casi[] = {
        {"barca", "barca", "barca"},     {"(nave", "nave", "nave"},      {"'isola", "isola", "isola"},
        {"('opera", "opera", "opera"},   {"'(nave", "(nave", "abete"},  // "(" sorts before every letter
        {"", "", "abete"},  // an empty word empties the box: the smallest key
    };
    for (const auto& c : casi) {
        F().VekTextDida_DoppioClick(c.parola);
        driver.Pump();
        EXPECT_EQ(Casella().Text(), c.casella) << c.parola;
        EXPECT_EQ(Casella().SelStart(), static_cast<int>(std::string(c.casella).size()))
            << "the caret at the end of " << c.parola;
        EXPECT_EQ(VoceCorrente(), c.voce) << c.parola;
    }
    // The main window's search box is not involved.
    EXPECT_EQ(FrmPrincipale::Instance().TxtRicerca()->Text(), "");
}

TEST_F(DizionarioTest, DoubleClickingAWordOfTheTextOpensItsEntry) {
    FrmFinestraDizionario& f = Apri();
    Digita("porto");
    ASSERT_EQ(VoceCorrente(), "porto");
    richtext::RichTextEngine& e = f.VekTextDida()->alltext();
    const std::string tutto = e.Text();
    const auto at = tutto.find("barca");
    ASSERT_NE(at, std::string::npos);
    // Characters, not bytes, before the word ("à" of "città" is not there, but be safe).
    int pos = 0;
    for (std::size_t i = 0; i < at; ++i) pos += (static_cast<unsigned char>(tutto[i]) & 0xC0) != 0x80;
    const gfx::Point p = e.PointFromPosition(pos + 2);
    const gfx::Rect r = f.VekTextDida()->ScreenRect();
    driver.DoubleClick({r.left + p.x + 3, r.top + p.y + 6});
    driver.Pump();
    EXPECT_EQ(Casella().Text(), "barca");
    EXPECT_EQ(VoceCorrente(), "barca");
    EXPECT_EQ(TestoMostrato(), "barca s.f.\nPiccola imbarcazione a remi, a vela o a motore.");
}

TEST_F(DizionarioTest, SwitchingDictionariesKeepsTheTextAndSearchesItInTheOther) {
    FrmFinestraDizionario& f = Apri();
    Digita("perché");
    ASSERT_EQ(VoceCorrente(), "perché");
    controls::ToolbarZel2001& t = *f.ToolbarZelTipoLista();
    driver.Click(*t.Pulsante(2));
    driver.Pump();
    EXPECT_TRUE(f.bSinonimi());
    EXPECT_EQ(t.Pulsante(2)->stato(), 2);
    EXPECT_NE(t.Pulsante(1)->stato(), 2);
    EXPECT_EQ(Casella().Text(), "perché");
    EXPECT_EQ(VoceCorrente(), "perché");
    EXPECT_EQ(TestoMostrato(), "Sinonimi: poiché, giacché, siccome.\nContrari: -");
    EXPECT_EQ(Lista().vNumrecordTotali(), f.rsDizionario()->RecordCount());
    // Pressing the pressed button again changes nothing.
    const jet::Recordset* aperto = f.rsDizionario();
    driver.Click(*t.Pulsante(2));
    driver.Pump();
    EXPECT_TRUE(f.bSinonimi());
    EXPECT_EQ(f.rsDizionario(), aperto);
    EXPECT_EQ(VoceCorrente(), "perché");
    // Back with an empty box: the Italian dictionary at its first entry, current and shown.
    Casella().SetText("");
    driver.Pump();
    driver.Click(*t.Pulsante(1));
    driver.Pump();
    EXPECT_FALSE(f.bSinonimi());
    EXPECT_EQ(Lista().vItemCorrente(), 1);
    EXPECT_EQ(VoceCorrente(), "abete");
    EXPECT_EQ(Lista().StatoItem(1), 2);
    EXPECT_EQ(TestoMostrato().substr(0, 5), "abete");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(DizionarioTest, ClosedOnTheSynonymsItOpensAgainOnTheItalianDictionary) {
    FrmFinestraDizionario& f = Apri();
    driver.Click(*f.ToolbarZelTipoLista()->Pulsante(2));
    driver.Pump();
    ASSERT_TRUE(f.bSinonimi());
    // The close button queues the window; its unload closes the database.
    f.FinestraZEL_ClickPulsante(2);
    driver.AdvanceClock(50);
    ASSERT_FALSE(f.IsLoaded());
    EXPECT_EQ(f.rsDizionario(), nullptr);
    Apri();
    EXPECT_FALSE(f.bSinonimi());
    EXPECT_EQ(f.ToolbarZelTipoLista()->Pulsante(1)->stato(), 2);
    EXPECT_EQ(VoceCorrente(), "abete");
    EXPECT_EQ(Casella().Text(), "");
    // Open again, it takes typing as before.
    EXPECT_TRUE(f.Enabled());
    Digita("nave");
    EXPECT_EQ(VoceCorrente(), "nave");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(DizionarioTest, OpeningItAgainBringsTheSameWindowToTheFront) {
    FrmFinestraDizionario& f = Apri();
    Digita("nave");
    const jet::Recordset* aperto = f.rsDizionario();
    Apri();
    EXPECT_EQ(f.rsDizionario(), aperto);
    EXPECT_EQ(Casella().Text(), "nave");
    EXPECT_EQ(VoceCorrente(), "nave");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

class DizionarioSulTerzoCdTest : public DizionarioTest {
protected:
    void SetUp() override {
        disco_iniziale = 3;
        DizionarioTest::SetUp();
    }
};

TEST_F(DizionarioSulTerzoCdTest, ADiscChangeRecoloursTheWindowAndKeepsTheDictionaryOpen) {
    ASSERT_EQ(gNumeroCDCorrente, 3);
    FrmFinestraDizionario& f = Apri();
    Digita("nave");
    const jet::Recordset* aperto = f.rsDizionario();
    testsupport::ImpostaDrive(copia, 'D', "CdImages/CD1");
    ASSERT_EQ(CambioCDGlobale({1}, false), EsitoCambioCD::Pronto);
    driver.Pump();
    ASSERT_EQ(gNumeroCDCorrente, 1);
    ASSERT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.rsDizionario(), aperto);
    controls::PulsanteZel2001& italiano = *f.ToolbarZelTipoLista()->Pulsante(1);
    EXPECT_EQ(italiano.ColoreSfondo(), static_cast<std::int32_t>(gColoriCD[1].ColorePrincipale));
    EXPECT_NE(gColoriCD[1].ColorePrincipale, gColoriCD[3].ColorePrincipale);
    // The search goes on in the same table.
    Digita("zaino");
    EXPECT_EQ(VoceCorrente(), "zaino");
}

TEST_F(DizionarioTest, HostileOrOversizedTextIsJustAKey) {
    FrmFinestraDizionario& f = Apri();
    const std::int64_t voci = f.rsDizionario()->RecordCount();
    const struct {
        std::string testo;
        const char* voce;
    } casi[] = {
        {"'; DELETE FROM Tabella_Dizionario_Italiano; --", "abete"},  // " delete from ...": before "dizionario"
        {"nave' OR '1'='1", "nuvola"},  // "nave or 1=1"
        {"[*]%_?", "abete"},
        {"\"zaino\"", "zaino"},
        {std::string(8000, 'q'), "quadro"},
        {std::string(8000, 'z'), "quadro"},  // after every entry: where it was
    };
    for (const auto& c : casi) {
        Casella().SetText(c.testo);
        driver.Pump();
        EXPECT_EQ(VoceCorrente(), c.voce) << c.testo.substr(0, 40);
    }
    EXPECT_EQ(f.rsDizionario()->RecordCount(), voci);
    EXPECT_EQ(f.rsDizionario()->Index(), "PrimaryKey");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(DizionarioTest, AMissingDictionaryIsReportedOnceAndTheWindowStaysUsable) {
    std::filesystem::remove(copia.root / "Mdb" / "0_Dizion.mdb");
    FrmFinestraDizionario& f = Apri();
    ASSERT_TRUE(f.IsLoaded());
    const std::vector<std::string> messaggi = Messaggi();
    ASSERT_EQ(messaggi.size(), 2u);
    EXPECT_EQ(messaggi[0].rfind("Non trovato file", 0), 0u) << messaggi[0];
    EXPECT_NE(messaggi[1].find("InizializzaListaDizionario"), std::string::npos) << messaggi[1];
    EXPECT_EQ(f.rsDizionario(), nullptr);
    utente.showings.clear();
    // Typing finds nothing to read and says nothing.
    Digita("nave");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
    // A switch looks for the file again, and says the same two things once.
    driver.Click(*f.ToolbarZelTipoLista()->Pulsante(2));
    driver.Pump();
    EXPECT_TRUE(f.bSinonimi());
    EXPECT_EQ(Messaggi(), messaggi);
    utente.showings.clear();
    // Closing is quiet.
    f.FinestraZEL_ClickPulsante(2);
    driver.AdvanceClock(50);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(DizionarioTest, AForeignFileInPlaceOfTheDictionaryIsReportedOnce) {
    // Another database of the installation under the dictionary's name.
    const auto mdb = copia.root / "Mdb";
    std::filesystem::copy_file(mdb / "0_Cronol.mdb", mdb / "0_Dizion.mdb",
                               std::filesystem::copy_options::overwrite_existing);
    FrmFinestraDizionario& f = Apri();
    ASSERT_TRUE(f.IsLoaded());
    ASSERT_EQ(Messaggi().size(), 1u);
    EXPECT_NE(Messaggi()[0].find("InizializzaListaDizionario"), std::string::npos) << Messaggi()[0];
    EXPECT_EQ(f.rsDizionario(), nullptr);
    EXPECT_EQ(Lista().vNumrecordTotali(), 0);
    Digita("nave");
    Lista().vRepaint();
    EXPECT_EQ(Messaggi().size(), 1u);
}

TEST_F(DizionarioTest, AResizeGivesTheRoomToTheListAndTheBarSetsTheTextHeight) {
    FrmFinestraDizionario& f = Apri();
    VekTextCtrl& testo = *f.VekTextDida();
    const std::int32_t altezza_testo = testo.Height();
    const std::int32_t altezza_lista = Lista().Height();
    const std::int32_t righe = Lista().NumItemVisualizzabili();
    MassimizzaFinestra(f, 19, 1);
    driver.Pump();
    EXPECT_EQ(testo.Height(), altezza_testo);
    EXPECT_GT(Lista().Height(), altezza_lista);
    EXPECT_GT(Lista().NumItemVisualizzabili(), righe);
    EXPECT_EQ(f.SplitterZEL()->Top() + f.SplitterZEL()->Height(), testo.Top());
    // Dropping the bar 200 pixels above the window's foot makes the text that high.
    const std::int32_t px = forms::Application::Get().TwipsPerPixel();
    f.SplitterZEL_EseguitoSpostamento(0, f.Height() - 200 * px);
    driver.Pump();
    EXPECT_EQ(testo.Height(), 200 * px);
    EXPECT_EQ(Lista().Top() + Lista().Height() + 2 * px, testo.Top());
    NormalizzaFinestra(f, 19, 1);
    driver.Pump();
    EXPECT_EQ(testo.Height(), 200 * px);
}

TEST_F(DizionarioTest, ScreenshotOfTheDictionary) {
    FrmFinestraDizionario& f = Apri();
    Digita("graffa");
    driver.Pump();
    const std::string italiano = driver.SaveScreenshotNamed("dizionario-italiano-cd9");
    EXPECT_TRUE(std::filesystem::exists(italiano));
    driver.Click(*f.ToolbarZelTipoLista()->Pulsante(2));
    Digita("bello");
    driver.Pump();
    const std::string sinonimi = driver.SaveScreenshotNamed("dizionario-sinonimi-cd9");
    EXPECT_TRUE(std::filesystem::exists(sinonimi));
    // The search band is drawn in the window colour across the frame's client width.
    const gfx::Rect banda = f.TxtSelezione()->ScreenRect();
    EXPECT_EQ(driver.PixelAt(banda.left - 1, banda.top + 2), driver.PixelAt(banda.right + 2, banda.top + 2));
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

}  // namespace
}  // namespace vek::test
