/*
 * Stateless comparisons and one clamp on frame numbers; the caller keeps the earlier poll and the
 * movie's length and passes them in.
 */
#include "media/RegoleFlash.h"

#include <algorithm>

namespace vek {

bool FineFilmatoFlash(std::int32_t frame, std::int32_t lunghezza) {
    // Widened to 64 bits so that taking 1 from the lowest 32-bit length cannot overflow.
    return static_cast<std::int64_t>(frame) >= static_cast<std::int64_t>(lunghezza) - 1;
}

bool GiroCompiutoFlash(std::int32_t frame, std::int32_t frame_precedente) {
    return frame_precedente >= 0 && frame < frame_precedente;
}

bool FinePorzioneFlash(std::int32_t frame, std::int32_t frame_finale) {
    return frame_finale > 0 && frame >= frame_finale;
}

std::int32_t FrameDaValoreBarra(std::int32_t valore, std::int32_t lunghezza) {
    if (lunghezza <= 0) return valore;
    return std::clamp(valore, 0, lunghezza - 1);
}

}  // namespace vek
