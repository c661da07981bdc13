// Program-wide state that start-up sets once: the command-line switches and the current disc.
#pragma once

#include <cstdint>
#include <string_view>

namespace vek {

// The nine command-line switches; False unless the word is on the command line.
extern bool gNoErroreODBC;     // "NOERROREODBC": fewer warnings from the full-text engine
extern bool gMultiCD;          // "MULTICD": every drive holding a disc counts
extern bool gCDInRete;         // "CDINRETE": network drives are scanned too
extern bool gNoSigla;          // "NOSIGLA": no intro window
extern bool gNoSplash;         // "NOSPLASH": the splash hides at its first activation
extern bool gCDSuHD;           // "CDSUHD": disc contents from CdImages\CD<n> on the hard disk
extern bool gNoMenuTondo;      // "NOMENUTONDO": read by nothing
extern bool gDebug;            // "DEBUG": trace lines go to the log only while it is on
extern bool gCreditsNascosti;  // "CREDITSNASCOSTI": the hidden credits, once

// Sets the nine switches from the whole command line: a switch is on when the upper-cased
// line contains its word anywhere ("/nosigla", "XDEBUGX" count too). Switches absent from
// the line are set to False.
void ImpostaSwitchDaRigaDiComando(std::string_view riga_di_comando);

// The current disc: 0 before the first disc is found, 1 to 8 a CD, 9 the DVD. Changes only
// through the disc change after start-up.
extern std::int16_t gNumeroCDCorrente;

}  // namespace vek
