// The help window: its size by screen width, the movie's set-up, what closes it and what
// does not, and the choice of the help page for the window in use.
#include "MenuFixture.h"

#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/FormAttivo.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/MedioSpegnibile.h"
#include "common/ModDoEvents.h"
#include "common/PaginaHelp.h"
#include "media/FlashZEL2001.h"
#include "media/MediaZEL2001.h"
#include "platform/forms/UserControl.h"
#include "platform/forms/Variant.h"
#include "platform/system/Drives.h"
#include "shell/frmFinestraHelp.h"
#include "windows/ModFinestre.h"

#include <functional>
#include <optional>

namespace vek {
namespace {

// Opens the help window in two ways: directly, by giving it a movie path and showing it, and
// through ApriFinestraHelp, which derives the page from the active window's frame and the current
// disc. Form measures are in twips and screen positions in pixels, hence the factor of 15. Closing
// takes two steps: an event puts the window in the unload queue, and the queue empties as the
// clock advances, so the tests look at the queue first and at IsLoaded after AdvanceClock.
constexpr int kTpp = 15;

std::string Pagina(const std::string& nome) { return RitornaPathNameCompletoDaNomeFile(nome); }

// The path has to be set before Show, because showing the window is what starts the movie.
frmFinestraHelp& ApriHelp(const std::string& percorso) {
    frmFinestraHelp& help = frmFinestraHelp::Instance();
    help.SetGmsNomeFile(percorso);
    help.Show();
    return help;
}

// ---- Size by screen width ----

struct CasoSchermo {
    gfx::Size schermo;
    int stato_finestra;
    gfx::Rect finestra_px;     // on the screen
    double media[4];           // left, top, width, height, twips
};

class FinestraHelpSchermoTest : public test::MenuFixture, public ::testing::WithParamInterface<CasoSchermo> {
protected:
    // The screen size goes to the base constructor, so it is settled before the test opens the
    // window.
    FinestraHelpSchermoTest() : MenuFixture(GetParam().schermo) {}
};

// On 1024 by 768 the window is centred: (1024 - 806) / 2 = 109 and (768 - 606) / 2 = 81. The movie
// gives up 2 pixels on each side, leaving 806 - 4 = 802 by 606 - 4 = 602.
TEST_P(FinestraHelpSchermoTest, TheWindowAndTheMovieTakeTheirPlace) {
    const CasoSchermo& caso = GetParam();
    frmFinestraHelp& help = ApriHelp(Pagina("9_HELP_HomeMenuRicerca.swf"));
    driver.Pump();
    driver.App().PaintNow();
    ASSERT_TRUE(help.Visible());
    EXPECT_EQ(help.WindowState(), caso.stato_finestra);
    const gfx::Point o = help.ScreenOrigin();
    EXPECT_EQ(o.x, caso.finestra_px.left);
    EXPECT_EQ(o.y, caso.finestra_px.top);
    EXPECT_EQ(help.Width(), caso.finestra_px.Width() * kTpp);
    EXPECT_EQ(help.Height(), caso.finestra_px.Height() * kTpp);
    const MediaZEL2001& media = *help.ShockwaveSigla();
    EXPECT_EQ(media.Left(), caso.media[0]);
    EXPECT_EQ(media.Top(), caso.media[1]);
    EXPECT_EQ(media.Width(), caso.media[2]);
    EXPECT_EQ(media.Height(), caso.media[3]);

    // The movie plays inside; a two-tone frame round the window only when it is not
    // maximised.
    ASSERT_NE(media.FlashZEL(), nullptr);
    EXPECT_TRUE(media.FlashZEL()->Visible());
    if (caso.stato_finestra == 0) {
        // Row 100 keeps clear of the corners: the left column is light and the right one, at x +
        // 805, dark.
        EXPECT_EQ(driver.PixelAt(o.x, o.y + 100), gfx::Rgb(221, 221, 221));
        EXPECT_EQ(driver.PixelAt(o.x + caso.finestra_px.Width() - 1, o.y + 100), gfx::Rgb(85, 85, 85));
    }
    driver.SaveScreenshotNamed("shell-help-" + std::to_string(caso.schermo.cx));
}

INSTANTIATE_TEST_SUITE_P(
    Schermi, FinestraHelpSchermoTest,
    ::testing::Values(
        // Up to 800 pixels: maximised, the movie on the whole screen.
        CasoSchermo{{800, 600}, 2, gfx::Rect::FromXYWH(0, 0, 800, 600), {0, 0, 800 * kTpp, 600 * kTpp}},
        // Wider: 806 by 606 pixels in the centre, the movie 2 pixels in from every side.
        CasoSchermo{{1024, 768}, 0, gfx::Rect::FromXYWH(109, 81, 806, 606),
                    {2 * kTpp, 2 * kTpp, 802 * kTpp, 602 * kTpp}}),
    [](const ::testing::TestParamInfo<CasoSchermo>& info) { return "Largo" + std::to_string(info.param.schermo.cx); });

// ---- Playing and closing ----

class FinestraHelpTest : public test::MenuFixture {};

// Showing the help stops media in other windows, sets the movie's properties and puts the focus on
// a text box placed out of sight. That focus matters, because losing it is one of the events that
// close the window.
TEST_F(FinestraHelpTest, TheMovieIsSetUpAndStartedAndOtherMediaStop) {
    auto media_window = std::make_shared<forms::Form>("FrmFinestraMedia");
    media_window->Show();
    // Another window's media control, counting the stops it is asked for.
    struct MedioCheConta : forms::UserControl, MedioSpegnibile {
        MedioCheConta() : forms::UserControl("MediaZEL2001") {}
        Avanti SpegniMediaAttivoSulCD(bool chiudi_file) override {
            if (chiudi_file) ++fermate;
            return true;
        }
        int fermate = 0;
    };
    auto altro = std::make_shared<MedioCheConta>();
    altro->SetName("MediaZEL");
    media_window->AddChild(altro);
    const int& fermate = altro->fermate;

    const std::string pagina = Pagina("9_HELP_Dizionari.swf");
    frmFinestraHelp& help = ApriHelp(pagina);
    driver.Pump();
    const MediaZEL2001& media = *help.ShockwaveSigla();
    EXPECT_GE(fermate, 1) << "the other window's medium was stopped and closed";
    ASSERT_NE(media.FlashZEL(), nullptr);
    // The player holds the resolved path, while NomeFile1 keeps the path exactly as it was given.
    EXPECT_EQ(media.FlashZEL()->NomeFile(), system::ResolvePath(pagina).string()) << "the movie was started";
    EXPECT_EQ(media.NomeFile1(), pagina);
    EXPECT_EQ(media.NomeFile2(), "");
    EXPECT_EQ(media.TipoOggetto(), "5");
    EXPECT_EQ(media.SottoTipoOggetto(), "50");
    EXPECT_FALSE(media.MostraBarraAvanzamento());
    EXPECT_EQ(media.BackColor(), gfx::Rgb(0, 0, 78));
    EXPECT_TRUE(media.Visible());
    EXPECT_EQ(media.PictureBoxContenentePulsanti().get(), help.PicPulsantiIconeVarie());
    EXPECT_NE(help.PicPulsantiIconeVarie()->GetPicture(), nullptr);
    // -1000 is not a multiple of 15, so a position on whole pixels is -990 or -1005, both within
    // the tolerance.
    EXPECT_NEAR(help.Text1()->Top(), -1000, kTpp);  // out of sight, to the nearest pixel
    EXPECT_TRUE(help.IsActive());
    EXPECT_EQ(driver.App().FocusedControl(), help.Text1());
    EXPECT_TRUE(user.showings.empty());
}

// A missing file is met in two ways: ApriFinestraHelpSuFile answers false and leaves no window
// loaded, whereas a window shown by hand has to remove itself.
TEST_F(FinestraHelpTest, AMissingMovieLeavesNoWindowAndNoMessage) {
    EXPECT_FALSE(ApriFinestraHelpSuFile("ApriFinestraHelp", "C:\\Dati\\Help\\9_HELP_Nessuno.swf"));
    EXPECT_FALSE(frmFinestraHelp::HasInstance() && frmFinestraHelp::Instance().IsLoaded());

    // Shown anyway, the window queues itself and is gone once the queue drains.
    frmFinestraHelp& help = ApriHelp("C:\\Dati\\Help\\9_HELP_Nessuno.swf");
    EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(help));
    EXPECT_TRUE(help.ShockwaveSigla()->FlashZEL() == nullptr || !help.ShockwaveSigla()->FlashZEL()->Visible())
        << "nothing is shown";
    driver.AdvanceClock(50);
    EXPECT_FALSE(help.IsLoaded());
    EXPECT_TRUE(user.showings.empty());
}

// Each event is tried on a newly shown window and must lead the same way: queued at once, still
// loaded, gone when the clock moves on.
TEST_F(FinestraHelpTest, EachClosingEventUnloadsTheWindowThroughTheQueue) {
    const std::vector<std::pair<std::string, std::function<void(frmFinestraHelp&, forms::Form&)>>> casi = {
        {"the movie ends", [](frmFinestraHelp& h, forms::Form&) { h.ShockwaveSigla()->FinePlay(); }},
        {"another window becomes active", [](frmFinestraHelp&, forms::Form& altra) { altra.Show(); }},
        {"the hidden text box loses the focus", [](frmFinestraHelp& h, forms::Form&) { h.Text1()->LostFocus(); }},
    };
    for (const auto& [nome, evento] : casi) {
        SCOPED_TRACE(nome);
        auto altra = std::make_shared<forms::Form>("Altra");
        frmFinestraHelp& help = ApriHelp(Pagina("9_HELP_Glossari.swf"));
        // The window must be active before the event, or another window coming forward would take
        // nothing from it.
        driver.Pump();
        ASSERT_TRUE(help.IsActive());
        evento(help, *altra);
        // Never unloaded inside its own handler.
        EXPECT_TRUE(help.IsLoaded());
        EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(help));
        driver.AdvanceClock(50);
        EXPECT_FALSE(help.IsLoaded());
        altra->Unload();
    }
}

