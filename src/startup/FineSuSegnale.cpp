// The program's end on a termination signal.
#include "startup/FineSuSegnale.h"

#include <cstdio>
#include <cstdlib>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/TerminationSignals.h"
#include "shell/FrmPrincipale.h"
#include "startup/EsciDalProgramma.h"
#include "startup/IstanzaUnica.h"

namespace vek {

void InstallaFineSuSegnale() {
    forms::Application::Get().SetTerminationHandler([] { FineSuSegnaleDiTerminazione(); });
    forms::InstallTerminationSignals();
}

void FineSuSegnaleDiTerminazione() {
    if (!FrmPrincipale::HasInstance() || !FrmPrincipale::Instance().IsLoaded()) EsciDalProgramma(true, false);
    forms::Application& app = forms::Application::Get();
    app.Quit();
    // A window that refuses its close does not keep the program: the system asked for the end.
    // One whose unload is under way already (the signal came during the program's own end)
    // goes on with it.
    const auto finestre = app.Forms();
    for (auto it = finestre.rbegin(); it != finestre.rend(); ++it) {
        if (*it && (*it)->IsLoaded() && !(*it)->IsUnloading()) (*it)->Unload(forms::vbFormControlMenu);
    }
    ChiudiAscoltoIstanze();
    // The code below the pass that runs this, which waits for an answer or a read, never goes
    // on: the databases are closed and every log line is on disc, as at the end of the main
    // window's unload.
    std::fflush(nullptr);
    std::_Exit(kCodiceFineSuSegnale);
}

}  // namespace vek
