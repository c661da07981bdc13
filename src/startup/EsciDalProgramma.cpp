// Immediate end of the program.
#include "startup/EsciDalProgramma.h"

#include <cstdlib>

namespace vek {
namespace {
bool bUscitaInCorso = false;
}  // namespace

bool UscitaInCorso() { return bUscitaInCorso; }

void CFG_SysUnloadAll() {}

// Whether asked first or a clean exit, the end is the same: nothing is asked and nothing is
// left to close.
void EsciDalProgramma(bool /*bSenzaChiedere*/, bool /*bUscitaPulita*/) {
    bUscitaInCorso = true;
    CFG_SysUnloadAll();
    // SQLite's journal makes an end without closing the databases safe, and every log line
    // is already on disc (the log file is closed after each line), so nothing is flushed.
    std::_Exit(kCodiceUscitaImmediata);
}

}  // namespace vek
