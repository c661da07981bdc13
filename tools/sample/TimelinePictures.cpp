// The sample edition's timelines (see TimelinePictures.h).
#include "TimelinePictures.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "timeline/ScalaAnni.h"

namespace vek::sample {

using gfx::Bitmap;
using gfx::Color;
using gfx::Dc;
using gfx::Rgb;

namespace {

// Years before the common era are negative. The table below fills this positionally, so a new
// field has to go at the end or every row must be changed. link_type passes unchanged into the
// area that TimelineAreas makes.
struct Event {
    int year;
    const char* label;
    int article;           // 0: a box without an area
    int link_type = 2;
    bool stacked = false;  // drawn over the previous event's box, a little lower
};

// A timeline is one long strip cut into pictures of kTimelinePictureWidth pixels, numbered from 1.
// An event whose x lies past the last of them is placed on no picture, so a later year may need a
// higher count.
struct Timeline {
    const char* prefix;
    const char* name;
    const char* folder;
    DiscSet discs;
    int pictures;
    bool sport;       // laid on the sport scale, which starts at 1890
    bool linked_to_end;  // false: the last two pictures carry no areas
    Color ground;
    std::vector<Event> events;
};

constexpr DiscSet kEveryDisc = Disc(1) | Disc(2) | Disc(3) | Disc(4) | Disc(5) | Disc(6) | Disc(7) | Disc(8);

// The timelines on the discs that hold them; events in year order. An event links the
// article of its own subject; one whose subject has no article in the sample is a box
// without an area.
const std::vector<Timeline>& Timelines() {
    // Built once and kept until the program ends; the Event and Timeline pointers handed out by
    // PlaceEvents and FindTimeline point into it and rely on that.
    static const std::vector<Timeline> kTimelines = {
        {"TGEN", "Generale", "Generale", kEveryDisc, 3, false, true, Rgb(236, 232, 214),
         {{-3000, "Ötzi attraversa le Alpi", 401},
          {-2500, "La civiltà nuragica", 406},
          {-1200, "La guerra di Troia", 0},
          {-753, "La fondazione di Roma", 301},
          {-44, "Le Idi di marzo", 302},
          {79, "L'eruzione del Vesuvio", 407},
          {476, "La fine dell'Impero d'Occidente", 303},
          {800, "Carlo Magno imperatore", 303},
          {1096, "La prima crociata", 305},
          {1176, "La battaglia di Legnano", 304}}},
        {"TART", "Arte e Musica", "Arte", Disc(3) | Disc(7) | Disc(8), 10, false, true, Rgb(240, 226, 222),
         {{-2500, "Le pitture rupestri", 202, 1},
          {-1350, "I mosaici egizi", 208},
          {-700, "I vasi greci", 0},
          {-450, "Il Partenone", 707},
          {80, "Il Colosseo", 301},
          {547, "I mosaici di Ravenna", 208},
          {1063, "San Marco a Venezia", 308},
          {1305, "Giotto a Padova", 202},
          {1420, "La prospettiva", 205},
          {1495, "Il Cenacolo", 203},
          {1508, "La volta della Sistina", 204},
          {1600, "Nasce il melodramma", 701},
          {1630, "Il Barocco", 207},
          {1680, "I violini di Cremona", 704},
          {1740, "L'orchestra sinfonica", 705},
          {1786, "Le nozze di Figaro", 703},
          {1842, "Il Nabucco", 702},
          {1874, "L'Impressionismo", 206},
          {1898, "'O sole mio", 708},
          {1945, "Il cinema neorealista", 706},
          {1960, "La dolce vita", 706},
          {1990, "Il restauro della Sistina", 204}}},
        {"TLET", "Letteratura", "Letteratura", Disc(4) | Disc(8), 3, false, true, Rgb(226, 234, 240),
         {{-2100, "L'epopea di Gilgamesh", 0},
          {-800, "I poemi omerici", 0},
          {-19, "L'Eneide", 0},
          {397, "Le Confessioni", 0},
          {1000, "Nasce il volgare", 102},
          {1150, "La poesia provenzale", 104}}},
        {"TFIL", "Religione e Filosofia", "Filosofia", Disc(4) | Disc(8), 4, false, true, Rgb(238, 230, 244),
         {{-1300, "Mosè e la Legge", 0},
          {-530, "Pitagora a Crotone", 505},
          {-399, "La morte di Socrate", 0},
          {-335, "Il Liceo di Aristotele", 0},
          {529, "La regola di Benedetto", 303},
          {1077, "Il Proslogion di Anselmo", 303},
          {1224, "Il Cantico delle creature", 303},
          {1274, "Tommaso d'Aquino", 303},
          {1341, "Petrarca in Campidoglio", 103}}},
        {"TSCI", "Scienze", "Scienze", Disc(1) | Disc(2) | Disc(8), 3, false, true, Rgb(222, 240, 230),
         {{-2600, "Le piramidi", 0},
          {-530, "Il teorema di Pitagora", 505},
          {-250, "Archimede a Siracusa", 0},
          {150, "Il sistema di Tolomeo", 507},
          {1000, "I numeri arabi in Europa", 0},
          {1202, "Il Liber abaci", 0}}},
        {"TSPO", "Sport", "Sport", Disc(7) | Disc(8), 2, true, true, Rgb(226, 240, 214),
         {{1896, "Le prime Olimpiadi", 0},
          {1909, "Il primo Giro d'Italia", 0},
          {1934, "Il calcio alla radio", 803},
          {1960, "Le Olimpiadi di Roma", 0},
          {1982, "Il Mundial di Spagna", 0}}},
        {"TSTO", "Storia", "Storia", Disc(6) | Disc(8), 10, false, false, Rgb(244, 236, 214),
         {{-2900, "Nascono le città sumere", 0},
          {-2500, "La civiltà nuragica", 406},
          {-2100, "I templi megalitici", 0},
          {-1200, "La guerra di Troia", 0},
          {-776, "Le prime Olimpiadi", 0},
          {-753, "La fondazione di Roma", 301},
          {-509, "Nasce la repubblica romana", 301},
          {-264, "La prima guerra punica", 405},
          {-44, "Le Idi di marzo", 302},
          {-27, "Augusto imperatore", 301, 2, true},
          {79, "L'eruzione del Vesuvio", 407},
          {476, "La fine dell'Impero d'Occidente", 303},
          {697, "Il primo doge di Venezia", 308},
          {800, "Carlo Magno imperatore", 303},
          {1096, "La prima crociata", 305},
          {1176, "La battaglia di Legnano", 304},
          {1250, "L'età dei Comuni", 304},
          {1321, "La morte di Dante", 102},
          {1348, "La peste nera", 105},
          {1452, "Nasce Leonardo", 203},
          {1492, "Colombo in America", 201},
          {1571, "La battaglia di Lepanto", 308},
          {1609, "Il cannocchiale di Galileo", 508},
          {1633, "Il processo a Galileo", 508},
          {1690, "L'Arcadia", 207},
          {1769, "La macchina di Watt", 801},
          {1789, "La presa della Bastiglia", 307},
          {1797, "La fine di Venezia", 308},
          {1815, "Il congresso di Vienna", 306},
          {1839, "La ferrovia Napoli-Portici", 807},
          {1848, "Le cinque giornate", 306},
          {1861, "Il Regno d'Italia", 306},
          {1895, "I segnali di Marconi", 0},
          {1924, "La radio in Italia", 0},
          {1946, "Nasce la Repubblica", 0},
          {1969, "L'uomo sulla Luna", 0},
          {1991, "Nasce il World Wide Web", 0}}},
    };
    return kTimelines;
}

// The x of every year of the scale on the general timeline or the sport one.
int YearX(int year, bool sport) {
    // One list for the general scale and one for the sport scale, each filled the first time it is
    // asked for. Drawing scans every year for each picture, so the coordinates are worked out only
    // once.
    static std::array<std::vector<int>, 2> cache;
    std::vector<int>& xs = cache[sport ? 1 : 0];
    if (xs.empty()) {
        for (int y = kAnnoMinimoScala; y <= 2004; ++y) {
            xs.push_back(CalcolaCoordinataXAnno(static_cast<std::int16_t>(y), sport));
        }
    }
    // Both lists start at kAnnoMinimoScala, so the same index serves either scale. The year must
    // lie between kAnnoMinimoScala and 2004, as nothing checks it here; an event beyond 2004 needs
    // the loop above extended too.
    return xs[static_cast<std::size_t>(year - kAnnoMinimoScala)];
}

// For example, -753 gives "753 a.C." and 476 gives "476".
std::string YearText(int year) { return year < 0 ? std::to_string(-year) + " a.C." : std::to_string(year); }

// Years between two ticks, so that ticks lie about 150 px apart on every piece of the scale.
int TickStep(int year) {
    // DrawScale also puts a small tick at each fifth of a step, so steps should stay multiples of
    // 5: 200 gives a small tick every 40 years, 5 gives one every year.
    if (year < -1000) return 200;
    if (year < 1000) return 100;
    if (year < 1400) return 20;
    if (year < 1800) return 10;
    return 5;
}

// Weighted blend: t256 of 0 gives a, 256 gives b, and 128 lies halfway. With 200, a red of 236
// blended towards 60 becomes 236 - 137 = 99, the division dropping the fraction.
Color Mix(Color a, Color b, int t256) {
    auto m = [t256](int x, int y) { return x + (y - x) * t256 / 256; };
    return Rgb(m(gfx::RedOf(a), gfx::RedOf(b)), m(gfx::GreenOf(a), gfx::GreenOf(b)), m(gfx::BlueOf(a), gfx::BlueOf(b)));
}

// PlaceEvents measures with the year and label fonts and DrawTimelinePicture writes with them.
// Changing either one alters box widths, hence the lanes and the clickable areas as well.
const gfx::Font kYearFont{"Arial", 9, true, false, false, false};
const gfx::Font kLabelFont{"Arial", 9, false, false, false, false};
const gfx::Font kScaleFont{"Arial", 8, true, false, false, false};
const gfx::Font kTitleFont{"Arial", 14, true, false, false, false};

constexpr int kBoxHeight = 40;
constexpr int kFirstLaneTop = 44;
// Lane tops are 44, 92, 140, 188 and 236, which leaves 8 px between boxes 40 px high; the lowest
// box ends at 276, and the scale band has to start below that.
constexpr int kLaneStep = 48;
constexpr int kLanes = 5;
constexpr int kScaleBand = 30;  // the scale along the bottom of a timeline picture

// The ticks and years of the scale over [offset, offset + 2000) drawn in a band.
void DrawScale(Dc& dc, int offset, int top, int height, bool sport, Color ink) {
    dc.SetFont(kScaleFont);
    const int text_top = top + (height - dc.Metrics().height) / 2 + 2;
    for (int year = sport ? kAnnoInizioTimelineSport : kAnnoMinimoScala; year <= 2004; ++year) {
        const int step = TickStep(year);
        // Passes only years on a fifth of the step, for example 1400, 1402 and 1404 where the step
        // is 10. The fallback to 1 keeps the remainder defined should a step below 5 be
        // introduced.
        if (year % (step / 5 > 0 ? step / 5 : 1) != 0) continue;
        const int x = YearX(year, sport) - offset;
        // Years up to 160 px left of the picture are still drawn, because their text can reach
        // into it. A year cut off at one picture's right edge thus continues at the left edge of
        // the next.
        if (x < -160 || x >= kTimelinePictureWidth) continue;
        if (year % step == 0) {
            dc.Line(x, top, x, top + 7, ink);
            dc.Line(x, top + height - 7, x, top + height, ink);
            dc.TextOut(x + 3, text_top, YearText(year), ink);
        } else {
            dc.Line(x, top, x, top + 3, ink);
        }
    }
}

// Keeps the year's x apart from the box, since a box near the right edge is shifted left while its
// pointer must still mark the true year.
struct PlacedEvent {
    const Event* event;
    int x;          // the year's x in the picture
    gfx::Rect box;
};

// The boxes of one picture: each starts at its year's x (moved left when it would cross the
// picture's right edge) in the first lane free at that x.
std::vector<PlacedEvent> PlaceEvents(const Timeline& t, int picture) {
    // A throwaway bitmap, there only to provide a drawing context for measuring text. Both the
    // drawing and TimelineAreas take their boxes from this function, which is what keeps the areas
    // on top of the painted boxes.
    Bitmap scratch(8, 8);
    Dc dc(scratch);
    const int offset = (picture - 1) * kTimelinePictureWidth;
    std::array<int, kLanes> lane_right;
    // Far enough left that every lane counts as free for the first box.
    lane_right.fill(-1000);
    std::vector<PlacedEvent> placed;
    int previous_lane = 0;
    for (const Event& e : t.events) {
        const int x = YearX(e.year, t.sport) - offset;
        if (x < 0 || x >= kTimelinePictureWidth) continue;
        dc.SetFont(kYearFont);
        int width = dc.MeasureText(YearText(e.year)).cx;
        dc.SetFont(kLabelFont);
        // The wider of the two texts decides, plus 6 px on either side, matching the inset at
        // which DrawTimelinePicture writes them.
        width = std::max(width, dc.MeasureText(e.label).cx) + 12;
        // Leaves a 4 px margin: a box 150 px wide starts at its year's x unless that is less than
        // 154 px from the right edge, where it is pulled back.
        const int left = std::min(x, kTimelinePictureWidth - 4 - width);
        int lane = previous_lane;
        int top = 0;
        // A stacked box keeps the previous lane and sits 22 px lower, so the two share 18 px of
        // their height. When the previous event fell on an earlier picture there is nothing to
        // stack on, and the box is placed like any other.
        if (e.stacked && !placed.empty()) {
            top = placed.back().box.top + 22;
        } else {
            lane = 0;
            while (lane < kLanes - 1 && lane_right[static_cast<std::size_t>(lane)] + 8 > left) ++lane;
            top = kFirstLaneTop + lane * kLaneStep;
        }
        const gfx::Rect box = gfx::Rect::FromXYWH(left, top, width, kBoxHeight);
        // The maximum matters for a stacked box, which may end before the one it shares the lane
        // with.
        lane_right[static_cast<std::size_t>(lane)] = std::max(lane_right[static_cast<std::size_t>(lane)], box.right);
        previous_lane = lane;
        placed.push_back({&e, x, box});
    }
    return placed;
}

// With 10 pictures and linked_to_end false, pictures 1 to 8 carry areas; 9 and 10 are still drawn
// with their boxes.
bool CarriesAreas(const Timeline& t, int picture) { return t.linked_to_end || picture <= t.pictures - 2; }

std::string PictureFile(const Timeline& t, int picture) {
    char name[32];
    // Picture 3 of TGEN becomes "TGEN0003.jpg".
    std::snprintf(name, sizeof name, "%s%04d.jpg", t.prefix, picture);
    return name;
}

// The year scale's pictures keep the names the start-up corrections give the sport scale.
std::string ScaleFile(int picture) {
    char name[32];
    std::snprintf(name, sizeof name, "TDat%02d.jpg", picture);
    return name;
}

constexpr int kScalePictures = 10;

// Returns null for a prefix not in the table, including "TDAT", whose sheets belong to no
// timeline.
const Timeline* FindTimeline(const std::string& prefix) {
    for (const Timeline& t : Timelines()) {
        if (prefix == t.prefix) return &t;
    }
    return nullptr;
}

Bitmap DrawScaleSheet(int picture) {
    Bitmap bmp(kTimelinePictureWidth, kTimelineScaleHeight, Rgb(40, 44, 72));
    Dc dc(bmp);
    DrawScale(dc, (picture - 1) * kTimelinePictureWidth, 0, kTimelineScaleHeight, false, Rgb(255, 255, 255));
    return bmp;
}

Bitmap DrawTimelinePicture(const Timeline& t, int picture) {
    const int offset = (picture - 1) * kTimelinePictureWidth;
    Bitmap bmp(kTimelinePictureWidth, kTimelinePictureHeight, t.ground);
    Dc dc(bmp);
    const int band_top = kTimelinePictureHeight - kScaleBand;
    dc.FillRect({0, band_top, kTimelinePictureWidth, kTimelinePictureHeight}, Mix(t.ground, Rgb(60, 40, 20), 200));
    DrawScale(dc, offset, band_top, kScaleBand, t.sport, Rgb(255, 255, 255));

    // The title names the timeline and the years the picture spans.
    int first = 9999, last = -9999;
    // Finds the span by testing which years land in the picture. If none does, first stays above
    // last and the title leaves the years out.
    for (int y = t.sport ? kAnnoInizioTimelineSport : kAnnoMinimoScala; y <= 2004; ++y) {
        const int x = YearX(y, t.sport) - offset;
        if (x >= 0 && x < kTimelinePictureWidth) {
            first = std::min(first, y);
            last = std::max(last, y);
        }
    }
    dc.SetFont(kTitleFont);
    std::string title = std::string("Linea del tempo: ") + t.name;
    if (first <= last) title += " - dal " + YearText(first) + " al " + YearText(last);
    dc.TextOut(12, 12, title, Mix(t.ground, Rgb(0, 0, 0), 200));

    const Color box_fill = Rgb(255, 252, 240);
    const Color ink = Rgb(60, 30, 10);
    const std::vector<PlacedEvent> placed = PlaceEvents(t, picture);
    // A stacked box is drawn first, so the box over it is the one whose area answers there.
    std::vector<const PlacedEvent*> order;
    for (std::size_t k = 0; k < placed.size(); ++k) {
        // Looks one event ahead and swaps the pair: A, stacked B, C is painted as B, A, C. The
        // extra increment stops B from being painted a second time.
        if (k + 1 < placed.size() && placed[k + 1].event->stacked) {
            order.push_back(&placed[k + 1]);
            order.push_back(&placed[k]);
            ++k;
        } else {
            order.push_back(&placed[k]);
        }
    }
    for (const PlacedEvent* p : order) {
        // The line drops from the box to the scale at the year's own x, and the small triangle's
        // tip touches the band there.
        dc.Line(p->x, p->box.bottom, p->x, band_top, ink);
        dc.Polygon({{p->x - 4, band_top - 6}, {p->x + 4, band_top - 6}, {p->x, band_top}}, ink, ink);
        // A box without an article is tinted halfway to the background, so it looks different from
        // those that can be clicked.
        dc.FillRect(p->box, p->event->article ? box_fill : Mix(box_fill, t.ground, 128));
        dc.FrameRect(p->box, ink, 2);
        dc.SetFont(kYearFont);
        dc.TextOut(p->box.left + 6, p->box.top + 4, YearText(p->event->year), Rgb(150, 20, 20));
        dc.SetFont(kLabelFont);
        dc.TextOut(p->box.left + 6, p->box.top + 20, p->event->label, Rgb(0, 0, 0));
    }
    return bmp;
}

}  // namespace

std::vector<TimelineSheet> TimelineSheets() {
    std::vector<TimelineSheet> sheets;
    for (const Timeline& t : Timelines()) {
        for (int n = 1; n <= t.pictures; ++n) {
            sheets.push_back({t.prefix, n, PictureFile(t, n), std::string("Dati/Timeline/") + t.folder, t.discs});
        }
    }
    // The year scale is shared by all the timelines, so its sheets go on every disc under their
    // own prefix, "TDAT".
    for (int n = 1; n <= kScalePictures; ++n) {
        sheets.push_back({"TDAT", n, ScaleFile(n), "Dati/Timeline/Date", kEveryDisc});
    }
    return sheets;
}

std::vector<TimelineArea> TimelineAreas() {
    std::vector<TimelineArea> areas;
    for (const Timeline& t : Timelines()) {
        for (int n = 1; n <= t.pictures; ++n) {
            if (!CarriesAreas(t, n)) continue;
            // Area codes restart at 1 on each picture and count linked events only: articles 401,
            // 0 and 301 in a row get code 1, no area, and code 2. Inserting an event therefore
            // renumbers those after it.
            int code = 0;
            for (const PlacedEvent& p : PlaceEvents(t, n)) {
                if (p.event->article == 0) continue;
                areas.push_back({t.prefix, n, ++code, p.box, p.event->article, p.event->link_type});
            }
        }
    }
    return areas;
}

Bitmap DrawTimelineSheet(const TimelineSheet& sheet) {
    // The scale has to be caught before the lookup, which would not find it. A prefix unknown to
    // both gives a bitmap of the usual picture size with nothing drawn on it.
    if (sheet.prefix == "TDAT") return DrawScaleSheet(sheet.number);
    const Timeline* t = FindTimeline(sheet.prefix);
    return t ? DrawTimelinePicture(*t, sheet.number) : Bitmap(kTimelinePictureWidth, kTimelinePictureHeight);
}

}  // namespace vek::sample
