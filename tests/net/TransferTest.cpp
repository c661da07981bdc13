// Transfers against the loopback server: exact read sizes whatever the server's writes,
// the body framings, redirects, certificates, stalls, and the failure numbers.
#include "platform/net/HttpTransfer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/LoopbackHttpServer.h"
#include "support/TestEnvironment.h"

namespace vek::net {
namespace {

using test::LoopbackHttpServer;
using test::Route;
using test::ServerTls;
using namespace std::chrono_literals;

// The expected read sizes are computed from this, and the 2047 and 2049 byte pieces sit on either
// side of it; change them together.
constexpr std::size_t kRead = 2048;

// A shorter body is a prefix of a longer one, which the tests of cut and stalled bodies rely on
// when they compare with Body(3000) or Body(100). The i / 7 term keeps the bytes from repeating
// every 256: a shift by one 2048-byte read adds 36 or 37 to each value modulo 256, so a lost or
// doubled read shows in the comparison.
std::string Body(std::size_t size) {
    std::string b;
    for (std::size_t i = 0; i < size; ++i) b.push_back(static_cast<char>((i * 131 + i / 7) % 256));
    return b;
}

struct Fetched {
    OpenResult open;
    // Counts in the order of the calls, with the closing 0 included.
    std::vector<std::size_t> reads;
    std::string body;
    // Taken from the read that returned 0, so it says whether the body ended properly or broke
    // off.
    NetFailure read_failure = NetFailure::None;
};

TransferOptions Options(const std::string& ca_file = {}) {
    TransferOptions o;
    o.agent = "vek-test-agent";
    o.connect_timeout = 2s;
    o.stall_timeout = 2s;
    o.ca_file = ca_file;
    return o;
}

// A failed Open returns at once, with no reads recorded and no Close. Otherwise it reads until a
// count of 0, which stands for both the end of the body and a failure; the failure code tells them
// apart.
Fetched Fetch(HttpTransfer& t, const std::string& url) {
    Fetched f;
    f.open = t.Open(url);
    if (f.open.failure != NetFailure::None) return f;
    char buf[kRead];
    // The bound ends the test with a wrong result if Read keeps returning bytes, where an open
    // loop would hang.
    for (int guard = 0; guard < 100000; ++guard) {
        ReadResult r = t.Read(buf, kRead);
        f.reads.push_back(r.count);
        f.body.append(buf, r.count);
        if (r.count == 0) {
            f.read_failure = r.failure;
            break;
        }
    }
    t.Close();
    return f;
}

// Makes a new transfer for each call, so nothing carries over from an earlier fetch. Tests that
// need their own timeouts or a reused transfer call the other overload.
Fetched Fetch(const std::string& url, const std::string& ca_file = {}) {
    auto t = MakeCurlTransfer(Options(ca_file));
    return Fetch(*t, url);
}

class Transfers : public testing::Test {
protected:
    // A fixture member is built before the test body runs, so the environment is in place before a
    // transfer is made. libcurl reads proxy settings from environment variables, and one left set
    // could send loopback requests elsewhere.
    testsupport::TestEnvironment m_env;  // no proxy variables
};

struct PieceCase {
    const char* name;
    std::vector<std::size_t> pieces;
};

void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

// Takes the environment from Transfers and the parameters from WithParamInterface; TestWithParam
// would bring in a second testing::Test base.
class ExactReads : public Transfers, public testing::WithParamInterface<std::tuple<PieceCase, bool>> {};

TEST_P(ExactReads, EveryReadIsFullUntilTheLast) {
    auto [c, tls] = GetParam();
    LoopbackHttpServer server(tls ? ServerTls::Valid : ServerTls::Off);
    const std::string body = Body(20000);
    Route r;
    r.body = body;
    r.pieces = c.pieces;
    server.Add("/file", r);
    Fetched f = Fetch(server.Url("/file"), tls ? server.CaFile().string() : "");
    ASSERT_EQ(f.open.failure, NetFailure::None);
    EXPECT_EQ(f.open.status, 200);
    EXPECT_EQ(f.open.content_length, 20000u);
    // Nine full reads make 18432 bytes, the tenth brings the remaining 1568, and a 0 ends the
    // body. The list does not depend on the pieces or on TLS, which is the point: Read has to
    // gather small writes and split large ones.
    std::vector<std::size_t> want(9, kRead);
    want.push_back(20000 - 9 * kRead);
    want.push_back(0);
    EXPECT_EQ(f.reads, want);
    EXPECT_EQ(f.body, body);
    EXPECT_EQ(f.read_failure, NetFailure::None);
}

// 2047 leaves a read one byte short, so it must wait for another write; 2049 leaves one byte over
// for the next read; 7000 fills three reads and leaves 856 bytes.
const PieceCase kPieces[] = {
    {"OneByte", {1}},         {"SevenBytes", {7}},       {"JustUnderARead", {2047}},
    {"JustOverARead", {2049}}, {"Large", {7000}},         {"Mixed", {1, 7000, 3, 2048, 513}},
};

INSTANTIATE_TEST_SUITE_P(Pieces, ExactReads, testing::Combine(testing::ValuesIn(kPieces), testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Https" : "Http");
                         });

struct FramingCase {
    const char* name;
    Route route;
    int status;
    // Empty when the length is not known in advance, which differs from a known length of 0 as in
    // the EmptyBody case.
    std::optional<std::uint64_t> length;
};

void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.name; }

class Framings : public Transfers, public testing::WithParamInterface<FramingCase> {};

// An error status such as 404 or 500 is not a transfer failure: Open succeeds and the body is read
// like that of a 200.
TEST_P(Framings, StatusLengthAndBodyHandedUp) {
    const FramingCase& c = GetParam();
    LoopbackHttpServer server;
    server.Add("/x", c.route);
    Fetched f = Fetch(server.Url("/x"));
    ASSERT_EQ(f.open.failure, NetFailure::None);
    EXPECT_EQ(f.open.status, c.status);
    EXPECT_EQ(f.open.content_length, c.length);
    EXPECT_EQ(f.body, c.route.body);
    EXPECT_EQ(f.read_failure, NetFailure::None);
}

Route WithFraming(Route::Framing framing, std::string body, int status = 200) {
    Route r;
    r.framing = framing;
    r.body = std::move(body);
    r.status = status;
    // Neither size divides 2048, so the server's writes do not line up with the reads.
    r.pieces = {1000, 3};
    return r;
}

// The Content-Length sent after the body must not be taken for the length of the body: the case
// expects none. The body comparison also shows that trailer text does not leak into the data.
Route ChunkedWithTrailers() {
    Route r = WithFraming(Route::Framing::Chunked, Body(5000));
    r.headers = {"Trailer: X-Checksum"};
    r.trailers = {"X-Checksum: 1234", "Content-Length: 99"};
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    All, Framings,
    testing::Values(FramingCase{"NoLength", WithFraming(Route::Framing::UntilClose, Body(5000)), 200, std::nullopt},
                    FramingCase{"ChunkedWithTrailers", ChunkedWithTrailers(), 200, std::nullopt},
                    FramingCase{"EmptyBody", WithFraming(Route::Framing::Length, ""), 200, 0u},
                    FramingCase{"NotFound", WithFraming(Route::Framing::Length, "sparito", 404), 404, 7u},
                    FramingCase{"ServerError", WithFraming(Route::Framing::Length, "guasto", 500), 500, 6u}),
    [](const auto& info) { return std::string(info.param.name); });

// Open still succeeds and reports the promised 5000. The 3000 bytes that did arrive must be handed
// up before the failure, not dropped because of it.
TEST_F(Transfers, ShortBodyEndsInAReadFailureAfterItsBytes) {
    LoopbackHttpServer server;
    Route r;
    r.body = Body(5000);
    r.close_after = 3000;
    server.Add("/short", r);
    Fetched f = Fetch(server.Url("/short"));
    ASSERT_EQ(f.open.failure, NetFailure::None);
    EXPECT_EQ(f.open.content_length, 5000u);
    EXPECT_EQ(f.body, Body(3000));
    EXPECT_EQ(f.read_failure, NetFailure::ConnectionAborted);
}

TEST_F(Transfers, AgentAndMethodAreSent) {
    LoopbackHttpServer server;
    server.Add("/a", Route{});
    Fetch(server.Url("/a"));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // rfind with position 0 tests for a prefix without searching the rest of the text.
    EXPECT_EQ(requests[0].rfind("GET /a HTTP/1.1\r\n", 0), 0u) << requests[0];
    // The leading line break ties the match to the start of a header line.
    EXPECT_NE(requests[0].find("\r\nUser-Agent: vek-test-agent"), std::string::npos) << requests[0];
}

TEST_F(Transfers, RedirectChainIsFollowed) {
    LoopbackHttpServer server;
    server.Add("/a", Route::Redirect(301, "/b"));
    // An absolute address here, after the relative one of /a, so both forms of Location are
    // followed. It can be built only once the server exists to supply it.
    server.Add("/b", Route::Redirect(302, server.Url("/c")));
    Route final_route;
    final_route.body = "arrivato";
    server.Add("/c", final_route);
    Fetched f = Fetch(server.Url("/a"));
    ASSERT_EQ(f.open.failure, NetFailure::None);
    EXPECT_EQ(f.open.status, 200);
    EXPECT_EQ(f.open.content_length, 8u);
    EXPECT_EQ(f.body, "arrivato");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].rfind("GET /c ", 0), 0u);
}

