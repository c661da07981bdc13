// The timelines and the window-free rules of their strips.
#include "timeline/StrisceTimeline.h"

#include <array>

#include "platform/base/VbFunctions.h"
#include "shell/TipiAmbiente.h"

namespace vek {

namespace {

// The sport row keeps -3000 although its pictures begin at 1890: the sport scale turns such a year
// into x = 0, the left edge.
constexpr std::array<LineaDelTempo, 7> kLineeDelTempo{{
    {kAmbienteLineaTempoGenerale, "TGen", "TDAT", -3000},
    {kAmbienteLineaTempoArteMusica, "TArt", "TDAT", -3000},
    {kAmbienteLineaTempoLetteratura, "TLet", "TDAT", -3000},
    {kAmbienteLineaTempoReligioneFilosofia, "TFil", "TDAT", -700},
    {kAmbienteLineaTempoScienze, "TSci", "TDAT", -3000},
    {kAmbienteLineaTempoSport, "TSpo", "TDSP", -3000},
    {kAmbienteLineaTempoStoria, "TSto", "TDAT", -3000},
}};

// The environment names all begin with "Linea del tempo ".
constexpr std::size_t kPrefissoNomeLinea = 16;

// Strips spaces, not tabs or line ends. The result points into the caller's text and must not
// outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

// Hands back a copy of the row, so callers cannot alter the table.
std::optional<LineaDelTempo> LineaDelTempoDi(std::int32_t sotto_tipo) {
    for (const LineaDelTempo& l : kLineeDelTempo) {
        if (l.sotto_tipo == sotto_tipo) return l;
    }
    return std::nullopt;
}

// Repeats the table's codice_scala column by rule; a change to one must be made in the other.
std::string CodiceScalaAnni(std::int32_t sotto_tipo_principale) {
    return sotto_tipo_principale == kAmbienteLineaTempoSport ? "TDSP" : "TDAT";
}

// "Arte" with "Linea del tempo Storia" gives "Arte e Storia". A name of 16 characters or fewer
// leaves nothing after " e ".
std::string TitoloConConfronto(std::string_view titolo, std::string_view nome_confronto) {
    const std::string_view resto =
        nome_confronto.size() > kPrefissoNomeLinea ? nome_confronto.substr(kPrefissoNomeLinea) : std::string_view();
    return std::string(titolo) + " e " + std::string(Trim(resto));
}

std::int32_t AltezzaTimelinePx(bool con_confronto) {
    return con_confronto ? kAltezzaTimelineConConfrontoPx : kAltezzaTimelinePx;
}

// Codes are matched as text, so 7 must become "0007" to be found.
std::string CodiceImmagineTesto(std::int32_t codice) { return vb::Format(static_cast<double>(codice), "0000"); }

std::string MessaggioSottoTipoNonGestito(std::int32_t sotto_tipo) {
    return "SottoTipoAmbiente non gestito " + std::to_string(sotto_tipo);
}

}  // namespace vek
