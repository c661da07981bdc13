// The colour table and the fixed colours.
#include "common/ColoriCD.h"

#include "common/FailureProtocol.h"
#include "common/VbFunctions.h"
#include "platform/base/VbError.h"
#include "startup/StartupGlobals.h"

namespace vek {

std::array<TipoColoriCD, 10> gColoriCD{};

double RGB(int red, int green, int blue) {
    // The double factors keep the sum out of int arithmetic. Nothing is clamped here, so callers
    // pass components from 0 to 255: RGB(125, 144, 163) is 125 + 36864 + 10682368 = 10719357.
    return static_cast<double>(red) + 256.0 * green + 65536.0 * blue;
}

double ConvertiColoreDaRegistry(std::string& testo) {
    try {
        // The padding restores leading zeros a numeric setting lacks: "78" becomes "000000078",
        // read as 0, 0 and 78, which gives 5111808. The caller's string keeps the rewritten text.
        testo = vb::Format(std::string_view(testo), "000000000");
        int componenti[3];
        for (int i = 0; i < 3; ++i) {
            // A start beyond the end would make substr throw std::out_of_range, which the VbError
            // handler below does not catch; an empty group goes to CInt instead.
            const std::string gruppo = testo.size() > static_cast<std::size_t>(3 * i)
                                           ? testo.substr(3 * i, 3)
                                           : std::string();
            const int valore = vb::CInt(gruppo);
            if (valore < 0) return 0;  // RGB refuses a negative component
            componenti[i] = valore > 255 ? 255 : valore;
        }
        return RGB(componenti[0], componenti[1], componenti[2]);
    } catch (const VbError&) {
        return 0;
    }
}

const TipoColoriCD& ColoriCDCorrenti() {
    // The negative test has to precede the cast to size_t, which would turn -1 into a huge index.
    if (gNumeroCDCorrente < 0 || gNumeroCDCorrente >= static_cast<int>(gColoriCD.size())) {
        throw VbError(vberr::kSubscriptOutOfRange, "Vek2002", "Indice non compreso nell'intervallo");
    }
    return gColoriCD[static_cast<std::size_t>(gNumeroCDCorrente)];
}

double ColoreBluMoravent() { return RGB(0, 0, 78); }

double ColoreBacchettoniGrigi() {
    // Black is the answer when the record cannot be read and RunStep returns.
    double colore = 0;
    RunStep("ColoreBacchettoniGrigi", [&] { colore = ColoriCDCorrenti().ColoreNeutroFinestre; });
    return colore;
}

double ColoreSfondoFinestraTooltip() {
    double colore = 0;
    RunStep("ColoreSfondoFinestraTooltip", [&] { colore = ColoriCDCorrenti().ColoreSfondo1; });
    return colore;
}

double ColoreBordoFinestraTooltip() { return RGB(0, 0, 0); }
double ColoreTestoFinestraTooltip() { return RGB(0, 0, 0); }
double ColoreTestoDisabilitatoFinestraTooltip() { return RGB(125, 144, 163); }

}  // namespace vek
