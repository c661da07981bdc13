// The sample's geographic atlas maps and areas.
#include "GeographicMaps.h"

#include <cstdio>

#include "Content.h"

namespace vek::sample {

namespace {

// Supplies a fixed table of maps, built once on first use and read through GeographicMaps(). Build
// lists the maps and Box gives the four corners of their rectangular areas. Areas refer to other
// maps by the target's code written as decimal text, and Build does not check it, so renumbering a
// map means changing each target that names it. Outlines are in pixels of the full-size picture;
// VertexText turns the same points into text, so moving a point here changes both the table text
// and the drawn shape.
std::vector<gfx::Point> Box(int x1, int y1, int x2, int y2) { return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}; }

// The maps stand in the order of their level texts, not of their codes: 42 comes before 5 because
// 1.1.3 precedes 1.2. A map's place in the vector is therefore not its code. Area codes start
// again at 1 in each map and identify an area only together with its map.
std::vector<GeoMap> Build() {
    std::vector<GeoMap> maps;
    // The large map: every kind of link, and a place with no link.
    maps.push_back({1, "Planisfero", "1", "", 2400, 1800, false,
                    {
                        {1, "Europa", 1, "2", {{1080, 260}, {1480, 220}, {1560, 480}, {1380, 640}, {1120, 600}}},
                        {2, "Africa", 1, "5", {{1100, 760}, {1520, 720}, {1640, 1100}, {1400, 1560}, {1180, 1300}}},
                        {3, "Asia", 1, "6", {{1600, 200}, {2260, 260}, {2300, 820}, {1800, 900}, {1620, 560}}},
                        {4, "America", 3, "Il continente americano", {{240, 240}, {760, 200}, {860, 820}, {640, 1600}, {420, 1500}, {300, 800}}},
                        {5, "Oceano Atlantico", 0, "", {{880, 300}, {1040, 300}, {1060, 1500}, {900, 1500}}},
                    }});
    // Two overlapping areas: the first in the table wins where both lie.
    maps.push_back({2, "Europa", "1.1", ArticleCode(402), 800, 600, false,
                    {
                        {1, "Italia", 1, "3", {{420, 300}, {500, 280}, {560, 420}, {620, 520}, {560, 540}, {470, 400}}},
                        {2, "Francia", 1, "4", {{200, 220}, {380, 200}, {420, 330}, {330, 420}, {190, 380}}},
                        {3, "Alpi", 2, "0042", {{400, 250}, {520, 240}, {540, 290}, {410, 300}}},
                        {4, "Mar Mediterraneo", 2, ArticleCode(402), {{240, 460}, {440, 440}, {460, 560}, {250, 580}}},
                        {5, "Europa occidentale", 4, "", Box(120, 150, 300, 330)},
                    }});
    // A self-crossing outline (the Strait of Messina as a bow tie) among the article areas.
    maps.push_back({3, "Italia", "1.1.1", ArticleCode(404), 480, 520, false,
                    {
                        {1, "Alpi", 2, ArticleCode(401), {{120, 20}, {420, 30}, {400, 110}, {140, 100}}},
                        {2, "Po", 2, ArticleCode(403), {{150, 110}, {330, 115}, {320, 160}, {160, 150}}},
                        {3, "Appennini", 2, ArticleCode(404), {{250, 160}, {310, 170}, {380, 380}, {320, 370}}},
                        {4, "Sicilia", 2, ArticleCode(405), {{280, 430}, {420, 420}, {380, 500}}},
                        {5, "Sardegna", 2, ArticleCode(406), {{100, 260}, {170, 270}, {180, 410}, {90, 420}}},
                        // A place whose name holds an apostrophe, for the atlas's search.
                        {6, "L'Aquila", 2, ArticleCode(404), Box(385, 200, 440, 250)},
                        {7, "Stretto di Messina", 2, ArticleCode(407), {{400, 380}, {440, 420}, {440, 380}, {400, 420}}},
                    }});
    // The one map with the BMP flag set, so FileName gives AGEO0004.bmp.
    maps.push_back({4, "Francia", "1.1.2", "", 480, 400, true,
                    {
                        {1, "Alpi", 1, "42", {{380, 180}, {440, 170}, {460, 300}, {390, 310}}},
                        {2, "Europa", 1, "2", Box(20, 20, 120, 80)},
                    }});
    // Its code lies outside the run 1 to 7, and the area Alpi of map 4 reaches it through the
    // target "42". Monte Bianco has link type 3, so its target is the text itself and not a code.
    maps.push_back({42, "Regione alpina", "1.1.3", ArticleCode(401), 600, 400, false,
                    {
                        {1, "Monte Bianco", 3, "4810 m", {{80, 200}, {140, 120}, {200, 200}}},
                        {2, "Po", 2, ArticleCode(403), {{200, 300}, {560, 290}, {560, 340}, {210, 350}}},
                    }});
    // The links form cycles: map 1 leads here and the area Planisfero leads back to map 1. Code
    // that follows links cannot take them for a tree; only the level texts give that.
    maps.push_back({5, "Africa", "1.2", "", 640, 480, false,
                    {
                        {1, "Mar Mediterraneo", 2, ArticleCode(402), Box(120, 20, 520, 80)},
                        {2, "Europa", 1, "2", Box(20, 20, 110, 80)},
                        {3, "Planisfero", 1, "1", Box(520, 380, 620, 460)},
                    }});
    // Two maps with one title.
    maps.push_back({6, "Asia", "1.3", "", 640, 480, false,
                    {
                        {1, "Vulcani dell'Asia", 2, ArticleCode(407), {{420, 300}, {520, 280}, {560, 380}, {440, 400}}},
                        {2, "Asia fisica", 1, "7", Box(20, 20, 160, 80)},
                    }});
    // Maps 6 and 7 link to each other and share the title Asia, so only the code or the level
    // tells them apart.
    maps.push_back({7, "Asia", "1.3.1", "", 640, 480, false,
                    {
                        {1, "Asia politica", 1, "6", Box(20, 20, 160, 80)},
                    }});
    return maps;
}

}  // namespace

// The code is padded with zeros to four digits, so 42 gives AGEO0042.jpg; a longer code is written
// whole. The longest int takes 11 characters, which makes 20 with the rest and the final zero,
// well within the buffer.
std::string GeoMap::FileName() const {
    char name[32];
    std::snprintf(name, sizeof name, "AGEO%04d.%s", code, bmp ? "bmp" : "jpg");
    return name;
}

// The table is built on the first call, so ArticleCode is not called before then. Later calls
// return the same object, and references into it stay valid while the program runs.
const std::vector<GeoMap>& GeographicMaps() {
    static const std::vector<GeoMap> maps = Build();
    return maps;
}

// The outline is not closed by repeating its first point: Box(20, 20, 160, 80) gives
// "20,20,160,20,160,80,20,80". An empty outline gives an empty text.
std::string VertexText(const std::vector<gfx::Point>& outline) {
    std::string out;
    for (const gfx::Point& p : outline) {
        if (!out.empty()) out += ",";
        out += std::to_string(p.x) + "," + std::to_string(p.y);
    }
    return out;
}

}  // namespace vek::sample
