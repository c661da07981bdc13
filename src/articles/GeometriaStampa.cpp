// Printout arithmetic.
#include "articles/GeometriaStampa.h"

#include <cmath>

namespace vek {

namespace {
constexpr std::int64_t kBordoImmaginePixel = 100;
}  // namespace

DimensioniStampa AdattaImmagineAllaPagina(std::int64_t W, std::int64_t H, std::int64_t scale_width,
                                          std::int64_t scale_height) {
    if (W <= 0 || H <= 0) return {};
    const std::int64_t room_w = Max<std::int64_t>(scale_width - kBordoImmaginePixel * kTwipsPerPixelStampa, 0);
    const std::int64_t room_h = Max<std::int64_t>(scale_height - kBordoImmaginePixel * kTwipsPerPixelStampa, 0);
    // The scale is the smallest of 1, room_w / W and room_h / H; the side that sets it
    // takes its room exactly and the other follows in whole twips, in integers so that
    // no rounding of a quotient loses a twip.
    if (W <= room_w && H <= room_h) return {static_cast<std::int32_t>(W), static_cast<std::int32_t>(H)};
    if (room_w * H <= room_h * W) {
        return {static_cast<std::int32_t>(room_w), static_cast<std::int32_t>(H * room_w / W)};
    }
    return {static_cast<std::int32_t>(W * room_h / H), static_cast<std::int32_t>(room_h)};
}

PosizioneStampa CentraImmagineNellaPagina(DimensioniStampa d, std::int32_t paper_width, std::int32_t paper_height) {
    const double left = (paper_width - d.w) / 2.0 - 25 * kTwipsPerPixelStampa;
    const double top = (paper_height - d.h) / 2.0 - 10 * kTwipsPerPixelStampa;
    return {static_cast<std::int32_t>(std::nearbyint(Max(left, 0.0))), static_cast<std::int32_t>(std::nearbyint(Max(top, 0.0)))};
}

std::int32_t InizioDidascalia(std::int32_t printer_top, std::int32_t printer_height, std::int32_t paper_height) {
    const double room = paper_height - printer_top - printer_height - 40 * kTwipsPerPixelStampa;
    return printer_top + printer_height + static_cast<std::int32_t>(std::nearbyint(room / 2));
}

RegioneStampa CalcolaRegioneStampa(std::int32_t left, std::int32_t top, std::int32_t fattore, double scale_height,
                                   double paper_width) {
    RegioneStampa r;
    r.left = left;
    r.top = top;
    r.verticale = static_cast<std::int32_t>(std::nearbyint(scale_height - static_cast<double>(fattore) * top));
    r.orizzontale = static_cast<std::int32_t>(std::nearbyint(paper_width - left - 1440));
    return r;
}

}  // namespace vek
