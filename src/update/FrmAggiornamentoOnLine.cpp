// The online update window and its check.
#include "update/FrmAggiornamentoOnLine.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "common/ApriSito.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "common/FrmAttendere.h"
#include "common/FrmMessaggio.h"
#include "common/FrmTooltip.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "common/Mod2000.h"
#include "common/ModDoEvents.h"
#include "common/PathHelpers.h"
#include "common/SystemHelpers.h"
#include "platform/base/VbError.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Application.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/net/Signature.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "shell/FrmPrincipale.h"
#include "startup/ControlloAggiornamenti.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"
#include "update/CWinInet.h"
#include "update/VersioneAggiornamento.h"
#include "windows/ConfigurazioniFinestre.h"
#include "windows/FinestraZEL2001.h"
#include "windows/PreamboloFinestra.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

// Runs the online update check from a window that serves mostly as its carrier. EseguiCollegamento
// goes through ordered steps: settings, version file, comparison, question, updater with its
// signature, launch. Both downloads share one CWinInet object, whose status is read right after
// each request, and answer with an EsitoScaricamento that the check turns into going on, closing
// the window or returning at once. Progress events feed the wait window except while the signature
// is being fetched. File and pause helpers come first, then the settings, the window's own events
// and the check itself.
constexpr int kLarghezzaTwips = 4680;
constexpr int kAltezzaTwips = 3195;
constexpr int kColoreBacchettone = 10925234;
constexpr int kErroreIndice = 9;  // "Subscript out of range"
constexpr int kMessaggioSiNo = 4;
constexpr int kMessaggioOk = 0;
// The pause after each download, in seconds of the time of day; a clock set back during it
// cannot hold it longer than the bound.
constexpr double kPausaSecondi = 2.0;
constexpr std::int64_t kPausaMassimaMs = 3000;
constexpr int kPassoPausaMs = 10;

constexpr const char* kDomanda =
    "E' stata trovata sul sito internet una versione dell'enciclopedia più aggiornata.\r\n\r\n";
constexpr const char* kAvvisoScaricato =
    "E' stata scaricata da internet una versione più aggiornata dell'enciclopedia.\r\n"
    "E' necessario uscire dal programma ed eseguire l'aggiornamento.";

void Log(const std::string& testo) { ScriviLogFile("Aggiornamento online: " + testo); }

bool IniziaPer(std::string_view testo, std::string_view prefisso) {
    if (testo.size() < prefisso.size()) return false;
    for (std::size_t i = 0; i < prefisso.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(testo[i])) != prefisso[i]) return false;
    }
    return true;
}

// Waits until the time of day is two seconds past the current one rounded to a whole
// second, letting messages through meanwhile (guarded or plain); passing midnight ends it too.
// Answers whether the caller may go on: the program is not ending. The check goes on even
// when a check started again meanwhile has closed and opened the window (the window is the
// one shared instance, and the first check ends as it began).
Avanti Pausa(bool guardata) {
    // Without an application there is no message loop to run and no clock for the limit, so the
    // pause is skipped and counts as completed.
    if (!forms::Application::IsInitialized()) return true;
    forms::Application& app = forms::Application::Get();
    // The rounding makes the real wait vary between about 1.5 and 2.5 seconds: a start at 100.4
    // becomes 100 and ends at 102, a wait of 1.6; a start at 100.6 becomes 101 and ends at 103, a
    // wait of 2.4.
    const double inizio = std::nearbyint(forms::TimerSeconds());
    const std::int64_t limite = app.NowMs() + kPausaMassimaMs;
    for (;;) {
        double trascorsi = forms::TimerSeconds() - inizio;
        // The time of day restarts at midnight: from 86399 to 1 the difference is -86398, and a
        // day added makes it 2. The half-day threshold leaves smaller negative values alone, such
        // as the -0.4 of a start rounded up or a clock set back an hour; there the limit ends the
        // wait.
        if (trascorsi < -43200.0) trascorsi += 86400.0;
        if (trascorsi >= kPausaSecondi || app.NowMs() >= limite) return true;
        const Avanti avanti = guardata ? SafeDoEvents(1) : NormalDoEvents(1);
        if (!avanti) return false;
        app.Sleep(kPassoPausaMs);
    }
}

const TipoColoriCD& ColoriCorrenti() {
    // Tested while still signed: a negative number converted to std::size_t would become a huge
    // index. The error carries the name Form_Load because the colours are asked for there.
    if (gNumeroCDCorrente < 0 || gNumeroCDCorrente > 9) {
        throw VbError(kErroreIndice, "Form_Load", "Subscript out of range");
    }
    return gColoriCD[static_cast<std::size_t>(gNumeroCDCorrente)];
}

