// The main menu's items: what each row does on a CD and on the DVD, the rows that are not
// there, a refused disc, a click on a band, the update and presentation rows, and the menu
// hiding when it loses the activation.
#include "MenuFixture.h"

#include "common/CodaUnload.h"
#include "common/FrmAttendere.h"
#include "media/FlashZEL2001.h"
#include "platform/forms/CallByName.h"
#include "platform/system/Drives.h"
#include "shell/frmFinestraHelp.h"
#include "update/FrmAggiornamentoOnLine.h"
#include "windows/ModFinestre.h"

#include <optional>

namespace vek {
namespace {

// What a row is expected to do: open an environment (type, sub-environment, code) or start
// a program (file, environment type, argument).
struct Atteso {
    int riga;
    bool ambiente;
    std::int32_t tipo;
    std::int32_t sotto;
    std::string codice_o_programma;
    std::string argomento;
};

const std::vector<Atteso>& Righe() {
    static const std::vector<Atteso> righe = {
        {0, true, 13, -99, "1", ""},
        {1, false, 38, 0, "BIOD_VEK2002.EXE", ""},
        {2, true, 15, -99, "100", ""},
        {3, false, 41, 0, "LABO_EreGeologiche.EXE", ""},
        {4, false, 39, 0, "LABO_FontiEnergetiche.EXE", "atlener"},
        {5, true, 6, -99, "1", ""},
        {6, false, 40, 0, "AMIT_Dei.EXE", ""},
        {7, true, 8, -99, "1", ""},
        {8, false, 46, 0, "ASPO_Sport.EXE", ""},
        {9, true, 10, -99, "GE205", ""},
        {10, true, 28, 30, "1", ""},
        {11, true, 28, 31, "1", ""},
        {12, true, 28, 32, "1", ""},
        {13, true, 28, 33, "1", ""},
        {14, true, 28, 34, "1", ""},
        {15, true, 28, 35, "1", ""},
        {16, true, 28, 29, "1", ""},
        {17, true, 27, -99, "1", ""},
        {18, true, 19, -99, "34", ""},
        {19, true, 17, -99, "102", ""},
        {20, true, 42, -99, "149", ""},
        {21, true, 43, -99, "1", ""},
        {22, false, 36, 0, "LABO_Simulazioni.EXE", "atltavp"},
        {23, true, 26, -99, "001101", ""},
        {24, false, 37, 0, "LABO_TavolaPeriodica.EXE", "atltavp"},
        {25, true, 44, -99, "123", ""},
        {26, true, 25, -99, "1", ""},
        {27, true, 24, -99, "1", ""},
        // 28 and 29 (update, presentation) have tests of their own.
        {30, false, 50, 0, "CREDI_Credits.EXE", ""},
        {31, true, 11, -99, "1", ""},
        {32, true, 45, -99, "154", ""},
    };
    return righe;
}

const Atteso& Riga(int riga) {
    for (const auto& r : Righe()) {
        if (r.riga == riga) return r;
    }
    throw std::logic_error("no such row");
}

class MenuPrincipaleTest : public test::MenuFixture {
protected:
    void Pulisci() {
        aperture.clear();
        menu_visibile_all_apertura.clear();
        programmi.clear();
    }
    // Clicks item `indice` of the shown menu and checks that exactly the row's action ran,
    // after the menu had gone.
    void VerificaRiga(int indice, const Atteso& atteso) {
        SCOPED_TRACE("disc " + std::to_string(gNumeroCDCorrente) + ", item " + std::to_string(indice) +
                     " (row " + std::to_string(atteso.riga) + ")");
        Pulisci();
        FrmMenu2002& menu = MenuAperto();
        menu.ZELmenu_ItemClick(static_cast<std::int16_t>(indice));
        EXPECT_FALSE(menu.Visible());
        if (atteso.ambiente) {
            ASSERT_EQ(aperture.size(), 1u);
            EXPECT_TRUE(programmi.empty());
            const RichiestaAmbiente& r = aperture[0];
            EXPECT_EQ(r.ambiente, atteso.tipo);
            EXPECT_EQ(r.sotto_ambiente, atteso.sotto);
            EXPECT_EQ(r.codice, atteso.codice_o_programma);
            EXPECT_TRUE(r.aggiungi_history);
            EXPECT_EQ(r.finestra_chiamante, nullptr);
            EXPECT_EQ(r.prefisso, "");
            EXPECT_EQ(r.hilight, "");
            EXPECT_FALSE(menu_visibile_all_apertura[0]);
        } else {
            ASSERT_EQ(programmi.size(), 1u);
            EXPECT_TRUE(aperture.empty());
            EXPECT_EQ(programmi[0].programma, atteso.codice_o_programma);
            EXPECT_EQ(programmi[0].tipo_ambiente, atteso.tipo);
            EXPECT_EQ(programmi[0].argomento, atteso.argomento);
            EXPECT_FALSE(programmi[0].menu_visibile);
        }
        EXPECT_TRUE(user.showings.empty());
    }
};

TEST_F(MenuPrincipaleTest, EachCdItemRunsItsRowOnADiscThatHoldsIt) {
    for (const Atteso& atteso : Righe()) {
        // Disc 9 would translate the index: the first disc of the environment's rule.
        const auto dischi = AMBIENTE_DaTipoAmbienteACD(atteso.ambiente ? atteso.tipo : 1, atteso.sotto);
        gNumeroCDCorrente = static_cast<std::int16_t>(atteso.ambiente ? dischi.front() : 1);
        ASSERT_NE(gNumeroCDCorrente, 9);
        VerificaRiga(atteso.riga, atteso);
    }
}

TEST_F(MenuPrincipaleTest, DvdItemsAreTranslatedToTheirRows) {
    // DVD item -> row: 0-5 the same, 6 the thematic maps, 7-10 one less, 11 the dynamic
    // maps, from 12 on two less.
    const std::vector<std::pair<int, int>> dvd = {
        {0, 0},   {1, 1},   {5, 5},   {6, 31},  {7, 6},   {8, 7},   {10, 9},  {11, 32}, {12, 10},
        {13, 11}, {18, 16}, {19, 17}, {24, 22}, {26, 24}, {29, 27}, {32, 30}, {33, 31}, {34, 32},
    };
    gNumeroCDCorrente = 9;
    for (const auto& [indice, riga] : dvd) VerificaRiga(indice, Riga(riga));
}

TEST_F(MenuPrincipaleTest, AnIndexWithoutARowLeavesTheMenuShown) {
    const std::vector<std::pair<int, int>> casi = {{1, -1}, {1, 33}, {1, 255}, {9, -1}, {9, 35}, {9, 200}};
    for (const auto& [disco, indice] : casi) {
        SCOPED_TRACE("disc " + std::to_string(disco) + ", item " + std::to_string(indice));
        gNumeroCDCorrente = static_cast<std::int16_t>(disco);
        FrmMenu2002& menu = MenuAperto();
        menu.ZELmenu_ItemClick(static_cast<std::int16_t>(indice));
        EXPECT_TRUE(menu.Visible());
        EXPECT_TRUE(aperture.empty());
        EXPECT_TRUE(programmi.empty());
    }
}

TEST_F(MenuPrincipaleTest, ARefusedDiscOpensNothingAndTheMenuIsAlreadyHidden) {
    gNumeroCDCorrente = 3;  // the geopolitical atlas (item 5) is on disc 5
    std::optional<bool> menu_visibile_alla_domanda;
    SetChiusuraAmbientiSulCD([&] {
        menu_visibile_alla_domanda = FrmMenu2002::Instance().Visible();
        return false;  // the user keeps the open windows: no change of disc
    });
    FrmMenu2002& menu = MenuAperto();
    menu.ZELmenu_ItemClick(5);
    ASSERT_TRUE(menu_visibile_alla_domanda.has_value());
    EXPECT_FALSE(*menu_visibile_alla_domanda);
    EXPECT_TRUE(aperture.empty());
    EXPECT_FALSE(menu.Visible());
    EXPECT_EQ(gNumeroCDCorrente, 3);
}

TEST_F(MenuPrincipaleTest, ClickOnABandOfThePictureRunsThatItem) {
    gNumeroCDCorrente = 1;
    FrmMenu2002& menu = MenuAperto();
    controls::ZELMenu2001& zel = *menu.ZELMenu();
    // The window has the size of the menu, which has that of its picture.
    ASSERT_NE(zel.GetPicture(0), nullptr);
    EXPECT_EQ(zel.Height(), zel.GetPicture(0)->Height() * 15);
    EXPECT_EQ(menu.Width(), zel.Width());
    EXPECT_EQ(menu.Height(), zel.Height());
    ASSERT_GT(zel.ListCount(), 2);

    const controls::ItemMenu& banda = zel.Items()[2];  // the human-body atlas
    const gfx::Point origine = zel.ScreenOrigin();
    driver.Click({origine.x + 20, origine.y + (banda.Inizio + banda.Fine) / 2 / 15});
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 15);
    EXPECT_EQ(aperture[0].codice, "100");
    EXPECT_FALSE(menu.Visible());
}

TEST_F(MenuPrincipaleTest, LosingTheActivationHidesTheMenu) {
    FrmMenu2002& menu = MenuAperto();
    ASSERT_TRUE(menu.IsActive());
    auto altra = std::make_shared<forms::Form>("Altra");
    altra->Show();
    driver.Pump();
    EXPECT_FALSE(menu.Visible());
    EXPECT_TRUE(menu.IsLoaded());  // hidden, never unloaded
}

TEST_F(MenuPrincipaleTest, TheMenuIsNeverQueuedForUnloading) {
    FrmMenu2002& menu = MenuAperto();
    UnloadFormPerBacoSP4(menu);
    EXPECT_FALSE(IsFinestraInCodaDiUnloadPerSP4(menu));
    driver.AdvanceClock(100);
    EXPECT_TRUE(menu.IsLoaded());
}

TEST_F(MenuPrincipaleTest, ADiscChangeShowsTheNewDiscsPicturesAndKeepsTheSize) {
    gNumeroCDCorrente = 1;
    FrmMenu2002& menu = MenuAperto();
    const double larghezza = menu.Width();
    const double altezza = menu.Height();
    const forms::Picture prima = menu.ZELMenu()->GetPicture(0);

    gNumeroCDCorrente = 3;
    // As the disc change reaches it: by name, on every loaded window.
    forms::CallByName(menu, "CambioCD", forms::CallType::Method);
    const forms::Picture dopo = menu.ZELMenu()->GetPicture(0);
    ASSERT_NE(dopo, nullptr);
    EXPECT_NE(dopo, prima);
    // The two discs' pictures differ in colour: the first item's band shows it.
    const int y = (menu.ZELMenu()->Items()[0].Inizio / 15) + 2;
    EXPECT_NE(prima->GetPixel(10, y), dopo->GetPixel(10, y));
    EXPECT_NE(menu.ZELMenu()->GetPicture(2), nullptr);
    EXPECT_EQ(menu.Width(), larghezza);
    EXPECT_EQ(menu.Height(), altezza);
}

TEST_F(MenuPrincipaleTest, ThePresentationItemPlaysTheMovieInTheHelpWindow) {
    gNumeroCDCorrente = 9;
    FrmMenu2002& menu = MenuAperto();
    menu.ZELmenu_ItemClick(31);  // row 29 on the DVD
    frmFinestraHelp& help = frmFinestraHelp::Instance();
    EXPECT_FALSE(menu.Visible());
    ASSERT_TRUE(IsFinestraLoaded(&help));
    EXPECT_TRUE(help.Visible());
    EXPECT_TRUE(help.GmsNomeFile().ends_with("\\Dati\\Help\\9_HELP_presentazione.swf")) << help.GmsNomeFile();
    ASSERT_NE(help.ShockwaveSigla()->FlashZEL(), nullptr);
    EXPECT_EQ(help.ShockwaveSigla()->FlashZEL()->NomeFile(), system::ResolvePath(help.GmsNomeFile()).string()) << "the movie was started";
    EXPECT_FALSE(IsFinestraLoaded(&FrmAttendere::Instance()));  // the wait is over
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(MenuPrincipaleTest, AMissingPresentationOnlyHidesTheMenu) {
    gNumeroCDCorrente = 2;
    FrmMenu2002& menu = MenuAperto();
    DiscoVuoto(2);
    menu.ZELmenu_ItemClick(29);
    EXPECT_FALSE(menu.Visible());
    EXPECT_FALSE(frmFinestraHelp::HasInstance() && frmFinestraHelp::Instance().IsLoaded());
    EXPECT_TRUE(user.showings.empty());
    EXPECT_TRUE(aperture.empty());
}

TEST_F(MenuPrincipaleTest, TheUpdateItemOpensTheSiteAndWithoutAnUpdateSiteTheCheckEndsAtOnce) {
    gNumeroCDCorrente = 4;
    FrmMenu2002& menu = MenuAperto();
    // The update window is shown over the menu, owned by it, when the site opens.
    FrmAggiornamentoOnLine& aggiornamento = FrmAggiornamentoOnLine::Instance();
    bool mostrata = false;
    forms::Form* proprietario = nullptr;
    SetApriUrl([&](std::string_view url) {
        indirizzi.emplace_back(url);
        mostrata = IsFinestraLoaded(&aggiornamento) && aggiornamento.Visible();
        proprietario = aggiornamento.Owner();
        return true;
    });
    menu.ZELmenu_ItemClick(28);
    driver.Pump();
    EXPECT_TRUE(mostrata);
    EXPECT_EQ(proprietario, &menu);
    EXPECT_EQ(indirizzi, std::vector<std::string>{"https://www.example.it/2002/"});
    // No update site in the settings: one line in the log, no request, no word, and the
    // window unloads itself.
    EXPECT_FALSE(IsFinestraLoaded(&aggiornamento));
    EXPECT_NE(Log().find("Aggiornamento online: nessun sito di aggiornamento"), std::string::npos) << Log();
    EXPECT_TRUE(user.showings.empty());
    EXPECT_FALSE(menu.Visible());
    EXPECT_TRUE(aperture.empty());
    EXPECT_TRUE(programmi.empty());
}

}  // namespace
}  // namespace vek
