// The end a termination signal asks for (the system shutting down, a kill, Ctrl+C): the
// program ends as the close of its window ends it with nothing up, whatever waits (a
// question, a box, the insert-disc window, a read), and shows no box on the way.
#pragma once

namespace vek {

// The exit code of that end once the main window is there, the code the program ends with
// when its main window unloads.
inline constexpr int kCodiceFineSuSegnale = 0;

// Installs the termination signals and the end they ask for; from Main, once the switches
// are read.
void InstallaFineSuSegnale();

// From the main window's load: from now on an end the loop does not reach in time ends as
// the main window's end does (its log line, kCodiceFineSuSegnale), not as an end at once.
void FinestraPrincipaleCaricata();

// True from the moment the end below has begun: a failure reported meanwhile is logged and
// passed over, so that the rest of the end runs.
bool FineSuSegnaleInCorso();

// The end itself, run by the loop's first pass after the signal. Before the main window is
// there nothing is left to close or save: the program ends at once (EsciDalProgramma), as the
// window's close does then. Afterwards every window unloads, the last loaded first, the end
// asked first so that no road goes on and no box shown meanwhile waits; no window's
// activation runs on the way, and what fails in one window's unload keeps none of the others
// from running. The instance listener closes, the temporary files go and the process ends
// with kCodiceFineSuSegnale. Never returns.
//
// When the loop makes no pass in time (the UI thread busy in a read or a wait of its own),
// the signal's thread ends the process without it: the end's log line, the temporary files
// and the instance socket removed, the same exit code (TerminationSignals.h); what a drive
// keeps from being done within the end's bound is left, and a printout the print command
// still reads stays until the command ends. Either way no read or write begins after the
// signal (DriveCalls.h), a temporary file whose write the drive still holds is not waited for
// but left, and the temporary files left go at the next start (TemporaneiLasciati.h).
[[noreturn]] void FineSuSegnaleDiTerminazione();

}  // namespace vek