// The installation folder's file, Windows form.
std::string NellaCartellaInstallazione(const std::string& nome) { return PathDirectoryMoravent2001() + "\\" + nome; }

// The error code is dropped, so a file already gone or one that cannot be removed does not
// interrupt the caller. Elimina is the variant that raises a failure.
void Cancella(const std::string& percorso) {
    std::error_code ec;
    std::filesystem::remove(system::ResolvePath(percorso), ec);
}

// The old runtime's Kill and Name: a file that cannot be removed or renamed (a folder not
// writable, a file held open) raises "Path/File access error" under the routine's name.
[[noreturn]] void ErroreAccessoFile(std::string_view routine) {
    throw VbError(vberr::kPathFileAccessError, std::string(routine), "Path/File access error");
}

void Elimina(std::string_view routine, const std::string& percorso) {
    std::error_code ec;
    // std::filesystem::remove answers false without an error code when the file does not exist, so
    // both results are tested and a missing file counts as a failure too.
    if (!std::filesystem::remove(system::ResolvePath(percorso), ec) || ec) ErroreAccessoFile(routine);
}

void Rinomina(std::string_view routine, const std::string& da, const std::string& a) {
    std::error_code ec;
    std::filesystem::rename(system::ResolvePath(da), system::ResolvePath(a), ec);
    if (ec) ErroreAccessoFile(routine);
}

}  // namespace

// The reason is written only on the paths that return nothing, so the caller should read it only
// then. The tests go from presence to scheme to key, and the first one that fails gives the
// reason.
std::optional<ImpostazioniAggiornamento> LeggiImpostazioniAggiornamento(std::string& motivo) {
    registry::Registry& impostazioni = registry::Default();
    ImpostazioniAggiornamento r;
    r.base = impostazioni.SettingOr(registry::setting::kUpdateSite, "");
    r.chiave = impostazioni.SettingOr(registry::setting::kUpdateKey, "");
    r.file_ca = impostazioni.SettingOr(registry::setting::kUpdateCaFile, "");
    if (r.base.empty() || r.chiave.empty()) {
        motivo = "nessun sito di aggiornamento o nessuna chiave nelle impostazioni (UpdateSite, UpdateKey)";
        return std::nullopt;
    }
    if (!IniziaPer(r.base, "https://")) {
        motivo = "il sito di aggiornamento deve usare https: " + r.base;
        return std::nullopt;
    }
    // Parsed here only to find a bad key before any request is made. The text form is what the
    // settings keep and what the verification later receives.
    const auto chiave = net::ParsePublicKey(r.chiave);
    if (!chiave.value) {
        motivo = "chiave di aggiornamento non valida: " + chiave.reason;
        return std::nullopt;
    }
    // The file addresses are made by plain concatenation, so the separator must be there: a base
    // ending in "agg" becomes "agg/", then "agg/upd2002/release.txt". Calling back() needs a
    // non-empty string, which the first test ensures.
    if (r.base.back() != '/') r.base += '/';
    return r;
}

FrmAggiornamentoOnLine::FrmAggiornamentoOnLine() : forms::Form("FrmAggiornamentoOnLine") {
    SetName("FrmAggiornamentoOnLine");
}

FrmAggiornamentoOnLine& FrmAggiornamentoOnLine::Instance() {
    return forms::DefaultInstance<FrmAggiornamentoOnLine>::Get();
}

bool FrmAggiornamentoOnLine::HasInstance() { return forms::DefaultInstance<FrmAggiornamentoOnLine>::Exists(); }

// The frame must exist before Form_Load and Form_Resize run, since both dereference it without a
// test.
void FrmAggiornamentoOnLine::Design() {
    m_frame = ApplicaPreamboloFinestra(*this, {.control_box = false,
                                               .back_color = forms::vbWindowBackground,
                                               .form = RettangoloForm{.width = kLarghezzaTwips,
                                                                      .height = kAltezzaTwips},
                                               .cornice = RettangoloTwips{210, 150, 4125, 2895},
                                               .colore_testo_bacchettone = kColoreBacchettone});
}

void FrmAggiornamentoOnLine::Wire() {
    OnLoad = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    Activate = [this] { Form_Activate(); };
    OnUnload = [](int&) { RunStep("Form_Unload", [] {}); };
}