// One user action can raise several of these events. A window already in the queue is not added
// again, so the count rises by 1 and is back at 0 once the queue drains.
TEST_F(FinestraHelpTest, ThreeClosingEventsTakeOneQueueSlot) {
    auto altra = std::make_shared<forms::Form>("Altra");
    frmFinestraHelp& help = ApriHelp(Pagina("9_HELP_Glossari.swf"));
    driver.Pump();
    const std::int16_t prima = gNumFormInCodaUnload;
    help.ShockwaveSigla()->FinePlay();
    help.Text1()->LostFocus();
    altra->Show();
    EXPECT_EQ(gNumFormInCodaUnload, prima + 1);
    driver.AdvanceClock(50);
    EXPECT_FALSE(help.IsLoaded());
    EXPECT_EQ(gNumFormInCodaUnload, 0);
}

// SafeDoEvents handles pending messages while the help is open. The clock then advances as far as
// the closing tests need to empty the queue, so a window queued by the pump would be gone by the
// asserts.
TEST_F(FinestraHelpTest, TheMessagePumpDoesNotCloseTheWindow) {
    frmFinestraHelp& help = ApriHelp(Pagina("9_HELP_Cronologia.swf"));
    driver.Pump();
    ASSERT_TRUE(help.IsActive());
    ASSERT_TRUE(SafeDoEvents(1));
    driver.AdvanceClock(50);
    EXPECT_TRUE(help.IsLoaded());
    EXPECT_TRUE(help.Visible());
    EXPECT_FALSE(IsFinestraInCodaDiUnloadPerSP4(help));
}

