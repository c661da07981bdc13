// Closing environments: the maximised closer, the resource closer under an injected
// meter, the closing of atlases, and the re-owning of windows that outlive another.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AmbientiFixture.h"
#include "articles/FrmFinestraLemma2002.h"
#include "atlases/FrmAtlanteStorico.h"
#include "atlases/FrmHomeAtlanti.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "common/CodaUnload.h"
#include "maps/FrmAtlanteGeografico.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/FrmMediateche.h"
#include "search/FrmFinestraDizionario.h"
#include "search/FrmFinestraGlossario.h"
#include "timeline/FrmFinestraCronologia.h"
#include "timeline/FrmFinestraPercorsi.h"
#include "timeline/FrmTimeline.h"

namespace vek::test {
namespace {

using Nomi = std::set<std::string>;

// Drives the functions that close environment windows to make room for another one, and checks
// which windows survive. A test opens windows by short name through Apri, calls a closer, then
// compares the surviving names with an expected set. Caricate also counts a window that is waiting
// in the unload queue, while Aperte leaves it out; advancing the driver's clock lets the queue
// run. The windows are singletons shared by the whole program, so a loop over cases has to empty
// the screen with ChiudiTutte before its next case.
class ChiusuraTest : public AmbientiTest {
protected:
    // Opens the named environment windows as the opener would leave them.
    void Apri(const Nomi& nomi) {
        // The set is walked in alphabetical order, not in the order a test writes: {"sfondo",
        // "glossario"} opens the glossary first. A test that depends on opening order needs
        // separate calls.
        for (const auto& n : nomi) {
            // The number given to ApriCome is a window type, a different numbering from the
            // environments passed to the closers: the geographic atlas is window 10 here but is
            // requested as environment 6.
            if (n == "geografico") ApriCome(FrmAtlanteGeografico::Instance(), 10);
            else if (n == "storico") ApriCome(FrmAtlanteStorico::Instance(), 11);
            else if (n == "carte") ApriCome(FrmAtlanteStorico::Instance(), 12);
            else if (n == "sfondo") ApriCome(FrmSfondoAtlanti::Instance(), 13);
            else if (n == "timeline") ApriCome(FrmTimeline::Instance(), 23);
            else if (n == "cronologia") ApriCome(FrmFinestraCronologia::Instance(), 22);
            else if (n == "dizionario") ApriCome(FrmFinestraDizionario::Instance(), 19);
            else if (n == "glossario") {
                BaseGlossario();
                ApriCome(FrmFinestraGlossario::Instance(), 20);
            }
            else if (n == "percorsi") {
                // The paths window lists the catalogue's paths: an empty catalogue here.
                if (!gRsOggeTabellaPivot) Catalogo({});
                ApriCome(FrmFinestraPercorsi::Instance(), 21);
            }
            else if (n == "mediateche") ApriCome(FrmMediateche::Instance(), 29);
            else if (n == "lemma") ApriCome(FrmFinestraLemma2002::Instance(), 2, 2, true);
            else if (n == "lemma nascosto") ApriCome(FrmFinestraLemma2002::Instance(), 2, 2, false);
            else if (n == "media") ApriCome(FrmFinestraMedia::Instance(), 7, 7, true);
            else if (n == "media nascosto") ApriCome(FrmFinestraMedia::Instance(), 7, 7, false);
            else if (n == "home") FrmHomeAtlanti::Instance().Show();
            else ADD_FAILURE() << n;
        }
        // A fatal assertion in a helper returns only from the helper: after a failure here the
        // calling test still goes on with whatever was opened.
        ASSERT_TRUE(MessaggiProgramma().empty()) << MessaggiProgramma().front();
    }

