// The sensitive areas of a timeline strip: the rows of TLIN_Link for the picture pair the
// strip shows, turned into rectangles of the strip's composed picture (the pair's second
// picture lies 2000 px to the right of its first) with the linked object's title from the
// catalogue. A click on an area always opens an article.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vek {

class CartaInterattivaZEL2;
namespace jet {
class Database;
class Recordset;
}  // namespace jet

// The corners an area row's vertex text gives: its first corner (numbers 1 and 2) and its
// third (numbers 5 and 6), in pixels of the row's own picture. Nothing when the text holds
// fewer than six numbers or a piece that is no whole number of 32 bits.
struct AngoliArea {
    std::int32_t x1 = 0, y1 = 0, x3 = 0, y3 = 0;
    bool operator==(const AngoliArea&) const = default;
};
std::optional<AngoliArea> LeggiAngoliArea(std::string_view coordinate_vertici);

// Rebuilds `carta`'s area list for the pair beginning with picture `codice` of prefix
// `prefisso`: the pair's rows are read through `database` (the strip's own connection) in
// ascending CodiceArea order and kept in `rs_link`; the titles come from the catalogue
// `catalogo` (null: every title empty). A row whose target the catalogue lacks gets an empty
// title; a row whose corners cannot be read is left out. Both are written to the log, and
// nobody is asked. Any other failure goes to the error reporter under
// "InizializzaLinkSuImmagini".
void InizializzaAreeStriscia(CartaInterattivaZEL2& carta, jet::Database& database, std::string_view prefisso,
                             std::int32_t codice, jet::Recordset* catalogo, std::unique_ptr<jet::Recordset>& rs_link);

// What a click on an area opens: the article `LinkTarget`, whatever the area's prefix and
// link type (prefix "L", environment 1, sub-environment 1), through the main window, which
// opens it 200 ms later. Failures go to the error reporter under
// "OCXCartaInterattiva_ClickSuAreaSensibile".
void ApriLinkAreaTimeline(const std::string& LinkTarget);

}  // namespace vek
