// HttpTransfer over one libcurl easy handle, driven through the multi interface on the
// calling thread so the caller pulls the body in pieces of the size it asks for.
#include "platform/net/HttpTransfer.h"

#include <curl/curl.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>
#include <string_view>

namespace vek::net {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long kMaxRedirects = 5;
constexpr int kPollSliceMs = 50;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// The lower-case scheme of `url`, empty when it has none.
std::string SchemeOf(const std::string& url) {
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

OpenResult Failed(NetFailure failure) {
    OpenResult result;
    result.failure = failure;
    return result;
}

class CurlTransfer : public HttpTransfer {
public:
    explicit CurlTransfer(TransferOptions options) : m_options(std::move(options)) {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        m_multi = curl_multi_init();
    }
    ~CurlTransfer() override {
        Close();
        curl_multi_cleanup(m_multi);
    }

    OpenResult Open(const std::string& url) override {
        Close();
        std::string scheme = SchemeOf(url);
        if (scheme.empty()) return Failed(NetFailure::InvalidUrl);
        if (scheme != "http" && scheme != "https") return Failed(NetFailure::UnsupportedScheme);
        if (!m_multi || !(m_easy = curl_easy_init())) return Failed(NetFailure::Internal);
        curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(m_easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(m_easy, CURLOPT_USERAGENT, m_options.agent.c_str());
        curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Once on https, a redirect may not leave it.
        curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https" ? "https" : "http,https");
        curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_options.connect_timeout.count()));
        curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!m_options.ca_file.empty()) curl_easy_setopt(m_easy, CURLOPT_CAINFO, m_options.ca_file.c_str());
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
        curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
        if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK) {
            curl_easy_cleanup(m_easy);
            m_easy = nullptr;
            return Failed(NetFailure::Internal);
        }
        m_last_activity = Clock::now();
        Pump([this] { return m_headers_final; });
        if (!m_headers_final) {
            OpenResult failed = Failed(m_failure == NetFailure::None ? NetFailure::ConnectionAborted : m_failure);
            Close();
            return failed;
        }
        return {NetFailure::None, m_status, m_content_length};
    }

    ReadResult Read(char* buffer, std::size_t n) override {
        if (!m_easy) return {0, NetFailure::None};
        Pump([this, n] { return m_body.size() - m_body_pos >= n; });
        std::size_t count = std::min(n, m_body.size() - m_body_pos);
        std::copy_n(m_body.data() + m_body_pos, count, buffer);
        m_body_pos += count;
        if (m_body_pos == m_body.size()) {
            m_body.clear();
            m_body_pos = 0;
        }
        if (count == 0) return {0, m_failure};
        return {count, NetFailure::None};
    }

    void Close() override {
        if (m_easy) {
            curl_multi_remove_handle(m_multi, m_easy);
            curl_easy_cleanup(m_easy);
            m_easy = nullptr;
        }
        m_body.clear();
        m_body_pos = 0;
        m_headers_final = m_done = m_saw_redirect = false;
        m_failure = NetFailure::None;
        m_status = 0;
        m_content_length.reset();
    }