// A chain of `hops` redirects before the resource.
Fetched FetchThroughRedirects(LoopbackHttpServer& server, int hops) {
    // With hops = 5, /r0 to /r4 redirect and /r5 is the resource, which makes six requests in all.
    for (int i = 0; i < hops; ++i) server.Add("/r" + std::to_string(i), Route::Redirect(302, "/r" + std::to_string(i + 1)));
    server.Add("/r" + std::to_string(hops), Route{});
    return Fetch(server.Url("/r0"));
}

TEST_F(Transfers, FiveRedirectsFollowedASixthRefused) {
    LoopbackHttpServer five, six;
    EXPECT_EQ(FetchThroughRedirects(five, 5).open.failure, NetFailure::None);
    EXPECT_EQ(FetchThroughRedirects(six, 6).open.failure, NetFailure::TooManyRedirects);
    // The first request and five followed redirects make six. The sixth redirect is received but
    // /r6 is not asked for, or the count would be 7.
    EXPECT_EQ(six.Requests().size(), 6u);
}

TEST_F(Transfers, HttpsToHttpRedirectRefused) {
    LoopbackHttpServer plain;
    LoopbackHttpServer secure(ServerTls::Valid);
    plain.Add("/in-chiaro", Route{});
    secure.Add("/go", Route::Redirect(302, plain.Url("/in-chiaro")));
    // The server's own CA is passed so that the TLS handshake succeeds and the redirect is left as
    // the cause of the failure.
    Fetched f = Fetch(secure.Url("/go"), secure.CaFile().string());
    EXPECT_EQ(f.open.failure, NetFailure::RedirectRefused);
    // The refusal must come before the plain server is contacted, not after an answer in clear
    // text.
    EXPECT_TRUE(plain.Requests().empty());
}

