// The media window as the window manager opens it: a real window with its controls, the
// toolbar and caption per use, the layout with and without caption (a caption too tall, a
// splitter drop, the medium's AutoPlay and AutoRefresh), the members that set the shown
// code and the sequence, the linked button at unload, and screenshots of a picture with
// its caption and Link button in two discs' colours.
#include "FinestraMediaFixture.h"
#include "common/FormAttivo.h"
#include "common/FrmSafeDoEvents.h"
#include "common/ModDoEvents.h"
#include "platform/base/VbError.h"
#include "lists/ListaZEL2001.h"

#include <cmath>

namespace vek::test {
namespace {

struct Rett {
    std::int32_t l, t, w, h;
    bool operator==(const Rett&) const = default;
};
Rett Di(const forms::Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }
// A size as a control takes it: whole pixels.
std::int32_t Px(std::int32_t twips) { return static_cast<std::int32_t>(std::lround(twips / 15.0)) * 15; }

TEST_F(FinestraMediaTest, IsARealWindowWithItsControlsInsideTheFrame) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    EXPECT_EQ(f.Caption(), "Media");
    EXPECT_FALSE(f.ShowInTaskbar());
    FinestraZEL2001& z = *f.FinestraZEL();
    for (forms::Control* c : std::vector<forms::Control*>{f.MediaZEL(), f.SplitterZEL(), f.VekTextDida(), f.PulsanteLink()}) {
        EXPECT_EQ(c->Parent(), &z) << c->Name();
    }
    EXPECT_EQ(f.SplitterZEL()->Height(), 2 * px);
    EXPECT_EQ(f.SplitterZEL()->Orientamento(), 0);
    EXPECT_EQ(f.PulsanteLink()->Caption(), "Link");
    EXPECT_FALSE(f.PulsanteLink()->Visible());
    EXPECT_TRUE(f.ZoomImmagine());
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

TEST_F(FinestraMediaTest, ToolbarAndCaptionPerUse) {
    const struct {
        std::int32_t sottotipo;
        int pulsanti;
        bool didascalia;
    } casi[] = {
        {7, 9, true}, {11, 9, true}, {8, 8, true}, {21, 8, true}, {13, 2, false},
    };
    for (const auto& c : casi) {
        FrmFinestraMedia& f = Apri(c.sottotipo, true, &Nuova());
        EXPECT_EQ(f.FinestraZEL()->ToolbarPrincipale().NumPulsanti(), c.pulsanti) << c.sottotipo;
        EXPECT_EQ(f.AbilitazioneDidascalia(), c.didascalia) << c.sottotipo;
        EXPECT_EQ(f.VekTextDida()->Visible(), c.didascalia) << c.sottotipo;
        EXPECT_EQ(f.SplitterZEL()->Visible(), c.didascalia) << c.sottotipo;
        if (c.didascalia) {
            EXPECT_EQ(Stato(f, 1), 2) << c.sottotipo;
        }
        // Switching the caption on in the panorama window leaves it off.
        f.SetAbilitazioneDidascalia(true);
        EXPECT_EQ(f.AbilitazioneDidascalia(), c.didascalia) << c.sottotipo;
        f.SetAbilitazioneDidascalia(false);
        EXPECT_FALSE(f.VekTextDida()->Visible()) << c.sottotipo;
        EXPECT_FALSE(f.SplitterZEL()->Visible()) << c.sottotipo;
        if (c.didascalia) {
            EXPECT_EQ(Stato(f, 1), 0) << c.sottotipo;
        }
        EXPECT_TRUE(f.FinestraZEL()->ToolbarPrincipale().Enabled()) << c.sottotipo;
        f.Unload();
    }
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

TEST_F(FinestraMediaTest, MediumCaptionAndBarTileTheClientArea) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    FinestraZEL2001& z = *f.FinestraZEL();
    const std::int32_t sl = z.ScaleLeft(), st = z.ScaleTop(), sw = z.ScaleWidth(), sh = z.ScaleHeight();
    const std::int32_t hd = f.VekTextDida()->Height();
    f.Ridisegna();
    const std::int32_t hm = sh - hd - 2 * px;
    EXPECT_EQ(Di(*f.MediaZEL()), (Rett{sl, st, sw, hm}));
    EXPECT_EQ(Di(*f.SplitterZEL()), (Rett{sl, st + hm, sw, 2 * px}));
    EXPECT_EQ(Di(*f.VekTextDida()), (Rett{sl, st + hm + 2 * px, sw, hd}));
    EXPECT_EQ(f.SplitterZEL()->LimitePosizioneMinima(), 100 * px);
    EXPECT_EQ(f.SplitterZEL()->LimitePosizioneMassima(), f.ScaleHeight() - 30 * px);
    EXPECT_EQ(f.PulsanteLink()->Left() + f.PulsanteLink()->Width() + px, sl + z.ToolbarPrincipale().Left());
    EXPECT_EQ(f.PulsanteLink()->Top(), 7 * px);

    f.SetAbilitazioneDidascalia(false);
    EXPECT_EQ(Di(*f.MediaZEL()), (Rett{sl, st, sw, sh}));
}

TEST_F(FinestraMediaTest, ACaptionTallerThanTheWindowLeavesTheMediumASixth) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    FinestraZEL2001& z = *f.FinestraZEL();
    f.VekTextDida()->Move(0, 0, 1000, z.ScaleHeight() * 3);
    f.Ridisegna();
    const std::int32_t sesto = Px(z.ScaleHeight() / 6);
    EXPECT_EQ(f.MediaZEL()->Height(), sesto);
    EXPECT_EQ(f.VekTextDida()->Top(), z.ScaleTop() + sesto + 2 * px);
    EXPECT_EQ(f.VekTextDida()->Height(), z.ScaleHeight() - sesto - 2 * px);
}

TEST_F(FinestraMediaTest, ASplitterDropGivesTheCaptionTheHeightBelowIt) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    FinestraZEL2001& z = *f.FinestraZEL();
    const std::int32_t drop = 200 * px;
    f.SplitterZEL_EseguitoSpostamento(0, drop);
    const std::int32_t hd = f.Height() - drop;
    const std::int32_t hm = z.ScaleHeight() - hd - 2 * px;
    EXPECT_EQ(f.MediaZEL()->Height(), hm);
    EXPECT_EQ(f.VekTextDida()->Height(), hd);
    EXPECT_EQ(f.SplitterZEL()->Top() + 2 * px, f.VekTextDida()->Top());
    // A drop near the top: the caption would leave less than a sixth.
    f.SplitterZEL_EseguitoSpostamento(0, 10 * px);
    EXPECT_EQ(f.MediaZEL()->Height(), Px(z.ScaleHeight() / 6));
}

