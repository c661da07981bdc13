// A compressed ("CWS") Flash movie, version 6, that holds every kind of tag the program's
// Flash player reads: shapes of the four versions, a morph, the JPEG and lossless
// pictures, fonts and texts, a sprite, two buttons, the place and remove tags, labels,
// frame actions, a streamed MP3 sound and event sounds (ADPCM, PCM and MP3). It plays
// for three seconds at 12 frames a second and stops on its last frame.
#pragma once

#include <cstdint>
#include <vector>

namespace vek::sample {

struct ShowcaseInputs {
    std::vector<std::uint8_t> stream_mp3;   // MPEG-2 layer III, 22050 Hz, mono: the streamed sound
    std::vector<std::uint8_t> event_mp3;    // the same kind, an event sound
    std::vector<std::uint8_t> event_adpcm;  // Flash ADPCM blocks, 11025 Hz, mono
    std::vector<std::uint8_t> jpeg;         // a baseline JPEG picture
    int jpeg_width = 0, jpeg_height = 0;
};

// What the movie shows, for its tests.
inline constexpr int kShowcaseWidth = 400, kShowcaseHeight = 300, kShowcaseRate = 12, kShowcaseFrames = 36;
inline constexpr int kShowcaseButtonFrame = 35;  // the button to the start shows on the last frame

std::vector<std::uint8_t> BuildShowcaseSwf(const ShowcaseInputs& in);

}  // namespace vek::sample
