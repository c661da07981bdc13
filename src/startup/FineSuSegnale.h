// The end a termination signal asks for (the system shutting down, a kill, Ctrl+C): the
// program ends as the close of its window ends it with nothing up, whatever waits (a
// question, a box, the insert-disc window, a read), and shows no box on the way.
#pragma once

namespace vek {

// The exit code of that end once the main window is there, the code the program ends with
// when its main window unloads.
inline constexpr int kCodiceFineSuSegnale = 0;

// Installs the termination signals and the end they ask for; from Main.
void InstallaFineSuSegnale();

// The end itself, run by the loop's first pass after the signal. Before the main window is
// there nothing is left to close or save: the program ends at once (EsciDalProgramma), as the
// window's close does then. Afterwards every window unloads, the last loaded first, the end
// asked first so that no road goes on and no box shown meanwhile waits; the instance listener
// closes and the process ends with kCodiceFineSuSegnale. Never returns.
[[noreturn]] void FineSuSegnaleDiTerminazione();

}  // namespace vek
