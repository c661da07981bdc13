// The media window's title-bar commands: the caption button clicked, previous and next per
// use (a sequence window, an article's window with the article closed, a linked list alive
// or gone, the panorama's two buttons), zoom to either end and for a panorama, copy and
// print (the caption only when shown), the dock and float round trip of an embedded window,
// the caption's double click and the panorama's events.
#include "FinestraMediaFixture.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/ModCopiaeStampa.h"
#include "atlases/FrmAtlanteStandard.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "common/FrmTooltip.h"
#include "common/TextHelpers.h"
#include "lists/ListaZEL2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "mediawindows/ModOggettiMultimediali.h"
#include "platform/forms/ClipboardObject.h"
#include "platform/forms/PictureBox.h"
#include "platform/system/Drives.h"
#include "shell/FrmPrincipale.h"
#include "timeline/FrmFinestraPercorsi.h"
#include "shell/ModAmbienti.h"

namespace vek::test {
namespace {

struct Rett {
    std::int32_t l, t, w, h;
    bool operator==(const Rett&) const = default;
};
Rett Di(const forms::Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

TEST_F(FinestraMediaTest, ClickingTheCaptionButtonSwitchesTheCaption) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    ASSERT_TRUE(f.AbilitazioneDidascalia());
    driver.Click(Pulsante(f, 1));
    driver.Pump();
    EXPECT_FALSE(f.AbilitazioneDidascalia());
    EXPECT_FALSE(f.VekTextDida()->Visible());
    EXPECT_EQ(f.MediaZEL()->Height(), f.FinestraZEL()->ScaleHeight());
    driver.AdvanceClock(1000);  // not a double click
    driver.Click(Pulsante(f, 1));
    driver.Pump();
    EXPECT_TRUE(f.AbilitazioneDidascalia());
    EXPECT_TRUE(f.VekTextDida()->Visible());
    EXPECT_EQ(Stato(f, 1), 2);
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

// A window that shows its sequence itself: position 0 disables previous, stepping to 1
// enables it, the last position disables next and next there does nothing.
TEST_F(FinestraMediaTest, PreviousAndNextInASequenceWindow) {
    for (std::int32_t sottotipo : {kFinestraPercorsiTematici, kFinestraAtlanteStorico}) {
        FrmFinestraMedia& f = Apri(sottotipo, true, &Nuova());
        ASSERT_TRUE(f.SetArrayDiMedia(std::vector<std::string>{"10101", "20201", "30301"}));
        f.SetIndiceArrayDeiMedia(1);
        const struct {
            int pulsante;
            std::int32_t indice;
            int controllato;  // the button whose state the step sets
            std::int32_t stato;
        } passi[] = {
            {2, 0, 2, 3}, {2, 0, 2, 3},  // at position 0 previous only disables itself
            {3, 1, 2, 0}, {3, 2, 3, 3}, {3, 2, 3, 3}, {2, 1, 3, 0}, {2, 0, 2, 3},
        };
        int n = 0;
        for (const auto& p : passi) {
            Premi(f, p.pulsante);
            EXPECT_EQ(f.IndiceArrayDeiMedia(), p.indice) << sottotipo << " step " << n;
            EXPECT_EQ(Stato(f, p.controllato), p.stato) << sottotipo << " step " << n;
            EXPECT_EQ(f.ArrayDiMedia().size(), 3u) << "the sequence is kept";
            ++n;
        }
        f.Unload();
    }
}

TEST_F(FinestraMediaTest, AnArticlesMediaWindowDoesNothingWhileTheArticleIsClosed) {
    ASSERT_FALSE(FrmFinestraLemma2002::Instance().IsLoaded());
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    ASSERT_TRUE(f.SetArrayDiMedia(std::vector<std::string>{"", "10101", "20201", "30301"}));
    f.SetIndiceArrayDeiMedia(2);
    Pulsante(f, 2).Setstato(1);
    Pulsante(f, 3).Setstato(1);
    for (int p : {2, 3}) {
        Premi(f, p);
        EXPECT_EQ(f.IndiceArrayDeiMedia(), 2);
        EXPECT_EQ(Stato(f, 2), 1);
        EXPECT_EQ(Stato(f, 3), 1);
    }
    // A window never given a sequence does nothing either.
    FrmFinestraMedia& g = Apri(kFinestraPercorsiTematici, true, &Nuova());
    Premi(g, 3);
    Premi(g, 2);
    EXPECT_EQ(g.IndiceArrayDeiMedia(), 0);
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

class ComandiConListaTest : public FinestraMediaTest {
protected:
    std::shared_ptr<lists::ListaZEL2001> Lista() {
        host = std::make_shared<forms::Form>("FrmListaProva");
        host->Move(0, 0, 300 * px, 300 * px);
        host->Show();
        auto lista = host->Add<lists::ListaZEL2001>("ListaZEL");
        lista->Move(0, 0, 280 * px, 280 * px);
        for (int i = 1; i <= 4; ++i) lista->AggiungiDatoItem(0, "Voce " + std::to_string(i), 0, "", i, "");
        EXPECT_TRUE(lista->EseguitoClickODoppioClick(0, 2));
        driver.Pump();
        return lista;
    }
    std::shared_ptr<forms::Form> host;
};

TEST_F(ComandiConListaTest, ALinkedListMovesInsteadOfTheSequence) {
    auto lista = Lista();
    ASSERT_EQ(lista->ItemCorrente(), 2);
    FrmFinestraMedia& f = Apri(kFinestraPercorsiTematici, true, &Nuova());
    ASSERT_TRUE(f.SetArrayDiMedia(std::vector<std::string>{"10101", "20201", "30301"}));
    f.SetIndiceArrayDeiMedia(1);
    f.SetOggettoListaCollegato(lista.get());
    Premi(f, 3);
    EXPECT_EQ(lista->ItemCorrente(), 3);
    Premi(f, 2);
    Premi(f, 2);
    EXPECT_EQ(lista->ItemCorrente(), 1);
    EXPECT_EQ(f.IndiceArrayDeiMedia(), 1);
    EXPECT_EQ(f.ArrayDiMedia().size(), 3u);
}

TEST_F(ComandiConListaTest, ThePanoramasTwoButtonsArePreviousAndNext) {
    auto lista = Lista();
    FrmFinestraMedia& f = Apri(kFinestraAtlanteCorpoUmano);
    f.SetOggettoListaCollegato(lista.get());
    Premi(f, 2);
    EXPECT_EQ(lista->ItemCorrente(), 3);
    Premi(f, 1);
    Premi(f, 1);
    EXPECT_EQ(lista->ItemCorrente(), 1);
}

TEST_F(ComandiConListaTest, AListThatIsGoneIsDroppedAndTheSequenceUsed) {
    FrmFinestraMedia& f = Apri(kFinestraPercorsiTematici, true, &Nuova());
    ASSERT_TRUE(f.SetArrayDiMedia(std::vector<std::string>{"10101", "20201", "30301"}));
    f.SetIndiceArrayDeiMedia(1);
    {
        auto lista = Lista();
        f.SetOggettoListaCollegato(lista.get());
        host->Unload();
        host.reset();
    }
    driver.Pump();  // the user's press comes at a later pass, the list freed meanwhile
    Premi(f, 3);
    EXPECT_EQ(f.OggettoListaCollegato(), nullptr);
    EXPECT_EQ(f.IndiceArrayDeiMedia(), 2);
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

TEST_F(FinestraMediaTest, ZoomInAndOutUntilTheEndsOfTheRange) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    Mostra(f, "10101", "49", "10101.JPG", "Didascalia", "Titolo");
    MediaZEL2001& m = *f.MediaZEL();
    // A picture zooms between 30 and 300 percent.
    EXPECT_EQ(static_cast<int>(m.MinZoomLevel()), 30);
    EXPECT_EQ(static_cast<int>(m.MaxZoomLevel()), 300);
    int passi = 0;
    while (Stato(f, 5) == 0 && passi < 200) {
        Premi(f, 5);
        ++passi;
    }
    EXPECT_EQ(Stato(f, 5), 3);
    EXPECT_EQ(Stato(f, 4), 0);
    EXPECT_EQ(static_cast<int>(m.ZoomLevel()), static_cast<int>(m.MaxZoomLevel()));
    passi = 0;
    while (Stato(f, 4) == 0 && passi < 200) {
        Premi(f, 4);
        ++passi;
    }
    EXPECT_EQ(Stato(f, 4), 3);
    EXPECT_EQ(Stato(f, 5), 0);
    EXPECT_EQ(static_cast<int>(m.ZoomLevel()), static_cast<int>(m.MinZoomLevel()));
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

TEST_F(FinestraMediaTest, APanoramasZoomButtonsStayEnabledWhateverTheLevel) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    // With no picture the levels are all 0: a picture's buttons go off, a panorama's stay.
    f.SetCodiceDelMediaCorrente("10101");
    f.Ridisegna();
    EXPECT_EQ(Stato(f, 4), 3);
    EXPECT_EQ(Stato(f, 5), 3);
    f.SetCodiceDelMediaCorrente("QACOR");
    f.Ridisegna();
    Premi(f, 5);
    Premi(f, 4);
    EXPECT_EQ(Stato(f, 4), 0);
    EXPECT_EQ(Stato(f, 5), 0);
    EXPECT_EQ(Pulsante(f, 5).TipoPulsante(), 3);
}

// Copy takes the picture itself, whole, and print the picture at its zoom: never the
// viewport with the margins around the picture. Print takes the caption only when shown.
TEST_F(FinestraMediaTest, CopyAndPrintTakeThePictureAndPrintTheCaptionOnlyWhenShown) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    Mostra(f, "10101", "49", "10101.JPG", "Didascalia del Foro", "Il Foro romano");
    auto* carta = dynamic_cast<CartaInterattivaZEL2*>(f.MediaZEL()->ObjMediaCorrente());
    ASSERT_NE(carta, nullptr);
    std::string tipo = "49";
    const gfx::Bitmap file =
        gfx::LoadPicture(system::ResolvePath(NomeFileMediaCompletoDaTipoMediaENomeFile(tipo, "10101.JPG")).string());
    ASSERT_FALSE(file.IsEmpty());
    const auto uguali = [](const gfx::Bitmap& a, const gfx::Bitmap& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height()) {
            return testing::AssertionFailure() << a.Width() << " x " << a.Height() << " for " << b.Width() << " x "
                                               << b.Height();
        }
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.GetPixel(x, y) != b.GetPixel(x, y)) return testing::AssertionFailure() << "at " << x << ", " << y;
        return testing::AssertionSuccess();
    };