// No Pump before the assert: the splash must already be gone when Show returns.
TEST_F(FinestraHelpTest, TheStartUpSplashGoesWhenTheMoviePlays) {
    auto splash = std::make_shared<forms::Form>("Frm_Splash");
    splash->Show();
    ApriHelp(Pagina("9_HELP_presentazione.swf"));
    EXPECT_FALSE(splash->IsLoaded());
}

// ---- The page for the window in use ----

// The frame of a content window, as far as the help reads it.
class CorniceFinta : public forms::UserControl {
public:
    // The values are offered as named properties, and the lambdas hold copies of the arguments, so
    // they stay valid after the constructor returns.
    CorniceFinta(std::int32_t tipo, std::int32_t sotto_tipo) : forms::UserControl("FinestraZEL2001") {
        RegisterProperty("TipoFinestra", [tipo] { return forms::Variant(std::int64_t{tipo}); });
        RegisterProperty("SottoTipoFinestra", [sotto_tipo] { return forms::Variant(std::int64_t{sotto_tipo}); });
    }
};

struct CasoPagina {
    const char* nome;
    std::optional<std::pair<int, int>> attiva;  // frame of the active window; none: no frame
    bool attiva_visibile;
    const char* altra_caricata;                 // another loaded window, or null
    // Subtype in the other window's frame, whose type is fixed at 14; it has no effect when
    // altra_caricata is null.
    int sotto_tipo_altra;
    const char* pagina;                         // "" when nothing opens
};

