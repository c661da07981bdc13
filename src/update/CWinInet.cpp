// The download class over the net layer.
#include "update/CWinInet.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "common/FailureProtocol.h"
#include "common/MessagePresenter.h"
#include "common/Windows1252.h"
#include "platform/base/VbError.h"
#include "platform/system/Drives.h"

namespace vek {

namespace {

constexpr int kErroreAccessoFile = 75;  // "Path/File access error"
constexpr int kOverflow = 6;

// The file being received: written beside its target under a hidden name and renamed over
// the target only when the whole resource has arrived. Dropped unfinished, it is removed.
class FileInArrivo {
public:
    explicit FileInArrivo(std::filesystem::path destinazione) : m_destinazione(std::move(destinazione)) {
        // The temporary file sits in the target's own directory so that the final rename stays
        // within one file system: "dir/a.exe" is received as "dir/.a.exe.scaricamento".
        m_temporaneo = m_destinazione.parent_path() / ("." + m_destinazione.filename().string() + ".scaricamento");
        // O_TRUNC drops what an interrupted earlier run may have left under the same name.
        m_fd = ::open(m_temporaneo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (m_fd < 0) Errore("apertura");
        m_in_attesa.reserve(kBufferScrittura);
    }
    // Also runs while an exception unwinds, so the removal uses the error_code form, which reports
    // failure without throwing.
    ~FileInArrivo() {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_completo) {
            std::error_code ec;
            std::filesystem::remove(m_temporaneo, ec);
        }
    }
    FileInArrivo(const FileInArrivo&) = delete;
    FileInArrivo& operator=(const FileInArrivo&) = delete;

    void Scrivi(const char* dati, std::size_t n) {
        // Waiting bytes go out before the new ones, which keeps the file in order even when a
        // large block skips the buffer. With 2048-byte blocks, 32 fill the 65536 bytes and the
        // 33rd causes the write.
        if (m_in_attesa.size() + n > kBufferScrittura) Svuota();
        if (n >= kBufferScrittura) {
            ScriviSubito(dati, n);
        } else {
            m_in_attesa.append(dati, n);
        }
    }
    // Puts the file in its target's place. The bytes are not forced to the disc: the
    // updater is checked against its signature before anything uses it.
    void Completa() {
        Svuota();
        const int fd = m_fd;
        // Cleared before the close is checked: if Errore throws, the destructor must not close the
        // same descriptor twice.
        m_fd = -1;
        // A close can still report a failed write, so it comes before the rename puts the file in
        // the target's place.
        if (::close(fd) != 0) Errore("scrittura");
        if (std::rename(m_temporaneo.c_str(), m_destinazione.c_str()) != 0) Errore("rinomina");
        // Set last: a failure in any earlier step leaves it false, and the destructor then removes
        // the temporary file.
        m_completo = true;
    }

private:
    static constexpr std::size_t kBufferScrittura = 64 * 1024;

    void Svuota() {
        ScriviSubito(m_in_attesa.data(), m_in_attesa.size());
        m_in_attesa.clear();
    }
    void ScriviSubito(const char* dati, std::size_t n) {
        // write may take fewer bytes than asked, so the loop moves on by what was taken, and it
        // repeats a call interrupted by a signal.
        while (n > 0) {
            const ssize_t scritti = ::write(m_fd, dati, n);
            if (scritti < 0) {
                if (errno == EINTR) continue;
                Errore("scrittura");
            }
            dati += scritti;
            n -= static_cast<std::size_t>(scritti);
        }
    }
    [[noreturn]] void Errore(const char* passo) const {
        throw VbError(kErroreAccessoFile, "GetUrl",
                      std::string("Errore di accesso al file (") + passo + "): " + m_destinazione.string());
    }