    CopiaeStampa_OggettoDidascalia({});
    Premi(f, 6);
    EXPECT_EQ(CopiaeStampa_DidascaliaRegistrata(), nullptr) << "copy never takes the caption";
    const forms::Picture copiata = forms::Clipboard().GetData();
    ASSERT_NE(copiata, nullptr);
    EXPECT_TRUE(uguali(*copiata, file));
    // Zoomed out, the copy is still the whole picture; the print takes it at the zoom shown.
    Premi(f, 4);
    ASSERT_LT(f.MediaZEL()->ZoomLevel(), 100);
    Premi(f, 6);
    EXPECT_TRUE(uguali(*forms::Clipboard().GetData(), file));

    Premi(f, 7);
    const auto* stampata = std::get_if<forms::Picture>(&CopiaeStampa_MediaRegistrato());
    ASSERT_TRUE(stampata && *stampata);
    EXPECT_EQ((*stampata)->Width(), carta->iWidth());
    EXPECT_EQ((*stampata)->Height(), carta->iHeight());
    ASSERT_NE(CopiaeStampa_DidascaliaRegistrata(), nullptr);
    EXPECT_EQ(CopiaeStampa_DidascaliaRegistrata().get(), &f.VekTextDida()->alltext());

    f.SetAbilitazioneDidascalia(false);
    Premi(f, 7);
    EXPECT_EQ(CopiaeStampa_DidascaliaRegistrata(), nullptr);
    // Both print requests asked first (the user did not answer Yes).
    int domande = 0;
    for (const std::string& m : Messaggi()) domande += m == kDomandaStampa;
    EXPECT_EQ(domande, 2);
}

// The media window embedded in the thematic paths or in an object atlas's page: the
// full-screen button takes it out of its host's box over the work area, owned by the host,
// and a second press puts it back where it was.
TEST_F(FinestraMediaTest, DockAndFloatRoundTripRestoresTheHostsBox) {
    const struct {
        std::int32_t sottotipo;
        bool percorsi, atlante;  // which hosts are loaded
        bool ospite_percorsi;    // the host found
    } casi[] = {
        {kFinestraPercorsiTematici, true, true, true},
        {kFinestraPercorsiTematici, false, true, false},
        {kFinestraAtlanteStandard, true, true, false},
        {kFinestraAtlanteStandard, true, false, true},
    };
    for (const auto& c : casi) {
        FrmFinestraPercorsi& percorsi = FrmFinestraPercorsi::Instance();
        FrmAtlanteStandard& atlante = FrmAtlanteStandard::Instance();
        if (c.percorsi) percorsi.Load();
        if (c.atlante) atlante.Load();
        forms::Form& host = c.ospite_percorsi ? static_cast<forms::Form&>(percorsi) : atlante;
        host.Move(50 * px, 60 * px, 700 * px, 500 * px);
        host.Show();
        forms::PictureBox* box = c.ospite_percorsi ? percorsi.PicSfondoMedia() : atlante.PicSfondoMedia();
        ASSERT_NE(box, nullptr);
        box->Move(20 * px, 40 * px, 400 * px, 300 * px);
        FrmFinestraMedia& f = Apri(c.sottotipo, false, &Nuova(), &host);
        f.SetParentWindow(box);
        f.Move(0, 0, box->ScaleWidth(), box->ScaleHeight());
        f.Show(forms::Modal::No, &host);
        driver.Pump();
        const Rett agganciata = Di(f);
        ASSERT_EQ(f.Parent(), box);

        Premi(f, 8);
        driver.Pump();
        EXPECT_EQ(f.Parent(), nullptr) << c.sottotipo;
        EXPECT_EQ(f.Owner(), &host) << c.sottotipo;
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.FinestraZEL()->StatoFinestra(), 2);
        FrmPrincipale& p = FrmPrincipale::Instance();
        const auto sw = static_cast<std::int32_t>(p.ScaleWidth());
        const auto sh = static_cast<std::int32_t>(p.ScaleHeight());
        EXPECT_EQ(Di(f), (Rett{0, p.GlAltezzaBarraMenu, sw, sh - p.GlAltezzaBarraMenu}));
        if (c.sottotipo == kFinestraPercorsiTematici && !c.percorsi) {
            driver.SaveScreenshotNamed("finestra-media-sganciata");
        }

        Premi(f, 8);
        driver.Pump();
        EXPECT_EQ(f.Parent(), box) << c.sottotipo;
        EXPECT_EQ(f.FinestraZEL()->StatoFinestra(), 0);
        EXPECT_EQ(Di(f), agganciata) << c.sottotipo;
        f.Unload();
        if (percorsi.IsLoaded()) percorsi.Unload();
        if (atlante.IsLoaded()) atlante.Unload();
    }
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

TEST_F(FinestraMediaTest, AnEmbeddedWindowWithoutHostStaysOnTheScreen) {
    ASSERT_FALSE(FrmAtlanteStandard::Instance().IsLoaded());
    FrmFinestraMedia& f = Apri(kFinestraPercorsiTematici, true, &Nuova());
    Premi(f, 8);
    EXPECT_EQ(f.Parent(), nullptr);
    EXPECT_EQ(f.Owner(), nullptr);
    EXPECT_EQ(f.FinestraZEL()->StatoFinestra(), 2);
    Premi(f, 8);
    EXPECT_EQ(f.Parent(), nullptr);
    EXPECT_EQ(f.FinestraZEL()->StatoFinestra(), 0);
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

TEST_F(FinestraMediaTest, AStandaloneWindowIsMaximisedAndRestoredInPlace) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    const Rett prima = Di(f);
    Premi(f, 8);
    EXPECT_EQ(f.FinestraZEL()->StatoFinestra(), 2);
    EXPECT_EQ(f.Parent(), nullptr);
    Premi(f, 8);
    EXPECT_EQ(f.FinestraZEL()->StatoFinestra(), 0);
    EXPECT_EQ(Di(f), prima);
}

TEST_F(FinestraMediaTest, ADoubleClickedCaptionWordIsSearched) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    f.VekTextDida_DoppioClick(" (Traiano), ");
    EXPECT_EQ(FrmPrincipale::Instance().TxtRicerca()->Text(), "Traiano");
}