// The last step moves the top-left corner to the screen's full width and height, keeping the size.
// The window is thus loaded and can be activated while lying just past the bottom-right corner.
void FrmAggiornamentoOnLine::Form_Load() {
    RunSteps("Form_Load", {
        [&] { m_prima_attivazione = true; },
        [&] { ImpostaColoriOggettoConColoriCD(*m_frame, ColoriCorrenti(), false); },
        [&] {
            m_frame->SetTitoloFinestra("Aggiornamento Online");
            m_frame->SetTipoFinestra(kFinestraAvviso);
        },
        [&] {
            DefinizionePulsanteToolbar chiudi;
            chiudi.NumPulsanteInBitmapDaDestra = 5;
            chiudi.NumStatiPulsante = 4;
            chiudi.TipoPulsante = 0;
            chiudi.CodiceGruppo = 1;
            chiudi.ToolTip = "Chiudi";
            std::shared_ptr<forms::PictureBox> strip;
            // The main window is asked for its pictures only if it already exists; otherwise the
            // toolbar receives a null strip.
            if (FrmPrincipale::HasInstance()) strip = FrmPrincipale::Instance().PicPulsantiFinestre();
            m_frame->DatiToolbar(strip, &FrmTooltip::Instance(), 19, 18, 1, {chiudi});
        },
        [&] { m_frame->SetTitoloBacchettone(""); },
        [&] { Move(forms::Screen().Width(), forms::Screen().Height(), Width(), Height()); },
    });
}

void FrmAggiornamentoOnLine::Form_Resize() {
    RunStep("Form_Resize", [&] { m_frame->Move(0, 0, ScaleWidth(), ScaleHeight()); });
}

void FrmAggiornamentoOnLine::Form_Activate() {
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(*this); },
        [&] {
            // Form_Load sets the flag and the first activation consumes it, so the forced repaint
            // happens once per load and not each time the window becomes active again.
            if (m_prima_attivazione) {
                m_prima_attivazione = false;
                Refresh();
            }
        },
    });
}

// The message loop runs during the check, so the window may already be unloaded, or be unloading,
// when a step wants it closed. With both tests the call then does nothing, and the steps need no
// test of their own.
void FrmAggiornamentoOnLine::Chiudi() {
    if (IsLoaded() && !IsUnloading()) Unload();
}

// Without this test the signature's small size would replace the updater's as the bar's maximum.
void FrmAggiornamentoOnLine::moConnection_ProgressInit(std::int32_t lTotalSize) {
    if (m_scarica_firma) return;
    RunSteps("moConnection_ProgressInit", {
        [&] { FrmAttendere::Instance().SetMaxValoreFloodFill(lTotalSize); },
        [&] { FrmAttendere::Instance().Refresh(); },
    });
}

void FrmAggiornamentoOnLine::moConnection_ProgressUpdate(std::int32_t lTotalBytesRead, std::int32_t) {
    if (m_scarica_firma) return;
    RunStep("moConnection_ProgressUpdate", [&] { FrmAttendere::Instance().SetValoreFloodFill(lTotalBytesRead); });
}

EsitoScaricamento FrmAggiornamentoOnLine::AggDownloadNumVersioneEXE(const std::shared_ptr<CWinInet>& connessione,
                                                                    const std::string& base, std::string& testo) {
    // Starts as a failure and becomes a success only in the last step, so a step that leaves early
    // needs to set nothing unless the program is ending.
    EsitoScaricamento esito = EsitoScaricamento::Fallito;
    RunSteps("AggDownloadNumVersioneEXE", {
        [&] { Presenter().SetMousePointer(vbHourglass); },
        [&] { connessione->GetUrl(base + kCartellaAggiornamenti + kFileVersione); },
        [&] {
            if (connessione->status() == CWinInet::kErrore) {
                Log("file di versione non ricevuto (" + std::to_string(connessione->LastError()) + " " +
                    connessione->LastErrorMsg() + ")");
                Presenter().SetMousePointer(vbDefault);
                return Flow::Exit;
            }
            testo = connessione->URLContent();
            return Flow::Next;
        },
        [&] {
            if (Pausa(false)) return Flow::Next;
            // The caller must stop at once, so the hourglass is left as it is. The text is already
            // filled in, but the caller does not read it after this answer.
            esito = EsitoScaricamento::Interrotto;
            return Flow::Exit;
        },
        [&] {
            Presenter().SetMousePointer(vbDefault);
            esito = EsitoScaricamento::Riuscito;
        },
    });
    return esito;
}