    std::filesystem::path m_destinazione;
    std::filesystem::path m_temporaneo;
    // -1 while no descriptor is held: before the opening and from Completa on.
    int m_fd = -1;
    bool m_completo = false;
    std::string m_in_attesa;
};

// Ends the request on every way out.
class RichiestaAperta {
public:
    // Keeps a reference, so the transfer must outlive this object.
    explicit RichiestaAperta(net::HttpTransfer& t) : m_t(t) {}
    ~RichiestaAperta() { m_t.Close(); }
    RichiestaAperta(const RichiestaAperta&) = delete;
    RichiestaAperta& operator=(const RichiestaAperta&) = delete;

private:
    net::HttpTransfer& m_t;
};

bool Riuscita(int status) { return status >= 200 && status <= 299; }

// Sizes reach the owner as signed 32-bit numbers; one above 2147483647 raises the overflow error
// instead of wrapping to a negative value.
std::int32_t A32Bit(std::uint64_t n) {
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        throw VbError(kOverflow, "GetUrl", "Overflow");
    }
    return static_cast<std::int32_t>(n);
}

}  // namespace

CWinInet::CWinInet(net::TransferOptions opzioni,
                   std::function<std::unique_ptr<net::HttpTransfer>(net::TransferOptions)> trasporto) {
    RunStep("Class_Initialize", [&] {
        // Overwrites whatever agent the caller put in the options.
        opzioni.agent = kAgente;
        m_sessione = trasporto ? trasporto(std::move(opzioni)) : net::MakeCurlTransfer(std::move(opzioni));
        // A factory may return null. The object then stays in status 1, and GetUrl and GetUrlSize
        // return at once without touching the status.
        if (!m_sessione) {
            m_ultimo_guasto = net::NetFailure::Internal;
            SetStatus(kErrore);
            return;
        }
        SetStatus(kLetturaInformazioni);
        SetStatus(kPronto);
    });
}

CWinInet::~CWinInet() = default;

// m_status is empty until the first SetStatus and reads as 0 until then.
std::int32_t CWinInet::status() const { return m_status.value_or(kNonInizializzato); }
std::string CWinInet::StatusMsg() const { return m_status_msg; }
std::int32_t CWinInet::LastError() const { return m_last_error; }
std::string CWinInet::LastErrorMsg() const { return m_last_error_msg; }
std::string CWinInet::URLContent() const { return Windows1252ToUtf8(m_contenuto); }

// Sets the text, the mouse pointer and, for kErrore, the last error before the code itself. `info`
// matters for kLetturaUrl alone, as the byte count in the text.
void CWinInet::SetStatus(std::int32_t codice, std::optional<std::int64_t> info) {
    RunStep("SetStatus", [&] {
        switch (codice) {
            case kNonInizializzato:
                m_status_msg = "Non inizializzato";
                break;
            case kErrore:
                Presenter().SetMousePointer(vbDefault);
                m_status_msg = "Errore";
                // Reads m_ultimo_guasto, so the failure must be stored before kErrore is set;
                // Fallito does it in that order.
                m_last_error = net::WinInetErrorOf(m_ultimo_guasto);
                m_last_error_msg = "Dll Error";
                break;
            case kLetturaInformazioni:
                Presenter().SetMousePointer(vbHourglass);
                m_status_msg = "Lettura informazioni del sistema";
                break;
            case kAperturaUrl:
                Presenter().SetMousePointer(vbHourglass);
                m_status_msg = "Apertura Url";
                break;
            case kLetturaUrl:
                Presenter().SetMousePointer(vbHourglass);
                m_status_msg = "Lettura Url, " + std::to_string(info.value_or(0)) + " bytes letti.";
                break;
            case kPronto:
                Presenter().SetMousePointer(vbDefault);
                m_status_msg = "Pronto";
                break;
            default:
                break;
        }
        m_status = codice;
    });
}

// Changes the last error but not the status. It has to come after Fallito, whose SetStatus would
// overwrite both the number and the text.
void CWinInet::SetError(std::int32_t codice, const std::string& info) {
    RunStep("SetError", [&] {
        if (codice == kFileNonTrovato) m_last_error_msg = "File non trovato: " + info;
        m_last_error = codice;
    });
}

void CWinInet::Fallito(net::NetFailure failure) {
    m_ultimo_guasto = failure;
    SetStatus(kErrore);
}