// The panorama's events reach the human-body atlas from its own media window only: a
// pointer over a hot spot shows the hot spot's tooltip, a click its description and the
// delayed change it leads to; a standalone window's events and other events do nothing.
TEST_F(FinestraMediaTest, PanoramaEventsReachTheHumanBodyAtlasOnly) {
    FrmSfondoAtlanti& atlante = FrmSfondoAtlanti::Instance();
    atlante.SetTipoFinestra(kFinestraAtlanteCorpoUmano);
    atlante.SetPrefissoAtlanteAttuale("ACOR");
    forms::Form* owner = &FrmPrincipale::Instance();
    EXPECT_TRUE(ApriFinestra(atlante, kFinestraAtlanteCorpoUmano, -1, owner, nullptr, 1, true, -1, -1, -1, -1));
    // The atlas open on an entry, its panorama shown in the shared window, which then
    // goes, so the standalone window below is another use of it.
    EXPECT_TRUE(atlante.ApriAtlante(15, "100"));
    driver.Pump();
    ASSERT_EQ(atlante.IndiceVoceCorrente(), 1);
    FrmFinestraMedia::Instance().Unload();
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    f.MediaZEL_QTVREvent(14, 41, 0, 0);
    f.MediaZEL_QTVREvent(10, 41, 0, 0);
    EXPECT_FALSE(FrmTooltip::Instance().IsLoaded() && FrmTooltip::Instance().Visible());
    EXPECT_FALSE(FrmFinestraLemma2002::Instance().IsLoaded());
    EXPECT_FALSE(atlante.CambioDaHotSpot());
    f.Unload();
    FrmFinestraMedia& g = Apri(kFinestraAtlanteCorpoUmano);
    g.MediaZEL_QTVREvent(11, 41, 0, 0);
    EXPECT_FALSE(FrmFinestraLemma2002::Instance().IsLoaded());
    g.MediaZEL_QTVREvent(14, 41, 0, 0);
    ASSERT_TRUE(FrmTooltip::Instance().IsLoaded());
    EXPECT_EQ(TrimSpazi(FrmTooltip::Instance().MyToolTipString()), "Il corpo umano - punto 41");
    g.MediaZEL_QTVREvent(10, 41, 0, 0);
    EXPECT_TRUE(FrmFinestraLemma2002::Instance().IsLoaded());
    EXPECT_TRUE(atlante.CambioDaHotSpot());
}

}  // namespace
}  // namespace vek::test