EsitoScaricamento FrmAggiornamentoOnLine::AggDownloadExeAggiornamento(
    const std::shared_ptr<CWinInet>& connessione, const ImpostazioniAggiornamento& impostazioni) {
    const std::string file = NellaCartellaInstallazione(kFileAggiornamento);
    const std::string precedente = NellaCartellaInstallazione(std::string("Old") + kFileAggiornamento);
    const std::string indirizzo = impostazioni.base + kCartellaAggiornamenti + kFileAggiornamento;
    constexpr std::string_view kRoutine = "AggDownloadExeAggiornamento";
    EsitoScaricamento esito = EsitoScaricamento::Fallito;
    // Set only by the verification itself: a failure inside it that the reader chose to
    // ignore goes on past it, and must not leave an unverified file to be started.
    bool verificato = false;
    // Common way out for a failed download: it logs the reason, restores the pointer and takes
    // down the wait window. The outcome keeps its initial Fallito, and the returned Flow::Exit
    // lets a step end with a single return.
    auto fallito = [&](const std::string& motivo) {
        Log(motivo);
        Presenter().SetMousePointer(vbDefault);
        Attendere(false);
        return Flow::Exit;
    };
    RunSteps(kRoutine, {
        [&] {
            Presenter().SetMousePointer(vbHourglass);
            Attendere(true, this, 0, false);
        },
        // Two statements: a removal that fails and is passed over still leaves the rename to try.
        [&] {
            // The older copy is removed only when a current updater is there to take its name.
            // With just Oldsetupupd.exe in the folder, nothing is touched.
            if (IsFile(file) && IsFile(precedente)) Elimina(kRoutine, precedente);
        },
        [&] {
            if (IsFile(file)) Rinomina(kRoutine, file, precedente);
        },
        [&] { connessione->GetUrl(indirizzo, file); },
        [&] {
            if (connessione->status() != CWinInet::kErrore) return Flow::Next;
            return fallito("aggiornamento non ricevuto (" + std::to_string(connessione->LastError()) + " " +
                           connessione->LastErrorMsg() + ")");
        },
        // Nothing unverified is kept: the signature is fetched and checked before anything else.
        [&] {
            m_scarica_firma = true;
            // Called without a file name: the signature is read back from the object through
            // ContenutoRicevuto. From here on the status and last error describe this request and
            // no longer the updater's.
            connessione->GetUrl(indirizzo + kEstensioneFirma);
            m_scarica_firma = false;
            if (connessione->status() == CWinInet::kErrore) {
                Cancella(file);
                return fallito("firma dell'aggiornamento non ricevuta (" + std::to_string(connessione->LastError()) +
                               " " + connessione->LastErrorMsg() + ")");
            }
            // The check reads the file from disk, as it would be started, against the key from the
            // settings and the signature bytes just received.
            const net::Verdict verifica = net::VerifyFile(system::ResolvePath(file), impostazioni.chiave,
                                                          connessione->ContenutoRicevuto());
            if (!verifica.verified) {
                Cancella(file);
                return fallito("aggiornamento scartato, firma non valida: " + verifica.reason);
            }
            verificato = true;
            return Flow::Next;
        },
        [&] {
            // The flag is still false here when the step before failed and was passed over, for
            // instance because the verification threw before reaching its last lines. The file is
            // then discarded as if the signature had been wrong.
            if (verificato) return Flow::Next;
            Cancella(file);
            return fallito("aggiornamento scartato, firma non verificata");
        },
        [&] {
            if (Pausa(true)) return Flow::Next;
            // The wait window is no window's own: it goes on a stop too.
            Attendere(false);
            // The verified updater stays in the folder, but this answer keeps the caller from
            // starting it.
            esito = EsitoScaricamento::Interrotto;
            return Flow::Exit;
        },
        [&] {
            Presenter().SetMousePointer(vbDefault);
            Attendere(false);
            esito = EsitoScaricamento::Riuscito;
        },
    });
    // Repeated after the steps because a request that throws skips the reset next to it; a flag
    // left set would silence the progress bar in later downloads.
    m_scarica_firma = false;
    return esito;
}