// The same file address gives two failures: UnsupportedScheme when the caller asks for it,
// RedirectRefused when a server points to it. Text without a scheme counts as an invalid URL
// instead.
TEST_F(Transfers, OtherSchemesRefused) {
    LoopbackHttpServer server;
    server.Add("/to-file", Route::Redirect(302, "file:///etc/passwd"));
    EXPECT_EQ(Fetch("file:///etc/passwd").open.failure, NetFailure::UnsupportedScheme);
    EXPECT_EQ(Fetch("ftp://127.0.0.1/x").open.failure, NetFailure::UnsupportedScheme);
    EXPECT_EQ(Fetch("no scheme at all").open.failure, NetFailure::InvalidUrl);
    EXPECT_EQ(Fetch(server.Url("/to-file")).open.failure, NetFailure::RedirectRefused);
}

struct TlsCase {
    const char* name;
    ServerTls tls;
    // False leaves ca_file empty, so the transfer is not told of the CA behind the server's
    // certificate.
    bool use_server_ca;
    NetFailure failure;
};

void PrintTo(const TlsCase& c, std::ostream* os) { *os << c.name; }

class Certificates : public Transfers, public testing::WithParamInterface<TlsCase> {};

TEST_P(Certificates, OnlyAValidChainAndNameAreAccepted) {
    const TlsCase& c = GetParam();
    LoopbackHttpServer server(c.tls);
    server.Add("/x", Route{});
    Fetched f = Fetch(server.Url("/x"), c.use_server_ca ? server.CaFile().string() : "");
    EXPECT_EQ(f.open.failure, c.failure);
}

