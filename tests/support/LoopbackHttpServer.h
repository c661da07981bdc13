// A small HTTP(S) server on 127.0.0.1 for the net layer's tests: scripted routes
// (status, headers, a body by length, chunked or until close, written in odd pieces,
// cut short, stalled, redirects), a log of the requests, and TLS with a certificate
// authority made at start. It runs on its own thread, one connection at a time; every
// loop in it is bounded by a limit or by the stop flag the destructor sets.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vek::test {

struct Route {
    enum class Framing { Length, Chunked, UntilClose };
    int status = 200;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
    Framing framing = Framing::Length;
    std::vector<std::string> trailers;  // chunked only, "Name: value"
    std::vector<std::size_t> pieces;    // write sizes, cycled; empty: the body in one write
    std::optional<std::size_t> close_after;  // close the connection after this many body bytes
    std::optional<std::size_t> stall_after;  // stop writing after this many body bytes...
    std::chrono::milliseconds stall{0};      // ...for this long (or until the server stops)
    std::chrono::milliseconds stall_before_head{0};  // wait before the status line

    static Route Redirect(int status, const std::string& location);
};

enum class ServerTls { Off, Valid, WrongHost, Expired };

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(ServerTls tls = ServerTls::Off);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void Add(const std::string& path, Route route);
    std::uint16_t Port() const { return m_port; }
    // "http://127.0.0.1:port" + path, or https when TLS is on.
    std::string Url(const std::string& path) const;
    // The PEM file of the authority that signed this server's certificate.
    std::filesystem::path CaFile() const { return m_dir / "ca.pem"; }
    // The heads of the requests received so far, in order.
    std::vector<std::string> Requests() const;

private:
    struct TlsState;
    void Loop();
    void Serve(int fd);

    std::filesystem::path m_dir;
    std::unique_ptr<TlsState> m_tls;
    int m_listen = -1;
    std::uint16_t m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, Route> m_routes;
    std::vector<std::string> m_requests;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace vek::test
