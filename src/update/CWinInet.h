// The download class of the online update: fetches one resource by its HTTP(S) address,
// keeping the received text in memory (URLContent) and, when a file is named, writing the
// received bytes into that file. It tells its owner how far a transfer has got through
// three events and keeps a status, a status text and the last error for the owner to read
// after each call: the owner checks status() after every call, since no failure reaches it
// in any other way.
//
// Only a 2xx final answer is the resource; any other answer is "not found". A transfer
// that breaks off, or a body shorter than its Content-Length, ends with status 1. A file
// is written beside its target and renamed over it once complete, so a failure leaves the
// target as it was (and makes no empty file).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/HttpTransfer.h"

namespace vek {

class CWinInet {
public:
    // The status codes.
    static constexpr std::int32_t kNonInizializzato = 0;
    static constexpr std::int32_t kErrore = 1;
    static constexpr std::int32_t kLetturaInformazioni = 2;
    static constexpr std::int32_t kAperturaUrl = 3;
    static constexpr std::int32_t kLetturaUrl = 4;
    static constexpr std::int32_t kPronto = 5;
    // The last error of a resource that was not found.
    static constexpr std::int32_t kFileNonTrovato = 0x10000;
    // Read size, text ceiling (bytes) and the length assumed when the server sends none.
    static constexpr std::size_t kBlocco = 2048;
    static constexpr std::size_t kMassimoTesto = 32767;
    static constexpr std::int32_t kLunghezzaPredefinita = 10000;
    // The agent string every request carries.
    static constexpr const char* kAgente = "CWinInet Tavrel Class";

    // The three events, raised synchronously from inside GetUrl, in this order.
    std::function<void(std::int32_t lTotalSize)> ProgressInit;
    std::function<void(std::int32_t lTotalBytesRead, std::int32_t lNumberOfBytesRead)> ProgressUpdate;
    std::function<void()> ProgressFinish;

    // Opens the session with `opzioni` (the agent is always kAgente). `trasporto` makes the
    // transfer for tests and benchmarks; by default the real one over libcurl.
    explicit CWinInet(net::TransferOptions opzioni = {},
                      std::function<std::unique_ptr<net::HttpTransfer>(net::TransferOptions)> trasporto = {});
    ~CWinInet();
    CWinInet(const CWinInet&) = delete;
    CWinInet& operator=(const CWinInet&) = delete;

    std::int32_t status() const;
    std::string StatusMsg() const;
    std::int32_t LastError() const;
    std::string LastErrorMsg() const;
    // The text received by the last download that got as far as reading, decoded from
    // Windows-1252; at most kMassimoTesto bytes were kept.
    std::string URLContent() const;
    // The same text as the bytes received.
    const std::string& ContenutoRicevuto() const { return m_contenuto; }

    // Downloads `sUrlName`; with `vFileName` (a Windows-form or Linux path) its bytes also
    // go into that file.
    void GetUrl(const std::string& sUrlName, const std::optional<std::string>& vFileName = std::nullopt);
    // The resource's size from its headers; 0 on failure.
    std::int32_t GetUrlSize(const std::string& sUrlName);

private:
    void SetStatus(std::int32_t codice, std::optional<std::int64_t> info = std::nullopt);
    void SetError(std::int32_t codice, const std::string& info);
    // Status 1 with the failure's WinINet number as the last error.
    void Fallito(net::NetFailure failure);

    std::unique_ptr<net::HttpTransfer> m_sessione;
    std::optional<std::int32_t> m_status;
    std::string m_status_msg;
    std::int32_t m_last_error = 0;
    std::string m_last_error_msg;
    std::string m_contenuto;  // Windows-1252 bytes
    net::NetFailure m_ultimo_guasto = net::NetFailure::None;
};

}  // namespace vek