TEST_F(FinestraMediaTest, ALayoutWithTheCaptionLeavesAutoPlayOnAndAutoRefreshAsItWas) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    MediaZEL2001& m = *f.MediaZEL();
    for (bool refresh : {false, true}) {
        m.SetAutoPlay(false);
        m.SetAutoRefresh(refresh);
        f.Ridisegna();
        EXPECT_TRUE(m.AutoPlay()) << refresh;
        EXPECT_EQ(m.AutoRefresh(), refresh);
    }
    // Without the caption neither is touched.
    f.SetAbilitazioneDidascalia(false);
    m.SetAutoPlay(false);
    f.Ridisegna();
    EXPECT_FALSE(m.AutoPlay());
}

TEST_F(FinestraMediaTest, TheShownCodeSetsTheToolbar) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    const struct {
        const char* codice;
        std::int32_t prec, seg, zoom, tipo_zoom, copia, stampa;
        bool immagine;
    } casi[] = {
        {"10101", 3, 0, 0, 3, 0, 0, true},  {"20201", 0, 0, 0, 3, 0, 0, true},
        {"30301", 0, 3, 0, 3, 3, 3, true},  {"QACOR", 3, 3, 0, 3, 3, 3, false},
        {"90901", 3, 3, 3, 0, 3, 3, false}, {"60601", 3, 3, 3, 0, 0, 3, false},
        {"A0001", 3, 3, 0, 3, 0, 0, true},  {"40401", 3, 3, 3, 0, 3, 3, false},
    };
    for (const auto& c : casi) {
        ASSERT_TRUE(f.SetArrayDiMedia(std::vector<std::string>{"", "10101", "20201", "30301"}));
        f.SetCodiceDelMediaCorrente(c.codice);
        EXPECT_EQ(f.CodiceDelMediaCorrente(), c.codice);
        EXPECT_EQ(Stato(f, 2), c.prec) << c.codice;
        EXPECT_EQ(Stato(f, 3), c.seg) << c.codice;
        EXPECT_EQ(Stato(f, 4), c.zoom) << c.codice;
        EXPECT_EQ(Stato(f, 5), c.zoom) << c.codice;
        EXPECT_EQ(Pulsante(f, 4).TipoPulsante(), c.tipo_zoom) << c.codice;
        EXPECT_EQ(Pulsante(f, 5).TipoPulsante(), c.tipo_zoom) << c.codice;
        EXPECT_EQ(Stato(f, 6), c.copia) << c.codice;
        EXPECT_EQ(Stato(f, 7), c.stampa) << c.codice;
        EXPECT_EQ(f.ZoomImmagine(), c.immagine) << c.codice;
    }
    // A code not in the sequence leaves one empty code.
    ASSERT_TRUE(f.SetArrayDiMedia(std::vector<std::string>{"", "10101", "20201"}));
    f.SetCodiceDelMediaCorrente("50501");
    EXPECT_EQ(f.ArrayDiMedia(), std::vector<std::string>{""});
    EXPECT_EQ(f.IndiceArrayDeiMedia(), 0);
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