// The steps share their results through these locals, captured by reference, so each relies on
// what the earlier ones filled in. The answer is false only when a download was interrupted: bad
// settings, a failed download, no newer version or a refusal all return true after closing the
// window.
Avanti FrmAggiornamentoOnLine::EseguiCollegamento() {
    std::optional<ImpostazioniAggiornamento> impostazioni;
    // Held for the whole check: a check started again meanwhile replaces moConnection but
    // does not take this one away.
    std::shared_ptr<CWinInet> connessione;
    std::string testo_sito;
    std::optional<VersioneSito> sito;
    VersioneProgramma programma;
    std::string mostra_sito, mostra_programma;
    bool piu_recente = false;
    std::optional<std::int32_t> risposta;
    const std::string file = NellaCartellaInstallazione(kFileAggiornamento);
    Avanti avanti = true;
    // A download's answer as a step's: the check goes on only with the file; a failure
    // closes the window, a stop touches nothing more.
    const auto dopo_scaricamento = [&](EsitoScaricamento esito) {
        switch (esito) {
            case EsitoScaricamento::Riuscito: return Flow::Next;
            case EsitoScaricamento::Fallito: Chiudi(); break;
            // The window is left alone here, unlike after a failure, because the program's end has
            // begun and the caller has to return straight away.
            case EsitoScaricamento::Interrotto: avanti = false; break;
        }
        return Flow::Exit;
    };
    RunSteps("EseguiCollegamento", {
        [&] {
            std::string motivo;
            impostazioni = LeggiImpostazioniAggiornamento(motivo);
            if (impostazioni) return Flow::Next;
            Log(motivo);
            Chiudi();
            return Flow::Exit;
        },
        [&] {
            net::TransferOptions opzioni;
            opzioni.ca_file = impostazioni->file_ca;
            connessione = std::make_shared<CWinInet>(opzioni);
            // Both handlers capture the window by pointer, so it must still exist whenever this
            // object reports progress.
            connessione->ProgressInit = [this](std::int32_t n) { moConnection_ProgressInit(n); };
            connessione->ProgressUpdate = [this](std::int32_t t, std::int32_t n) { moConnection_ProgressUpdate(t, n); };
            m_connessione = connessione;
        },
        [&] { return dopo_scaricamento(AggDownloadNumVersioneEXE(connessione, impostazioni->base, testo_sito)); },
        [&] {
            sito = LeggiVersioneSito(testo_sito);
            if (!sito) throw VbError(kErroreIndice, "EseguiCollegamento", "Subscript out of range");
        },
        [&] {
            // Tested again because the error raised in the step before can be passed over, and the
            // steps would then go on with an empty version. Everything below dereferences it.
            if (!sito) {
                Chiudi();
                return Flow::Exit;
            }
            mostra_sito = TestoVersioneSito(*sito);
            const std::string eseguibile =
                NormalizzaPath(PathProgramma()) + std::string(forms::App().EXEName()) + ".exe";
            programma = LeggiVersioneProgramma(FileInfo(eseguibile, false));
            mostra_programma = TestoVersioneProgramma(programma);
            piu_recente = VersioneSitoPiuRecente(programma, *sito);
            return Flow::Next;
        },
        [&] {
            // With nothing newer on the site the check ends without a message to the reader.
            if (piu_recente) return Flow::Next;
            Chiudi();
            return Flow::Exit;
        },
        [&] {
            RichiestaMessaggio domanda;
            domanda.messaggio = std::string(kDomanda) + "Versione attuale = '" + mostra_programma + "'.\r\n" +
                                "Versione aggiornata = '" + mostra_sito + "'\r\n\r\n" +
                                "Si desidera effettuare l'aggiornamento?";
            domanda.tipo_msg_box = kMessaggioSiNo;
            FrmMessaggio::Instance().SetSempreInPrimoPiano(true);
            risposta = Presenter().MostraMessaggio(domanda);
        },
        [&] {
            // An empty answer does not compare equal to vbYes, so a question that gave no result
            // is treated like a No: the site is opened instead and the window closes.
            if (risposta == vbYes) return Flow::Next;
            ApriSitoQuendarMoravent();
            Chiudi();
            return Flow::Exit;
        },
        [&] { return dopo_scaricamento(AggDownloadExeAggiornamento(connessione, *impostazioni)); },
        [&] {
            RichiestaMessaggio avviso;
            avviso.messaggio = kAvvisoScaricato;
            avviso.tipo_msg_box = kMessaggioOk;
            Presenter().MostraMessaggio(avviso);
        },
        [&] {
            // Looked for again because the message waits for the reader, and the file may have
            // gone from the folder in the meantime.
            if (IsFile(file)) return Flow::Next;
            Chiudi();
            return Flow::Exit;
        },
        // Ends the program once the updater runs; comes back only when it could not start.
        [&] { AvviaAggiornamentoEdEsci(file); },
        [&] { Chiudi(); },
    });
    return avanti;
}

}  // namespace vek
