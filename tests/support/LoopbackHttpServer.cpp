// The loopback test server: plain sockets, libssl for TLS, libcrypto for the certificates.
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace vek::test {
namespace {

// Answers loopback HTTP requests, over TLS if asked, from a table of routes set by the test. The
// constructor builds the certificates and the listening socket, then starts the thread that runs
// Loop, which hands each accepted connection to Serve and closes it afterwards. The test's thread
// and the server's share the routes and the request log, both under m_mutex. The stop flag is
// looked at between short polls and sleeps of 20 ms, so a scripted stall does not hold up the
// destructor for its full length.
constexpr int kPollSliceMs = 20;
// Checked after each read of up to 2048 bytes, so a head can pass this by one read before reading
// ends.
constexpr std::size_t kMaxRequestHead = 16 * 1024;
constexpr int kMaxRequestReads = 256;
constexpr int kSocketTimeoutSeconds = 5;
constexpr long kDay = 24 * 60 * 60;

void Fail(const char* what) { throw std::runtime_error(std::string("loopback server: ") + what); }

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) Fail("certificate extension");
    // The certificate takes its own copy, appended last (-1), so ours is freed here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate for `key`, signed by `signer_key` as `issuer` (itself when null).
X509* MakeCertificate(EVP_PKEY* key, EVP_PKEY* signer_key, X509* issuer, const char* cn, const char* san,
                      long not_before, long not_after, long serial) {
    X509* cert = X509_new();
    // The field counts from zero: 2 means X.509 version 3, the one that may carry extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), not_before);
    X509_gmtime_adj(X509_getm_notAfter(cert), not_after);
    X509_set_pubkey(cert, key);
    // This name belongs to the certificate: the entry is added in place, and nothing is to be
    // freed.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* ext_issuer = issuer ? issuer : cert;
    // No SAN marks the authority, which may sign certificates; with one, it is a server
    // certificate the client matches against the host it called.
    if (!san) {
        AddExtension(cert, ext_issuer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, ext_issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert, ext_issuer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert, ext_issuer, NID_subject_alt_name, san);
    }
    // Signing comes last, since the signature covers every field set above. The caller owns the
    // certificate returned.
    if (!X509_sign(cert, signer_key, EVP_sha256())) Fail("signing");
    return cert;
}

// Waits up to 250 turns of 20 ms, 5 s in all, and gives false on time out or stop. A hang-up
// counts as readable too: the read that follows reports it.
bool WaitReadable(int fd, const std::atomic<bool>& stop) {
    for (int turn = 0; turn < kSocketTimeoutSeconds * 1000 / kPollSliceMs && !stop; ++turn) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kPollSliceMs) > 0) return true;
    }
    return false;
}

}  // namespace

struct LoopbackHttpServer::TlsState {
    SSL_CTX* ctx = nullptr;
    ~TlsState() { SSL_CTX_free(ctx); }
};

Route Route::Redirect(int status, const std::string& location) {
    Route r;
    r.status = status;
    r.headers = {"Location: " + location};
    r.body = "moved";
    return r;
}

LoopbackHttpServer::LoopbackHttpServer(ServerTls tls) {
    // SSL_write on a connection the client dropped (after refusing the certificate, say)
    // would otherwise end the whole test program.
    std::signal(SIGPIPE, SIG_IGN);
    std::string pattern = (std::filesystem::temp_directory_path() / "vek-loopback-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) Fail("temporary folder");
    m_dir = pattern;

    if (tls != ServerTls::Off) {
        EVP_PKEY* ca_key = EVP_EC_gen("P-256");
        EVP_PKEY* key = EVP_EC_gen("P-256");
        if (!ca_key || !key) Fail("keys");
        X509* ca = MakeCertificate(ca_key, ca_key, nullptr, "vek loopback CA", nullptr, -kDay, 30 * kDay, 1);
        const char* san = tls == ServerTls::WrongHost ? "DNS:elsewhere.invalid" : "IP:127.0.0.1";
        // The expired certificate ran from three days ago to two days ago, while its authority
        // stays valid, so the dates alone are wrong. The other modes start a day back and last 30
        // days from now.
        long from = tls == ServerTls::Expired ? -3 * kDay : -kDay;
        long to = tls == ServerTls::Expired ? -2 * kDay : 30 * kDay;
        X509* cert = MakeCertificate(key, ca_key, ca, "127.0.0.1", san, from, to, 2);
        FILE* f = std::fopen(CaFile().c_str(), "w");
        if (!f) Fail("CA file");
        PEM_write_X509(f, ca);
        std::fclose(f);
        m_tls = std::make_unique<TlsState>();
        m_tls->ctx = SSL_CTX_new(TLS_server_method());
        if (!m_tls->ctx || SSL_CTX_use_certificate(m_tls->ctx, cert) != 1 ||
            SSL_CTX_use_PrivateKey(m_tls->ctx, key) != 1) {
            Fail("TLS context");
        }
        // The context holds its own references to the certificate and key, and the authority's key
        // has no more to sign.
        X509_free(cert);
        X509_free(ca);
        EVP_PKEY_free(key);
        EVP_PKEY_free(ca_key);
    }

    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free one; getsockname below reads back which.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        Fail("listening socket");
    }
    m_port = ntohs(addr.sin_port);
    // Started last: Loop reads m_listen and m_tls without a lock, so both must be set by now.
    // Clients can connect already, as the socket is listening.
    m_thread = std::thread([this] { Loop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The thread is joined before the socket is closed, because Loop still polls it until it sees
    // the flag.
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_listen >= 0) ::close(m_listen);
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

void LoopbackHttpServer::Add(const std::string& path, Route route) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(route);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void LoopbackHttpServer::Loop() {
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, kPollSliceMs) <= 0) continue;
        int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        timeval tv{kSocketTimeoutSeconds, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        // Small pieces go out at once instead of being gathered while an acknowledgement is
        // awaited.
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Serve(fd);
        ::close(fd);
    }
}

