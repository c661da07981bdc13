// The timelines' year scale: every picture of a timeline lies on one horizontal axis, in
// pixels of the unzoomed pictures from the left edge of picture 1 (pictures are 2000 px
// wide, picture n covering x = (n - 1) * 2000 to n * 2000 - 1). The scale maps a year
// (negative before Christ, year 0 included) to that axis and back, in pieces of different
// slope, from -3000 to 2004. The sport timeline's pictures start at 1890, so its x is the
// general x less x(1890).
//
// The two functions are not exact inverses: a year taken to x and back may land one year off.
#pragma once

#include <cstdint>

namespace vek {

inline constexpr std::int16_t kAnnoMinimoScala = -3000;
inline constexpr std::int16_t kAnnoMassimoScala = 2000;
inline constexpr std::int16_t kAnnoInizioTimelineSport = 1890;
inline constexpr std::int32_t kLarghezzaImmagineTimeline = 2000;  // px

// The x of a year: 0 below -3000, 19335 above 2004, each piece rounded with halves to the
// even neighbour. On the sport timeline x(1890) = 15970 is taken off and a negative x is 0.
// Failures go to the error reporter under "CalcolaCoordinataXAnno".
std::int16_t CalcolaCoordinataXAnno(std::int16_t iAnno, bool bTimeLineSport);

// The year of an x, clamped to -3000 to 2000. On the sport timeline 15970 is first added
// as a 16-bit sum: an x above 16797 overflows, the failure goes to the error reporter under
// "CalcolaAnnoXCoordinata" and, when the user ignores it, the x is read as it was given.
std::int16_t CalcolaAnnoXCoordinata(std::int16_t iCoordinata, bool bTimeLineSport);

}  // namespace vek