namespace vek::test {
namespace {

// An article's media window steps through the article's media by asking the article window
// to show them; previous comes back on from position 2.
TEST_F(FinestraMediaTest, AnArticlesMediaWindowStepsThroughTheArticlesMedia) {
    constexpr const char* kGuida = "301109000000000";
    ASSERT_EQ(AMBIENTE_ApriAmbiente(1, kGuida, true, -99, nullptr, "", "L", ""), EsitoApertura::Aperto);
    driver.Pump();

    FrmFinestraMedia& f = FrmFinestraMedia::Instance();
    ASSERT_TRUE(f.IsLoaded());
    ASSERT_EQ(f.FinestraZEL()->SottoTipoFinestra(), kFinestraMedia);
    const std::vector<std::string> codici = f.ArrayDiMedia();
    ASSERT_GE(codici.size(), 4u);
    ASSERT_EQ(f.IndiceArrayDeiMedia(), 1);
    const auto ultima = [&](const std::string& codice) {
        std::int32_t pos = 0;
        for (std::size_t i = 0; i < codici.size(); ++i) {
            if (codici[i] == codice) pos = static_cast<std::int32_t>(i);
        }
        return pos;
    };
    Pulsante(f, 2).Setstato(3);
    Premi(f, 3);
    EXPECT_EQ(f.CodiceDelMediaCorrente(), codici[2]);
    EXPECT_EQ(f.IndiceArrayDeiMedia(), ultima(codici[2]));
    EXPECT_EQ(Stato(f, 2), f.IndiceArrayDeiMedia() >= 2 ? 0 : 3);
    const std::int32_t dopo = f.IndiceArrayDeiMedia();
    Premi(f, 2);
    EXPECT_EQ(f.CodiceDelMediaCorrente(), codici[static_cast<std::size_t>(dopo - 1)]);
    EXPECT_EQ(f.ArrayDiMedia(), codici);
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

}  // namespace
}  // namespace vek::test