TEST_F(FinestraMediaTest, WithALinkedListOnlyZoomCopyAndPrintFollowTheCode) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    auto lista = FrmPrincipale::Instance().Add<lists::ListaZEL2001>("ListaProva");
    ASSERT_TRUE(f.SetArrayDiMedia(std::vector<std::string>{"", "10101", "20201", "30301"}));
    f.SetIndiceArrayDeiMedia(2);
    f.SetOggettoListaCollegato(lista.get());
    Pulsante(f, 2).Setstato(1);
    Pulsante(f, 3).Setstato(1);
    f.SetCodiceDelMediaCorrente("90901");
    EXPECT_EQ(Stato(f, 2), 1);
    EXPECT_EQ(Stato(f, 3), 1);
    EXPECT_EQ(f.IndiceArrayDeiMedia(), 2);
    EXPECT_EQ(f.ArrayDiMedia().size(), 4u);
    EXPECT_EQ(Stato(f, 4), 3);
    EXPECT_EQ(Stato(f, 6), 3);
}

TEST_F(FinestraMediaTest, ThePanoramaWindowSetsItsTwoButtonsOnly) {
    FrmFinestraMedia& f = Apri(kFinestraAtlanteCorpoUmano);
    ASSERT_TRUE(f.SetArrayDiMedia(std::vector<std::string>{"", "QA", "QB", "QC"}));
    f.SetCodiceDelMediaCorrente("QB");
    EXPECT_EQ(Stato(f, 1), 0);
    EXPECT_EQ(Stato(f, 2), 0);
    f.SetCodiceDelMediaCorrente("QC");
    EXPECT_EQ(Stato(f, 1), 0);
    EXPECT_EQ(Stato(f, 2), 3);
    EXPECT_FALSE(f.ZoomImmagine());
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

TEST_F(FinestraMediaTest, ASequenceGivenToAWindowThatShowsNothingByItselfHidesTheLink) {
    for (std::int32_t sottotipo : {7, 8}) {
        FrmFinestraMedia& f = Apri(sottotipo, true, &Nuova());
        f.PulsanteLink()->SetVisible(true);
        ASSERT_TRUE(f.SetArrayDiMedia(std::vector<std::string>{"10101", "20201"}));
        EXPECT_FALSE(f.PulsanteLink()->Visible()) << sottotipo;
        EXPECT_EQ(f.IndiceArrayDeiMedia(), 1) << sottotipo;
        EXPECT_TRUE(f.HaArrayDiMedia());
        f.Unload();
    }
    // No list, or an empty one: one empty code; no list also disables previous.
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    Pulsante(f, 2).Setstato(0);
    ASSERT_TRUE(f.SetArrayDiMedia(std::vector<std::string>{}));
    EXPECT_EQ(f.ArrayDiMedia(), std::vector<std::string>{""});
    EXPECT_EQ(f.IndiceArrayDeiMedia(), 0);
    EXPECT_EQ(Stato(f, 2), 0);
    ASSERT_TRUE(f.SetArrayDiMedia(std::nullopt));
    EXPECT_EQ(Stato(f, 2), 3);
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

TEST_F(FinestraMediaTest, TheLinkedButtonStandsPressedAndIsReleasedAtUnload) {
    auto host = std::make_shared<forms::Form>("FrmPulsanti");
    host->Show();
    auto normale = host->Add<controls::PulsanteZel2001>("Normale");
    auto disabilitato = host->Add<controls::PulsanteZel2001>("Disabilitato");
    disabilitato->Setstato(3);
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    f.SetPulsanteCollegato(disabilitato.get());
    EXPECT_EQ(disabilitato->stato(), 3);
    f.SetPulsanteCollegato(normale.get());
    EXPECT_EQ(normale->stato(), 2);
    f.SetIndiceArrayDeiMedia(3);
    f.Unload();
    EXPECT_EQ(normale->stato(), 0);
    EXPECT_EQ(f.IndiceArrayDeiMedia(), 0);
    EXPECT_EQ(f.PulsanteCollegato(), nullptr);
    host->Unload();
}

TEST_F(FinestraMediaTest, UnloadingWithTheLinkedButtonsWindowClosedDoesNotFail) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    {
        auto host = std::make_shared<forms::Form>("FrmPulsanti");
        host->Show();
        auto pulsante = host->Add<controls::PulsanteZel2001>("Collegato");
        f.SetPulsanteCollegato(pulsante.get());
        host->Unload();
    }
    f.Unload();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

TEST_F(FinestraMediaTest, TheCloseButtonHidesTheWindowKeepingItsMediumAndReleasesTheButton) {
    auto host = std::make_shared<forms::Form>("FrmPulsanti");
    host->Show();
    auto pulsante = host->Add<controls::PulsanteZel2001>("Collegato");
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    Mostra(f, "10101", "49", "10101.JPG", "Una didascalia", "Titolo");
    f.SetPulsanteCollegato(pulsante.get());
    Premi(f, 9);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(f.FinestraZEL()->StatoFinestra(), 0);
    EXPECT_EQ(pulsante->stato(), 0);
    EXPECT_EQ(f.CodiceDelMediaCorrente(), "10101");
    host->Unload();
}

// A picture with its caption and its Link button, in the colours of two discs.
class FinestraMediaDischiTest : public FinestraMediaTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { Avvia(GetParam()); }
};

TEST_P(FinestraMediaDischiTest, APictureWithCaptionAndLink) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    Mostra(f, "10101", "49", "10101.JPG",
           "Il Foro romano, centro della vita pubblica della citt\xC3\xA0 antica: templi, basiliche e archi.",
           "Il Foro romano");
    f.PulsanteLink()->SetVisible(true);
    f.Ridisegna();
    driver.Pump();
    EXPECT_TRUE(f.PulsanteLink()->Visible());
    EXPECT_TRUE(f.VekTextDida()->Visible());
    ASSERT_NE(f.MediaZEL()->ObjMediaCorrente(), nullptr);
    const std::string path = driver.SaveScreenshotNamed("finestra-media-didascalia-link-cd" + std::to_string(GetParam()));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

INSTANTIATE_TEST_SUITE_P(Dischi, FinestraMediaDischiTest, ::testing::Values(1, 9));

}  // namespace
}  // namespace vek::test