class PaginaHelpTest : public test::MenuFixture, public ::testing::WithParamInterface<CasoPagina> {};

// ImpostaFormAttivo names the active window, so even one that is loaded but hidden can take that
// role. A hidden one leads to the same page as a window without a frame.
TEST_P(PaginaHelpTest, TheActiveWindowChoosesThePage) {
    const CasoPagina& caso = GetParam();
    // Disc 3 is the source of the "3_" in front of the expected page names.
    gNumeroCDCorrente = 3;
    auto attiva = std::make_shared<forms::Form>("FinestraAttiva");
    if (caso.attiva) attiva->Add<CorniceFinta>("FinestraZEL", caso.attiva->first, caso.attiva->second);
    if (caso.attiva_visibile) attiva->Show(); else attiva->Load();
    ImpostaFormAttivo(*attiva);
    std::shared_ptr<forms::Form> altra;
    if (caso.altra_caricata != nullptr) {
        altra = std::make_shared<forms::Form>(caso.altra_caricata);
        altra->Add<CorniceFinta>("FinestraZEL", 14, caso.sotto_tipo_altra);
        altra->Load();
    }

    ApriFinestraHelp();

    const bool aperta = frmFinestraHelp::HasInstance() && frmFinestraHelp::Instance().IsLoaded();
    // Compared as a string, since two char pointers would compare addresses.
    if (std::string(caso.pagina).empty()) {
        EXPECT_FALSE(aperta);
    } else {
        ASSERT_TRUE(aperta);
        // With the backslash the whole file name has to match, not just its end.
        EXPECT_TRUE(frmFinestraHelp::Instance().GmsNomeFile().ends_with(std::string("\\") + caso.pagina))
            << frmFinestraHelp::Instance().GmsNomeFile();
    }
    EXPECT_TRUE(user.showings.empty());
}

// Frame 19, 19 leads straight to the dictionaries and 2, 2 to the article page. For 2, 21 the
// other loaded window decides: FrmFinestraPercorsi gives the paths page, FrmAtlanteStandard with
// subtype 16 the art atlas, and with neither nothing opens. Frame 14, 20 opens nothing either when
// no other window is loaded.
INSTANTIATE_TEST_SUITE_P(
    Finestre, PaginaHelpTest,
    ::testing::Values(
        CasoPagina{"NessunaCornice", std::nullopt, true, nullptr, 0, "3_HELP_HomeMenuRicerca.swf"},
        CasoPagina{"FinestraNascosta", std::pair{19, 19}, false, nullptr, 0, "3_HELP_HomeMenuRicerca.swf"},
        CasoPagina{"Dizionario", std::pair{19, 19}, true, nullptr, 0, "3_HELP_Dizionari.swf"},
        CasoPagina{"LemmaSemplice", std::pair{2, 2}, true, nullptr, 0, "3_HELP_LemmaStrutturaMedia.swf"},
        CasoPagina{"LemmaNelPercorso", std::pair{2, 21}, true, "FrmFinestraPercorsi", 0, "3_HELP_Percorsi.swf"},
        CasoPagina{"LemmaNellAtlanteArte", std::pair{2, 21}, true, "FrmAtlanteStandard", 16,
                   "3_HELP_AtlanteArte.swf"},
        CasoPagina{"LemmaSenzaPercorsoNeAtlante", std::pair{2, 21}, true, nullptr, 0, ""},
        CasoPagina{"TestoAntologiaSenzaPagina", std::pair{14, 20}, true, nullptr, 0, ""}),
    [](const ::testing::TestParamInfo<CasoPagina>& info) { return std::string(info.param.nome); });

// The current disc and the emptied one are both 2, so the chosen page cannot be found, which ends
// without a window and without a message.
TEST_F(FinestraHelpTest, APageMissingFromTheDiscOpensNothing) {
    gNumeroCDCorrente = 2;
    DiscoVuoto(2);
    ApriFinestraHelp();
    EXPECT_FALSE(frmFinestraHelp::HasInstance() && frmFinestraHelp::Instance().IsLoaded());
    EXPECT_TRUE(user.showings.empty());
}

}  // namespace
}  // namespace vek
