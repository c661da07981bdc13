// The arithmetic the media players share: where the picture and the seek bar go inside a
// player, the measured size in pixels, and which engine a video file needs. Plain
// functions, so the players and their tests use the same numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace vek {

// A place in twips of the player's own area.
struct RettangoloTwips {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const RettangoloTwips&) const = default;
};

struct DisposizioneRiproduttore {
    bool barra_visibile = true;
    RettangoloTwips barra;  // meaningful only while the bar is shown
    RettangoloTwips media;
};

// With the bar: the bar along the bottom edge at its own height, full width, and the
// picture above it; without: the picture over the whole area.
DisposizioneRiproduttore DisponiRiproduttore(double scale_width, double scale_height, double altezza_barra,
                                             bool mostra_barra);

// Twips to pixels, rounded to the nearest whole pixel with halves to the even neighbour.
std::int32_t PixelDaTwips(std::int32_t twips, int twips_per_pixel);

// The video engine a file needs: 1 (QuickTime) when ".MOV" occurs anywhere in the name,
// whatever its case, else 0.
int MotoreVideoPerFile(std::string_view nome_file);

}  // namespace vek
