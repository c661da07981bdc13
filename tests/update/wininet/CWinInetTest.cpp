// The download class against the loopback server: the events and texts of each transfer,
// the 32767-byte text ceiling, files written whole or not at all, and the failures (not
// found, server errors, broken bodies, stalls, closed ports, refused redirects).
#include "update/CWinInet.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/MessagePresenter.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"

namespace vek {
namespace {

using test::LoopbackHttpServer;
using test::Route;
using test::ServerTls;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Builds a body of n letters in which a misplaced or repeated chunk shows. The i / 13 term shifts
// the pattern, which therefore repeats every 338 bytes; 2048 is no multiple of that, so the second
// chunk starts with 'l' where the first starts with 'a'.
std::string Corpo(std::size_t n) {
    std::string b;
    for (std::size_t i = 0; i < n; ++i) b.push_back(static_cast<char>('a' + (i * 7 + i / 13) % 26));
    return b;
}

// What the owner heard, in order.
struct Ascoltatore {
    std::vector<std::string> eventi;
    std::vector<std::string> stati_durante;
    // The callbacks keep the addresses of the listener and of the instance, so both must stay
    // where they are while a transfer runs. Events of transfers made before this call are not
    // recorded.
    void Collega(CWinInet& c) {
        c.ProgressInit = [this](std::int32_t n) { eventi.push_back("init " + std::to_string(n)); };
        c.ProgressUpdate = [this, &c](std::int32_t t, std::int32_t n) {
            eventi.push_back("update " + std::to_string(t) + " " + std::to_string(n));
            // The status text is taken inside the callback because it is back to "Pronto" by the
            // time GetUrl returns.
            stati_durante.push_back(c.StatusMsg());
        };
        c.ProgressFinish = [this, &c] { eventi.push_back("finish " + std::to_string(c.status())); };
    }
};

// Timeouts of two seconds keep a transfer that hangs from holding up the run. An empty ca names no
// authority file.
net::TransferOptions Opzioni(const std::string& ca = {}) {
    net::TransferOptions o;
    o.connect_timeout = 2s;
    o.stall_timeout = 2s;
    o.ca_file = ca;
    return o;
}

class CWinInetTest : public testing::Test {
protected:
    // The presenter is installed before a test makes its instance, whose constructor already sets
    // the mouse pointer.
    void SetUp() override { SetMessagePresenter(&utente); }
    // Cleared while the presenter still exists, since the fixture's members are destroyed after
    // TearDown and the global pointer would outlive its target.
    void TearDown() override { SetMessagePresenter(nullptr); }

