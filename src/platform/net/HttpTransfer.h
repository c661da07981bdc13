// The net layer: one HTTP(S) GET at a time, read in pulled pieces, for the program's
// download class, which reports progress per fixed-size read. libcurl stays inside the
// .cpp files. Everything runs on the calling thread; nothing here shows a dialog or
// throws on a network failure: failures come back as values, and WinInetErrorOf() turns
// them into the numbers the program's error texts rely on.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vek::net {

enum class NetFailure {
    None,
    InvalidUrl,
    UnsupportedScheme,  // anything but http and https, e.g. file:
    NameNotResolved,
    CannotConnect,
    Timeout,            // connecting, or no byte for the stall timeout
    CertificateUntrusted,
    CertificateWrongHost,
    CertificateExpired,
    TlsFailure,
    TooManyRedirects,
    RedirectRefused,    // https to http, or to another scheme
    ConnectionAborted,  // the body ended short of its length, or the server closed early
    Internal,
};

// The WinINet error number the old library reported for the same failure (0 for None).
int WinInetErrorOf(NetFailure failure);

struct TransferOptions {
    std::string agent;
    std::chrono::milliseconds connect_timeout{30000};
    std::chrono::milliseconds stall_timeout{30000};
    std::string ca_file;  // empty: the system's certificate authorities
};

struct OpenResult {
    NetFailure failure = NetFailure::None;
    int status = 0;                               // the final HTTP status, handed up unchanged
    std::optional<std::uint64_t> content_length;  // when the server sent one
};

struct ReadResult {
    std::size_t count = 0;  // bytes placed in the buffer
    NetFailure failure = NetFailure::None;
};

class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
    // Starts a GET (redirects followed, at most 5, never from https to http) and returns
    // once the final response's headers have arrived or the request failed.
    virtual OpenResult Open(const std::string& url) = 0;
    // Fills `buffer` with `n` bytes unless the body ends first; 0 bytes means the end.
    // Bytes received before a failure are handed out first; the failure comes after them.
    virtual ReadResult Read(char* buffer, std::size_t n) = 0;
    // Ends the request; Open may start another one afterwards.
    virtual void Close() = 0;
};

// The real transfer over libcurl. Proxies come from the environment (http_proxy, …).
std::unique_ptr<HttpTransfer> MakeCurlTransfer(TransferOptions options);

}  // namespace vek::net
