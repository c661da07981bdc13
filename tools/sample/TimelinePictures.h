// The timelines of the sample edition: pictures 2000 px wide laid on the program's own year
// scale, each event a labelled box at its year's x over a strip of ticks and years, and the
// sensitive areas that lie over those boxes. The pictures table, the areas table and the
// pictures on the discs are all made from the one list here, so they always agree.
#pragma once

#include <string>
#include <vector>

#include "Content.h"
#include "platform/gfx/Gfx.h"

namespace vek::sample {

inline constexpr int kTimelinePictureWidth = 2000;   // px, as the window's scale expects
inline constexpr int kTimelinePictureHeight = 320;   // px, a timeline picture: whole in a comparison strip
inline constexpr int kTimelineScaleHeight = 24;      // px, a picture of the year scale

// One picture of a timeline or of the year scale.
struct TimelineSheet {
    std::string prefix;  // the pictures table's prefix, in capitals ("TSTO", "TDAT")
    int number = 0;      // 1 for the leftmost picture
    std::string file;    // bare file name, as the pictures table holds it
    std::string folder;  // folder on a disc, "Dati/Timeline/Storia"
    DiscSet discs = 0;   // the discs that hold the file
};

// One sensitive area over an event's box, in pixels of its own picture.
struct TimelineArea {
    std::string prefix;
    int picture = 0;     // the picture's number
    int code_area = 0;   // 1, 2 ... within the picture, left to right as the events are listed
    gfx::Rect box;       // the event's box; right and bottom exclusive
    int article = 0;     // the linked article's number
    int link_type = 2;
};

// Every picture, timeline by timeline, in picture order.
std::vector<TimelineSheet> TimelineSheets();

// Every area. The last two pictures of the history timeline carry none, and two areas of
// its second picture overlap.
std::vector<TimelineArea> TimelineAreas();

// Draws one picture of the list.
gfx::Bitmap DrawTimelineSheet(const TimelineSheet& sheet);

}  // namespace vek::sample
