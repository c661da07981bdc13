// Leaving the program at once: the way out of the failure protocol and of the few
// refusals that end the program. No question, no window unloads, no database closed,
// no setting saved; the process ends with a fixed exit code.
#pragma once

namespace vek {

// The exit code of an immediate end; tests observe it with death tests.
inline constexpr int kCodiceUscitaImmediata = 3;

// Every caller passes (true, false). Never returns.
[[noreturn]] void EsciDalProgramma(bool bSenzaChiedere, bool bUscitaPulita);

// The hook run just before the end; it does nothing.
void CFG_SysUnloadAll();

// Set on the first entry and never cleared: a second entry while leaving ends at once.
bool UscitaInCorso();

}  // namespace vek
