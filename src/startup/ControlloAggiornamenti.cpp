// Comparing the installed program's version with the disc's.
#include "startup/ControlloAggiornamenti.h"

#include "common/CodaUnload.h"
#include "common/FailureProtocol.h"
#include "common/ModDoEvents.h"
#include "common/MessagePresenter.h"
#include "common/PathHelpers.h"
#include "common/SystemHelpers.h"
#include "platform/base/VbError.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/system/Drives.h"
#include "platform/system/Process.h"
#include "startup/EsciDalProgramma.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"

#include <memory>
#include <vector>

namespace vek {

// Checks whether the current disc holds a newer build than the installed one and, if so, passes
// control to the disc's updater. The check reads both file versions, tells the user, then starts
// the updater before any window closes, so that a failed start leaves the program usable. Windows
// are then unloaded one at a time, each waited for, and the process ends.
bool VersioneDiscoPiuRecente(const std::optional<system::FileVersion>& programma,
                             const std::optional<system::FileVersion>& disco) {
    // Both are tested before either is dereferenced. Equal versions answer false, so a program
    // already up to date is left alone.
    return programma && disco && *disco > *programma;
}

std::optional<system::FileVersion> VersioneDelFile(const std::string& path) {
    if (!IsFile(path)) return std::nullopt;
    try {
        return system::ReadFileVersion(system::ResolvePath(path));
    } catch (const VbError&) {
        // A failure to resolve the path or read the version counts as an unknown version, which
        // the comparison turns into no update.
        return std::nullopt;
    }
}

namespace {

// Windows that stay while the updater takes over.
bool RestaAperta(const forms::Form& finestra) {
    // Matched by form name: renaming one of these forms without changing this list would get it
    // closed with the rest.
    const std::string& nome = finestra.Name();
    return nome == "FrmPrincipale" || nome == "FrmMenu2002" || nome == "FrmInsCD";
}

}  // namespace

Avanti ChiudiLeAltreFinestre() {
    if (!forms::Application::IsInitialized()) return !FineDelProgrammaRichiesta();
    constexpr int kGiriMassimi = 10;
    for (int giro = 0; giro < kGiriMassimi; ++giro) {
        bool trovata = false;
        // Taken again on each pass, since waiting for one window may let others load or go.
        const auto finestre = forms::Application::Get().Forms();
        for (const auto& finestra : finestre) {
            if (!finestra || !finestra->IsLoaded() || RestaAperta(*finestra)) continue;
            UnloadFormPerBacoSP4(*finestra);
            if (!AttendiCheSiScarichiQuestaForm(*finestra)) return false;
            // Set even if the window is still loaded after the wait; kGiriMassimi is what ends the
            // loop then, after ten passes.
            trovata = true;
        }
        if (!trovata) break;
    }
    return !FineDelProgrammaRichiesta();
}

[[noreturn]] void AvviaAggiornamentoEdEsci(const std::string& aggiornamento) {
    // Started first: when it cannot run, the program goes on with its windows open.
    system::Process updater = system::Process::Start(aggiornamento, {}, system::WindowStyle::NormalFocus);
    // The program ends here either way: a stop only means that its end has begun already.
    if (ChiudiLeAltreFinestre()) EsciDalProgramma(true, false);
    EsciDalProgramma(true, false);
}

void ControlloAggiornamentiSuCD() {
    std::string radice;
    std::optional<system::FileVersion> programma, disco;
    // The steps share the variables above and run in order: the second needs radice from the
    // first, and Flow::Exit skips the rest.
    RunSteps("ControlloAggiornamentiSuCD", {
        [&] { radice = NormalizzaPath(PathCd(gNumeroCDCorrente)); },
        [&] {
            programma = VersioneDelFile(NormalizzaPath(PathProgramma()) + forms::App().EXEName() + ".exe");
            disco = VersioneDelFile(radice + kProgrammaSulDisco);
        },
        [&] {
            if (!VersioneDiscoPiuRecente(programma, disco) || IsVbRunning()) return Flow::Exit;
            RichiestaMessaggio avviso;
            avviso.messaggio =
                "Sul CD corrente è presente una versione più aggiornata dell'enciclopedia.\r\n"
                "E' necessario uscire dal programma ed eseguire l'aggiornamento.";
            Presenter().MostraMessaggio(avviso);
            return Flow::Next;
        },
        [&] {
            // Looked for only after the notice, so a missing updater gives two messages in a row.
            const std::string aggiornamento = radice + "Upd\\SetupUpd.exe";
            if (!IsFile(aggiornamento)) {
                RichiestaMessaggio mancante;
                mancante.messaggio = "Non trovato il file " + aggiornamento + " !!";
                Presenter().MostraMessaggio(mancante);
                return Flow::Exit;
            }
            AvviaAggiornamentoEdEsci(aggiornamento);
        },
    });
}

}  // namespace vek
