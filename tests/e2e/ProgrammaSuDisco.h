// A whole-program test on a private copy of the sample edition, started on a chosen disc:
// the drive that holds the discs, the main window's round menu, an article opened and its
// links, the windows loaded and the boxes the user was shown. And the windows on the screen,
// the screen points over a text in a text pane and over a row of a tree list.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EdizioneCampione.h"
#include "FinestraPrincipaleE2e.h"
#include "HeadlessDriver.h"
#include "articles/CLemma.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/VekTextCtrl.h"
#include "controls/ZELMenu2001.h"
#include "lists/TlistZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/richtext/RichTextEngine.h"
#include "shell/FrmMenu2002.h"
#include "shell/FrmPrincipale.h"
#include "shell/LayoutBarraMenu.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/AvvioProgramma.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"

namespace vek::test {

// The screen point over the first character of `testo` in the text `vista` shows.
inline gfx::Point PuntoDelTesto(VekTextCtrl& vista, const std::string& testo);

class ProgrammaSuDisco : public ProgramFixture {
protected:
    void SetUp() override { copy = testsupport::CopiaEdizioneCampione(env); }
    void TearDown() override { ChiudiProgrammaAvviato(); }
    // Puts disc `disco` in the drive D:.
    void DriveD(int disco) { testsupport::ImpostaDrive(copy, 'D', "CdImages/CD" + std::to_string(disco)); }
    void AvviaSulDisco(int disco) {
        DriveD(disco);
        ASSERT_TRUE(Main("vek2002 /nosigla"));
        ASSERT_TRUE(FinoAllaFinestraPrincipale(driver, true));
        ASSERT_EQ(gNumeroCDCorrente, disco);
    }
    // A click on item `item` of the main window's round menu.
    void ClickMenuCentrale(int item) {
        controls::ZELMenu2001& menu = *FrmPrincipale::Instance().ZELMnuElementoCentrale();
        const gfx::Point centro = testsupport::HeadlessDriver::CenterOf(menu);
        const int top = centro.y - menu.Height() / 15 / 2;
        const auto& voce = menu.Items()[static_cast<std::size_t>(item)];
        driver.Click({centro.x, top + (voce.Inizio + voce.Fine) / 2 / 15});
    }
    // The main menu's button, then its item `voce`; the clock runs on `poi_ms` after.
    void ApriDalMenuPrincipale(int voce, std::int64_t poi_ms = 1500) {
        driver.Click(*FrmPrincipale::Instance().LblPulsantiMenu(kItemMenu));
        driver.AdvanceClock(600);
        ASSERT_TRUE(Caricata("FrmMenu2002"));
        controls::ZELMenu2001& menu = *FrmMenu2002::Instance().ZELMenu();
        const gfx::Rect r = menu.ScreenRect();
        const auto& item = menu.Items()[static_cast<std::size_t>(voce)];
        driver.Click({(r.left + r.right) / 2, r.top + (item.Inizio + item.Fine) / 2 / 15});
        driver.AdvanceClock(poi_ms);
    }
    // The article `codice` opened as a link opens it, on the disc in the drive, with no box.
    void ApriArticoloSulDisco(const std::string& codice) {
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
        ASSERT_EQ(AMBIENTE_ApriAmbiente(kAmbienteLemma, codice, true, kNessunAmbiente, nullptr, "", "L", ""),
                  EsitoApertura::Aperto);
        driver.AdvanceClock(1000);
        ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
        ASSERT_EQ(FrmFinestraLemma2002::Instance().DatiLemmaCorrente().CodiceCorrente(), codice);
        ASSERT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
    }
    // A click on the link `testo` of the article on the screen.
    void ClickSulLinkDellArticolo(const std::string& testo) {
        driver.Click(PuntoDelTesto(*FrmFinestraLemma2002::Instance().VekText(), testo));
    }
    static bool Caricata(const char* nome) {
        for (const auto& f : forms::Application::Get().Forms()) {
            if (f && f->IsLoaded() && f->Name() == nome) return true;
        }
        return false;
    }
    // The boxes the user was shown.
    std::vector<std::string> Messaggi() const {
        std::vector<std::string> out;
        for (const auto& s : user.showings) out.push_back(s.richiesta.messaggio);
        return out;
    }

    sample::SampleCopy copy;
    testsupport::HeadlessDriver driver;
};

inline gfx::Point PuntoDelTesto(VekTextCtrl& vista, const std::string& testo) {
    const std::string tutto = vista.alltext().Text();
    const auto at = tutto.find(testo);
    EXPECT_NE(at, std::string::npos) << testo;
    int caratteri = 0;
    for (std::size_t i = 0; i < at && i < tutto.size(); ++i) {
        if ((static_cast<unsigned char>(tutto[i]) & 0xC0) != 0x80) ++caratteri;
    }
    const gfx::Point p = vista.alltext().PointFromPosition(caratteri + 2);
    const gfx::Rect r = vista.ScreenRect();
    return {r.left + p.x + 3, r.top + p.y + 6};
}

// The windows on the screen, bottom first, and last the one the keys go to.
inline std::vector<std::string> FinestreEAttiva() {
    std::vector<std::string> nomi;
    for (const forms::Form* f : forms::Application::Get().ZOrder()) nomi.push_back(f->Name());
    const forms::Form* attiva = forms::Application::Get().ActiveForm();
    nomi.push_back(attiva ? "active " + attiva->Name() : "none active");
    return nomi;
}

// The screen point over the row of the tree list `albero` whose text is `testo`; a failure,
// and the list's corner, when no row has it.
inline gfx::Point PuntoNellAlbero(lists::TlistZEL2001& albero, const std::string& testo) {
    std::int32_t item = 0;
    for (std::int32_t i = 1; i <= albero.NumItem() && item == 0; ++i) {
        if (albero.testo(i) == testo) item = i;
    }
    const gfx::Rect r = albero.ScreenRect();
    EXPECT_NE(item, 0) << testo;
    if (item == 0) return {r.left, r.top};
    const int riga = albero.Albero().RigaDiItem(item) - albero.PrimaRigaVisibile();
    const int h = albero.AltezzaItem() / 15;
    return {r.left + 60, r.top + riga * h + h / 2};
}

}  // namespace vek::test
