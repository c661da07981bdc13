// The online update check on the sample edition against a loopback HTTPS site: the ways it
// ends without starting anything (no usable settings, "No", a version that is not newer, a
// damaged version file, a bad or missing signature, an untrusted certificate, no runner),
// the window's place, and a check started again while the first one waits.
#include "AggiornamentoFixture.h"

#include "common/FrmAttendere.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Timer.h"
#include "update/CWinInet.h"

namespace vek {
namespace {

namespace fs = std::filesystem;
using test::LoopbackHttpServer;
using test::Route;
using test::ServerTls;

// Each test prepares a site with Sito(), queues the answers to the boxes it expects, then runs the
// check through AggiornamentoDalMenu() or directly through EseguiCollegamento(). The outcome is
// judged from outside: the boxes shown, the requests the loopback server received, the log and the
// files left in installazione. Answers and callbacks have to be in place before the run, because
// the boxes come up inside that call.
class AggiornamentoOnLineTest : public test::AggiornamentoFixture {
protected:
    void SetUp() override {
        // The base goes first, so that the empty runner below is the last value given to that
        // setting.
        AggiornamentoFixture::SetUp();
        // No runner unless a test names one.
        Imposta(registry::setting::kExeRunner, "");
    }
    fs::path Aggiornamento() const { return installazione / "setupupd.exe"; }
    // Where an updater already present under the other name is moved before a new one is fetched.
    fs::path Precedente() const { return installazione / "Oldsetupupd.exe"; }
};

TEST_F(AggiornamentoOnLineTest, WithoutAUsableSiteAndKeyTheCheckLogsAndAsksNothing) {
    // Both servers really listen, so an empty request list at the end means the check stopped
    // before connecting, not that a connection failed.
    LoopbackHttpServer chiaro;
    LoopbackHttpServer sicuro(ServerTls::Valid);
    const std::string chiave = firmato.Chiave();
    // Each row leaves one thing unusable. A missing site and a missing key give the same log text,
    // while a site without https and a malformed key have texts of their own.
    const struct {
        const char* nome;
        std::string sito;
        std::string chiave;
        const char* nel_registro;
    } casi[] = {
        {"nothing set", "", "", "nessun sito di aggiornamento"},
        {"no key", sicuro.Url("/"), "", "nessun sito di aggiornamento"},
        {"no site", "", chiave, "nessun sito di aggiornamento"},
        {"plain http", chiaro.Url("/"), chiave, "deve usare https"},
        {"not a key", sicuro.Url("/"), "RWQ non una chiave", "chiave di aggiornamento non valida"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Imposta(registry::setting::kUpdateSite, c.sito);
        Imposta(registry::setting::kUpdateKey, c.chiave);
        AggiornamentoDalMenu();
        EXPECT_FALSE(FinestraCaricata());
        EXPECT_NE(Registro().find(c.nel_registro), std::string::npos) << Registro();
    }
    EXPECT_TRUE(chiaro.Requests().empty());
    EXPECT_TRUE(sicuro.Requests().empty());
    EXPECT_TRUE(utente.showings.empty());
    EXPECT_FALSE(fs::exists(Aggiornamento()));
}

TEST_F(AggiornamentoOnLineTest, AnsweringNoOpensTheSiteAndDownloadsNothing) {
    Sito();
    // Removed beforehand, so that its absence at the end can only mean that nothing was
    // downloaded.
    fs::remove(Aggiornamento());
    utente.Answer(vbNo);
    // The window stands at the screen's bottom-right corner while the question is up.
    std::optional<std::pair<int, int>> posto;
    // The position has to be copied while the question is up, since the window is unloaded by the
    // time the menu call returns. The optional tells a callback that never ran from a window at 0,
    // 0.
    utente.WhileShown([&] {
        auto& f = FrmAggiornamentoOnLine::Instance();
        posto = {f.Left(), f.Top()};
    });
    AggiornamentoDalMenu();
    ASSERT_EQ(utente.showings.size(), 1u);
    EXPECT_EQ(utente.showings[0].richiesta.messaggio, test::kDomandaAggiornamento);
    EXPECT_EQ(utente.showings[0].richiesta.titolo, "");
    EXPECT_EQ(utente.showings[0].richiesta.tipo_msg_box, 4);
    ASSERT_TRUE(posto);
    // This is the window's top left corner, so the window itself lies outside the visible screen.
    EXPECT_EQ(*posto, std::make_pair(forms::Screen().Width(), forms::Screen().Height()));
    // Once by the menu, once more by the "No".
    EXPECT_EQ(indirizzi, (std::vector<std::string>{"https://www.example.it/2002/", "https://www.example.it/2002/"}));
    EXPECT_EQ(Richieste(), std::vector<std::string>{"/upd2002/release.txt"});
    EXPECT_FALSE(FinestraCaricata());
    EXPECT_FALSE(fs::exists(Aggiornamento()));
}

TEST_F(AggiornamentoOnLineTest, AVersionThatIsNotNewerEndsWithoutAWord) {
    // The sample edition is 1.0.0000. The first text is equal to it; in the second the leading 0
    // decides although 9999 is larger; the third must compare as equal in spite of its line break.
    for (const char* versione : {"1.0.0000", "0.9.9999", "1.0.0000\r\n"}) {
        SCOPED_TRACE(versione);
        Sito(versione);
        AggiornamentoDalMenu();
        EXPECT_TRUE(utente.showings.empty());
        EXPECT_EQ(Richieste(), std::vector<std::string>{"/upd2002/release.txt"});
        EXPECT_FALSE(FinestraCaricata());
    }
}

TEST_F(AggiornamentoOnLineTest, AVersionFileOfFewerThanThreePartsIsReportedThenTakenAsNotNewer) {
    // Two parts are too few for a version. The failure is raised inside EseguiCollegamento, whose
    // name the box carries, and the check then ends without going on to the updater.
    Sito("1.0");
    AggiornamentoDalMenu();
    ASSERT_EQ(utente.showings.size(), 1u);  // the report, passed over
    EXPECT_NE(utente.showings[0].richiesta.messaggio.find("EseguiCollegamento"), std::string::npos)
        << utente.showings[0].richiesta.messaggio;
    EXPECT_EQ(Richieste(), std::vector<std::string>{"/upd2002/release.txt"});
    EXPECT_FALSE(FinestraCaricata());
}

TEST_F(AggiornamentoOnLineTest, AnUnverifiedUpdaterIsDeletedAndNothingStarts) {
    struct Caso {
        const char* nome;
        // Spoils one route of a sound site. Server and signed files come in as parameters, so the
        // table's lambdas need no capture.
        std::function<void(LoopbackHttpServer&, const test::AggiornamentoFirmato&)> guasta;
        const char* nel_registro;
    };
    const Caso casi[] = {
        {"signed by another key",
         [](LoopbackHttpServer& s, const test::AggiornamentoFirmato& f) {
             Route r;
             // A signature that arrives but belongs to another key must be told in the log from
             // one that does not arrive at all, which is the next row.
             r.body = f.FirmaDiUnAltro();
             s.Add("/upd2002/setupupd.exe.minisig", r);
         },
         "firma non valida"},
        {"no signature on the site",
         [](LoopbackHttpServer& s, const test::AggiornamentoFirmato&) {
             Route r;
             r.status = 404;
             s.Add("/upd2002/setupupd.exe.minisig", r);
         },
         "firma dell'aggiornamento non ricevuta"},
        {"a byte changed in the updater",
         [](LoopbackHttpServer& s, const test::AggiornamentoFirmato& f) {
             Route r;
             r.body = f.Corpo();
             // Flipping the lowest bit always changes the byte and leaves the length as it was, so
             // only the signature can give the change away. The body must be longer than 150000
             // bytes for this index.
             r.body[150000] ^= 1;
             s.Add("/upd2002/setupupd.exe", r);
         },
         "firma non valida"},
        {"the updater missing",
         [](LoopbackHttpServer& s, const test::AggiornamentoFirmato&) {
             Route r;
             r.status = 404;
             s.Add("/upd2002/setupupd.exe", r);
         },
         "aggiornamento non ricevuto"},
        {"the updater cut short",
         [](LoopbackHttpServer& s, const test::AggiornamentoFirmato& f) {
             Route r;
             r.body = f.Corpo();
             // The connection closes after 100000 bytes of a longer body. That must count as a
             // failed download, not reach the signature check as a complete file.
             r.close_after = 100000;
             s.Add("/upd2002/setupupd.exe", r);
         },
         "aggiornamento non ricevuto"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Set up again for each row, so that the route spoiled by the row before is whole; it has
        // to come before guasta, which replaces one of its routes.
        Sito();
        c.guasta(*server, firmato);
        // With a runner in place, nothing starting is due to the refused updater and not to the
        // lack of a runner.
        Esecutore();
        // An updater of an earlier check is kept aside.
        test::WriteText(Aggiornamento(), "aggiornamento precedente");
        // The copy set aside in the row before must go, or the text read back below could be an
        // old one.
        fs::remove(Precedente());
        utente.showings.clear();
        utente.Answer(vbYes);
        AggiornamentoDalMenu();
        ASSERT_EQ(utente.showings.size(), 1u);
        EXPECT_EQ(utente.showings[0].richiesta.messaggio, test::kDomandaAggiornamento);
        // The earlier updater is not put back after a failure: it stays under its second name and
        // the first name is left free.
        EXPECT_FALSE(fs::exists(Aggiornamento()));
        EXPECT_EQ(test::ReadText(Precedente()), "aggiornamento precedente");
        EXPECT_NE(Registro().find(c.nel_registro), std::string::npos) << Registro();
        EXPECT_FALSE(FinestraCaricata());
        EXPECT_FALSE(FrmAttendere::HasInstance() && FrmAttendere::Instance().Visible());
        EXPECT_EQ(utente.MousePointer(), vbDefault);
        EXPECT_FALSE(fs::exists(segno));
        // Nothing half-written is left beside it either.
        for (const auto& e : fs::directory_iterator(installazione)) {
            EXPECT_EQ(e.path().filename().string().find("scaricamento"), std::string::npos) << e.path();
        }
    }
}

TEST_F(AggiornamentoOnLineTest, AnUntrustedCertificateEndsWithoutAWord) {
    Sito();
    // Must follow Sito(), whose value for this setting lets the other tests accept the loopback
    // certificate.
    Imposta(registry::setting::kUpdateCaFile, "");
    AggiornamentoDalMenu();
    EXPECT_TRUE(utente.showings.empty());
    // 12045 is the WinINet error for a certificate authority that is not recognised.
    EXPECT_NE(Registro().find("file di versione non ricevuto (12045"), std::string::npos) << Registro();
    EXPECT_FALSE(FinestraCaricata());
}

TEST_F(AggiornamentoOnLineTest, WithoutARunnerTheFailedStartIsReportedAndTheProgramGoesOn) {
    Sito();
    utente.Answer(vbYes);
    // Answers the notice that follows the question. The third box, the report of the failed start,
    // has no answer queued.
    utente.Answer(vbOK);
    AggiornamentoDalMenu();
    ASSERT_EQ(utente.showings.size(), 3u);
    EXPECT_EQ(utente.showings[0].richiesta.messaggio, test::kDomandaAggiornamento);
    EXPECT_EQ(utente.showings[1].richiesta.messaggio, test::kAvvisoAggiornamento);
    EXPECT_EQ(utente.showings[1].richiesta.tipo_msg_box, 0);
    EXPECT_NE(utente.showings[2].richiesta.messaggio.find("EseguiCollegamento"), std::string::npos)
        << utente.showings[2].richiesta.messaggio;
    // The verified updater is there, every request was made once, and the program runs on.
    EXPECT_EQ(test::ReadText(Aggiornamento()), firmato.Corpo());
    EXPECT_EQ(Richieste(), (std::vector<std::string>{"/upd2002/release.txt", "/upd2002/setupupd.exe",
                                                     "/upd2002/setupupd.exe.minisig"}));
    EXPECT_FALSE(FinestraCaricata());
    EXPECT_TRUE(FrmPrincipale::Instance().IsLoaded());
}

TEST_F(AggiornamentoOnLineTest, AnUpdaterWithoutALengthGivesTheBarAMaximumOfTenThousand) {
    Sito();
    Route senza;
    senza.body = firmato.Corpo();
    // A chunked reply carries no Content-Length, so the size of the updater is unknown when the
    // bar is prepared.
    senza.framing = Route::Framing::Chunked;
    server->Add("/upd2002/setupupd.exe", senza);
    std::vector<double> massimi;
    double ultimo_valore = -1;
    utente.Answer(vbYes);
    utente.Answer(vbOK);
    // The handlers are wrapped while the question is up: by then the check has its connection, and
    // the updater has not been requested yet.
    utente.WhileShown([&] {
        CWinInet& c = *FrmAggiornamentoOnLine::Instance().moConnection();
        auto init = c.ProgressInit;
        auto update = c.ProgressUpdate;
        // The original handler is captured by value because the local copy ends with this
        // callback. It is called first, so the maximum read is the one it has just left.
        c.ProgressInit = [&, init](std::int32_t n) {
            init(n);
            massimi.push_back(FrmAttendere::Instance().MaxValoreFloodFill());
        };
        c.ProgressUpdate = [&, update](std::int32_t t, std::int32_t n) {
            update(t, n);
            // Keeps the highest value, because the signature's smaller counts come after the
            // updater's.
            ultimo_valore = std::max<double>(ultimo_valore, t);
        };
    });
    AggiornamentoDalMenu();
    // The updater's maximum, kept while its signature (which has a length) is fetched;
    // the values set go past it.
    EXPECT_EQ(massimi, (std::vector<double>{10000, 10000}));
    EXPECT_EQ(ultimo_valore, static_cast<double>(test::AggiornamentoFirmato::kDimensione));
    EXPECT_EQ(test::ReadText(Aggiornamento()), firmato.Corpo());
}

TEST_F(AggiornamentoOnLineTest, TheVersionFileIsFollowedByATwoSecondPauseThatLetsMessagesThrough) {
    // The same version as the program's, so the check ends right after the pause and no question
    // adds to the time measured.
    Sito("1.0.0000");
    const std::int64_t inizio = driver->App().NowMs();
    int scatti = 0;
    auto altra = std::make_shared<forms::Form>("FrmAltra");
    altra->SetName("FrmAltra");
    auto timer = altra->Add<forms::Timer>("Tmr");
    altra->Show();
    // At 100 ms about twenty ticks fit into the two seconds; the 15 required below leaves room.
    // Without message handling in the pause there would be none.
    timer->SetInterval(100);
    timer->Tick = [&] { ++scatti; };
    timer->SetEnabled(true);
    FrmAggiornamentoOnLine::Instance().Show(forms::Modal::No);
    EXPECT_TRUE(FrmAggiornamentoOnLine::Instance().EseguiCollegamento());
    const std::int64_t trascorsi = driver->App().NowMs() - inizio;
    // Two seconds of the time of day past the start rounded to a whole second (10:00:00).
    EXPECT_GE(trascorsi, 2000);
    EXPECT_LT(trascorsi, 2100);
    EXPECT_GE(scatti, 15);
    altra->Unload();
}

// The program's end begins during the pause after the version file: the check stops there,
// asks nothing and leaves the window alone, and says so to the menu.
TEST_F(AggiornamentoOnLineTest, TheProgramsEndDuringThePauseStopsTheCheck) {
    Sito();
    auto altra = std::make_shared<forms::Form>("FrmAltra");
    altra->SetName("FrmAltra");
    auto timer = altra->Add<forms::Timer>("Tmr");
    altra->Show();
    timer->SetInterval(100);
    timer->Tick = [&] {
        // Switched off first, so that the end is asked for once only.
        timer->SetEnabled(false);
        driver->App().Quit();
    };
    timer->SetEnabled(true);
    FrmAggiornamentoOnLine& f = FrmAggiornamentoOnLine::Instance();
    f.Show(forms::Modal::No);
    // False is for a check cut off by the program's end; one that merely finds nothing newer
    // returns true.
    EXPECT_FALSE(f.EseguiCollegamento());
    EXPECT_TRUE(utente.showings.empty());
    EXPECT_TRUE(f.IsLoaded());
    altra->Unload();
}

// The check is started again from a window's timer while the first one waits after the
// version file: the second check replaces moConnection, and the first goes on with its own.
TEST_F(AggiornamentoOnLineTest, ACheckStartedAgainKeepsTheFirstConnectionAlive) {
    Sito();
    FrmAggiornamentoOnLine& f = FrmAggiornamentoOnLine::Instance();
    // A weak pointer, so that the test does not itself keep the first connection alive.
    std::weak_ptr<CWinInet> prima;
    std::shared_ptr<CWinInet> seconda;
    bool prima_viva_dopo = false;
    auto altra = std::make_shared<forms::Form>("FrmAltra");
    altra->SetName("FrmAltra");
    auto timer = altra->Add<forms::Timer>("Tmr");
    altra->Show();
    // Half a second falls well inside the two-second pause of the first check.
    timer->SetInterval(500);
    timer->Tick = [&] {
        // The second check pauses as well and lets this timer through, so a timer left on would
        // start a third.
        timer->SetEnabled(false);
        prima = f.moConnection();
        Route vecchia;
        // The second check reads a version that is not newer and ends without a question; the one
        // "No" queued is left for the first.
        vecchia.body = "1.0.0000";
        server->Add("/upd2002/release.txt", vecchia);
        EXPECT_TRUE(f.EseguiCollegamento());
        seconda = f.moConnection();
        // Taken when moConnection already points to the second connection, so only the suspended
        // first check can still be holding the old one.
        prima_viva_dopo = !prima.expired();
    };
    timer->SetEnabled(true);
    utente.Answer(vbNo);
    f.Show(forms::Modal::No);
    EXPECT_TRUE(f.EseguiCollegamento());
    EXPECT_TRUE(prima_viva_dopo);
    ASSERT_TRUE(seconda);
    EXPECT_NE(seconda.get(), nullptr);
    // Once the first check has returned, nothing holds its connection any more.
    EXPECT_TRUE(prima.expired());
    EXPECT_EQ(f.moConnection(), seconda);
    // The first check read "1.0.0001" before the second began, and asked.
    ASSERT_EQ(utente.showings.size(), 1u);
    EXPECT_EQ(utente.showings[0].richiesta.messaggio, test::kDomandaAggiornamento);
    EXPECT_EQ(Richieste(), (std::vector<std::string>{"/upd2002/release.txt", "/upd2002/release.txt"}));
    altra->Unload();
}

}  // namespace
}  // namespace vek