namespace vek::test {
namespace {

// Activation shows in the frame and records the window; losing it to another window shows
// it lost, but not to the message pump's own window.
TEST_F(FinestraMediaTest, ActivationAndTheMessagePumpsWindow) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    driver.Click(*f.MediaZEL());
    driver.Pump();
    ASSERT_EQ(forms::Application::Get().ActiveForm(), &f);
    EXPECT_TRUE(f.FinestraZEL()->FinestraAttiva());
    EXPECT_EQ(gFormAttivo.get(), &f);

    // The guarded pump takes the activation for a moment: the frame keeps its colours.
    const auto disattiva = f.Deactivate;
    std::optional<bool> attiva_alla_disattivazione;
    f.Deactivate = [&] {
        disattiva();
        attiva_alla_disattivazione = f.FinestraZEL()->FinestraAttiva();
    };
    ASSERT_TRUE(SafeDoEvents(1));
    ASSERT_TRUE(attiva_alla_disattivazione.has_value());
    EXPECT_TRUE(*attiva_alla_disattivazione);
    f.Deactivate = disattiva;
    driver.Pump();

    auto altra = std::make_shared<forms::Form>("FrmAltra");
    altra->Move(700 * px, 500 * px, 200 * px, 150 * px);
    altra->Show();
    driver.Pump();
    ASSERT_EQ(forms::Application::Get().ActiveForm(), altra.get());
    EXPECT_FALSE(f.FinestraZEL()->FinestraAttiva());
    altra->Unload();
}

}  // namespace
}  // namespace vek::test