private:
    // Drives the transfer until `enough` holds, the transfer ends or it stalls. Every
    // turn either moves bytes or lets time pass towards the stall timeout.
    template <typename Pred>
    void Pump(Pred enough) {
        while (!m_done && !enough()) {
            int running = 0;
            curl_multi_perform(m_multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
                if (msg->msg == CURLMSG_DONE) {
                    m_done = true;
                    m_failure = Failure(msg->data.result);
                }
            }
            if (m_done || enough()) break;
            if (Clock::now() - m_last_activity >= m_options.stall_timeout) {
                m_done = true;
                m_failure = NetFailure::Timeout;
                break;
            }
            curl_multi_poll(m_multi, nullptr, 0, kPollSliceMs, nullptr);
        }
    }

    NetFailure Failure(CURLcode code) const {
        switch (code) {
        case CURLE_OK: return NetFailure::None;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return m_saw_redirect ? NetFailure::RedirectRefused : NetFailure::UnsupportedScheme;
        case CURLE_URL_MALFORMAT: return NetFailure::InvalidUrl;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return NetFailure::NameNotResolved;
        case CURLE_COULDNT_CONNECT: return NetFailure::CannotConnect;
        case CURLE_OPERATION_TIMEDOUT: return NetFailure::Timeout;
        case CURLE_TOO_MANY_REDIRECTS: return NetFailure::TooManyRedirects;
        case CURLE_PEER_FAILED_VERIFICATION: {
            long verify = 0;
            curl_easy_getinfo(m_easy, CURLINFO_SSL_VERIFYRESULT, &verify);
            // curl checks the name itself once the chain has passed, and then leaves no
            // chain error behind (0, or OpenSSL's "unspecified").
            if (verify == X509_V_OK || verify == X509_V_ERR_UNSPECIFIED || verify == X509_V_ERR_HOSTNAME_MISMATCH ||
                verify == X509_V_ERR_IP_ADDRESS_MISMATCH) {
                return NetFailure::CertificateWrongHost;
            }
            if (verify == X509_V_ERR_CERT_HAS_EXPIRED || verify == X509_V_ERR_CERT_NOT_YET_VALID) {
                return NetFailure::CertificateExpired;
            }
            return NetFailure::CertificateUntrusted;
        }
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE: return NetFailure::TlsFailure;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING: return NetFailure::ConnectionAborted;
        default: return NetFailure::Internal;
        }
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self_ptr) {
        auto* self = static_cast<CurlTransfer*>(self_ptr);
        self->m_last_activity = Clock::now();
        self->m_headers_final = true;
        self->m_body.append(data, size * count);
        return size * count;
    }

    // Sees the header lines of every response in a redirect chain (and a chunked body's
    // trailers); the headers are final at the blank line of a response curl won't follow.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self_ptr) {
        auto* self = static_cast<CurlTransfer*>(self_ptr);
        self->m_last_activity = Clock::now();
        std::string_view line(data, size * count);
        if (self->m_headers_final) return line.size();
        if (StartsWithNoCase(line, "HTTP/")) {
            self->m_status = 0;
            self->m_content_length.reset();
            self->m_location = false;
            std::size_t space = line.find(' ');
            if (space != std::string_view::npos) {
                std::string_view code = line.substr(space + 1, 3);
                std::from_chars(code.data(), code.data() + code.size(), self->m_status);
            }
        } else if (StartsWithNoCase(line, "content-length:")) {
            std::string_view value = Trim(line.substr(15));
            std::uint64_t length = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
            if (ec == std::errc() && end == value.data() + value.size()) self->m_content_length = length;
        } else if (StartsWithNoCase(line, "location:")) {
            self->m_location = true;
        } else if (Trim(line).empty()) {
            bool informational = self->m_status >= 100 && self->m_status < 200;
            bool followed = self->m_status >= 300 && self->m_status < 400 && self->m_location;
            if (followed) self->m_saw_redirect = true;
            if (!informational && !followed) self->m_headers_final = true;
        }
        return line.size();
    }

    TransferOptions m_options;
    CURLM* m_multi = nullptr;
    CURL* m_easy = nullptr;
    std::string m_body;  // received and not yet read; bounded by one read plus curl's buffer
    std::size_t m_body_pos = 0;
    bool m_headers_final = false;
    bool m_done = false;
    bool m_location = false;
    bool m_saw_redirect = false;
    NetFailure m_failure = NetFailure::None;
    int m_status = 0;
    std::optional<std::uint64_t> m_content_length;
    Clock::time_point m_last_activity{};
};

}  // namespace

std::unique_ptr<HttpTransfer> MakeCurlTransfer(TransferOptions options) {
    return std::make_unique<CurlTransfer>(std::move(options));
}

}  // namespace vek::net
