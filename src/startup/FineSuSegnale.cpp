// The program's end on a termination signal.
#include "startup/FineSuSegnale.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "common/LogFile.h"
#include "platform/base/TemporaryFiles.h"
#include "platform/jet/Database.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/TerminationSignals.h"
#include "shell/FrmPrincipale.h"
#include "startup/EsciDalProgramma.h"
#include "startup/IstanzaUnica.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

// Read by the signal's thread, which never touches the program's own state.
std::atomic<bool> g_finestra_principale{false};
std::atomic<bool> g_scrive_fine_nel_log{false};

// The UI thread's: the end has begun in the loop.
bool g_fine_in_corso = false;

// The end without the loop, on the signal's thread while the UI thread is busy elsewhere (a
// read that does not come back, a wait for the print command): the log line the main
// window's end writes, no temporary file left, the instance socket removed. Each is a step of
// its own: a drive that holds one (the log's, a temporary file's) holds none of the others,
// and what it has not done by the end's bound is left (the next start removes the files).
forms::EndWithoutLoop FineSenzaIlCiclo() {
    const bool principale = g_finestra_principale.load();
    forms::EndWithoutLoop fine;
    fine.exit_code = principale ? kCodiceFineSuSegnale : kCodiceUscitaImmediata;
    if (principale && g_scrive_fine_nel_log.load()) fine.steps.push_back([] { ScriviLogFile("Fine programma"); });
    fine.steps.push_back(RimuoviSocketIstanza);
    for (std::function<void()>& rimozione : TemporaryFileRemovals()) fine.steps.push_back(std::move(rimozione));
    return fine;
}

// A step of the end: what fails in it is no failure of the end, which goes on.
template <class Passo>
void SenzaFermarsi(Passo passo) {
    try {
        passo();
    } catch (...) {
        // Logged where it was reported, if anywhere; the program is ending.
    }
}

}  // namespace

void InstallaFineSuSegnale() {
    g_scrive_fine_nel_log = gDebug;
    // Once the end is decided, the databases' reads wait for it as the program's own do.
    jet::CheckSqliteDriveCalls();
    forms::SetEndWithoutLoop(FineSenzaIlCiclo);
    forms::Application::Get().SetTerminationHandler([] { FineSuSegnaleDiTerminazione(); });
    forms::InstallTerminationSignals();
}

void FinestraPrincipaleCaricata() { g_finestra_principale = true; }

bool FineSuSegnaleInCorso() { return g_fine_in_corso; }

void FineSuSegnaleDiTerminazione() {
    g_fine_in_corso = true;
    if (!FrmPrincipale::HasInstance() || !FrmPrincipale::Instance().IsLoaded()) {
        SenzaFermarsi(ChiudiAscoltoIstanze);
        RemoveTemporaryFiles();
        EsciDalProgramma(true, false);
    }
    forms::Application& app = forms::Application::Get();
    app.Quit();
    // A window that refuses its close does not keep the program: the system asked for the end.
    // One whose unload is under way already (the signal came during the program's own end)
    // goes on with it.
    const auto finestre = app.Forms();
    for (auto it = finestre.rbegin(); it != finestre.rend(); ++it) {
        SenzaFermarsi([&] {
            if (*it && (*it)->IsLoaded() && !(*it)->IsUnloading()) (*it)->Unload(forms::vbFormControlMenu);
        });
    }
    SenzaFermarsi(ChiudiAscoltoIstanze);
    RemoveTemporaryFiles();
    // The code below the pass that runs this, which waits for an answer or a read, never goes
    // on: the databases are closed and every log line is on disc, as at the end of the main
    // window's unload.
    std::fflush(nullptr);
    std::_Exit(kCodiceFineSuSegnale);
}

}  // namespace vek
