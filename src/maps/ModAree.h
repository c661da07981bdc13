// The areas of the geographic atlas's maps, kept in two tables of the atlas database,
// bound to one map control: shows a map by its code (picture and areas together), tells
// which area lies under a point, gives an area's tooltip text and turns a release into the
// area's link ("<target>#<kind>"), and gives a map's title.
//
// One binding for the whole program, made by AREAVB_Init and dropped by AREAVB_DeInit: the
// map control is held weakly and the database is not owned, so its owner must call
// AREAVB_DeInit before closing it. Coordinates are twips of the full-size picture.
// Everything runs on the user-interface thread; failures go through the failure protocol
// under each operation's name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "maps/PoligonoArea.h"

namespace vek {

namespace jet {
class Database;
}
class CartaInterattivaZEL2;

// One area of the map shown.
struct AreaVB {
    std::int16_t CodiceArea = 0;
    VerticiArea vertici;
    std::string DescrizioneLink;
    std::int32_t LinkType = 0;
    std::string LinkTarget;
};

// Binds the control and the database and the two table names; the map shown loses its
// areas until the next AREAVB_AreaJump. The colour has no effect.
void AREAVB_Init(std::weak_ptr<CartaInterattivaZEL2> carta, jet::Database* database, const std::string& tabella_immagini,
                 const std::string& tabella_aree, double colore);
// Drops the areas and the bindings: nothing of a closed atlas stays reachable.
void AREAVB_DeInit();
// True while a database is bound and still open.
bool AREAVB_IsInit();
// Shows that map with its areas; a code with no map, or a map without a picture name,
// changes nothing. A picture file that is missing leaves the picture empty.
void AREAVB_AreaJump(std::int32_t codice_mappa);
// The map's title; empty when no map has that code.
std::string AREAVB_DescrizioneDaCodice(std::int32_t codice_mappa);
// CodiceArea of the first area containing the point; 0 when none.
std::int16_t AREAVB_AreaFind(std::int32_t x, std::int32_t y);
// DescrizioneLink of the first area with that code; empty when none.
std::string AREAVB_GetDescrizioneByID(std::int16_t codice_area);
// The link of the area under the point: "<LinkTarget>#<LinkType>" for kinds 1 to 3, "0" for
// no area or no link, "" when a release is already being answered.
std::string AREAVB_mouseUp(std::int16_t button, std::int16_t shift, float x, float y);

// The module's own steps.
void AREAVB_AreaSelect(std::int16_t codice_area);
bool AREAVB_AreaListIsEmpty();
void AREAVB_AreaUpdateList();
void AREAVB_AreaClearList();
// Vertex text to twips at the display's twips per pixel; VbError 5 for a text that cannot
// be read (no number, an odd count, a value beyond 32 bits).
VerticiArea AREAVB_StringToCoord(std::string_view testo);

// The area list of the map shown (for tests and the benchmark).
const std::vector<AreaVB>& AREAVB_Aree();

}  // namespace vek