    testsupport::TestEnvironment env;
    ScriptedMessagePresenter utente;
    test::TempDir dir;
    LoopbackHttpServer server;
};

TEST_F(CWinInetTest, ANewInstanceIsReadyWithTheDefaultPointer) {
    // The pointer is set to something else first, so the default found below must come from the
    // constructor.
    utente.SetMousePointer(vbHourglass);
    CWinInet c(Opzioni());
    EXPECT_EQ(c.status(), CWinInet::kPronto);
    EXPECT_EQ(c.StatusMsg(), "Pronto");
    EXPECT_EQ(utente.MousePointer(), vbDefault);
    EXPECT_EQ(c.URLContent(), "");
}

TEST_F(CWinInetTest, FiveThousandBytesComeInThreeReadsAndAnEmptyOne) {
    Route r;
    r.body = Corpo(5000);
    r.pieces = {1, 700, 3};  // the server's writes do not decide the reads
    server.Add("/cinquemila", r);
    CWinInet c(Opzioni());
    Ascoltatore a;
    a.Collega(c);
    c.GetUrl(server.Url("/cinquemila"));
    // The reads are of up to 2048 bytes: 2048 + 2048 + 904 = 5000. The read of 0 bytes that marks
    // the end is also reported, with the total unchanged. Each update carries the running total
    // and then the size of that read.
    EXPECT_EQ(a.eventi, (std::vector<std::string>{"init 5000", "update 2048 2048", "update 4096 2048",
                                                   "update 5000 904", "update 5000 0", "finish 5"}));
    EXPECT_EQ(a.stati_durante.back(), "Lettura Url, 5000 bytes letti.");
    EXPECT_EQ(c.StatusMsg(), "Pronto");
    EXPECT_EQ(c.URLContent(), r.body);
    EXPECT_EQ(utente.MousePointer(), vbDefault);
    // The agent the requests carry.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].find("CWinInet Tavrel Class"), std::string::npos) << server.Requests()[0];
}

TEST_F(CWinInetTest, FortyThousandBytesKeepFifteenChunksInMemoryAndAllInTheFile) {
    Route r;
    r.body = Corpo(40000);
    server.Add("/grande", r);
    CWinInet c(Opzioni());
    const fs::path file = dir / "grande.bin";
    c.GetUrl(server.Url("/grande"), file.string());
    EXPECT_EQ(c.status(), CWinInet::kPronto);
    // Fifteen chunks make 30720 bytes. A sixteenth full one would make 32768, one over the ceiling
    // of 32767, so the text stops there while the file goes on receiving.
    EXPECT_EQ(c.URLContent(), r.body.substr(0, 15 * 2048));
    EXPECT_EQ(test::ReadText(file), r.body);
}

TEST_F(CWinInetTest, WithoutALengthTheTotalIsTakenAsTenThousand) {
    Route r;
    r.body = Corpo(3000);
    // A chunked answer carries no Content-Length, so the total cannot be known when the first
    // event is raised.
    r.framing = Route::Framing::Chunked;
    server.Add("/senza", r);
    CWinInet c(Opzioni());
    Ascoltatore a;
    a.Collega(c);
    c.GetUrl(server.Url("/senza"));
    ASSERT_FALSE(a.eventi.empty());
    EXPECT_EQ(a.eventi.front(), "init 10000");
    // The assumed total is for the progress display alone: 3000 bytes arrive against 10000
    // announced and the transfer still counts as complete.
    EXPECT_EQ(c.status(), CWinInet::kPronto);
    EXPECT_EQ(c.URLContent(), r.body);
}

TEST_F(CWinInetTest, AnEmptyBodyIsAnError) {
    server.Add("/vuoto", Route{});
    CWinInet c(Opzioni());
    Ascoltatore a;
    a.Collega(c);
    c.GetUrl(server.Url("/vuoto"));
    // The answer itself succeeds, so the events run their course; the first read is already the
    // empty one, and with nothing received the transfer ends as an error.
    EXPECT_EQ(a.eventi, (std::vector<std::string>{"init 0", "update 0 0", "finish 1"}));
    EXPECT_EQ(c.status(), CWinInet::kErrore);
    EXPECT_EQ(c.StatusMsg(), "Errore");
    EXPECT_EQ(c.LastErrorMsg(), "Dll Error");
}

TEST_F(CWinInetTest, TheTextIsReadAsWindows1252AndItsCeilingCountsBytes) {
    Route r;
    // The seven bytes before the filler plus 32761 make 32768, one more than the ceiling. The
    // space after \xE0 also ends that escape.
    r.body = std::string("Citt\xE0 \x80") + std::string(32761, 'x');  // 32768 bytes
    server.Add("/testo", r);
    CWinInet c(Opzioni());
    c.GetUrl(server.Url("/testo"));
    // 16 chunks of 2048 bytes would be 32768 bytes: only fifteen are kept.
    EXPECT_EQ(c.ContenutoRicevuto().size(), 15u * 2048u);
    // Ten bytes of UTF-8 for seven characters: the accented letter takes two and the euro sign
    // three. The ceiling applies to the bytes received, not to this longer converted text.
    EXPECT_EQ(c.URLContent().substr(0, 10), "Città €");
}

TEST_F(CWinInetTest, ABodyOfExactlyTheCeilingIsKeptWhole) {
    Route r;
    // 32767 = 15 * 2048 + 2047, so the sixteenth read is one byte short of a full chunk and still
    // fits.
    r.body = Corpo(32767);
    server.Add("/limite", r);
    CWinInet c(Opzioni());
    c.GetUrl(server.Url("/limite"));
    EXPECT_EQ(c.URLContent(), r.body);
}

// Every answer but a 2xx is "not found": no event, the file's target as it was, the text of
// the previous download kept.
TEST_F(CWinInetTest, AnythingButSuccessIsNotFoundAndLeavesTheTargetAlone) {
    // Each status comes with or without a file already at the target, since a failure must neither
    // alter an old file nor create a new one.
    const struct {
        int status;
        bool target_esiste;
    } casi[] = {{404, false}, {404, true}, {500, false}, {500, true}, {403, true}, {302, false}};
    Route buona;
    buona.body = "precedente";
    server.Add("/buona", buona);
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::to_string(caso.status) + (caso.target_esiste ? " over a file" : " no file"));
        Route r;
        r.status = caso.status;
        r.body = "<html>pagina di errore</html>";
        server.Add("/errore", r);
        CWinInet c(Opzioni());
        Ascoltatore a;
        // Done before the listener is attached, so its events do not count, and it leaves the text
        // that must survive the failure.
        c.GetUrl(server.Url("/buona"));
        a.Collega(c);
        const fs::path file = dir / "bersaglio.exe";
        // The folder is shared by all the cases, so what the previous one left is cleared first.
        fs::remove(file);
        if (caso.target_esiste) test::WriteText(file, "vecchio aggiornamento");
        const std::string url = server.Url("/errore");
        c.GetUrl(url, file.string());
        EXPECT_TRUE(a.eventi.empty());
        EXPECT_EQ(c.status(), CWinInet::kErrore);
        EXPECT_EQ(c.LastError(), 0x10000);
        EXPECT_EQ(c.LastErrorMsg(), "File non trovato: " + url);
        EXPECT_EQ(c.URLContent(), "precedente");
        if (caso.target_esiste) {
            EXPECT_EQ(test::ReadText(file), "vecchio aggiornamento");
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
        // Nothing is left beside the target.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), caso.target_esiste ? 1 : 0);
    }
}

TEST_F(CWinInetTest, ABodyShortOfItsLengthEndsWithAnErrorAndNoFile) {
    Route r;
    r.body = Corpo(10000);
    // The server announces 10000 bytes and closes after 6000, so the failure comes when the
    // transfer is well under way.
    r.close_after = 6000;
    server.Add("/corto", r);
    CWinInet c(Opzioni());
    Ascoltatore a;
    a.Collega(c);
    const fs::path file = dir / "corto.bin";
    test::WriteText(file, "vecchio");
    c.GetUrl(server.Url("/corto"), file.string());
    EXPECT_EQ(c.status(), CWinInet::kErrore);
    EXPECT_EQ(c.LastError(), 12030);
    // Unlike an address not found, a transfer that breaks midway has already raised events, so the
    // owner also gets the closing one.
    EXPECT_EQ(a.eventi.back(), "finish 1");
    // The 6000 bytes received must not show in the target: the old file keeps its content, and no
    // partial file stays beside it.
    EXPECT_EQ(test::ReadText(file), "vecchio");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST_F(CWinInetTest, AnOldLongerFileIsReplacedWhole) {
    Route r;
    r.body = "nuovo";
    server.Add("/nuovo", r);
    const fs::path file = dir / "aggiornamento.exe";
    test::WriteText(file, "un file precedente molto più lungo");
    CWinInet c(Opzioni());
    c.GetUrl(server.Url("/nuovo"), file.string());
    EXPECT_EQ(c.status(), CWinInet::kPronto);
    // The new body is 5 bytes long. Writing over the old file without cutting it would leave the
    // old tail after them.
    EXPECT_EQ(test::ReadText(file), "nuovo");
}

// The server stalls for 20 s; the transfer gives up at its 300 ms timeout, within a bound
// over tenfold what a quiet machine takes (well under a second), yet half the stall.
TEST_F(CWinInetTest, AStallEndsWithinItsTimeout) {
    Route r;
    r.body = Corpo(5000);
    // The answer starts normally and stops after 100 bytes, so it is the stall timeout that is
    // tried here and not the one for connecting.
    r.stall_after = 100;
    r.stall = 20s;
    server.Add("/fermo", r);
    net::TransferOptions o = Opzioni();
    o.stall_timeout = 300ms;
    CWinInet c(o);
    const auto inizio = std::chrono::steady_clock::now();
    c.GetUrl(server.Url("/fermo"), (dir / "fermo.bin").string());
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, 10s);
    EXPECT_EQ(c.status(), CWinInet::kErrore);
    // A stall has its own code, distinct from the 12030 of a connection cut short.
    EXPECT_EQ(c.LastError(), 12002);
    EXPECT_FALSE(fs::exists(dir / "fermo.bin"));
}

TEST_F(CWinInetTest, AClosedPortRaisesNoEventAndKeepsTheText) {
    Route r;
    r.body = "testo di prima";
    server.Add("/prima", r);
    // Binding to port 0 lets the system pick a free port, getsockname tells which, and closing the
    // socket leaves a port where nothing listens.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ::close(s);
    CWinInet c(Opzioni());
    c.GetUrl(server.Url("/prima"));
    Ascoltatore a;
    a.Collega(c);
    c.GetUrl("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x", (dir / "x").string());
    // No connection means no answer, so not even the first event is raised, and the text of the
    // earlier download stays.
    EXPECT_TRUE(a.eventi.empty());
    EXPECT_EQ(c.status(), CWinInet::kErrore);
    EXPECT_EQ(c.LastError(), 12029);
    EXPECT_EQ(c.LastErrorMsg(), "Dll Error");
    EXPECT_EQ(c.URLContent(), "testo di prima");
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST_F(CWinInetTest, HttpsRedirectedToHttpIsRefused) {
    // The plain server comes first because the secure one needs its address for the redirect.
    LoopbackHttpServer chiaro;
    Route r;
    r.body = "in chiaro";
    chiaro.Add("/file", r);
    LoopbackHttpServer sicuro(ServerTls::Valid);
    sicuro.Add("/file", Route::Redirect(302, chiaro.Url("/file")));
    // The authority is given so that the secure step succeeds and the failure can only come from
    // the redirect.
    CWinInet c(Opzioni(sicuro.CaFile().string()));
    c.GetUrl(sicuro.Url("/file"));
    EXPECT_EQ(c.status(), CWinInet::kErrore);
    EXPECT_EQ(c.LastError(), 12040);
    // The refusal comes before the plain server is contacted, not after its answer.
    EXPECT_TRUE(chiaro.Requests().empty());
}

TEST_F(CWinInetTest, OverHttpsWithTheSitesAuthority) {
    LoopbackHttpServer sicuro(ServerTls::Valid);
    Route r;
    r.body = "1.0.0006";
    sicuro.Add("/release.txt", r);
    CWinInet fidato(Opzioni(sicuro.CaFile().string()));
    fidato.GetUrl(sicuro.Url("/release.txt"));
    EXPECT_EQ(fidato.status(), CWinInet::kPronto);
    EXPECT_EQ(fidato.URLContent(), "1.0.0006");
    // The same address with no authority file fails, which shows that the first instance succeeded
    // because of the file it was given.
    CWinInet sconosciuto(Opzioni());
    sconosciuto.GetUrl(sicuro.Url("/release.txt"));
    EXPECT_EQ(sconosciuto.status(), CWinInet::kErrore);
    EXPECT_EQ(sconosciuto.LastError(), 12045);
}

TEST_F(CWinInetTest, TheSizeComesFromTheHeadersWithoutTheBody) {
    Route r;
    r.body = Corpo(4321);
    server.Add("/misura", r);
    Route senza;
    senza.body = "abc";
    senza.framing = Route::Framing::Chunked;
    server.Add("/senza", senza);
    CWinInet c(Opzioni());
    Ascoltatore a;
    a.Collega(c);
    EXPECT_EQ(c.GetUrlSize(server.Url("/misura")), 4321);
    EXPECT_EQ(c.status(), CWinInet::kPronto);
    // A size of 0 stands for a failure: an address not found here, and an answer without a length
    // below. The caller has to look at the status or the error for the reason.
    EXPECT_EQ(c.GetUrlSize(server.Url("/manca")), 0);
    EXPECT_EQ(c.LastError(), 0x10000);
    EXPECT_EQ(c.GetUrlSize(server.Url("/senza")), 0);
    EXPECT_EQ(c.status(), CWinInet::kErrore);
    EXPECT_TRUE(a.eventi.empty());
}

TEST_F(CWinInetTest, WithoutASessionNothingHappens) {
    // The factory hands back no transfer object. The constructor ends in the error state, and the
    // later calls must return without using the null pointer.
    CWinInet c(Opzioni(), [](net::TransferOptions) { return std::unique_ptr<net::HttpTransfer>(); });
    EXPECT_EQ(c.status(), CWinInet::kErrore);
    EXPECT_EQ(c.LastErrorMsg(), "Dll Error");
    Ascoltatore a;
    a.Collega(c);
    c.GetUrl(server.Url("/x"), (dir / "x").string());
    EXPECT_EQ(c.GetUrlSize(server.Url("/x")), 0);
    EXPECT_TRUE(a.eventi.empty());
    // Checked at the server as well: the calls return before a request is sent.
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST_F(CWinInetTest, AFileThatCannotBeWrittenIsReportedAndNothingIsKept) {
    Route r;
    r.body = "contenuto";
    server.Add("/f", r);
    // The reply is queued beforehand, as the message comes up inside GetUrl.
    utente.Answer(vbIgnore);
    CWinInet c(Opzioni());
    // The folder "manca" does not exist, so the file cannot be created even though the download
    // itself would succeed.
    c.GetUrl(server.Url("/f"), (dir / "manca" / "f.bin").string());
    ASSERT_EQ(utente.showings.size(), 1u);
    EXPECT_NE(utente.showings[0].richiesta.messaggio.find("GetUrl"), std::string::npos)
        << utente.showings[0].richiesta.messaggio;
    EXPECT_EQ(c.status(), CWinInet::kErrore);
}

}  // namespace
}  // namespace vek
