// Which animated help page fits the window in use: the page's file name is the current
// disc's number followed by a tail chosen by the active window's frame type and sub-type;
// and the opening of that page in the help window.
#pragma once

#include <optional>
#include <string>

namespace vek {

// The tail ("_HELP_Mediateca.swf", ...) for a frame of `tipo_finestra` and
// `sotto_tipo_finestra` (type 1 when no window is active); nothing when no page applies.
// For an article, structure or media window of sub-type 21 the page depends on the paths
// window being loaded and, failing that, on the sub-type of the loaded standard atlas
// window's frame (nothing when that window is not loaded).
std::optional<std::string> CodaPaginaHelp(int tipo_finestra, int sotto_tipo_finestra, bool percorsi_caricato,
                                          std::optional<int> sotto_tipo_atlante_standard);

// The page's file name on disc `disco`: "3_HELP_HomeMenuRicerca.swf".
std::string NomePaginaHelp(int disco, const std::string& coda);

// Opens the help page of the window activated last (gFormAttivo, when it is still loaded
// and visible; a window without a frame counts as none) in the help window. A section
// without a page, or a page missing from the disc, does nothing and says nothing.
void ApriFinestraHelp();

}  // namespace vek
