/*
 * Turns a side's measure into a scale ratio and a command code into a signed step; it holds no
 * state, and applying the results is left to the caller.
 */
#include "media/RegoleQtvr.h"

namespace vek {

std::optional<float> RapportoQtvr(double misura_twips, int twips_per_pixel, int pixel) {
    const double divisore = static_cast<double>(twips_per_pixel) * pixel;
    if (!(divisore > 0)) return std::nullopt;
    // For 4790 twips, 15 twips per pixel and 320 pixels: 4800 / 4800 = 1.
    return static_cast<float>((misura_twips + 10.0) / divisore);
}

AzioneQtvr AzioneDaCodiceQtvr(std::int32_t cod_azione) {
    switch (cod_azione) {
        case kQtvrZoomIn: return {ValoreQtvr::CampoVisivo, -2.0f};
        case kQtvrZoomOut: return {ValoreQtvr::CampoVisivo, 2.0f};
        case kQtvrSu: return {ValoreQtvr::AngoloVerticale, 2.0f};
        case kQtvrGiu: return {ValoreQtvr::AngoloVerticale, -2.0f};
        case kQtvrSinistra: return {ValoreQtvr::AngoloOrizzontale, 2.0f};
        case kQtvrDestra: return {ValoreQtvr::AngoloOrizzontale, -2.0f};
        // An empty pair: Nessuno with a change of 0.
        default: return {};
    }
}

}  // namespace vek
