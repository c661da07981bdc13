// A QuickTime movie's tracks as the panorama reader needs them: each track's handler,
// references, first sample description and samples with their times. The movie header
// may be stored compressed (`cmov`, zlib); it is inflated here, within a size cap.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/player/panorama/detail/QtvrAtoms.h"

namespace vek::player::detail {

// The first entry of a track's sample description.
struct QtvrDescription {
    std::uint32_t format = 0;
    ByteSpan entry;  // the whole entry, its size and format first
    // For video entries: the frame size, the depth and the colour table (ARGB).
    int width = 0, height = 0, depth = 24;
    std::vector<std::uint32_t> palette;
};

struct QtvrTrack {
    std::uint32_t id = 0;
    std::uint32_t handler = 0;  // the media handler's component subtype ('vide', 'qtvr', 'pano')
    double width = 0, height = 0;
    std::map<std::uint32_t, std::vector<std::uint32_t>> refs;  // tref kind -> track ids
    std::uint32_t timescale = 1;
    QtvrDescription description;
    std::vector<ByteSpan> samples;
    std::vector<std::uint64_t> times;      // each sample's start, in the track's time scale
    std::vector<std::uint64_t> durations;  // and its duration
};

struct QtvrMovie {
    // An inflated header; the tracks' descriptions point into it. (A vector keeps its
    // buffer when it is moved.)
    std::vector<std::uint8_t> header;
    std::vector<QtvrTrack> tracks;
    std::uint32_t controller = 0;  // the user data's controller type ('ctyp'), 0 when none
    bool object_navigation = false;  // the user data holds an object movie's 'NAVG'

    const QtvrTrack* ByHandler(std::uint32_t handler) const;
    const QtvrTrack* ById(std::uint32_t id) const;
};

// The movie's tracks; nullopt, with `problem` saying why, when there is no movie to read.
std::optional<QtvrMovie> ReadMovie(ByteSpan file, std::string& problem);

// An end of time for SamplesWithin: every sample from the start on.
inline constexpr std::uint64_t kNoEnd = UINT64_MAX;

// The samples of `track` that start within [start, end) of another track's time scale
// `timescale`.
std::vector<ByteSpan> SamplesWithin(const QtvrTrack& track, std::uint64_t start, std::uint64_t end,
                                    std::uint32_t timescale);

}  // namespace vek::player::detail
