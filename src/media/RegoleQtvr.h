// The panorama player's arithmetic, apart from any window: one side's ratio of the scale
// that fits a movie to the player (the player fits by the larger of the width and height
// ratios) and the table of the one-step viewing commands.
#pragma once

#include <cstdint>
#include <optional>

namespace vek {

// One side's ratio: (misura_twips + 10) / (twips_per_pixel x pixel), as a single.
// Nothing when twips_per_pixel x pixel is not above 0 (no movie, or none measured).
std::optional<float> RapportoQtvr(double misura_twips, int twips_per_pixel, int pixel);

// What one AzioneSulQTVR code changes: which of the engine's values, and by how much.
enum class ValoreQtvr { Nessuno, CampoVisivo, AngoloVerticale, AngoloOrizzontale };
struct AzioneQtvr {
    ValoreQtvr valore = ValoreQtvr::Nessuno;
    float variazione = 0.0f;
};

inline constexpr std::int32_t kQtvrZoomIn = 0;
inline constexpr std::int32_t kQtvrZoomOut = 1;
inline constexpr std::int32_t kQtvrSu = 2;
inline constexpr std::int32_t kQtvrGiu = 3;
inline constexpr std::int32_t kQtvrSinistra = 4;
inline constexpr std::int32_t kQtvrDestra = 5;

// 0 zoom in (field of view -2), 1 zoom out (+2), 2 up (tilt +2), 3 down (-2), 4 left
// (pan +2), 5 right (-2); any other code, negative ones included, changes nothing.
AzioneQtvr AzioneDaCodiceQtvr(std::int32_t cod_azione);

}  // namespace vek
