// Free system resources.
#include "common/PctRisorseLibere.h"

#include "common/LogFile.h"
#include "common/VbFunctions.h"
#include "platform/system/FreeResources.h"
#include "startup/StartupGlobals.h"

#include <cmath>
#include <exception>

namespace vek {

float PctRisorseLibere() {
    ScriviLogDebug("Controllo risorse libere");
    float percentuale = 100;
    try {
        const float risposta = system::Resources().PercentFree();
        if (!std::isnan(risposta)) percentuale = risposta;
    } catch (const std::exception&) {
        // The service is outside the program: its failures mean "nothing known", not "low".
    }
    if (gDebug) ScriviLogFile("Fine controllo risorse libere: " + vb::CStr(percentuale, vb::UserDecimalSeparator()));
    return percentuale;
}

}  // namespace vek