void CWinInet::GetUrl(const std::string& sUrlName, const std::optional<std::string>& vFileName) {
    if (!m_sessione) return;
    RunStep("GetUrl", [&] {
        // True once ProgressInit has had its turn, so the handler below raises ProgressFinish only
        // for a transfer that was announced.
        bool in_lettura = false;
        try {
            std::optional<FileInArrivo> file;
            // Opened before the request: a target that cannot be written ends the call without any
            // network traffic.
            if (vFileName) file.emplace(system::ResolvePath(*vFileName));
            SetStatus(kAperturaUrl);
            const net::OpenResult aperta = m_sessione->Open(sUrlName);
            // Closes the request on the early returns and on exceptions as well.
            RichiestaAperta chiusura(*m_sessione);
            if (aperta.failure != net::NetFailure::None) {
                Fallito(aperta.failure);
                return;
            }
            if (!Riuscita(aperta.status)) {
                Fallito(net::NetFailure::None);
                SetError(kFileNonTrovato, sUrlName);
                return;
            }
            // Without a Content-Length the owner is told 10000, so the bytes read may exceed the
            // announced total.
            const std::int32_t lunghezza =
                aperta.content_length ? A32Bit(*aperta.content_length) : kLunghezzaPredefinita;
            if (ProgressInit) ProgressInit(lunghezza);
            in_lettura = true;
            // Cleared only here, so a request that fails on opening leaves the previous download's
            // text in place.
            m_contenuto.clear();
            std::uint64_t totale = 0;
            bool in_memoria = true;
            char blocco[kBlocco];
            net::NetFailure guasto = net::NetFailure::None;
            for (;;) {
                const net::ReadResult letti = m_sessione->Read(blocco, sizeof blocco);
                totale += letti.count;
                const std::int32_t totale32 = A32Bit(totale);
                SetStatus(kLetturaUrl, totale32);
                // Also raised for the last, empty read, with a count of 0.
                if (ProgressUpdate) ProgressUpdate(totale32, static_cast<std::int32_t>(letti.count));
                if (letti.count > 0) {
                    if (in_memoria) {
                        // The first block that does not fit is dropped whole and ends the keeping
                        // in memory. With full blocks, 15 make 30720 bytes and a 16th would make
                        // 32768, so 30720 are kept; the file still gets everything.
                        if (m_contenuto.size() + letti.count > kMassimoTesto) {
                            in_memoria = false;
                        } else {
                            m_contenuto.append(blocco, letti.count);
                        }
                    }
                    if (file) file->Scrivi(blocco, letti.count);
                }
                // Tested after the bytes are stored, since a failing read may also bring some.
                if (letti.failure != net::NetFailure::None) {
                    guasto = letti.failure;
                    break;
                }
                if (letti.count == 0) break;
            }
            // An empty body counts as a failure too, even when the transfer itself reported none.
            if (guasto != net::NetFailure::None || totale == 0) {
                // A broken transfer is no resource: the target stays as it was.
                file.reset();
                Fallito(guasto);
            } else {
                // Comes before kPronto: if the rename fails, the exception goes to the handler and
                // the owner does not see a ready status.
                if (file) file->Completa();
                SetStatus(kPronto);
            }
            if (ProgressFinish) ProgressFinish();
        } catch (const VbError&) {
            // The file could not be written (or the count overflowed): nothing was kept.
            m_ultimo_guasto = net::NetFailure::None;
            // By now unwinding has destroyed `file`, which removed the temporary one, and has
            // closed the request.
            SetStatus(kErrore);
            if (in_lettura && ProgressFinish) ProgressFinish();
            // Passed on so that RunStep handles the failure under the name "GetUrl".
            throw;
        }
    });
}

// Opens the resource and closes it again without reading the body. The result stays 0 on each path
// that does not reach the length.
std::int32_t CWinInet::GetUrlSize(const std::string& sUrlName) {
    if (!m_sessione) return 0;
    std::int32_t risultato = 0;
    RunStep("GetUrlSize", [&] {
        SetStatus(kAperturaUrl);
        const net::OpenResult aperta = m_sessione->Open(sUrlName);
        RichiestaAperta chiusura(*m_sessione);
        if (aperta.failure != net::NetFailure::None) {
            Fallito(aperta.failure);
            return;
        }
        if (!Riuscita(aperta.status)) {
            Fallito(net::NetFailure::None);
            SetError(kFileNonTrovato, sUrlName);
            return;
        }
        // A missing length is an error here, whereas GetUrl goes on with its assumed one.
        if (!aperta.content_length) {
            Fallito(net::NetFailure::None);
            return;
        }
        risultato = A32Bit(*aperta.content_length);
        SetStatus(kPronto);
    });
    return risultato;
}

}  // namespace vek
