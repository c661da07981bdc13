/*
 * Computes layout, pixel sizes and engine choice from the arguments alone, with no shared state or
 * call order.
 */
#include "media/GeometriaRiproduttore.h"

#include <cctype>
#include <cmath>
#include <string>

namespace vek {

DisposizioneRiproduttore DisponiRiproduttore(double scale_width, double scale_height, double altezza_barra,
                                             bool mostra_barra) {
    DisposizioneRiproduttore d;
    d.barra_visibile = mostra_barra;
    if (mostra_barra) {
        // The bar's top may go negative: height 300 with a bar of 400 gives -100.
        d.barra = {0, scale_height - altezza_barra, scale_width, altezza_barra};
        // A player lower than its bar leaves the picture no height rather than a negative one.
        d.media = {0, 0, scale_width, d.barra.top > 0 ? d.barra.top : 0};
    } else {
        d.media = {0, 0, scale_width, scale_height};
    }
    return d;
}

std::int32_t PixelDaTwips(std::int32_t twips, int twips_per_pixel) {
    if (twips_per_pixel == 0) return 0;
    // Dividing as double keeps the halves: 30 twips at 12 per pixel is 2.5, giving 2; 42 is 3.5,
    // giving 4.
    return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(twips) / twips_per_pixel));
}

int MotoreVideoPerFile(std::string_view nome_file) {
    std::string maiuscolo(nome_file);
    // Without the unsigned char cast, an accented byte could reach toupper as a negative value,
    // which is undefined.
    for (char& c : maiuscolo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return maiuscolo.find(".MOV") != std::string::npos ? 1 : 0;
}

}  // namespace vek