void LoopbackHttpServer::Serve(int fd) {
    SSL* ssl = nullptr;
    if (m_tls) {
        ssl = SSL_new(m_tls->ctx);
        // The SSL object does not own the socket; Loop closes it on every way out of Serve.
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {  // the client refused our certificate, as some tests want
            SSL_free(ssl);
            return;
        }
    }
    auto recv_some = [&](char* buf, int n) { return ssl ? SSL_read(ssl, buf, n) : static_cast<int>(::recv(fd, buf, n, 0)); };
    auto send_all = [&](const char* data, std::size_t n) {
        while (n > 0 && !m_stop) {
            int sent = ssl ? SSL_write(ssl, data, static_cast<int>(n))
                           : static_cast<int>(::send(fd, data, n, MSG_NOSIGNAL));
            if (sent <= 0) return false;
            data += sent;
            n -= static_cast<std::size_t>(sent);
        }
        return n == 0;
    };

    std::string head;
    for (int reads = 0; reads < kMaxRequestReads && head.find("\r\n\r\n") == std::string::npos; ++reads) {
        // Bytes already decrypted inside the SSL object do not show in poll. After a 5000-byte
        // record, one read takes 2048 and 2952 are left with the socket silent, so waiting would
        // time out.
        if (!ssl || SSL_pending(ssl) == 0) {
            if (!WaitReadable(fd, m_stop)) break;
        }
        char buf[2048];
        int n = recv_some(buf, sizeof buf);
        if (n <= 0) break;
        head.append(buf, static_cast<std::size_t>(n));
        if (head.size() > kMaxRequestHead) break;
    }
    std::size_t end = head.find("\r\n\r\n");
    // Without a whole head, nothing is logged or answered.
    if (end != std::string::npos) {
        head.resize(end);
        Route route;
        {
            // The route is copied under the lock, so the sends and stalls below leave the test
            // free to call Add and Requests.
            std::lock_guard lock(m_mutex);
            m_requests.push_back(head);
            std::size_t sp1 = head.find(' ');
            std::size_t sp2 = head.find(' ', sp1 + 1);
            // "GET /a HTTP/1.1" has spaces at 3 and 6, giving "/a". A query stays part of the
            // path. Without a second space, the path runs to the end of the head.
            std::string path = sp1 == std::string::npos ? "" : head.substr(sp1 + 1, sp2 - sp1 - 1);
            auto it = m_routes.find(path);
            if (it != m_routes.end()) route = it->second;
            else {
                route.status = 404;
                route.body = "not found";
            }
        }
        std::string out = "HTTP/1.1 " + std::to_string(route.status) + " Scripted\r\n";
        for (const auto& h : route.headers) out += h + "\r\n";
        // Tells the whole body's size even when close_after cuts it: with 100 bytes cut at 40, the
        // client is promised 100 and gets 40.
        if (route.framing == Route::Framing::Length) out += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
        if (route.framing == Route::Framing::Chunked) out += "Transfer-Encoding: chunked\r\n";
        out += "Connection: close\r\n\r\n";
        auto wait = [&](std::chrono::milliseconds how_long) {
            auto until = std::chrono::steady_clock::now() + how_long;
            while (!m_stop && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kPollSliceMs));
            }
        };
        auto stall = [&] { wait(route.stall); };
        wait(route.stall_before_head);
        bool ok = send_all(out.data(), out.size());

        std::size_t limit = std::min(route.body.size(), route.close_after.value_or(route.body.size()));
        std::size_t pos = 0;
        // With 10 bytes, pieces {3, 4} and stall_after 5, the writes are 3 and 2, then the stall,
        // then 3 and 2.
        for (std::size_t piece = 0; ok && pos < limit; ++piece) {
            if (route.stall_after && pos >= *route.stall_after) {
                stall();
                // Cleared in this connection's copy, so the stall happens once and no longer
                // limits the piece sizes.
                route.stall_after.reset();
            }
            // A piece of 0 counts as 1, so that each turn moves on.
            std::size_t size = route.pieces.empty() ? limit : std::max<std::size_t>(1, route.pieces[piece % route.pieces.size()]);
            size = std::min({size, limit - pos});
            if (route.stall_after) size = std::min(size, *route.stall_after - pos);
            if (size == 0) continue;
            std::string chunk = route.body.substr(pos, size);
            if (route.framing == Route::Framing::Chunked) {
                char len[32];
                // Chunk sizes are in hexadecimal: 26 bytes are announced as "1a".
                std::snprintf(len, sizeof len, "%zx\r\n", size);
                chunk = len + chunk + "\r\n";
            }
            ok = send_all(chunk.data(), chunk.size());
            pos += size;
        }
        // A stall set exactly at the last byte sent is not met in the loop, so it comes here,
        // before the final chunk or the close.
        if (ok && route.stall_after && pos >= *route.stall_after) stall();
        // The closing chunk goes only after the full body; one cut by close_after stays visibly
        // unfinished to the client.
        if (ok && route.framing == Route::Framing::Chunked && pos == route.body.size()) {
            std::string tail = "0\r\n";
            for (const auto& t : route.trailers) tail += t + "\r\n";
            tail += "\r\n";
            send_all(tail.data(), tail.size());
        }
    }
    if (ssl) {
        // Called once, it sends our closing notice without waiting for the client's.
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
}

}  // namespace vek::test
