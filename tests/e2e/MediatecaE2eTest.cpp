// A media library paged through its rows, the whole program headless on a private copy of
// the sample edition (disc 6): the visits' library opened from the main menu, its media
// window's previous and next buttons and the cursor keys walking the list across a row that
// has no medium. Such a row shows none, and the reader always has a way on: the buttons
// stay where they were and the keys keep moving the list.
#include <gtest/gtest.h>

#include <string>

#include "ProgrammaSuDisco.h"
#include "articles/VekTextCtrl.h"
#include "common/TextHelpers.h"
#include "platform/richtext/RichTextEngine.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "controls/ZELMenu2001.h"
#include "lists/ListaZEL2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/FrmMediateche.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "shell/FrmMenu2002.h"
#include "shell/FrmPrincipale.h"
#include "shell/LayoutBarraMenu.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {

constexpr int kVoceVisiteArcheologiche = 25;  // of a CD's main menu
constexpr int kMediaPrecedente = 2;
constexpr int kMediaSeguente = 3;

class MediatecaE2eTest : public test::ProgrammaSuDisco {
protected:
    static controls::PulsanteZel2001& Pulsante(int indice) {
        return *FrmMediateche::Instance().FinestraMediaIncorporata()->FinestraZEL()->ToolbarPrincipale().Pulsante(
            indice);
    }
    // The row shown current.
    static std::string RigaCorrente() {
        lists::ListaZEL2001& l = *FrmMediateche::Instance().ListaZEL();
        return l.ItemCorrente() >= 1 ? l.testo(l.ItemCorrente()) : std::string();
    }
    // A click where the button stands on the screen, as the reader clicks it: it must be
    // there, enabled and on top.
    void ClicSu(int indice) {
        controls::PulsanteZel2001& p = Pulsante(indice);
        const gfx::Point punto = testsupport::HeadlessDriver::CenterOf(p);
        ASSERT_TRUE(p.IsShown()) << "button " << indice << " is gone";
        ASSERT_EQ(forms::Application::Get().ControlAt(punto), &p) << "button " << indice << " is covered";
        ASSERT_EQ(p.stato(), 0) << "button " << indice << " is disabled";
        driver.Click(punto);
        driver.AdvanceClock(1000);
    }
};

TEST_F(MediatecaE2eTest, PagingAcrossARowWithoutAMediumAlwaysLeavesAWayOn) {
    AvviaSulDisco(6);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    ApriDalMenuPrincipale(kVoceVisiteArcheologiche);
    ASSERT_TRUE(Caricata("FrmMediateche"));
    FrmMediateche& f = FrmMediateche::Instance();
    FrmFinestraMedia& media = *f.FinestraMediaIncorporata();
    ASSERT_EQ(RigaCorrente(), "Visita: le terme di Caracalla");
    ASSERT_EQ(f.CodiceMediaCorrente(), "30301");
    const std::string nome_medio = CorniceDi(media).TitoloBacchettone();
    ASSERT_FALSE(TrimSpazi(nome_medio).empty()) << "the medium's name";

    const struct {
        int pulsante;  // the media window's button clicked; else the key pressed
        int tasto;
        const char* riga;
        const char* codice;  // the medium shown; "" none
    } passi[] = {
        {kMediaSeguente, 0, "Visita: un anfiteatro romano", ""},
        {0, forms::vbKeyDown, "Visita: un castello medievale", "30303"},
        {0, forms::vbKeyUp, "Visita: un anfiteatro romano", ""},
        {0, forms::vbKeyUp, "Visita: le terme di Caracalla", "30301"},
        {kMediaSeguente, 0, "Visita: un anfiteatro romano", ""},
        {kMediaSeguente, 0, "Visita: un castello medievale", "30303"},
        {kMediaPrecedente, 0, "Visita: un anfiteatro romano", ""},
        {kMediaPrecedente, 0, "Visita: le terme di Caracalla", "30301"},
    };
    for (const auto& p : passi) {
        if (p.pulsante) {
            ClicSu(p.pulsante);
        } else {
            driver.PressKey(p.tasto);
            driver.AdvanceClock(1000);
        }
        EXPECT_EQ(RigaCorrente(), p.riga);
        EXPECT_EQ(f.CodiceMediaCorrente(), p.codice) << p.riga;
        EXPECT_EQ(forms::Application::Get().FocusedControl(), f.ListaZEL()) << p.riga << ": the keys move the list";
        // Both ways on stay open: the buttons where the reader clicked them.
        EXPECT_TRUE(media.Visible()) << p.riga;
        EXPECT_EQ(Pulsante(kMediaPrecedente).stato(), 0) << p.riga;
        EXPECT_EQ(Pulsante(kMediaSeguente).stato(), 0) << p.riga;
        if (!*p.codice) {
            // The row shows no medium, and nothing of the one before: no picture, name or
            // caption, nothing to zoom, copy or print.
            EXPECT_FALSE(media.MediaZEL()->Visible()) << p.riga;
            EXPECT_EQ(TrimSpazi(CorniceDi(media).TitoloBacchettone()), "") << p.riga;
            EXPECT_EQ(TrimSpazi(media.VekTextDida()->alltext().Text()), "") << p.riga;
            for (int zoom_copia_stampa : {4, 5, 6, 7}) EXPECT_EQ(Pulsante(zoom_copia_stampa).stato(), 3) << p.riga;
        } else {
            EXPECT_TRUE(media.MediaZEL()->Visible()) << p.riga;
            EXPECT_FALSE(TrimSpazi(CorniceDi(media).TitoloBacchettone()).empty()) << p.riga;
        }
        driver.SaveScreenshotNamed(std::string("mediateca-passo-") + (*p.codice ? p.codice : "senza"));
    }
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

}  // namespace
}  // namespace vek
