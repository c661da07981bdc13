// The glossary's theme tree built from row sequences of the theme query: one node per
// level-1 and per level-2 code, open level-1 nodes over their level-2 themes, and names
// that never merge nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/AlberoTemiGlossario.h"

namespace vek::test {
namespace {

using Riga = RigaTemaGlossario;
using Nodo = NodoTemaGlossario;

// Runs a table of row sequences through CostruisciAlberoTemiGlossario and compares the complete
// node list of each. A node's key joins the level codes, so group "06" with theme "02" gives
// "0602", and nodes are told apart by that key even when names are equal. A level-2 code of "00"
// adds no child.
TEST(AlberoTemiGlossarioTest, RowSequencesGiveOneNodePerLevelCode) {
    const struct {
        const char* nome;
        // Each row holds the level-1 code and name, the level-2 code and name, and the level-3
        // code; rows of one group stand next to each other. The level-3 code never shows in the
        // expected nodes.
        std::vector<Riga> righe;
        // Each node holds its level, a mark, its name and its key. The mark is 1 on a level-1 node
        // that has children and 0 on the others, so "Scienze" gets 0 alone and 1 once "Fisica"
        // follows.
        std::vector<Nodo> nodi;
    } casi[] = {
        {"no rows", {}, {}},
        {"one theme: its group's first row gives both nodes",
         {{"01", "Letteratura", "01", "Letteratura italiana", "02"}},
         {{1, 1, "Letteratura", "01"}, {2, 0, "Letteratura italiana", "0101"}}},
        {"level-3 themes of one level-2 theme give one node",
         {{"01", "Letteratura", "01", "Letteratura italiana", "01"},
          {"01", "Letteratura", "01", "Letteratura italiana", "02"},
          {"01", "Letteratura", "01", "Letteratura italiana", "03"}},
         {{1, 1, "Letteratura", "01"}, {2, 0, "Letteratura italiana", "0101"}}},
        {"two level-2 themes in a group",
         {{"02", "Arte", "01", "Storia dell'arte", "02"}, {"02", "Arte", "02", "Pittura murale", "01"}},
         {{1, 1, "Arte", "02"}, {2, 0, "Storia dell'arte", "0201"}, {2, 0, "Pittura murale", "0202"}}},
        {"equal names in two groups stay two nodes",
         {{"06", "Natura", "02", "Generalità", "01"}, {"07", "Musica", "02", "Generalità", "01"}},
         {{1, 1, "Natura", "06"},
          {2, 0, "Generalità", "0602"},
          {1, 1, "Musica", "07"},
          {2, 0, "Generalità", "0702"}}},
        {"a level-2 theme named like its group",
         {{"03", "Storia", "01", "Storia", "01"}},
         {{1, 1, "Storia", "03"}, {2, 0, "Storia", "0301"}}},
        {"two level-2 codes of the same name in one group",
         {{"04", "Geografia", "01", "Italia", "01"}, {"04", "Geografia", "02", "Italia", "01"}},
         {{1, 1, "Geografia", "04"}, {2, 0, "Italia", "0401"}, {2, 0, "Italia", "0402"}}},
        {"a level-1 theme's own row is a node without children",
         {{"05", "Scienze", "00", "", "00"}, {"06", "Natura", "01", "Ambiente", "02"}},
         {{1, 0, "Scienze", "05"}, {1, 1, "Natura", "06"}, {2, 0, "Ambiente", "0601"}}},
        {"the level-1 row first, then its level-2 themes",
         {{"05", "Scienze", "00", "", "00"}, {"05", "Scienze", "01", "Fisica", "01"}},
         {{1, 1, "Scienze", "05"}, {2, 0, "Fisica", "0501"}}},
        {"a Null name is an empty text",
         {{"08", "", "01", "", "01"}},
         {{1, 1, "", "08"}, {2, 0, "", "0801"}}},
    };
    for (const auto& c : casi) {
        // The vectors are compared element by element, so a missing, extra or misplaced node fails
        // the case, and the case's name is printed with it.
        EXPECT_EQ(CostruisciAlberoTemiGlossario(c.righe), c.nodi) << c.nome;
    }
}

}  // namespace
}  // namespace vek::test
