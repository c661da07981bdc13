// The sample's geographic atlas: its maps (three levels of the tree, one large picture,
// one BMP) and their areas, whose outlines are both the vertex texts of the areas table
// and the shapes drawn on the map pictures.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::sample {

struct GeoArea {
    int code;
    std::string description;
    int link_type;  // 1 another map, 2 an article, 3 a text, anything else no link
    std::string target;
    std::vector<gfx::Point> outline;  // pixels of the full-size picture
};

struct GeoMap {
    int code;
    std::string description;
    std::string level;
    std::string article;  // the map's own article code, or empty
    int width, height;
    bool bmp;  // written as a BMP picture rather than a JPEG
    std::vector<GeoArea> areas;
    std::string FileName() const;
};

const std::vector<GeoMap>& GeographicMaps();

// "x1,y1,x2,y2,..." as the areas table holds an outline.
std::string VertexText(const std::vector<gfx::Point>& outline);

}  // namespace vek::sample