// The first two rows use the same server certificate and differ in the CA given to the client. The
// last two supply the CA, which leaves the host name or the dates as the cause.
INSTANTIATE_TEST_SUITE_P(All, Certificates,
                         testing::Values(TlsCase{"Valid", ServerTls::Valid, true, NetFailure::None},
                                         TlsCase{"UntrustedCa", ServerTls::Valid, false, NetFailure::CertificateUntrusted},
                                         TlsCase{"WrongHost", ServerTls::WrongHost, true, NetFailure::CertificateWrongHost},
                                         TlsCase{"Expired", ServerTls::Expired, true, NetFailure::CertificateExpired}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stalls the server scripts, and the bound within which a transfer must give up on
// them at its 300 ms timeout: over tenfold what a quiet machine takes (well under a
// second), yet half the stall, after which the server would go on and the transfer would
// not need its timeout at all.
constexpr auto kServerStall = 20s;
constexpr auto kWithinTheTimeout = 10s;

TEST_F(Transfers, StallEndsWithinItsTimeout) {
    LoopbackHttpServer server;
    Route r;
    r.body = Body(5000);
    // The stall begins inside the first 2048-byte read, so Read holds 100 bytes when time runs out
    // and must hand them up before it reports the timeout.
    r.stall_after = 100;
    r.stall = kServerStall;
    server.Add("/stall", r);
    TransferOptions o = Options();
    o.stall_timeout = 300ms;
    auto t = MakeCurlTransfer(o);
    auto start = std::chrono::steady_clock::now();
    Fetched f = Fetch(*t, server.Url("/stall"));
    auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(f.open.failure, NetFailure::None);
    EXPECT_EQ(f.body, Body(100));
    EXPECT_EQ(f.read_failure, NetFailure::Timeout);
    // The lower bound catches a transfer that gives up early, the upper one a transfer that waits
    // for the server.
    EXPECT_GE(elapsed, 300ms);
    EXPECT_LT(elapsed, kWithinTheTimeout);
}

// Here the connection is made but no response head arrives, so the stall timeout has to cover Open
// as well as Read.
TEST_F(Transfers, SilentServerEndsOpenWithinTheStallTimeout) {
    LoopbackHttpServer server;
    Route r;
    r.stall_before_head = kServerStall;
    server.Add("/silent", r);
    TransferOptions o = Options();
    o.stall_timeout = 300ms;
    auto t = MakeCurlTransfer(o);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(t->Open(server.Url("/silent")).failure, NetFailure::Timeout);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kWithinTheTimeout);
    char buf[16];
    // A read after a failed Open must return 0. Fetch would have stopped at the failure, so Open
    // and Read are called directly here.
    EXPECT_EQ(t->Read(buf, sizeof buf).count, 0u);
}

TEST_F(Transfers, ClosedPortFailsToConnect) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port in addr is 0, so the system picks a free one; getsockname then writes it back into
    // addr, in network byte order.
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ::close(s);  // bound, never listened: the port is closed
    auto start = std::chrono::steady_clock::now();
    Fetched f = Fetch("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x");
    EXPECT_EQ(f.open.failure, NetFailure::CannotConnect);
    // Refused at once, not waited for up to the 30 s connect timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, kWithinTheTimeout);
}

// The second body must be exactly its own, with no bytes or end state left from the first request.
// Fetch closes the transfer between the two.
TEST_F(Transfers, OneTransferServesSeveralRequests) {
    LoopbackHttpServer server;
    Route a, b;
    a.body = "primo";
    b.body = "secondo";
    server.Add("/a", a);
    server.Add("/b", b);
    auto t = MakeCurlTransfer(Options());
    EXPECT_EQ(Fetch(*t, server.Url("/a")).body, "primo");
    EXPECT_EQ(Fetch(*t, server.Url("/b")).body, "secondo");
}

// The numbers are the WinINet error codes. The table is written by hand, so a new NetFailure goes
// unchecked until it gets a row here.
TEST(WinInetNumbers, EachFailureHasItsNumber) {
    const std::pair<NetFailure, int> kWant[] = {
        {NetFailure::None, 0},
        {NetFailure::InvalidUrl, 12005},
        {NetFailure::UnsupportedScheme, 12006},
        {NetFailure::NameNotResolved, 12007},
        {NetFailure::CannotConnect, 12029},
        {NetFailure::Timeout, 12002},
        {NetFailure::CertificateUntrusted, 12045},
        {NetFailure::CertificateWrongHost, 12038},
        {NetFailure::CertificateExpired, 12037},
        {NetFailure::TlsFailure, 12157},
        {NetFailure::TooManyRedirects, 12156},
        {NetFailure::RedirectRefused, 12040},
        {NetFailure::ConnectionAborted, 12030},
        {NetFailure::Internal, 12004},
    };
    for (const auto& [failure, number] : kWant) EXPECT_EQ(WinInetErrorOf(failure), number) << static_cast<int>(failure);
}

}  // namespace
}  // namespace vek::net
