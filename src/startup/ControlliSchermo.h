// The display and resource checks of the start: the screen must show more than 256
// colours at 15 twips per pixel; a screen of exactly 640 by 480 pixels is offered the
// switch to 800 by 600 (stored for the next start); every refusal ends the program after
// its message. Also the warning when less than half of the system resources are free.
#pragma once

#include <cstdint>
#include <functional>

namespace vek {

// True when the panorama component may be used: the QuickTime key is in the settings.
extern bool gQuickTimeDisponibile;

// What the checks read of the display.
struct InfoSchermo {
    int bit_per_pixel = 32;
    int twips_per_pixel_x = 15;
    int twips_per_pixel_y = 15;
    int larghezza_px = 1024;
    int altezza_px = 768;
};
// The display the checks see: by default the program's own screen (32 bits per pixel, its
// twips per pixel and size). Tests put in their own; an empty function restores it.
void SetInfoSchermo(std::function<InfoSchermo()> info);

// Runs once at start, after the settings and the disc. Returns only when the display is
// accepted; sets gQuickTimeDisponibile.
void GetMetrics();

// Warns (in the program's box titled "AVVISO") when less than 50 % of the system
// resources are free; hides the splash first.
void CFG_ControlloRisorseLibere();

}  // namespace vek
