// The arithmetic of the interactive picture control: its table of zoom levels, the
// steps of its zoom buttons, the picture's size in pixels at a zoom, where the drawing
// centres the picture and whether it can be dragged, and where one drag step leaves it.
// Rounding is to the nearest whole number with halves to even; a \ b truncates.
#pragma once

#include <array>
#include <cstdint>

namespace vek::maps {

// The zoom levels in percent, indexed 0 to 7. The search never looks at index 0.
inline constexpr std::array<int, 8> kLivelliZoom{20, 30, 50, 70, 100, 150, 200, 300};

// Round to nearest, halves to even.
std::int32_t Arrotonda(double v);

// With `direzione` > 0 the first table level (from index 1 up) above the whole part of
// `percentuale`, otherwise the first (from index 7 down) below it; the percentage itself
// when no level qualifies.
float RitornaPercentualeDiZoomPiuVicino(float percentuale, int direzione);

// The highest and lowest zoom levels offered: 300 and 30.
float MaxZoomLevelPercentuale();
float MinZoomLevelPercentuale();

// The percentage a zoom button asks for from `fattore` (1.0 = 100 %): In raises it by 5
// points to at most 300; Out lowers it by 5 to at least 30, or, given an argument of 0 or
// more, asks for the table level below the argument. In given such an argument asks for
// the table level above it.
float PercentualeZoomIn(float fattore, float argomento = -1);
float PercentualeZoomOut(float fattore, float argomento = -1);

// The picture's side in pixels at a zoom: round(fattore x round(twips / twips per pixel)).
std::int32_t LatoInPixel(std::int32_t twips, int twips_per_pixel, float fattore);

// The side in pixels the visible picture takes at a zoom: the box is moved to
// round(fattore x twips) twips, which the screen shows as the nearest whole pixel.
std::int32_t LatoZoomatoInPixel(std::int32_t twips, float fattore, int twips_per_pixel);

// The Left (Top) that centres a picture of `immagine` twips at `fattore` in `controllo`
// twips: round(controllo - fattore x immagine) \ 2.
std::int32_t PosizioneCentrata(std::int32_t controllo, std::int32_t immagine, float fattore);

// A zoomed picture can be dragged when one side exceeds the control's by a pixel or more.
bool Trascinabile(std::int32_t controllo_w, std::int32_t controllo_h, std::int32_t immagine_w,
                  std::int32_t immagine_h, float fattore, int twips_per_pixel);

// Where one drag step puts the picture's Left (Top), without the two-picture strip: from
// `posizione`, moved by `spostamento`, kept between viewport - picture and 0, or centred
// ((viewport - picture) \ 2) when the picture is the smaller.
std::int32_t PosizioneDopoTrascinamento(std::int32_t posizione, std::int32_t spostamento, std::int32_t viewport,
                                        std::int32_t immagine);

}  // namespace vek::maps
