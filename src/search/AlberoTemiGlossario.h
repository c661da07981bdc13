// The theme tree of the glossary window as plain data: the themes that have glossary
// entries come in as rows of the theme query, ordered by their level codes, and go out as
// the tree's nodes in outline order. One node per level-1 code and one per level-2 code
// beneath it, whatever their names; level 3 is never shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// One row of the theme query. A Null description arrives as the empty text.
struct RigaTemaGlossario {
    std::string livello1;
    std::string descrizione1;
    std::string livello2;
    std::string descrizione2;
    std::string livello3;
};

// One node of the tree. `chiave` is the theme key the node carries as its ItemDataStringa:
// Livello1 for a level-1 node, Livello1 followed by Livello2 for a level-2 node.
struct NodoTemaGlossario {
    std::int32_t livello = 1;
    std::int32_t stato_sottolivello = 0;  // 1 open (level-2 nodes follow), 0 no children
    std::string testo;
    std::string chiave;

    bool operator==(const NodoTemaGlossario&) const = default;
};

// The level code that stands for an absent level.
inline constexpr const char* kLivelloAssente = "00";

// The text of the theme query: the glossary themes joined with the names of their three
// levels, ordered by the level codes so that every group arrives together.
std::string SqlTemiGlossario();

// The nodes of `righe`, which are expected in the query's order. A row whose level-2 code
// is "00" names the level-1 theme itself and adds no level-2 node.
std::vector<NodoTemaGlossario> CostruisciAlberoTemiGlossario(const std::vector<RigaTemaGlossario>& righe);

}  // namespace vek
