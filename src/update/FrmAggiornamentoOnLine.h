// The online update window. It is shown but never seen (it stands at the screen's
// bottom-right corner) and carries the check: it fetches the update site's version file,
// compares it with the program's own version and, when the site's is newer and the reader
// agrees, downloads the updater with its signature, checks the signature, starts the
// updater and ends the program. What the reader sees is the message box, the wait window
// with its bar and the hourglass.
//
// The update site, its key and, optionally, its certificate authorities come from the
// settings (UpdateSite, https only; UpdateKey, a minisign public key; UpdateCaFile). Without
// a site and a key the check logs a line and ends before any request: nothing unverified
// is ever started.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/Avanti.h"
#include "platform/forms/Form.h"

namespace vek {

class CWinInet;
class FinestraZEL2001;

// The update site's files, below its base address.
inline constexpr const char* kCartellaAggiornamenti = "upd2002/";
inline constexpr const char* kFileVersione = "release.txt";
inline constexpr const char* kFileAggiornamento = "setupupd.exe";
inline constexpr const char* kEstensioneFirma = ".minisig";

// The settings of the check, once they have been found usable.
struct ImpostazioniAggiornamento {
    std::string base;  // https://..., ending in "/"
    std::string chiave;
    std::string file_ca;  // empty: the system's authorities
};

// Reads and checks the settings; nothing (and `motivo` says why) when the check cannot run.
std::optional<ImpostazioniAggiornamento> LeggiImpostazioniAggiornamento(std::string& motivo);

// What a download came to. Its pause runs the loop: the answer cannot be dropped.
enum class [[nodiscard]] EsitoScaricamento {
    Riuscito,    // the file is here (and, for the update, verified)
    Fallito,     // not received or not verified: written to the log, the check ends
    Interrotto,  // a pass of the loop began the program's end: the caller returns at once
};

class FrmAggiornamentoOnLine : public forms::Form {
public:
    FrmAggiornamentoOnLine();

    // The default instance (created on first use, not loaded).
    static FrmAggiornamentoOnLine& Instance();
    static bool HasInstance();

    // The whole check. Called by the main menu once the window is shown. Its pauses run
    // the loop: false when the caller must stop (the program's end began).
    Avanti EseguiCollegamento();

    // The download object of the latest check (none before the first).
    const std::shared_ptr<CWinInet>& moConnection() const { return m_connessione; }
    FinestraZEL2001& FinestraZEL() { return *m_frame; }

    // The progress events of the download object.
    void moConnection_ProgressInit(std::int32_t lTotalSize);
    void moConnection_ProgressUpdate(std::int32_t lTotalBytesRead, std::int32_t lNumberOfBytesRead);

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Resize();
    void Form_Activate();
    // Unloads the window directly (never through the unload queue).
    void Chiudi();

    EsitoScaricamento AggDownloadNumVersioneEXE(const std::shared_ptr<CWinInet>& connessione,
                                                const std::string& base, std::string& testo);
    EsitoScaricamento AggDownloadExeAggiornamento(const std::shared_ptr<CWinInet>& connessione,
                                     const ImpostazioniAggiornamento& impostazioni);

    std::shared_ptr<FinestraZEL2001> m_frame;
    std::shared_ptr<CWinInet> m_connessione;
    bool m_prima_attivazione = false;
    // True while the signature is fetched: the wait bar belongs to the updater alone.
    bool m_scarica_firma = false;
};

}  // namespace vek
