// Storage of the start-up globals and the reading of the command-line switches.
#include "startup/StartupGlobals.h"

#include "common/TextHelpers.h"

#include <string>

namespace vek {

bool gNoErroreODBC = false;
bool gMultiCD = false;
bool gCDInRete = false;
bool gNoSigla = false;
bool gNoSplash = false;
bool gCDSuHD = false;
bool gNoMenuTondo = false;
bool gDebug = false;
bool gCreditsNascosti = false;
std::int16_t gNumeroCDCorrente = 0;

void ImpostaSwitchDaRigaDiComando(std::string_view riga_di_comando) {
    const std::string maiuscola = UCase(riga_di_comando);
    const auto contiene = [&](std::string_view parola) {
        return maiuscola.find(parola) != std::string::npos;
    };
    // The order of the old program; each test is independent of the others.
    gNoErroreODBC = contiene("NOERROREODBC");
    gMultiCD = contiene("MULTICD");
    gCDInRete = contiene("CDINRETE");
    gNoSigla = contiene("NOSIGLA");
    gNoSplash = contiene("NOSPLASH");
    gCDSuHD = contiene("CDSUHD");
    gNoMenuTondo = contiene("NOMENUTONDO");
    gDebug = contiene("DEBUG");
    gCreditsNascosti = contiene("CREDITSNASCOSTI");
}

}  // namespace vek
