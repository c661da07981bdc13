// Immediate end of the program.
#include "startup/EsciDalProgramma.h"

#include <cstdlib>

namespace vek {
namespace {
bool bUscitaInCorso = false;
}  // namespace

bool UscitaInCorso() { return bUscitaInCorso; }

void CFG_SysUnloadAll() {}

void EsciDalProgramma(bool bSenzaChiedere, bool bUscitaPulita) {
    if (bUscitaInCorso) {
        bSenzaChiedere = true;
        bUscitaPulita = false;
    }
    bUscitaInCorso = true;
    (void)bSenzaChiedere;
    (void)bUscitaPulita;
    CFG_SysUnloadAll();
    // SQLite's journal makes an end without closing the databases safe, and every log line
    // is already on disc (the log file is closed after each line), so nothing is flushed.
    std::_Exit(kCodiceUscitaImmediata);
}

}  // namespace vek
