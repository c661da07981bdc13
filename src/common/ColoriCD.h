// The per-disc colour scheme: eleven colours for each disc, filled once at start from the
// settings, and the fixed colours of the program. A colour is an RGB value, red + 256 x
// green + 65536 x blue, held as a double as the controls' colour properties take it.
// Each drawn control keeps its own rule for taking a record's colours (ControlloDisegnato).
#pragma once

#include <array>
#include <string>

namespace vek {

struct TipoColoriCD {
    double ColorePrincipale = 0;
    double ColorePrincipaleNoFocus = 0;  // the same setting as ColorePrincipale
    double ColoreSecondario = 0;
    double ColoreNeutroFinestre = 0;
    double ColoreSfondo1 = 0;
    double ColoreSfondo2 = 0;
    double ColoreTesto1 = 0;
    double ColoreTesto2 = 0;
    double ColoreHyperLinkLemma = 0;
    double ColoreHyperLinkAmbiente = 0;
    double ColoreHyperLinkMedia = 0;

    bool operator==(const TipoColoriCD&) const = default;
};

// Records 0 to 9 by disc number; start-up fills 1 to 9, record 0 stays black.
extern std::array<TipoColoriCD, 10> gColoriCD;

double RGB(int red, int green, int blue);

// A colour setting of nine decimal digits, three each for red, green and blue. The argument
// is first rewritten with the numeric format "000000000" (a number gets at least nine digits,
// other text stays as it is); a text longer than nine characters uses its first nine; a
// component above 255 counts as 255. Any failure (empty text, a group that is not a number,
// a negative component) gives black. Never throws.
double ConvertiColoreDaRegistry(std::string& testo);

// Fixed and current-disc colours.
double ColoreBluMoravent();                       // red 0, green 0, blue 78
double ColoreBacchettoniGrigi();                  // the current disc's ColoreNeutroFinestre
double ColoreSfondoFinestraTooltip();             // the current disc's ColoreSfondo1
double ColoreBordoFinestraTooltip();              // black
double ColoreTestoFinestraTooltip();              // black
double ColoreTestoDisabilitatoFinestraTooltip();  // red 125, green 144, blue 163

// The current disc's record; a current disc outside 0 to 9 is a subscript failure (VbError 9).
const TipoColoriCD& ColoriCDCorrenti();

}  // namespace vek