    // Gives one name per window object, whatever way it was opened: "carte" comes back as
    // "storico", "lemma nascosto" as "lemma" and "media nascosto" as "media". Expected sets must
    // use these names. Asking for the instances does not load them.
    static std::map<std::string, forms::Form*> Finestre() {
        return {{"geografico", &FrmAtlanteGeografico::Instance()}, {"storico", &FrmAtlanteStorico::Instance()},
                {"sfondo", &FrmSfondoAtlanti::Instance()},         {"timeline", &FrmTimeline::Instance()},
                {"cronologia", &FrmFinestraCronologia::Instance()}, {"dizionario", &FrmFinestraDizionario::Instance()},
                {"glossario", &FrmFinestraGlossario::Instance()},   {"percorsi", &FrmFinestraPercorsi::Instance()},
                {"mediateche", &FrmMediateche::Instance()},        {"lemma", &FrmFinestraLemma2002::Instance()},
                {"media", &FrmFinestraMedia::Instance()},          {"home", &FrmHomeAtlanti::Instance()}};
    }
    // The environment windows loaded and not waiting in the unload queue.
    static Nomi Aperte() {
        // A queued window is still loaded until its tick, so IsLoaded alone would report it as
        // open.
        Nomi out;
        for (const auto& [nome, f] : Finestre()) {
            if (f->IsLoaded() && !IsFinestraInCodaDiUnloadPerSP4(*f)) out.insert(nome);
        }
        return out;
    }
    static Nomi Caricate() {
        // To prove that a queued window has really gone, advance the clock before calling this.
        Nomi out;
        for (const auto& [nome, f] : Finestre()) {
            if (f->IsLoaded()) out.insert(nome);
        }
        return out;
    }
    void ChiudiTutte() {
        // Lets the queued unloads happen first, so that the loop unloads by hand only what is
        // left.
        driver.AdvanceClock(100);
        for (const auto& [nome, f] : Finestre()) {
            // The state is read again at each turn, so a window that went as a side effect of an
            // earlier unload is not unloaded twice.
            if (f->IsLoaded()) f->Unload();
        }
    }
    // Free resources fall by 12 points for every environment window open and not queued.
    void RisorsePerFinestra(float base = 100) {
        // The windows are counted again at each reading, so the meter rises as soon as a closer
        // queues or unloads one: 7 open give 100 - 84 = 16, and 5 give 40.
        Risorse([base] { return base - 12.0f * static_cast<float>(Aperte().size()); });
    }
};

TEST(ChiusuraCatalogo, MaximisedEnvironments) {
    std::set<std::int32_t> massimizzati;
    for (std::int32_t t = -100; t <= 100; ++t) {
        // The scan goes well past both ends of the valid numbers, so a type wrongly accepted fails
        // the test as surely as one wrongly refused.
        if (AMBIENTE_IsAmbienteMassimizzato(t)) massimizzati.insert(t);
    }
    // With the two ranges added below, 21, 24, 25, 27, 35 and 37 to 41 stay out. Type 35 is a
    // timeline for IsLineaDelTempo and still does not count as maximised.
    std::set<std::int32_t> attesi = {22, 23, 26, 36, 42, 43, 44, 45};
    for (std::int32_t t = 4; t <= 20; ++t) attesi.insert(t);
    for (std::int32_t t = 28; t <= 34; ++t) attesi.insert(t);
    EXPECT_EQ(massimizzati, attesi);
}

// A request that is not maximised (1, 24, 27) leaves everything open. A maximised one removes the
// other windows, but spares its own, the home pages and an article or media window that is
// visible. The object atlas, 13, loses even its own background window.
TEST_F(ChiusuraTest, MaximisedCloser) {
    const struct {
        const char* nome;
        std::int32_t richiesto;
        Nomi aperte;
        Nomi restano;
    } casi[] = {
        {"article closes nothing", 1, {"storico", "timeline", "dizionario", "percorsi", "media nascosto"},
         {"storico", "timeline", "dizionario", "percorsi", "media"}},
        {"dictionary closes nothing", 24, {"geografico", "glossario"}, {"geografico", "glossario"}},
        {"geographic atlas", 6, {"storico", "timeline", "dizionario", "geografico"}, {"geografico"}},
        {"thematic maps over the historical atlas", 11, {"storico"}, {}},
        {"thematic maps already shown", 11, {"carte"}, {"storico"}},
        {"historical atlas already shown", 10, {"storico"}, {"storico"}},
        {"object atlas rebuilds its background", 13, {"sfondo", "glossario"}, {}},
        {"timeline keeps its window", 28, {"timeline", "cronologia", "mediateche"}, {"timeline"}},
        {"chronology is not maximised", 27, {"cronologia", "timeline"}, {"cronologia", "timeline"}},
        {"visible article stays, hidden media goes", 8, {"lemma", "media nascosto"}, {"lemma"}},
        {"hidden article goes, visible media stays", 42, {"lemma nascosto", "media"}, {"media"}},
        {"home pages are not its business", 6, {"home"}, {"home"}},
        {"paths being opened stay", 26, {"percorsi", "dizionario"}, {"percorsi"}},
        {"paths go when another opens", 45, {"percorsi"}, {}},
    };
    for (const auto& c : casi) {
        Apri(c.aperte);
        // The result is true even in the cases where nothing is closed, so it says nothing about
        // whether a window went.
        EXPECT_TRUE(AMBIENTE_ChiudiAmbientiMassimizzatiApertiTranneQuesto(c.richiesto));
        driver.AdvanceClock(100);  // the windows queued without waiting go now
        // Caricate is the stricter check here: after the clock has moved, a window that was only
        // queued must be gone too.
        EXPECT_EQ(Caricate(), c.restano) << c.nome;
        ChiudiTutte();
    }
    EXPECT_TRUE(MessaggiProgramma().empty());
}

TEST_F(ChiusuraTest, PathsWindowBeingReopenedIsNeverQueued) {
    Apri({"percorsi"});
    EXPECT_TRUE(AMBIENTE_ChiudiAmbientiMassimizzatiApertiTranneQuesto(26));
    // A queued window would still be loaded, so the queue and the enabled state are what show that
    // this one was left alone.
    EXPECT_FALSE(IsFinestraInCodaDiUnloadPerSP4(FrmFinestraPercorsi::Instance()));
    EXPECT_TRUE(FrmFinestraPercorsi::Instance().Enabled());
    // Another environment queues it without waiting: still there, disabled, gone at the next tick.
    EXPECT_TRUE(AMBIENTE_ChiudiAmbientiMassimizzatiApertiTranneQuesto(6));
    EXPECT_TRUE(FrmFinestraPercorsi::Instance().IsLoaded());
    EXPECT_FALSE(FrmFinestraPercorsi::Instance().Enabled());
    driver.AdvanceClock(50);
    EXPECT_FALSE(FrmFinestraPercorsi::Instance().IsLoaded());
}

TEST_F(ChiusuraTest, HumanBodyAtlasClosesItsBackgroundWithoutTheTraceStep) {
    gDebug = true;
    Apri({"sfondo"});
    EXPECT_TRUE(AMBIENTE_ChiudiAmbientiMassimizzatiApertiTranneQuesto(15));
    // The clock has not moved, so the background was unloaded on the spot and not queued.
    EXPECT_FALSE(FrmSfondoAtlanti::Instance().IsLoaded());
    // This must come before the request for 13, whose trace contains the same text. That later
    // match also shows that the absence here is not just a silent log.
    EXPECT_EQ(Log().find("Prima di chiusura ambiente"), std::string::npos);
    Apri({"sfondo"});
    EXPECT_TRUE(AMBIENTE_ChiudiAmbientiMassimizzatiApertiTranneQuesto(13));
    EXPECT_FALSE(FrmSfondoAtlanti::Instance().IsLoaded());
    EXPECT_NE(Log().find("Prima di chiusura ambiente Atlante del Corpo Umano, risorse libere: 100"), std::string::npos);
    EXPECT_NE(Log().find("Dopo chiamata a ChiudiAmbiente Atlante del Corpo Umano, risorse libere: 100"),
              std::string::npos);
}

TEST_F(ChiusuraTest, EnoughResourcesCloseNothing) {
    gDebug = true;
    Apri({"percorsi", "dizionario", "lemma nascosto"});
    // The arguments are the environment to open, the resources to keep free and the environment
    // not to unload, as the trace line below spells out. With -1 the caller gives no figure of its
    // own.
    EXPECT_EQ(AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto(6, -1, 0), EsitoRisorse::Bastano);
    EXPECT_EQ(Caricate(), (Nomi{"percorsi", "dizionario", "lemma"}));
    EXPECT_NE(Log().find("Entrato in AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto. TipoAmbiente = 6, "
                         "risorse da tenere libere = -1, ambiente da non scaricare = 0"),
              std::string::npos);
}

TEST_F(ChiusuraTest, ResourceCloserClosesInOrderUntilEnough) {
    Apri({"percorsi", "dizionario", "cronologia", "glossario", "geografico", "timeline", "media nascosto"});
    RisorsePerFinestra();  // 7 windows: 16 %
    // The historical atlas needs 30 %: the paths and the dictionary go, then 40 % is enough.
    EXPECT_EQ(AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto(10, -1, 0), EsitoRisorse::Bastano);
    // The meter goes from 16 to 28 without the paths, still under 30, then to 40 without the
    // dictionary, and the closer stops. The hidden media window survives only because its turn
    // never came.
    EXPECT_EQ(Aperte(), (Nomi{"cronologia", "glossario", "geografico", "timeline", "media"}));
    driver.AdvanceClock(50);
    EXPECT_FALSE(FrmFinestraPercorsi::Instance().IsLoaded());
}

TEST_F(ChiusuraTest, ResourceCloserStopsAtTheRequestedWindow) {
    const struct {
        const char* nome;
        std::int32_t richiesto, tieni;
        Nomi aperte;
        // What remains shows the order of the walk: for 24 the paths go, the dictionary ends the
        // walk, and the glossary behind it is untouched.
        Nomi restano;
    } casi[] = {
        {"article window there for an article", 1, 0, {"lemma nascosto", "dizionario"}, {"lemma", "dizionario"}},
        {"article window there for a text card", 3, 0, {"lemma nascosto", "dizionario"}, {"lemma", "dizionario"}},
        {"dictionary there", 24, 0, {"percorsi", "dizionario", "glossario"}, {"dizionario", "glossario"}},
        {"object atlas there", 8, 0, {"cronologia", "home", "sfondo", "timeline"}, {"sfondo", "timeline"}},
        {"timeline there", 28, 0, {"geografico", "timeline", "media nascosto"}, {"timeline", "media"}},
    };
    // A meter stuck at 0 can't meet a need, so Bastano in these cases comes from finding the
    // requested window already there.
    Risorse([] { return 0.0f; });
    for (const auto& c : casi) {
        Apri(c.aperte);
        EXPECT_EQ(AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto(c.richiesto, -1, c.tieni), EsitoRisorse::Bastano) << c.nome;
        EXPECT_EQ(Aperte(), c.restano) << c.nome;
        ChiudiTutte();
    }
}

TEST_F(ChiusuraTest, ResourceCloserKeepsTheEnvironmentJustOpened) {
    Apri({"percorsi", "dizionario", "cronologia", "glossario", "home", "geografico", "timeline", "lemma nascosto",
          "media"});
    // The reading stays under the 10 asked for whatever is closed, so the closer runs through to
    // its end.
    Risorse([] { return 5.0f; });
    // With 6 also given as the environment to keep, reaching its window does not end the walk: the
    // timeline, which comes after it, is closed as well.
    EXPECT_EQ(AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto(6, 10, 6), EsitoRisorse::Scarse);
    // Everything that may go went; the geographic atlas and the visible media window stay.
    EXPECT_EQ(Aperte(), (Nomi{"geografico", "media"}));
}

TEST_F(ChiusuraTest, ThematicMapsRequestClosesTheAtlasWindowAtTheHistoricalStep) {
    Apri({"carte"});
    Risorse([] { return 0.0f; });
    // Here the window already showing the maps does not end the walk as a success: it is closed
    // and the answer is still Scarse.
    EXPECT_EQ(AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto(11, -1, 0), EsitoRisorse::Scarse);
    EXPECT_FALSE(FrmAtlanteStorico::Instance().IsLoaded());
}

TEST_F(ChiusuraTest, ObjectAtlasBackgroundKeptOrClosed) {
    Risorse([] { return 0.0f; });
    Apri({"sfondo"});
    EXPECT_EQ(AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto(13, 10, 13), EsitoRisorse::Scarse);
    EXPECT_TRUE(FrmSfondoAtlanti::Instance().IsLoaded());
    // Keeping 8 does not protect the background, though 8 is an object atlas like 13. The window
    // is still the one left open by the call above.
    EXPECT_EQ(AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto(17, 10, 8), EsitoRisorse::Scarse);
    EXPECT_FALSE(FrmSfondoAtlanti::Instance().IsLoaded());
}

TEST_F(ChiusuraTest, ClosingAtlasesClosesOneAtATime) {
    Apri({"geografico", "storico"});
    AMBIENTE_ChiudiAtlantiAperti(10);
    EXPECT_EQ(Caricate(), (Nomi{"storico"}));
    AMBIENTE_ChiudiAtlantiAperti(10);  // the historical atlas itself
    EXPECT_EQ(Caricate(), (Nomi{"storico"}));
    AMBIENTE_ChiudiAtlantiAperti(6);
    EXPECT_EQ(Caricate(), Nomi{});
    Apri({"carte"});
    AMBIENTE_ChiudiAtlantiAperti(6);  // the thematic maps' window is the third case's
    EXPECT_EQ(Caricate(), (Nomi{"storico"}));
    AMBIENTE_ChiudiAtlantiAperti(10);
    EXPECT_EQ(Caricate(), Nomi{});
}

TEST_F(ChiusuraTest, ClosingAnEnvironmentReownsTheStandAloneArticle) {
    Apri({"lemma nascosto", "dizionario"});
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    lemma.SetOwner(&FrmFinestraDizionario::Instance());
    // Taken before closing, because the change of owner must neither move the article window nor
    // show it.
    const int left = lemma.Left();
    AMBIENTE_ChiudiAmbiente(24, &FrmFinestraDizionario::Instance());
    EXPECT_EQ(lemma.Owner(), &FrmPrincipale::Instance());
    EXPECT_FALSE(lemma.Visible());
    EXPECT_EQ(lemma.Left(), left);
    // A window that is not loaded only gets the trace lines.
    lemma.SetOwner(&FrmFinestraDizionario::Instance());
    FrmFinestraGlossario& glossario = FrmFinestraGlossario::Instance();
    AMBIENTE_ChiudiAmbiente(25, &glossario);
    // The owner is unchanged, so the article is handed over only when the window being closed is
    // loaded.
    EXPECT_EQ(lemma.Owner(), &FrmFinestraDizionario::Instance());
}

TEST_F(ChiusuraTest, ToolWindowsGoingHandTheArticleToTheMainWindow) {
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    const struct {
        const char* nome;
        forms::Form* finestra;
        bool riassegnato;
    } casi[] = {
        {"glossario", &FrmFinestraGlossario::Instance(), true},
        {"cronologia", &FrmFinestraCronologia::Instance(), true},
        {"percorsi", &FrmFinestraPercorsi::Instance(), true},
        {"dizionario", &FrmFinestraDizionario::Instance(), false},  // its unload tells nobody
    };
    for (const auto& c : casi) {
        Apri({"lemma", c.nome});
        lemma.SetOwner(c.finestra);
        // Unloads the window directly, without AMBIENTE_ChiudiAmbiente, so a new owner can only
        // come from the window's own unloading. That is why the dictionary differs here from the
        // test above, where the closer did the handing over.
        c.finestra->Unload();
        EXPECT_EQ(lemma.Owner() == &FrmPrincipale::Instance(), c.riassegnato) << c.nome;
        EXPECT_TRUE(lemma.Visible()) << c.nome;
        ChiudiTutte();
    }
}

}  // namespace
}  // namespace vek::test
