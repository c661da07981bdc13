// The media control's rules, as plain functions: how the type and sub-type texts become
// character codes, which child shows each type, which kind the zoom commands address,
// and the layout arithmetic of a video or animation and of a picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vek {

// The children of the media control, one per kind of medium.
enum class FiglioMediaZEL { Nessuno, Immagine, Sonoro, Filmato, Flash, Tabella, Panorama };

// What the zoom read-outs and the zoom and pan commands address.
enum class GenereMediaZEL { Immagine, Sonoro, Panorama, Altro };

// The type given as a character or as its code in decimal: a text that reads as a number
// and is longer than one character is the code ("53"); otherwise the first character's
// code ("5" is 53). An empty text has no code.
std::optional<std::int32_t> CodiceTipoOggetto(std::string_view testo);

// The sub-type: as the type, but a text that is empty or only spaces gives no code (the
// sub-type keeps its value); " 2" reads as the number 2, " x" as the space's code.
std::optional<std::int32_t> CodiceSottoTipoOggetto(std::string_view testo);

// The child that shows `tipo` (a character code) with `sotto_tipo`; Nessuno for a type
// this control does not show. A sound answers Sonoro (its picture child comes too).
FiglioMediaZEL FiglioPerTipo(std::int32_t tipo, std::int32_t sotto_tipo);

GenereMediaZEL GenerePerTipo(std::int32_t tipo);

// A place in twips, whole numbers.
struct RettangoloMediaZEL {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const RettangoloMediaZEL&) const = default;
};

// Rounds to the nearest whole number, halves to the even neighbour.
std::int32_t ArrotondaMediaZEL(double valore);

// A video or animation of `larghezza` x `altezza` pixels in a control of the given size
// (twips): it keeps its aspect ratio and fills the width or the height, centred. With no
// measured size it takes `interno`, the control's inner rectangle.
RettangoloMediaZEL DisponiFilmato(double larghezza_controllo, double altezza_controllo, std::int32_t larghezza,
                                  std::int32_t altezza, const RettangoloMediaZEL& interno);

// The zoom, in percent, that fits a picture shown at `larghezza` x `altezza` pixels at
// `zoom_attuale` percent into `larghezza_interna` x `altezza_interna` twips, never above
// 100. A picture without a size (or a zoom of 0 or below) is shown at 100.
float ZoomAdattato(std::int32_t larghezza, std::int32_t altezza, float zoom_attuale, double larghezza_interna,
                   double altezza_interna, int twips_per_pixel);

}  // namespace vek