namespace vek::test {
namespace {

// The window manager and the sequence road reach the window's members by name.
TEST_F(FinestraMediaTest, MembersReachedByName) {
    FrmFinestraMedia& f = Apri(kFinestraMedia);
    ASSERT_TRUE(f.SetArrayDiMedia(std::vector<std::string>{"", "10101", "20201"}));
    f.SetMember("IndiceArrayDeiMedia", forms::Variant(std::int64_t{2}));
    EXPECT_EQ(f.IndiceArrayDeiMedia(), 2);
    f.SetMember("CodiceDelMediaCorrente", forms::Variant(std::string("10101")));
    EXPECT_EQ(f.CodiceDelMediaCorrente(), "10101");
    EXPECT_EQ(forms::CLng(f.GetMember("IndiceArrayDeiMedia")), 1);
    f.SetMember("AbilitazioneDidascalia", forms::Variant(false));
    EXPECT_FALSE(forms::CBool(f.GetMember("AbilitazioneDidascalia")));

    auto host = std::make_shared<forms::Form>("FrmPulsanti");
    host->Show();
    auto pulsante = host->Add<controls::PulsanteZel2001>("Collegato");
    auto lista = host->Add<lists::ListaZEL2001>("Lista");
    f.SetMember("PulsanteCollegato", forms::Variant(std::static_pointer_cast<forms::Control>(pulsante)));
    EXPECT_EQ(f.PulsanteCollegato(), pulsante.get());
    EXPECT_EQ(pulsante->stato(), 2);
    f.SetMember("OggettoListaCollegato", forms::Variant(std::static_pointer_cast<forms::Control>(lista)));
    EXPECT_EQ(f.OggettoListaCollegato(), lista.get());
    f.SetMember("OggettoListaCollegato", forms::Variant());
    EXPECT_EQ(f.OggettoListaCollegato(), nullptr);
    // Any other control as the linked button is refused.
    EXPECT_THROW(f.SetMember("PulsanteCollegato", forms::Variant(std::static_pointer_cast<forms::Control>(lista))),
                 VbError);
    EXPECT_EQ(f.PulsanteCollegato(), pulsante.get());
    host->Unload();
}

}  // namespace
}  // namespace vek::test
