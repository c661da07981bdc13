// A window closed right after one of its article's links was followed, the whole program
// headless on a private copy of the sample edition. The link waits for the main window's
// 200 ms timer; the reader presses the close before it fires (or both wait while the program
// is busy). The close runs first and stops the medium the media window shows, whose pass fires
// the link's timer: the link's window opens, and may take the hidden article away. The close
// ends all the same as it would have ended before the link: nothing of the closed article
// stays on the screen, the link's window shows its own medium, no box was shown and the
// program goes on. Once the reader closes the link's window too, nothing of the closed
// article comes back.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ProgrammaSuDisco.h"
#include "StradeDelLettore.h"
#include "articles/FrmFinestraLemma2002.h"
#include "atlases/FrmAtlanteStandard.h"
#include "common/ModDoEvents.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "maps/FrmAtlanteGeografico.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/FrmMediateche.h"
#include "platform/forms/Application.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "timeline/FrmFinestraPercorsi.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {
namespace {

using test::CercaCon;

// The article window's close button.
constexpr int kChiudiArticolo = 4;
// What a link of an article's text asks of the environment it opens.
constexpr std::int32_t kSottoAmbienteLink = 1;
// Past the link's timer (200 ms).
constexpr std::int64_t kOltreIlTimer = 250;
// A medium on show paints more than a frame and a plain background.
constexpr std::size_t kColoriDiUnMedio = 4;

// The media control of an embedded media window, while it has one.
forms::Control* MedioDi(FrmFinestraMedia* finestra) { return finestra ? finestra->MediaZEL() : nullptr; }

struct Collegamento {
    const char* nome;
    const char* prefisso;
    const char* codice;
    std::int32_t ambiente;
    const char* finestra;  // the window that shows it
    // The windows on the screen once it opened, bottom first.
    std::vector<std::string> schermo;
    // The control that shows the window's own medium; null when its page shows none.
    forms::Control* (*medio)();
};

// Links to what the sample edition holds, one of each kind an article's text can point to.
const Collegamento kCollegamenti[] = {
    {"AtlanteArte", "AART", "0001", kAmbienteAtlanteArte, "FrmAtlanteStandard",
     {"FrmPrincipale", "FrmAtlanteStandard"},
     [] { return MedioDi(FrmAtlanteStandard::Instance().FinestraMediaAtlante()); }},
    // The map is the atlas's medium; the map's article opens only beside an article on show.
    {"AtlanteGeopolitico", "AGEO", "0003", kAmbienteAtlanteGeopolitico, "FrmAtlanteGeografico",
     {"FrmPrincipale", "FrmAtlanteGeografico", "FrmFinestraStruttura"},
     [] { return static_cast<forms::Control*>(FrmAtlanteGeografico::Instance().OCXCartaInterattiva()); }},
    {"AtlanteMusica", "AMUS", "0240", kAmbienteAtlanteMusica, "FrmAtlanteStandard",
     {"FrmPrincipale", "FrmAtlanteStandard"}, [] { return static_cast<forms::Control*>(nullptr); }},
    {"AntologiaPoesia", "APOE", "0040", kAmbienteAntologiaPoesia, "FrmAtlanteStandard",
     {"FrmPrincipale", "FrmAtlanteStandard"},
     [] { return MedioDi(FrmAtlanteStandard::Instance().FinestraMediaAtlante()); }},
    {"LineaDelTempo", "TSTO", "0003", kAmbienteLineaTempoStoria, "FrmTimeline", {"FrmPrincipale", "FrmTimeline"},
     [] { return static_cast<forms::Control*>(nullptr); }},
    {"Mediateca", "", "123", kAmbienteVisiteArcheologiche, "FrmMediateche", {"FrmPrincipale", "FrmMediateche"},
     [] { return MedioDi(FrmMediateche::Instance().FinestraMediaIncorporata()); }},
    {"Percorso", "PERC", "001101000000000", kAmbientePercorsiTematici, "FrmFinestraPercorsi",
     {"FrmPrincipale", "FrmFinestraPercorsi"},
     [] { return MedioDi(FrmFinestraPercorsi::Instance().FrmSottoFinestraMedia()); }},
    {"Articolo", "L", "301302000000000", kAmbienteLemma, "FrmFinestraLemma2002",
     {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia"},
     [] { return MedioDi(&FrmFinestraMedia::Instance()); }},
    // The atlas shows its panoramas in the shared media window, loaded anew for them.
    {"CorpoUmano", "ACOR", "100", kAmbienteAtlanteCorpoUmano, "FrmSfondoAtlanti",
     {"FrmPrincipale", "FrmSfondoAtlanti", "FrmFinestraStruttura", "FrmFinestraMedia"},
     [] { return MedioDi(&FrmFinestraMedia::Instance()); }},
};

struct Medio {
    const char* nome;
    const char* ricerca;  // looked for by its name
    const char* codice;
};

const Medio kMedi[] = {
    {"Panorama", "Visita virtuale", "50510"},
    {"Video", "Filmato: un'eruzione", "40407"},
};

void PrintTo(const Collegamento& c, std::ostream* os) { *os << c.nome; }
void PrintTo(const Medio& m, std::ostream* os) { *os << m.nome; }

class ChiusuraDopoUnLinkBase : public test::ProgrammaSuDisco {
protected:
    static forms::Form* Mostrata(const char* nome) {
        for (const auto& f : forms::Application::Get().Forms()) {
            if (f && f->IsLoaded() && f->Visible() && f->Name() == nome) return f.get();
        }
        return nullptr;
    }
    // The windows on the screen, bottom first.
    static std::vector<std::string> Schermo() {
        std::vector<std::string> nomi;
        for (const forms::Form* f : forms::Application::Get().ZOrder()) nomi.push_back(f->Name());
        return nomi;
    }
    // The article and the medium the reader had on the screen before the close.
    struct Mostrato {
        std::string articolo;
        std::string medio;
    };
    static Mostrato Mostrati() {
        return {FrmFinestraLemma2002::Instance().DatiLemmaCorrente().CodiceCorrente(),
                FrmFinestraMedia::Instance().CodiceDelMediaCorrente()};
    }
    // Nothing of what `prima` showed is on the screen: not the article (when the reader
    // closed it), not its medium in the media window, not the structure window.
    static void NienteDi(const Mostrato& prima, bool articolo_chiuso) {
        FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
        if (articolo_chiuso) {
            const bool articolo = lemma.IsLoaded() && lemma.Visible();
            EXPECT_FALSE(articolo && lemma.DatiLemmaCorrente().CodiceCorrente() == prima.articolo) << "the closed article";
        }
        FrmFinestraMedia& media = FrmFinestraMedia::Instance();
        const bool finestra_media = media.IsLoaded() && media.Visible();
        EXPECT_FALSE(finestra_media && media.FinestraZEL()->SottoTipoFinestra() == kFinestraMedia &&
                     media.CodiceDelMediaCorrente() == prima.medio)
            << "the closed article's media window";
        const forms::Form* struttura = FormApertaDaTipoFinestra(kFinestraStruttura, kFinestraStruttura);
        EXPECT_FALSE(struttura != nullptr && struttura->Visible()) << "the closed article's structure window";
    }
    // `medio` is on the screen, on top where it is, showing a picture.
    static void InVista(forms::Control* medio) {
        ASSERT_NE(medio, nullptr);
        const gfx::Rect r = medio->ScreenRect();
        const gfx::Point centro{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        bool sopra = false;
        for (forms::Control* c = forms::Application::Get().ControlAt(centro); c != nullptr && !sopra; c = c->Parent()) {
            sopra = c == medio;
        }
        EXPECT_TRUE(sopra) << "the link's own medium is on top";
        const forms::Application& app = forms::Application::Get();
        EXPECT_GE(test::Colori(app.ScreenBitmap(), r).size(), kColoriDiUnMedio) << "and shows a picture";
    }
    // The window's close button, as its toolbar shows it.
    static gfx::Point CentroDelClose(forms::Form& finestra) {
        const controls::ToolbarZel2001& barra = CorniceDi(finestra).ToolbarPrincipale();
        for (int i = 1; i <= barra.NumPulsanti(); ++i) {
            const controls::PulsanteZel2001* p = barra.Pulsante(i);
            if (p != nullptr && p->Visible() && p->ToolTip() == "Chiudi") {
                return testsupport::HeadlessDriver::CenterOf(*p);
            }
        }
        ADD_FAILURE() << finestra.Name() << " has no close button";
        return {};
    }
    // The article and its medium, looked for from the quick search.
    void ArticoloConMedio(const Medio& medio) {
        FrmFinestraMedia& media = FrmFinestraMedia::Instance();
        CercaCon(driver, "Divina Commedia");
        CercaCon(driver, medio.ricerca);
        ASSERT_TRUE(media.Visible());
        ASSERT_EQ(media.CodiceDelMediaCorrente(), medio.codice);
        ASSERT_TRUE(FrmFinestraLemma2002::Instance().Visible());
        driver.AdvanceClock(500);
        ASSERT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
    }
    // The link, as the article's text raises it; the clock past its timer with no pass yet;
    // the close pressed at `chiudi`; one pass.
    void LinkEChiusura(const Collegamento& link, gfx::Point chiudi) {
        std::int32_t sotto = kSottoAmbienteLink;
        FrmPrincipale::Instance().ClickSuLink(link.prefisso, link.codice, link.ambiente, sotto);
        driver.Clock().SetNowMs(driver.Clock().NowMs() + kOltreIlTimer);
        test::AccodaClic(driver, chiudi);
        driver.Pump();
        driver.AdvanceClock(1000);
        for (const std::string& s : Messaggi()) ADD_FAILURE() << "a box: " << s;
        EXPECT_FALSE(FineDelProgrammaRichiesta()) << "the program goes on";
    }
    // The reader closes the link's window by its close button.
    void ChiudiLaFinestraDelLink(const Collegamento& link) {
        forms::Form* finestra = Mostrata(link.finestra);
        ASSERT_NE(finestra, nullptr);
        driver.Click(CentroDelClose(*finestra));
        driver.AdvanceClock(1000);
        for (const std::string& s : Messaggi()) ADD_FAILURE() << "a box after the link's window closed: " << s;
        EXPECT_EQ(Mostrata(link.finestra), nullptr) << "the link's window closed";
    }
};

class ChiusuraDopoUnLinkTest : public ChiusuraDopoUnLinkBase,
                               public ::testing::WithParamInterface<std::tuple<Collegamento, Medio>> {};

TEST_P(ChiusuraDopoUnLinkTest, TheLinksWindowOpensAndNothingOfTheClosedArticleStays) {
    const auto& [link, medio] = GetParam();
    AvviaSulDisco(test::kDvd);
    ArticoloConMedio(medio);
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    const Mostrato prima = Mostrati();
    LinkEChiusura(link, testsupport::HeadlessDriver::CenterOf(
                            *lemma.FinestraZEL()->ToolbarPrincipale().Pulsante(kChiudiArticolo)));

    ASSERT_NE(Mostrata(link.finestra), nullptr) << "the link's " << link.finestra << " opened";
    const std::string nome = std::string(link.nome) + medio.nome;
    driver.SaveScreenshotNamed("chiusura-dopo-link-" + nome);
    EXPECT_EQ(Schermo(), link.schermo) << "the whole screen";
    NienteDi(prima, true);
    if (forms::Control* proprio = link.medio()) InVista(proprio);

    ChiudiLaFinestraDelLink(link);
    driver.SaveScreenshotNamed("chiusura-dopo-link-chiuso-" + nome);
    EXPECT_EQ(Schermo(), std::vector<std::string>{"FrmPrincipale"}) << "nothing left but the main window";
    NienteDi(prima, true);
    EXPECT_FALSE(FineDelProgrammaRichiesta());
}

INSTANTIATE_TEST_SUITE_P(StradeDelLettoreTest, ChiusuraDopoUnLinkTest,
                         ::testing::Combine(::testing::ValuesIn(kCollegamenti), ::testing::ValuesIn(kMedi)),
                         [](const ::testing::TestParamInfo<std::tuple<Collegamento, Medio>>& info) {
                             return std::string(std::get<0>(info.param).nome) + std::get<1>(info.param).nome;
                         });

// The media window's own close, pressed right after a link to the music atlas: the stop's
// pass opens the atlas, whose page stops every other medium. The media window closes all the
// same; the article, which the reader did not close, stays under the atlas.
class ChiusuraMediaDopoUnLinkTest : public ChiusuraDopoUnLinkBase, public ::testing::WithParamInterface<Medio> {};

TEST_P(ChiusuraMediaDopoUnLinkTest, TheMediaWindowClosesUnderTheLinksAtlas) {
    const Medio& medio = GetParam();
    const Collegamento& musica = kCollegamenti[2];
    ASSERT_STREQ(musica.prefisso, "AMUS");
    AvviaSulDisco(test::kDvd);
    ArticoloConMedio(medio);
    FrmFinestraMedia& media = FrmFinestraMedia::Instance();
    const Mostrato prima = Mostrati();
    LinkEChiusura(musica, testsupport::HeadlessDriver::CenterOf(
                              *media.FinestraZEL()->ToolbarPrincipale().Pulsante(test::kChiudiMedia)));

    ASSERT_NE(Mostrata(musica.finestra), nullptr) << "the link's atlas opened";
    driver.SaveScreenshotNamed(std::string("chiusura-media-dopo-link-") + medio.nome);
    EXPECT_EQ(Schermo(), (std::vector<std::string>{"FrmPrincipale", "FrmFinestraLemma2002", "FrmAtlanteStandard"}))
        << "the whole screen";
    NienteDi(prima, false);

    ChiudiLaFinestraDelLink(musica);
    driver.SaveScreenshotNamed(std::string("chiusura-media-dopo-link-chiuso-") + medio.nome);
    EXPECT_EQ(Schermo(), (std::vector<std::string>{"FrmPrincipale", "FrmFinestraLemma2002"}))
        << "the article the reader left open, without its media window";
    NienteDi(prima, false);
    EXPECT_FALSE(FineDelProgrammaRichiesta());
}

INSTANTIATE_TEST_SUITE_P(StradeDelLettoreTest, ChiusuraMediaDopoUnLinkTest, ::testing::ValuesIn(kMedi),
                         [](const ::testing::TestParamInfo<Medio>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
