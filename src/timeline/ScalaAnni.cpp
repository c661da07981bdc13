// The year scale of the timelines.
#include "timeline/ScalaAnni.h"

#include "common/FailureProtocol.h"
#include "platform/base/VbFunctions.h"

namespace vek {

namespace {

// One piece of the year-to-x line, evaluated in double precision: the product, then the sum.
double XNonArrotondata(std::int16_t anno) {
    // Neighbouring pieces nearly meet at each border. Year -1000 gives 1505 from either formula,
    // while year 1000 gives 4457 here and 4457.5 from the next piece, so the branch order decides
    // which one counts.
    const double y = anno;
    if (anno < -3000) return 0.0;
    if (anno <= -1000) return 0.738 * y + 2243.0;
    if (anno <= 1000) return 1.476 * y + 2981.0;
    if (anno <= 1400) return 7.3825 * y - 2925.0;
    if (anno <= 1800) return 14.7575 * y - 13250.0;
    if (anno <= 2004) return 29.52 * y - 39823.0;
    return 19335.0;
}

// Solves each piece for the year. The limits 1505, 4457, 7410 and 13313 are the x of the border
// years, so they must change together with the slopes above.
double AnnoNonArrotondato(std::int16_t c) {
    const double x = c;
    if (c <= 0) return -3000.0;
    if (c <= 1505) return (x - 2243.0) / 0.738;
    if (c <= 4457) return (x - 2981.0) / 1.476;
    if (c <= 7410) return (x + 2925.0) / 7.3825;
    if (c <= 13313) return (x + 13250.0) / 14.7575;
    if (c <= 19300) return (x + 39823.0) / 29.52;
    return 2000.0;
}

}  // namespace

std::int16_t CalcolaCoordinataXAnno(std::int16_t iAnno, bool bTimeLineSport) {
    std::int16_t x = 0;
    RunSteps("CalcolaCoordinataXAnno", {
        [&] { x = vb::CInt(XNonArrotondata(iAnno)); },
        [&] {
            if (!bTimeLineSport) return;
            // The inner call passes false, so the recursion stops after one level.
            const std::int16_t origine = CalcolaCoordinataXAnno(kAnnoInizioTimelineSport, false);
            x = vb::CInt(static_cast<double>(x) - origine);
            if (x < 0) x = 0;
        },
    });
    return x;
}

std::int16_t CalcolaAnnoXCoordinata(std::int16_t iCoordinata, bool bTimeLineSport) {
    std::int16_t c = iCoordinata;
    std::int16_t anno = 0;
    RunSteps("CalcolaAnnoXCoordinata", {
        [&] {
            // The rounding fails before the assignment, so c keeps its old value: 16797 + 15970 =
            // 32767 still fits, 16798 does not.
            if (bTimeLineSport) c = vb::CInt(static_cast<double>(c) + 15970.0);
        },
        [&] { anno = vb::CInt(AnnoNonArrotondato(c)); },
        [&] {
            // The line overshoots at both ends: x = 19300 gives 2003 and x = 1 gives -3038.
            if (anno > kAnnoMassimoScala) anno = kAnnoMassimoScala;
            if (anno < kAnnoMinimoScala) anno = kAnnoMinimoScala;
        },
    });
    return anno;
}

}  // namespace vek
